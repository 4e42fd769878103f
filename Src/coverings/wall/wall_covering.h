// Wall coverings: a covering object against one face of each selected wall (link kind 'WAL1'),
// cut around its windows and doors, mitred at corners and stepped where other walls join it, or
// along a polyline the user draws when no wall is selected. A covering is rebuilt once per
// notification batch when its wall changes, together with the coverings of the walls joined to
// it, and goes with its wall.
#pragma once
#include <cstdint>

#include "Src/coverings/engine/link_engine.h"
#include "Src/coverings/wall/wall_guid_list.h"
#include "host/element_records.h"

namespace Archi_frame {
class Archi_element_event;
}

namespace coverings {

// "Wall Coverings...": the settings chosen (kind 0), then the coverings placed. Answers 0.
int32_t wall_coverings_command();
// A covering on the picked side of each selected wall, in one group when automatic grouping is
// on and there are several; afterwards the coverings of the walls joined to them are rebuilt.
// Every covering gets its own copy of the settings' parameters. With no coverable wall
// selected, the free polyline covering.
void wall_place_coverings(host::element_record& settings, host::element_memo_record& memo);

// The rebuild callback of 'WAL1': the covered face's geometry written into the covering's
// parameters, then the covering stored. 0 (also when the wall no longer exists, with nothing
// stored), -1111 (a curved wall the part does not cover, working tables that cannot be had, a
// table that cannot grow), or the error of a host call or geometry step.
int32_t wall_rebuild(const host::guid& wall, bool side, host::guid& covering, uint32_t& index,
                     host::element_record& record, host::element_memo_record& memo, bool create,
                     bool move, const host::element_record* label,
                     const host::element_memo_record* label_memo);

// The wall coverings' notification switch: -1 opens the batch's list of changed walls, 2
// copies, 3 and 4 changes (a covering rebuilt at once, a wall listed), 5 deletions, -2 the
// listed walls rebuilt on the floor plan. Answers 0.
int32_t wall_on_element_event(const Archi_frame::Archi_element_event& event);
void wall_on_changed(const host::guid& element, bool settings_changed);
void wall_on_deleted(const host::guid& element);
void wall_on_batch_end();
// The walls changed in the batch under way (none outside a batch).
const wall_guid_list& changed_walls();
// Releases the list of a batch that never ended (the add-on is unloaded in the middle of one).
void release_changed_walls();

// Rebuilds the coverings of every wall in the relation record's five lists of joined walls, in
// list order, skipping the walls of `skip` (none: all); a wall named in several lists is
// rebuilt once for each.
void rebuild_connected_walls(const void* relations, const wall_guid_list* skip);

// Attaches an upgraded covering to its wall; answers link_covering's result (-1111 without a
// wall).
int32_t wall_upgrade_object(const host::guid* wall, bool side, host::element_record& covering,
                            host::element_memo_record& memo);

}  // namespace coverings
