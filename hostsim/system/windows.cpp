/*
 * Simulates file version queries, UUID creation and the structured exception translator. A version
 * query runs through three calls: one gives the block size, one fills the caller's block, and
 * VerQueryValueA finds the fixed information in it by the leading mark. Versions come from a table
 * or, for the add-on's own file, from its version resource. UUIDs come from a seeded generator, so
 * the same seed repeats the same sequence.
 */
#include "hostsim/system/windows.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "host/lib/resources.h"
#include "host/lib/windows.h"
#include "hostsim/files/files.h"
#include "hostsim/core/host.h"
#include "hostsim/core/library_call.h"
#include "hostsim/core/resources.h"
#include "hostsim/records/layouts.h"

namespace hostsim::windows {
namespace {

constexpr host::fourcc resource_version = 'VERS';
// Our version block: a mark, then the fixed file information.
constexpr uint32_t block_mark = 0x49565356;  // "VSVI"
constexpr uint32_t block_size = 4 + hostsim::layout::fixed_file_info::size;

struct state {
  // Holds at most one entry per file, since set_file_version clears the old one first. Paths are
  // matched with files::same, which is why this is searched in order and not a map.
  std::vector<std::pair<std::string, file_version>> versions;
  uint64_t uuid_state = 1;
};

state& st() {
  static state s;
  return s;
}

// splitmix64: small, seeded, well spread.
uint64_t next_random() {
  // The state advances by a fixed odd step and the lines below only mix a copy, so the seed alone
  // decides the sequence. Each UUID takes two steps.
  uint64_t z = (st().uuid_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void set_file_version(const std::string& host_path, file_version v) {
  clear_file_version(host_path);
  st().versions.push_back({host_path, v});
}

void clear_file_version(const std::string& host_path) {
  auto& v = st().versions;
  std::erase_if(v, [&](auto& e) { return files::same(e.first, host_path); });
}

std::optional<file_version> version_of(const std::string& host_path) {
  // A version set for a path counts only while a file stands there.
  if (!files::exists(host_path) || files::is_folder(host_path)) return std::nullopt;
  // Set versions come before the resource, so a set one can override the add-on's own.
  for (auto& [path, v] : st().versions)
    if (files::same(path, host_path)) return v;
  Host* h = Host::current();
  if (!h || !h->addon_resource_module() || !files::same(host_path, files::own_file()))
    return std::nullopt;
  auto* e = resources::find(h->addon_resource_module(), resource_version, 1);
  // The resource must be exactly two 32-bit words. A first word of 0x00020005 means major 2, minor
  // 5; the second holds build and revision the same way.
  if (!e || e->size != 8) return std::nullopt;
  uint32_t ms, ls;
  std::memcpy(&ms, e->data, 4);
  std::memcpy(&ls, e->data + 4, 4);
  return file_version{uint16_t(ms >> 16), uint16_t(ms), uint16_t(ls >> 16), uint16_t(ls)};
}

void seed_uuids(uint64_t seed) { st().uuid_state = seed; }
// Per thread, as the platform keeps it; the host runs the add-on on one thread.
thread_local se_translator g_translator = nullptr;

se_translator installed_translator() { return g_translator; }
void forget_translator() { g_translator = nullptr; }

void reset() {
  st() = state{};
  // Clears only the calling thread's translator, as the variable is kept per thread.
  g_translator = nullptr;
}

}  // namespace hostsim::windows

// ---------------------------------------------------------------- the Windows functions

namespace windows = hostsim::windows;

uint32_t GetFileVersionInfoSizeA(const char* path, uint32_t* handle) {
  hostsim::library_call call("GetFileVersionInfoSizeA", path, handle);
  // Cleared ahead of the failure check, so the caller finds 0 there on every path.
  if (handle) *handle = 0;
  if (call.failed()) return 0;
  if (!path || !windows::version_of(path)) return 0;
  return windows::block_size;
}

int32_t GetFileVersionInfoA(const char* path, uint32_t handle, uint32_t size, void* data) {
  hostsim::library_call call("GetFileVersionInfoA", path, handle, size, data);
  if (call.failed() || !path || !data) return 0;
  auto v = windows::version_of(path);
  // A block that is too small is refused before anything is written to it.
  if (!v || size < windows::block_size) return 0;
  host::fixed_file_info_record info;
  namespace ffi = hostsim::layout::fixed_file_info;
  info.set<ffi::signature>(host::fixed_file_info::signature_value);
  info.set<ffi::struct_version>(0x00010000);
  // Major 2 and minor 5 pack to 0x00020005. The product version repeats the file version.
  info.set<ffi::file_version_ms>(uint32_t(v->major) << 16 | v->minor);
  info.set<ffi::file_version_ls>(uint32_t(v->build) << 16 | v->revision);
  info.set<ffi::product_version_ms>(uint32_t(v->major) << 16 | v->minor);
  info.set<ffi::product_version_ls>(uint32_t(v->build) << 16 | v->revision);
  std::memcpy(data, &windows::block_mark, 4);
  std::memcpy(static_cast<char*>(data) + 4, info.data(), ffi::size);
  return 1;
}

// Answers only the root block "\". The result points into the caller's own block, just behind the
// mark, so it lasts only as long as that block and is not freed separately.
int32_t VerQueryValueA(const void* block, const char* sub_block, void** value, uint32_t* size) {
  hostsim::library_call call("VerQueryValueA", block, sub_block, value, size);
  if (call.failed()) return 0;
  if (!block || !sub_block || !value || !size) return 0;
  uint32_t mark;
  std::memcpy(&mark, block, 4);
  if (mark != windows::block_mark || std::strcmp(sub_block, "\\") != 0) return 0;
  *value = const_cast<char*>(static_cast<const char*>(block) + 4);
  *size = hostsim::layout::fixed_file_info::size;
  return 1;
}

// A faulted call answers the fault's status; one that still makes a UUID (0, or 1824: unique on
// this computer only) makes it, as Windows does.
int32_t UuidCreate(void* uuid) {
  hostsim::library_call call("UuidCreate", uuid);
  if (!uuid || call.out_of_memory()) return host::rpc_out_of_memory;
  const int32_t status = call.failed() ? call.code() : host::rpc_ok;
  // Any other status returns before the generator is used, so a failed call does not shift the
  // later UUIDs.
  if (status != host::rpc_ok && status != host::rpc_uuid_local_only) return status;
  unsigned char b[16];
  uint64_t r1 = windows::next_random(), r2 = windows::next_random();
  std::memcpy(b, &r1, 8);
  std::memcpy(b + 8, &r2, 8);
  host::uuid_record u(b);
  // Marks the UUID as version 4, a random one: 0xABCD becomes 0x4BCD.
  u.set<hostsim::layout::uuid::data3>(
      uint16_t((u.get<hostsim::layout::uuid::data3>() & 0x0FFF) | 0x4000));
  // The top two bits become binary 10, the standard variant: 0xFF turns into 0xBF.
  u.data()[hostsim::layout::uuid::data4::offset] =
      (u.data()[hostsim::layout::uuid::data4::offset] & 0x3F) | 0x80;
  std::memcpy(uuid, u.data(), hostsim::layout::uuid::size);
  return status;
}

// The text is host memory of the caller's, so an unreleased text shows as a leak.
int32_t UuidToStringA(const void* uuid, unsigned char** text) {
  hostsim::library_call call("UuidToStringA", uuid, text);
  // Without a place for the result nothing can be stored. Past this test the result is set to null
  // first, so each failure below leaves null behind.
  if (!text) return host::rpc_out_of_memory;
  *text = nullptr;
  if (call.out_of_memory()) return host::rpc_out_of_memory;
  if (call.failed()) return call.code();
  if (!uuid) return host::rpc_out_of_memory;
  host::uuid_record u(uuid);
  const unsigned char* d4 = u.data() + hostsim::layout::uuid::data4::offset;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                u.get<hostsim::layout::uuid::data1>(), u.get<hostsim::layout::uuid::data2>(),
                u.get<hostsim::layout::uuid::data3>(), d4[0], d4[1], d4[2], d4[3], d4[4], d4[5],
                d4[6], d4[7]);
  // 32 hexadecimal digits, 4 hyphens and the terminator make 37 bytes. The caller gives the block
  // back through RpcStringFreeA.
  HostPtr block = BMAllocatePtr(37, 0, 0);
  if (!block) return host::rpc_out_of_memory;
  std::memcpy(block, buf, 37);
  *text = reinterpret_cast<unsigned char*>(block);
  return host::rpc_ok;
}

int32_t RpcStringFreeA(unsigned char** text) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "RpcStringFreeA", text);
  if (!text) return host::rpc_out_of_memory;
  // A null text is accepted. Since the caller's pointer is cleared below, freeing the same
  // variable twice releases the block once.
  if (*text) {
    HostPtr block = reinterpret_cast<HostPtr>(*text);
    BMKillPtr(&block);
  }
  *text = nullptr;
  return host::rpc_ok;
}

se_translator_function SetStructuredExceptionTranslator(se_translator_function translator) {
  hostsim::library_call call(hostsim::library_call::no_failure{},
                             "SetStructuredExceptionTranslator",
                             reinterpret_cast<const void*>(translator));
  // Handed back so that the caller can install it again; null when none was set on this thread.
  se_translator_function previous = windows::g_translator;
  windows::g_translator = translator;
  return previous;
}
