// Feeds arbitrary bytes to the host parameter list reader. The input is whole 1080-byte records
// followed by a pool of bytes; an array record's value field (8 bytes) names a stretch of the
// pool (offset and length, 32 bits each) that becomes its value handle. A list that reads must
// write back and read again with as many parameters; nothing may stay allocated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/library/parameter_list.h"
#include "hostsim/core/memory.h"

namespace {

namespace hp = host::parameter;

void free_written(HostHandle list) {
  const int32_t n = BMGetHandleSize(list) / static_cast<int32_t>(hp::size);
  for (int32_t i = 0; i < n; ++i) {
    const host::parameter_record r(*list + static_cast<std::size_t>(i) * hp::size);
    if (r.get<hp::type_modifier>() != hp::array_modifier) continue;
    HostHandle values = r.get<hp::array>();
    BMKillHandle(&values);
  }
  BMKillHandle(&list);
}

void delete_all(std::vector<Archi_frame::Archi_parameter*>& list) {
  for (auto* p : list) delete p;
  list.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::size_t count = std::min<std::size_t>(data[0] % 8, (size - 1) / hp::size);
  const uint8_t* records = data + 1;
  const uint8_t* pool = records + count * hp::size;
  const std::size_t pool_size = size - 1 - count * hp::size;

  std::vector<HostHandle> made;
  std::vector<uint8_t> bytes(records, records + count * hp::size);
  for (std::size_t i = 0; i < count; ++i) {
    host::parameter_record r(bytes.data() + i * hp::size);
    if (r.get<hp::type_modifier>() != hp::array_modifier) continue;
    uint32_t at, length;
    std::memcpy(&at, r.data() + hp::value_offset, 4);
    std::memcpy(&length, r.data() + hp::value_offset + 4, 4);
    at = pool_size ? at % pool_size : 0;
    length = std::min<uint32_t>(length, static_cast<uint32_t>(pool_size - at));
    HostHandle h = BMAllocateHandle(static_cast<int32_t>(length), 2, 0);
    if (length) std::memcpy(*h, pool + at, length);
    made.push_back(h);
    r.set<hp::array>(h);
    std::memcpy(bytes.data() + i * hp::size, r.data(), hp::size);
  }
  HostHandle list = BMAllocateHandle(static_cast<int32_t>(bytes.size()), 2, 0);
  if (!bytes.empty()) std::memcpy(*list, bytes.data(), bytes.size());

  std::vector<Archi_frame::Archi_parameter*> read;
  if (Archi_frame::read_parameter_list(list, 0, read)) {
    if (read.size() != count) __builtin_trap();
    HostHandle written = nullptr;
    if (!Archi_frame::write_parameter_list(read, written)) __builtin_trap();
    std::vector<Archi_frame::Archi_parameter*> again;
    if (!Archi_frame::read_parameter_list(written, 0, again) || again.size() != count)
      __builtin_trap();
    delete_all(again);
    free_written(written);
  } else if (!read.empty()) {
    __builtin_trap();
  }
  delete_all(read);
  for (HostHandle& h : made) BMKillHandle(&h);
  BMKillHandle(&list);
  if (!hostsim::memory::live().empty() || !hostsim::memory::bad_releases().empty())
    __builtin_trap();
  return 0;
}
