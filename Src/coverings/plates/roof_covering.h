// Roof coverings: a covering object on each selected roof (link kind 'ROO1', rebuilt whenever the
// roof changes), or on an outline the user draws with its pivot line (never linked). The library
// part gets the roof's outline in a frame along the pivot line, the pivot line, pitch, thickness,
// roof plane and attributes. A roof carries at most two coverings; the settings' "ac_roof_type"
// chooses the slot.
#pragma once
#include <cstdint>

#include "Src/coverings/engine/link_engine.h"
#include "host/element_records.h"

namespace Archi_frame {
class Archi_element_event;
}

namespace coverings {

// "Roof Coverings...". Answers 0.
int32_t roof_coverings_command();
// The covering on an outline the user draws after its pivot line and the side it rises to; the
// pivot line is shown as a temporary line meanwhile.
void roof_place_covering(host::element_record& settings, host::element_memo_record& memo);
// The rebuild callback of 'ROO1'.
int32_t roof_rebuild(const host::guid& roof, bool side, host::guid& covering, uint32_t& index,
                     host::element_record& record, host::element_memo_record& memo, bool create,
                     bool move, const host::element_record* label,
                     const host::element_memo_record* label_memo);
// Writes the covering's parameters from the roof's record and memo and stores the covering at
// the pivot line's begin at level 0, turned along it. Answers 0; nothing is stored when the arc
// buffer cannot be had.
int32_t roof_write_parameters(host::element_record& covering, host::element_memo_record& memo,
                              const host::element_record& roof,
                              host::element_memo_record& roof_memo, host::guid& out,
                              uint32_t& index, bool create, bool move,
                              const host::element_record* label,
                              const host::element_memo_record* label_memo);
// The roof coverings' notification switch. Answers 0.
int32_t roof_on_element_event(const Archi_frame::Archi_element_event& event);
// Attaches an upgraded covering to its roof; answers the link engine's result (-1111 without
// a roof).
int32_t roof_upgrade_object(const host::guid* roof, bool side, host::element_record& covering,
                            host::element_memo_record& memo);

}  // namespace coverings
