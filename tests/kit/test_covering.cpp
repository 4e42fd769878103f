/*
 * Rebuilds a slab's test covering and passes element notifications to the link engine, which calls
 * the rebuild back when a slab changes. One function-local state holds the scripted failures, the
 * log of rebuild calls and the batch's copy list, so a test must reset it to count from nothing. A
 * batch runs from code -1 through its copies to code -2, all on that one copy list.
 */
#include "kit/test_covering.h"

#include <numbers>
#include <vector>

#include "Src/coverings/engine/covering_store.h"
#include "Src/coverings/geometry/plan_geometry.h"
#include "framework/elements/memo_release.h"
#include "host/covering_records.h"
#include "host/forwarders.h"
#include "host/records.h"

namespace testkit::test_covering {
namespace {

namespace eh = host::element_header;

struct state {
  int32_t failing = 0;
  std::vector<rebuild_call> calls;
  coverings::copy_list copies;
};

state& st() {
  static state s;
  return s;
}

}  // namespace

int32_t rebuild(const host::guid& host_guid, bool side, host::guid& covering, uint32_t& index,
                host::element_record& record, host::element_memo_record& memo, bool create,
                bool move, const host::element_record* label,
                const host::element_memo_record* label_memo) {
  // Cleared first, so that an early return leaves no stale covering: a missing slab answers 0 with
  // an empty guid and index 0.
  covering = {};
  index = 0;
  st().calls.push_back({host_guid, side, create, move, label != nullptr});
  // The call is already logged here, so rebuilds of a missing slab are counted too, but they use
  // up none of the scripted failures.
  if (!host_element_test(host_guid.bytes.data(), 0, 0)) return 0;
  if (st().failing > 0) {
    --st().failing;
    return -1111;
  }
  host::element_record slab;
  slab.set<eh::guid>(host_guid);
  if (host_element_get(slab.data(), 0) != host::no_error) return -1111;
  host::element_memo_record outline;
  coverings::plan_point first;
  if (host_element_get_memo(host_guid.bytes.data(), outline.data(),
                            host::element_memo::all_parts) == host::no_error)
    coverings::memo_polygon(outline.data()).coord(1, first);
  // Released whether or not the memo could be read; without an outline the point keeps its initial
  // value.
  Archi_frame::release_memo(outline);

  coverings::placement now{slab.get<eh::story>(), slab.get<slab_level>(), first.x, first.y,
                           side ? 0.0 : std::numbers::pi / 2};
  const coverings::store_request request{
      record, memo, host_guid, now,       coverings::placement_of(record),
      create, move, label,     label_memo};
  return coverings::store_covering(request, covering, index);
}

void fail_rebuilds(int32_t n) { st().failing = n; }
const std::vector<rebuild_call>& rebuilds() { return st().calls; }

void reset() {
  // The handle is freed first, because the assignment below overwrites the pointer to it.
  if (st().copies.handle) BMKillHandle(&st().copies.handle);
  st() = state{};
}

host::element_record settings(uint32_t library_index) {
  host::element_record r;
  r.set<eh::type>(host::covering_object::type);
  r.set<eh::variation>(variation);
  r.set<eh::layer>(1);
  r.set<host::covering_object::library_index>(library_index);
  return r;
}

int32_t on_element_event(const void* notification) {
  const int32_t code = host::read<host::notification::event_code>(notification);
  // Found before the switch, so the batch codes too need a readable header at this offset.
  const auto* header =
      static_cast<const unsigned char*>(notification) + host::notification::header_offset;
  const host::guid g = host::read<eh::guid>(header);
  switch (code) {
    case -1:
      coverings::links_on_batch_begin(st().copies);
      break;
    case -2:
      coverings::links_on_batch_end(st().copies);
      break;
    case 2:
      coverings::links_on_copy(kind, g, st().copies);
      break;
    case 3:
    case 4:
      coverings::links_on_host_changed(kind, g, code == 3, &rebuild);
      break;
    case 5: {
      int32_t first = 0, second = 0;
      coverings::links_on_host_deleted(kind, g, first, second);
      break;
    }
    default:
      break;
  }
  return 0;
}

coverings::copy_list& batch_copies() { return st().copies; }

}  // namespace testkit::test_covering
