// Slab coverings: a covering object over each selected slab (link kind 'SLA1', rebuilt whenever
// the slab changes), or over an outline the user draws (never linked, never rebuilt). The library
// part gets the slab's outline in the covering's frame, its thickness, materials, pens and fill.
// A slab carries at most two coverings; the settings' "ac_slab_side" chooses the slot.
#pragma once
#include <cstdint>

#include "Src/coverings/engine/link_engine.h"
#include "host/element_records.h"

namespace Archi_frame {
class Archi_element_event;
}

namespace coverings {

// "Slab Coverings...". Answers 0.
int32_t slab_coverings_command();
// The covering over a polygon the user draws from a first point.
void slab_place_covering(host::element_record& settings, host::element_memo_record& memo);
// The rebuild callback of 'SLA1'.
int32_t slab_rebuild(const host::guid& slab, bool side, host::guid& covering, uint32_t& index,
                     host::element_record& record, host::element_memo_record& memo, bool create,
                     bool move, const host::element_record* label,
                     const host::element_memo_record* label_memo);
// Writes the covering's parameters from the slab's record and memo (its contours are made
// counter-clockwise and its points moved into the covering's frame) and stores the covering at
// the slab's first point, story and level, turned towards its second point. Answers 0; nothing
// is stored when the arc buffer cannot be had.
int32_t slab_write_parameters(host::element_record& covering, host::element_memo_record& memo,
                              const host::element_record& slab,
                              host::element_memo_record& slab_memo, host::guid& out,
                              uint32_t& index, bool create, bool move,
                              const host::element_record* label,
                              const host::element_memo_record* label_memo);
// The slab coverings' notification switch. Answers 0.
int32_t slab_on_element_event(const Archi_frame::Archi_element_event& event);
// Attaches an upgraded covering to its slab; answers the link engine's result (-1111 without
// a slab).
int32_t slab_upgrade_object(const host::guid* slab, bool side, host::element_record& covering,
                            host::element_memo_record& memo);

}  // namespace coverings
