// Varies what the simulated host answers to the library layer's readers: the story information
// of 'GSTO' (bounds, current story and a handle of story records of any size and bytes) and the
// bytes of a loaded part's record (names and unique IDs with or without terminators). The first
// byte picks the reader. A read past a handle or field shows under the sanitizers; a reader that
// keeps more stories than the handle held, or leaves a handle unreleased, traps.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/library/library.h"
#include "framework/library/story_list.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/story_records.h"
#include "hostsim/core/host.h"
#include "hostsim/library/library.h"
#include "hostsim/core/memory.h"
#include "fuzz/fuzz_host.h"

namespace {

constexpr std::size_t largest_handle = 4096;

void stories(hostsim::Host& host, FuzzedDataProvider& in) {
  const auto lowest = in.ConsumeIntegral<int16_t>();
  const auto highest = in.ConsumeIntegral<int16_t>();
  const auto current = in.ConsumeIntegral<int16_t>();
  std::size_t size = 0;
  host.set_family_handler("environment_call", 'GSTO', [&](void* info, void*, void*) {
    HostHandle records = nullptr;
    if (in.ConsumeBool()) {
      std::vector<uint8_t> bytes =
          in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, largest_handle));
      size = bytes.size();
      records = BMAllocateHandle(int32_t(size), 2, 0);
      if (records && size) std::memcpy(*records, bytes.data(), size);
    }
    host::write<host::story_info::lowest>(info, lowest);
    host::write<host::story_info::highest>(info, highest);
    host::write<host::story_info::current>(info, current);
    host::write<host::story_info::records>(info, records);
    return host::no_error;
  });
  Archi_frame::Archi_story_list list;
  if (list.count() > size / host::story::size) __builtin_trap();
  if (list.count() && list.current_position() >= list.count()) __builtin_trap();
  for (std::size_t i = 0; i < list.count(); ++i)
    if (list.at(int32_t(i)).name().size() >= host::story::name_size + 1) __builtin_trap();
  (void)list.story_by_name(list.current().name());
}

void part_record(FuzzedDataProvider& in) {
  namespace lib = hostsim::library;
  lib::clear();
  auto& part = lib::add({4, u"Part", u"Part.lpo", "{A}-{B}", ""});
  // Everything but the index and the host's location comes from the input.
  std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(host::libpart::size);
  const void* location = part.record.get<host::libpart::location>();
  if (!bytes.empty()) std::memcpy(part.record.data(), bytes.data(), bytes.size());
  part.record.set<host::libpart::library_index>(1);
  part.record.set<host::libpart::location>(location);
  const std::u16string pattern = in.ConsumeBool() ? u"Pa" : u"";
  Archi_frame::Archi_library library;
  library.set_filter(in.ConsumeIntegralInRange<uint32_t>(0, 12), nullptr, pattern);
  if (library.current_name().size() > host::libpart::name_units) __builtin_trap();
  (void)library.current_file_name();
  if (auto definition = library.current_definition())
    if (definition->unique_id().size() > host::libpart::id_size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  hostsim::Host host;
  fuzz_host::connect(host);
  try {
    if (in.ConsumeBool())
      stories(host, in);
    else
      part_record(in);
  } catch (const host::out_of_memory&) {
  }
  fuzz_host::trap_unless_released();
  host::reset_table();
  return 0;
}
