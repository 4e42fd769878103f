/*
 * Holds named blobs in one static map and serves them both to direct callers and to the Host
 * operations. A store reads version, platform and bytes out of the caller's record, logs the name
 * and replaces the entry; a get looks the entry up and copies it back into a record and its
 * handle. The state belongs to the process and not to a Host, so entries stay until remove or
 * reset is called.
 */
#include "hostsim/project/module_data.h"

#include <cstring>
#include <map>

#include "host/lib/memory.h"
#include "host/records.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::module_data {
namespace {

struct state {
  // std::less<> lets find take a string_view without building a u16string first.
  std::map<std::u16string, entry, std::less<>> data;
  std::vector<std::u16string> stores;
};

state& st() {
  static state s;
  return s;
}

// A null name becomes the empty name, so both reach the same entry.
std::u16string_view name_of(const char16_t* name) { return name ? name : u""; }

}  // namespace

void set(std::u16string_view name, entry e) { st().data[std::u16string(name)] = std::move(e); }

std::optional<entry> get(std::u16string_view name) {
  auto it = st().data.find(name);
  if (it == st().data.end()) return std::nullopt;
  // The caller gets a copy, which a later set or remove leaves untouched.
  return it->second;
}

void remove(std::u16string_view name) {
  auto it = st().data.find(name);
  if (it != st().data.end()) st().data.erase(it);
}

const std::vector<std::u16string>& stores() { return st().stores; }

void reset() { st() = state{}; }

}  // namespace hostsim::module_data

namespace hostsim {

namespace md = hostsim::layout::module_data;

int32_t Host::op_module_data_get_info(void* data, const char16_t* name) {
  if (!data) return host::err_bad_parameter;
  auto e = module_data::get(module_data::name_of(name));
  if (!e) return host::module_data::err_no_data;
  host::write<md::version>(data, e->version);
  host::write<md::platform>(data, e->platform);
  return host::no_error;
}

// The record's handle is resized to the stored bytes (a null handle is made, in the add-on's
// name); when that fails the record stays as it was.
int32_t Host::op_module_data_get(void* data, const char16_t* name) {
  if (!data) return host::err_bad_parameter;
  auto e = module_data::get(module_data::name_of(name));
  if (!e) return host::module_data::err_no_data;
  const auto size = static_cast<int32_t>(e->bytes.size());
  HostHandle h = host::read<md::data>(data);
  HostHandle sized = h ? BMReallocHandle(h, size, 0, 0) : BMAllocateHandle(size, 0, 0);
  // The answer tells the cases apart: a caller's handle that could not be resized is a bad
  // parameter, a failed new allocation is a full memory.
  if (!sized) return h ? host::err_bad_parameter : host::err_memory_full;
  // An entry without bytes still hands out a handle, sized 0, with nothing to copy.
  if (size) std::memcpy(*sized, e->bytes.data(), e->bytes.size());
  host::write<md::version>(data, e->version);
  host::write<md::platform>(data, e->platform);
  host::write<md::data>(data, sized);
  return host::no_error;
}

// A null handle stores no bytes.
int32_t Host::op_module_data_store(const void* data, const char16_t* name) {
  if (!data) return host::err_bad_parameter;
  module_data::entry e;
  e.version = host::read<md::version>(data);
  e.platform = host::read<md::platform>(data);
  HostHandle h = host::read<md::data>(data);
  if (int32_t size = h ? BMGetHandleSize(h) : 0; size > 0) e.bytes.assign(*h, size);
  std::u16string key(module_data::name_of(name));
  // Only stores made through this operation are logged, repeats included: storing one name twice
  // gives two log entries but one map entry.
  module_data::st().stores.push_back(key);
  module_data::set(key, std::move(e));
  return host::no_error;
}

}  // namespace hostsim
