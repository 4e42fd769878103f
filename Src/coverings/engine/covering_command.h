// What the slab and roof coverings share: the command over the selection (a covering linked to
// each selected host, or one drawn when none is selected), the rebuild of a covering from its
// host's record and memo, and the switch of element notifications into the link engine.
#pragma once
#include <cstdint>

#include "Src/coverings/engine/link_engine.h"
#include "host/element_records.h"

namespace Archi_frame {
class Archi_element_event;
}

namespace coverings {

// The settings of a new covering of a kind (1 slab, 2 roof): the library index, or -1 when the
// user cancelled or anything failed; the record and memo are filled only on success.
using settings_chooser = int32_t (*)(int32_t kind, host::element_record& record,
                                     host::element_memo_record& memo);
// choose_covering_settings, the settings dialog of the covering object types; tests may put
// another chooser in its place.
settings_chooser& covering_settings_chooser();

// A writer of a covering from its host's record and memo (the tail of the rebuild callback).
using covering_writer = int32_t (*)(host::element_record& covering, host::element_memo_record& memo,
                                    const host::element_record& host_record,
                                    host::element_memo_record& host_memo, host::guid& out,
                                    uint32_t& index, bool create, bool move,
                                    const host::element_record* label,
                                    const host::element_memo_record* label_memo);

struct covering_command {
  int32_t kind;                    // of the settings chooser
  const char* side_parameter;      // read from the settings' memo
  double side_default;             // its value when the memo has none
  bool first_side_at_one;          // the side flag is true when the value is 1 (else unless it is)
  uint32_t first_neig, last_neig;  // the neig types of the hosts in the selection
  covering_link_kind link;
  covering_rebuild_callback rebuild;
  void (*place)(host::element_record& settings, host::element_memo_record& memo);
};

// Chooses the settings, then links a covering to each selected host, or lets the user draw one
// when the selection cannot be read, is not of elements or holds no host. The settings' memo is
// released on every path. Answers 0.
int32_t run_covering_command(const covering_command& command);

// The side flag the settings' memo chooses.
bool side_of_settings(const covering_command& command, const host::element_memo_record& memo);

// The rebuild callback's work for a host read by its GUID: nothing (0) when the host no longer
// exists; otherwise its record and memo read, the writer called and the memo released.
int32_t rebuild_from_host(covering_writer writer, const host::guid& host, host::guid& covering,
                          uint32_t& index, host::element_record& record,
                          host::element_memo_record& memo, bool create, bool move,
                          const host::element_record* label,
                          const host::element_memo_record* label_memo);

// The copies made during the notification batch under way, one list per link kind.
copy_list& batch_copies(covering_link_kind kind);
// Releases the lists of a batch that never ended (the add-on is unloaded in the middle of one).
void release_batch_copies();

// The notification switch of a kind: batch begin and end, copies, changes (3 of the settings,
// 4 an edit) and deletions through the link engine. Answers 0.
int32_t links_on_element_event(covering_link_kind kind, copy_list& copies,
                               covering_rebuild_callback rebuild,
                               const Archi_frame::Archi_element_event& event);

}  // namespace coverings
