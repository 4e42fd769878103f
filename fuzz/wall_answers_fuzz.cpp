// Varies what the simulated host answers to the wall's readers: the coordinate, contour-end and
// arc handles of the plan outline ('POLY') with the contour count the wall record claims, and the
// door and window GUID blocks of the memo a duplication lists its openings from. The first byte
// picks the reader; the rest becomes the counts and the handles' and blocks' sizes and bytes. A
// read past a handle shows under the sanitizers; an outline with more vertices than the handle
// held, or a handle of the host's left unreleased, traps.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/app/application.h"
#include "framework/base/errors.h"
#include "framework/construction/wall.h"
#include "framework/elements/plan.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/wall_records.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/walls.h"
#include "fuzz/fuzz_host.h"

namespace {

namespace wl = host::wall;
namespace em = host::element_memo;

constexpr std::size_t largest_block = 2048;

std::vector<uint8_t> fuzzed_bytes(FuzzedDataProvider& in) {
  return in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, largest_block));
}

// A handle of the fuzzer's size and bytes, or none.
HostHandle fuzzed_handle(FuzzedDataProvider& in, std::size_t* size = nullptr) {
  if (in.ConsumeBool()) return nullptr;
  const std::vector<uint8_t> bytes = fuzzed_bytes(in);
  HostHandle h = BMAllocateHandle(int32_t(bytes.size()), 0, 0);
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  if (size) *size = bytes.size();
  return h;
}

// A plain block of the fuzzer's size and bytes, or none.
char* fuzzed_block(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return nullptr;
  const std::vector<uint8_t> bytes = fuzzed_bytes(in);
  char* p = BMAllocatePtr(int32_t(bytes.size()), 0, 0);
  if (p && !bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

hostsim::stored_element& stored_wall(hostsim::Host& host) {
  host::element_record r;
  r.set<host::element_header::type>(wl::type);
  r.set<wl::end_x>(4);
  r.set<wl::thickness>(0.3);
  r.set<wl::has_doors>(1);
  r.set<wl::has_windows>(1);
  hostsim::stored_element& e = host.elements().add(r, {});
  hostsim::wall_stored(host.elements(), e);
  return e;
}

void plan_outline(hostsim::Host& host, FuzzedDataProvider& in) {
  hostsim::stored_element& e = stored_wall(host);
  std::size_t coord_bytes = 0;
  host.set_family_handler("database_call", 'POLY', [&](void*, void* memo, void*) {
    host::write<em::coords>(memo, fuzzed_handle(in, &coord_bytes));
    host::write<em::contour_ends>(memo, fuzzed_handle(in));
    host::write<em::arcs>(memo, fuzzed_handle(in));
    return in.ConsumeBool() ? host::no_error : host::err_generic;
  });
  Archi_frame::Archi_wall wall(e.record, nullptr, nullptr);
  wall.record().set<wl::contour_count>(in.ConsumeIntegral<int32_t>());
  wall.record().set<wl::ref_line_location>(in.ConsumeIntegralInRange<int32_t>(0, 3));
  const std::unique_ptr<Archi_frame::Archi_polygon> p = wall.plan_polygon();
  // Entry 0 is not read as a vertex of the first contour: at most one vertex per entry.
  if (p &&
      std::size_t(p->vertex_count(Archi_frame::Archi_polygon::all_contours)) > coord_bytes / 16)
    __builtin_trap();
  Archi_frame::Archi_segment side;
  (void)wall.opposite_side(side);
  (void)wall.centre_line(side, false);
}

// The opening lists a duplication reads: the rest of the memo is the host's own.
FuzzedDataProvider* memo_input = nullptr;
host::fn::element_get_memo host_get_memo = nullptr;

int32_t fuzzed_memo(host::module_token t, const void* guid, void* memo, uint32_t mask) {
  const int32_t answer = host_get_memo(t, guid, memo, mask & 0xFFFF);
  if (answer != host::no_error || !(mask & 0x30000)) return answer;
  host::write<em::doors>(memo, fuzzed_block(*memo_input));
  host::write<em::windows>(memo, fuzzed_block(*memo_input));
  return memo_input->ConsumeBool() ? host::no_error : host::err_generic;
}

void opening_lists(hostsim::Host& host, FuzzedDataProvider& in) {
  memo_input = &in;
  hostsim::stored_element& e = stored_wall(host);
  host::operation_table table = host.table();
  host_get_memo =
      reinterpret_cast<host::fn::element_get_memo>(table[int32_t(host::slot::element_get_memo)]);
  table[int32_t(host::slot::element_get_memo)] = reinterpret_cast<void*>(&fuzzed_memo);
  host::import_table(table.data());
  if (host_undo_open(u"Fuzz") != host::no_error) return;
  {
    Archi_frame::Archi_plan plan(nullptr, 0, true);
    Archi_frame::Archi_wall wall(e.record, &plan, nullptr);
    const std::unique_ptr<Archi_frame::Archi_wall> copy(wall.duplicate(true));
  }
  Archi_frame::the_application().close_project();
  host_undo_close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  hostsim::Host host;
  fuzz_host::connect(host);
  try {
    if (in.ConsumeBool())
      opening_lists(host, in);
    else
      plan_outline(host, in);
  } catch (const host::out_of_memory&) {
  } catch (const Archi_err&) {  // the geometry's of a degenerate outline
  }
  Archi_frame::the_application().close_project();
  fuzz_host::trap_unless_released();
  host::reset_table();
  return 0;
}
