// The drawing's neig list: read from the host selection, grown by elements, walked by the cursor.
#include "framework/base/host_handle.h"
#include "framework/elements/drawing.h"
#include "framework/elements/select.h"
#include "host/forwarders.h"

namespace Archi_frame {

bool Archi_drawing::use_selection() {
  // A list already in use is kept: the host selection is read again only after leave_list().
  if (list_mode_) return true;
  neigs_.clear();
  host::selection_info_record info;
  host_handle neigs;
  const int32_t answer = host_selection_get(info.data(), neigs.receive(), false);
  // The info record carries a handle of its own; it gets an owner before the answer is tested.
  host_handle region;
  *region.receive() = info.get<host::selection_info::region>();
  const bool ok = (answer == host::no_error || answer == host::code(0x810600CE)) &&
                  info.get<host::selection_info::kind>() != 0;
  if (!ok) return false;
  // The handle's size says how many neigs it holds, whatever count came with it.
  neigs_ = neigs.entries<host::neig::size>(INT64_MAX);
  // An empty selection still answers true but leaves list mode off, so callers test list_mode_ as
  // well.
  list_mode_ = !neigs_.empty();
  return true;
}

void Archi_drawing::leave_list() {
  if (!list_mode_) return;
  neigs_.clear();
  list_mode_ = false;
}

bool Archi_drawing::use_set(Archi_select* set) {
  if (!set || set->drawing() != this) return false;
  if (list_mode_) {
    empty_list();
    leave_list();
  } else {
    clear_selection();
  }
  // Last to first: three picks are appended as 2, 1, 0. Picks without an element are skipped.
  for (int32_t i = set->count() - 1; i >= 0; --i)
    if (const Archi_element* e = set->pick_at(i)->get_element()) neigs_.push_back(e->get_neig());
  return set->select_all();
}

void Archi_drawing::empty_list() {
  // List mode stays on, so the list now counts 0 and the selection is not read back.
  if (list_mode_) neigs_.clear();
}

bool Archi_drawing::add_to_list(const Archi_element& element) {
  if (!list_mode_) use_selection();
  neigs_.push_back(element.get_neig());
  return true;
}

bool Archi_drawing::commit_list(const Archi_element&) { return true; }

uint32_t Archi_drawing::list_count() {
  if (!list_mode_) use_selection();
  return list_mode_ ? uint32_t(neigs_.size()) : 0;
}

bool Archi_drawing::for_each_element(element_visitor& visitor) {
  if (!first()) return false;
  do {
    std::unique_ptr<Archi_element> wrapper = get_current();
    // A visitor answering true has taken the wrapper over; otherwise it is destroyed here.
    if (wrapper && visitor.visit(wrapper.get(), 0)) wrapper.release();
  } while (next());
  return true;
}

// Null with a count of 0 deselects everything in the host; neigs_ is not touched.
void Archi_drawing::clear_selection() { host_selection_select(nullptr, 0, false); }

}  // namespace Archi_frame
