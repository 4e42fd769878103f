// File locations: the host's 120-byte records, holding the key of a path the library keeps.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/files.h"
#include "host/record.h"
#include "host/records.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/files/files.h"
#include "hostsim/files/state.h"
#include "hostsim/core/library_call.h"
#include "hostsim/records/layouts.h"

namespace hostsim::files::detail {
namespace {

// The layout of a location, the simulator's own: a mark, the host it belongs to, the key of its
// path (from 1). A cleared record is the empty location.
namespace layout {
using mark = host::field<uint32_t, 0>;
using generation = host::field<uint32_t, 4>;
using key = host::field<uint64_t, 8>;
constexpr uint32_t mark_value = 0x434f4c48;  // "HLOC"
}  // namespace layout

// A location holds the key of its path here, so a byte copy of it names the same path and
// nothing is released.
struct table {
  std::vector<std::string> paths;
  std::map<std::string, uint64_t> keys;
  uint32_t generation = 1;  // counts the hosts: a location of an earlier one names nothing
};

table& tab() {
  static table t;
  return t;
}

void clear(void* location) { std::memset(location, 0, hostsim::layout::file_location::size); }

}  // namespace

std::string location_path(const void* location) {
  auto& t = tab();
  if (host::read<layout::mark>(location) != layout::mark_value ||
      host::read<layout::generation>(location) != t.generation)
    return {};
  uint64_t key = host::read<layout::key>(location);
  return key >= 1 && key <= t.paths.size() ? t.paths[key - 1] : std::string();
}

void store_path(void* location, const std::string& normal_path) {
  auto& t = tab();
  clear(location);
  auto [it, added] = t.keys.try_emplace(normal_path, t.paths.size() + 1);
  if (added) t.paths.push_back(normal_path);
  host::write<layout::mark>(location, layout::mark_value);
  host::write<layout::generation>(location, t.generation);
  host::write<layout::key>(location, it->second);
}

void forget_locations() {
  auto& t = tab();
  t.paths.clear();
  t.keys.clear();
  ++t.generation;
}

}  // namespace hostsim::files::detail

// ---------------------------------------------------------------- the host's file library

namespace files = hostsim::files;
namespace detail = hostsim::files::detail;

namespace {

// The location of a path in the host's form; the empty location and err_bad_path otherwise.
HostErrCode location_from(void* location, const std::optional<std::string>& path) {
  auto n = path ? files::normal(*path) : std::nullopt;
  if (!n) {
    detail::clear(location);
    return host::err_bad_path;
  }
  detail::store_path(location, *n);
  return host::no_error;
}

}  // namespace

HostErrCode IOLocationFromPath(void* location, const char* path) {
  hostsim::library_call call("IOLocationFromPath", location, path);
  detail::count_call("IOLocationFromPath");
  if (call.failed()) return call.code();
  if (!location) return host::err_bad_parameter;
  return location_from(location, path ? std::optional<std::string>(path) : std::nullopt);
}

HostErrCode IOLocationFromWidePath(void* location, const char16_t* path) {
  hostsim::library_call call("IOLocationFromWidePath", location, path);
  detail::count_call("IOLocationFromWidePath");
  if (call.failed()) return call.code();
  if (!location) return host::err_bad_parameter;
  return location_from(location, detail::narrow_name(path));
}

HostErrCode IOLocationToPath(const void* location, char* path) {
  hostsim::library_call call("IOLocationToPath", location, path);
  detail::count_call("IOLocationToPath");
  if (call.failed()) return call.code();
  if (!path) return host::err_bad_parameter;
  path[0] = 0;
  if (!location) return host::err_bad_parameter;
  std::string p = detail::location_path(location);
  if (p.empty() || p.size() >= std::size_t(host::path_text_size)) return host::err_bad_path;
  std::memcpy(path, p.c_str(), p.size() + 1);
  return host::no_error;
}

HostErrCode IOLocationGetLastLocalName(const void* location, char16_t* name) {
  hostsim::library_call call("IOLocationGetLastLocalName", location, name);
  detail::count_call("IOLocationGetLastLocalName");
  if (call.failed()) return call.code();
  if (!name) return host::err_bad_parameter;
  name[0] = 0;
  if (!location) return host::err_bad_parameter;
  std::string p = detail::location_path(location);
  if (p.size() <= 3) return host::err_bad_path;
  std::string last = p.substr(p.rfind('\\') + 1);
  if (last.size() >= std::size_t(host::path_text_size)) return host::err_bad_path;
  for (std::size_t i = 0; i < last.size(); ++i)
    name[i] = char16_t(hostsim::cp1252::to_unicode(static_cast<unsigned char>(last[i])));
  name[last.size()] = 0;
  return host::no_error;
}

HostErrCode IOLocationDeleteLastLocalName(void* location) {
  hostsim::library_call call("IOLocationDeleteLastLocalName", location);
  detail::count_call("IOLocationDeleteLastLocalName");
  if (call.failed()) return call.code();
  if (!location) return host::err_bad_parameter;
  std::string p = detail::location_path(location);
  if (p.size() <= 3) return host::err_bad_path;
  detail::store_path(location, detail::parent_of(p));
  return host::no_error;
}

HostErrCode IOLocationAppendOne(void* location, const char* name) {
  hostsim::library_call call("IOLocationAppendOne", location, name);
  detail::count_call("IOLocationAppendOne");
  if (call.failed()) return call.code();
  if (!location || !name) return host::err_bad_parameter;
  std::string p = detail::location_path(location);
  if (p.empty() || !detail::valid_name(name)) return host::err_bad_path;
  detail::store_path(location, detail::joined(p, name));
  return host::no_error;
}
