// A covering kind for tests only: slab coverings of link kind 'SLA1' whose rebuild places one
// object at the slab's first outline point (side true at angle 0, side false at a quarter turn),
// at the slab's level, through the store step. It proves the link engine before any real
// covering kind exists; the test module (tests/kit/link_engine_module) plays it in scenarios.
#pragma once
#include <cstdint>
#include <vector>

#include "Src/coverings/engine/link_engine.h"
#include "host/element_records.h"

namespace testkit::test_covering {

constexpr coverings::covering_link_kind kind = coverings::slab_link;
constexpr uint32_t slab_type = 8;
constexpr uint32_t variation = 'VSCV';
using slab_level = host::field<double, 128>;

// The rebuild callback of the kind.
int32_t rebuild(const host::guid& host, bool side, host::guid& covering, uint32_t& index,
                host::element_record& record, host::element_memo_record& memo, bool create,
                bool move, const host::element_record* label,
                const host::element_memo_record* label_memo);
// The next n rebuilds answer -1111 without storing anything.
void fail_rebuilds(int32_t n);
// Rebuilds asked since the last reset, with the flags they were asked with.
struct rebuild_call {
  host::guid host;
  bool side, create, move, with_label;
};
const std::vector<rebuild_call>& rebuilds();
void reset();

// The settings of a new covering: an object of the kind's signature and library part.
host::element_record settings(uint32_t library_index = 1);

// The kind's switch of element notifications: -1 and -2 begin and end the batch (its copy list),
// 2 a copy, 3 and 4 a change (3 of the settings), 5 a deletion. Answers 0.
int32_t on_element_event(const void* notification);
// The copy list of the batch being delivered.
coverings::copy_list& batch_copies();

}  // namespace testkit::test_covering
