// Varies what the simulated host answers to the wall covering commands' readers: the connected-
// wall lists of the relation records the chaining reads (counts against handles of any size and
// content), and the drawn polyline of the free coverings (point and arc counts against their
// handles, arc records of any content, the open byte). The first byte picks the reader. A read
// past a handle shows under the sanitizers; a handle left unreleased traps.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Src/coverings/wall/free_wall.h"
#include "Src/coverings/wall/wall_select.h"
#include "fuzz/fuzz_host.h"
#include "host/input_records.h"
#include "host/object_records.h"
#include "host/ops.h"
#include "host/wall_records.h"
#include "host/wall_relation_records.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/library/library.h"
#include "hostsim/elements/walls.h"

namespace {

namespace wl = host::wall;
namespace wr = host::wall_relations;

// Global because fuzzed_relations has the fixed signature of a table slot and no parameter to
// carry the provider. It points at a local of the entry function, so it is valid only during one
// run.
FuzzedDataProvider* data = nullptr;
// GUIDs of the walls chain has stored. fuzzed_relations picks from them and needs at least one, as
// size() - 1 would wrap on an empty list.
std::vector<host::guid> walls;

// Returns null or a handle of 0 to most bytes, which the caller passes on to the reader through a
// record.
HostHandle fuzzed_handle(std::size_t most) {
  const std::size_t size = data->ConsumeIntegralInRange<std::size_t>(0, most);
  if (data->ConsumeBool()) return nullptr;
  std::vector<unsigned char> bytes = data->ConsumeBytes<unsigned char>(size);
  // ConsumeBytes may return fewer bytes than asked when the input runs out; the zero padding keeps
  // the copy below within the vector.
  bytes.resize(size, 0);
  HostHandle h = BMAllocateHandle(int32_t(size), 2, 0);
  if (h && size) std::memcpy(*h, bytes.data(), size);
  return h;
}

// The relation record: each list a handle of fuzzed entries, some naming selected walls, and a
// fuzzed count.
int32_t fuzzed_relations(host::module_token, const void*, uint32_t, void* relations) {
  auto* out = static_cast<unsigned char*>(relations);
  // Bytes outside the five lists and counts read as zero.
  std::memset(out, 0, wr::size);
  for (int k = 0; k < 5; ++k) {
    const std::size_t entries = data->ConsumeIntegralInRange<std::size_t>(0, 4);
    HostHandle h = nullptr;
    if (!data->ConsumeBool()) {
      // Cuts up to 23 bytes off the end so that the last entry may be incomplete: 3 entries less
      // 10 bytes make 62. With no entries nothing is subtracted, which keeps the unsigned size
      // from wrapping.
      const std::size_t size = entries * host::connected_wall::size -
                               data->ConsumeIntegralInRange<std::size_t>(0, entries ? 23 : 0);
      h = BMAllocateHandle(int32_t(size), 2, 0);
      // Writes only entries that fit whole: in 62 bytes those at 0 and 24, while the third would
      // end at 72 and is left out.
      for (std::size_t e = 0; h && e + 1 <= entries && (e + 1) * 24 <= size; ++e) {
        const host::guid g = walls[data->ConsumeIntegralInRange<std::size_t>(0, walls.size() - 1)];
        std::memcpy(*h + e * 24, g.bytes.data(), 16);
        (*h)[e * 24 + 16] = char(data->ConsumeIntegral<uint8_t>());
      }
    }
    // The record now carries the handle and nothing here frees it, so its release is up to the
    // code that asked for the relations.
    std::memcpy(out + wr::list_offsets[k], &h, sizeof h);
    // Drawn apart from the entries, so a count of 8 can stand beside a handle of 4 entries or a
    // null one, and a count can be negative.
    const int32_t count = data->ConsumeIntegralInRange<int32_t>(-2, 8);
    std::memcpy(out + wr::count_offsets[k], &count, sizeof count);
  }
  return host::no_error;
}

// The walls must be stored and selected before select_walls runs, since the replaced slot draws
// its GUIDs from them.
void chain(hostsim::Host& h) {
  hostsim::input_script script(h);
  for (int i = 0; i < 4; ++i) {
    host::element_record r;
    r.set<host::element_header::type>(wl::type);
    r.set<wl::begin_x>(data->ConsumeFloatingPointInRange<double>(-10, 10));
    r.set<wl::begin_y>(data->ConsumeFloatingPointInRange<double>(-10, 10));
    r.set<wl::end_x>(data->ConsumeFloatingPointInRange<double>(-10, 10));
    r.set<wl::end_y>(data->ConsumeFloatingPointInRange<double>(-10, 10));
    // Half the draws give exactly 0, which a random double would hardly ever hit; the others give
    // any finite value, however large.
    r.set<wl::arc_angle>(data->ConsumeBool() ? 0.0 : data->ConsumeFloatingPoint<double>());
    hostsim::stored_element& e = h.elements().add(r, {});
    hostsim::wall_stored(h.elements(), e);
    host::neig_record n;
    n.set<host::neig::type>(1);
    n.set<host::neig::guid>(e.guid());
    h.elements().select(n, true);
    walls.push_back(e.guid());
  }
  script.point(data->ConsumeFloatingPoint<double>(), data->ConsumeFloatingPoint<double>());
  // One slot is replaced in a local copy of the table, and importing that copy puts
  // fuzzed_relations in force until the table is reset at the end of the run.
  host::operation_table table = h.table();
  table[int32_t(host::slot::element_get_relations)] = reinterpret_cast<void*>(&fuzzed_relations);
  host::import_table(table.data());
  int32_t count = 0;
  HostHandle entries = nullptr;
  coverings::select_walls(count, entries);
  // The entries handle is the caller's to free, and must be gone before the release check.
  if (entries) BMKillHandle(&entries);
}

void polyline(hostsim::Host& h) {
  hostsim::input_script script(h);
  script.point(0, 0);
  script.point(data->ConsumeFloatingPoint<double>(), data->ConsumeFloatingPoint<double>());
  h.set_family_handler("interface_call", 'IPOL', [](void* record, void*, void*) {
    namespace pi = host::polygon_input;
    // Sizes and counts are drawn separately: at most 160 bytes hold ten 16-byte points while the
    // count may claim 12, and at most 64 bytes hold four arcs while the count may claim 6.
    host::write<pi::vertices>(record, fuzzed_handle(16 * 10));
    host::write<pi::arcs>(record, fuzzed_handle(16 * 4));
    host::write<pi::count>(record, data->ConsumeIntegralInRange<int32_t>(-2, 12));
    host::write<pi::arc_count>(record, data->ConsumeIntegralInRange<int32_t>(-2, 6));
    host::write<pi::open>(record, data->ConsumeIntegral<uint8_t>());
    return host::no_error;
  });
  hostsim::library::part_spec spec;
  host::element_record settings;
  settings.set<host::element_header::type>(host::object::type);
  // The part is added to the simulated library first so that the settings refer to an index that
  // exists.
  settings.set<host::object::library_index>(hostsim::library::add(spec).index());
  host::element_memo_record memo;
  // The placing runs inside an undo scope; if it does not open, there is nothing to close.
  if (host_undo_open(u"Create Coverings") != host::no_error) return;
  coverings::wall_place_free_coverings(true, settings, memo);
  host_undo_close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider provider(bytes, size);
  data = &provider;
  // GUIDs left from the previous input belong to a host that no longer exists.
  walls.clear();
  {
    hostsim::Host h;
    fuzz_host::connect(h);
    if (provider.ConsumeBool())
      chain(h);
    else
      polyline(h);
    // Checked while the host still lives, and before the table is reset.
    fuzz_host::trap_unless_released();
    host::reset_table();
  }
  return 0;
}
