// Varies what the simulated host answers to the readers of element components and element sets:
// component references of any kinds, indexes and count, listing texts of any length, and short
// reference and GUID lists; a set's members and user-data bytes. The first byte picks the
// reader. A read past a handle or field shows under the sanitizers; a reader that keeps more
// entries than the handle held, or leaves a handle unreleased, traps.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/elements/components.h"
#include "framework/elements/element.h"
#include "framework/elements/element_set.h"
#include "framework/elements/plan.h"
#include "host/forwarders.h"
#include "host/listing_records.h"
#include "hostsim/elements/components.h"
#include "hostsim/elements/sets.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "fuzz/fuzz_host.h"

namespace {

namespace hc = hostsim::components;

// An element that is only its header.
class bare_element : public Archi_frame::Archi_element {
 public:
  // Every override below answers false, so a path that tries to store, create or reload this
  // element sees a failure.
  explicit bare_element(const host::element_record& record)
      : Archi_element(host::element_header_record(record.data()), nullptr, nullptr) {}
  bool store(const host::element_record*, host::element_memo_record*) override { return false; }
  bool create(Archi_frame::Archi_drawing*) override { return false; }
  bool reload() override { return false; }
};

// Returns the record as the host stored it rather than the local one, because callers need a GUID
// and none is set here.
host::element_record stored_line(hostsim::Host& host) {
  host::element_record r;
  r.set<host::element_header::type>(19);
  return host.elements().add(r, {}).record.full();
}

// The answers are put in place first, then a single read is checked against them.
void components(hostsim::Host& host, FuzzedDataProvider& in) {
  bare_element element(stored_line(host));
  std::vector<hc::component> list(in.ConsumeIntegralInRange<std::size_t>(0, 12));
  for (auto& c : list) {
    // The set and listing indexes share the range 0 to 3 with the loop that stores listings, so a
    // reference can meet a stored listing or a gap: the pair (2, 3) has texts only if its draw
    // came up true.
    c.own_index = in.ConsumeIntegralInRange<uint32_t>(0, 3);
    c.set_index = in.ConsumeIntegralInRange<uint32_t>(0, 3);
    c.listing_index = in.ConsumeIntegralInRange<uint32_t>(0, 3);
    c.kind = in.ConsumeIntegralInRange<uint32_t>(0, 4);
    // Gives finite values of any magnitude, never NaN or infinity.
    c.quantity = in.ConsumeFloatingPoint<double>();
    for (auto& t : c.own_texts) t = in.ConsumeRandomLengthString(160);
  }
  hc::set_components(element.get_guid(), list);
  for (uint32_t s = 0; s < 4; ++s)
    for (uint32_t l = 0; l < 4; ++l)
      if (in.ConsumeBool()) {
        hc::texts texts;
        for (auto& t : texts) t = in.ConsumeRandomLengthString(160);
        hc::set_listing(s, l, texts);
      }
  host.short_answer("element_get_components", in.ConsumeIntegralInRange<int32_t>(0, 700));
  std::vector<Archi_frame::Archi_component> out;
  element.get_components(out);
  // An upper bound, not an equality, since a shortened answer may lose entries: with 3 stored, 2
  // read back pass and 4 trap.
  if (out.size() > list.size()) __builtin_trap();
  // Texts are numbered from 1 and the size table from 0, so text 1 is held against text_sizes[0].
  for (const auto& c : out)
    for (int i = 1; i <= 5; ++i)
      if (c.text(i).size() > host::listing::text_sizes[i - 1]) __builtin_trap();
}

void element_set(hostsim::Host& host, FuzzedDataProvider& in) {
  const host::element_record line = stored_line(host);
  hostsim::element_sets::stored_set set;
  set.guid = host.elements().next_guid();
  const std::size_t members = in.ConsumeIntegralInRange<std::size_t>(0, 40);
  // Members are either the stored line, possibly repeated, or fresh GUIDs under which no element
  // was added here.
  for (std::size_t i = 0; i < members; ++i)
    set.members.push_back(in.ConsumeBool() ? line.get<host::element_header::guid>()
                                           : host.elements().next_guid());
  // Without this branch set.data stays empty, so the check on the user-data handle below then
  // allows 0 bytes.
  if (in.ConsumeBool()) {
    host::user_data_record record;
    record.set<host::user_data::version>(in.ConsumeIntegral<uint16_t>());
    set.user_data = record;
    set.data = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange<std::size_t>(0, 256));
  }
  hostsim::element_sets::put(set);
  host.short_answer("element_set_get_data", in.ConsumeIntegralInRange<int32_t>(0, 700));
  host.short_answer("element_set_find", in.ConsumeIntegralInRange<int32_t>(0, 40));
  Archi_frame::Archi_element_set loaded(set.guid);
  if (loaded.load() && loaded.members().size() > members) __builtin_trap();
  // Runs even when load failed. The limit is set.data.size(), not the size drawn, because
  // ConsumeBytes returns fewer bytes once the input runs out.
  if (auto* data = loaded.get_user_data())
    if (data->get_handle() && BMGetHandleSize(data->get_handle()) > int32_t(set.data.size()))
      __builtin_trap();
  bare_element element(line);
  Archi_frame::Archi_plan plan(nullptr, 0, true);
  std::vector<Archi_frame::Archi_element_set> found;
  // One set is stored above, so a second result would be a duplicate or an invention, whether or
  // not an element narrows the search.
  if (plan.get_element_sets(found, in.ConsumeBool() ? &element : nullptr) > 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  hostsim::Host host;
  fuzz_host::connect(host);
  try {
    // FuzzedDataProvider takes booleans from the end of the input, so the last byte decides: odd
    // runs components, even or an empty input runs element_set.
    if (in.ConsumeBool())
      components(host, in);
    else
      element_set(host, in);
  } catch (const host::out_of_memory&) {
  }
  // Comes after the readers have returned or thrown, when their local elements, sets and plan are
  // destroyed; handles must be released on the out-of-memory path too.
  fuzz_host::trap_unless_released();
  host::reset_table();
  return 0;
}
