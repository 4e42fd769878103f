/*
 * Keeps a list of element wrappers, each behind a pick, and turns it into single host calls that
 * select, deselect or delete the elements. One ownership flag for the whole set decides whether
 * clearing also deletes the wrappers; dropping picks by index or by mark leaves them alive. The
 * list and the host selection are separate: adding or removing a pick touches the host only when
 * the caller asks.
 */
#include "framework/elements/select.h"

#include <algorithm>

#include "framework/base/host_handle.h"
#include "framework/elements/element.h"
#include "host/forwarders.h"

namespace Archi_frame {

namespace eh = host::element_header;

bool Archi_pick::send(bool add) {
  if (!element_) return false;
  host_handle neig(host::neig::size);
  if (!neig.ok()) return false;
  const host::neig_record n = element_->get_neig();
  neig.put(0, n.data(), host::neig::size);
  return host_selection_select(neig.get(), 1, add) == host::no_error;
}

Archi_select::Archi_select(Archi_drawing* drawing, int32_t capacity) : drawing_(drawing) {
  picks_.reserve(std::size_t(std::max(capacity, 0)));
}

Archi_select::~Archi_select() { Archi_select::clear(false); }

void Archi_select::clear(bool clear_host_selection) {
  if (clear_host_selection) host_selection_select(nullptr, 0, false);
  for (Archi_pick* pick : picks_) {
    // A copied pick shares its element with the pick it came from, so deleting through both would
    // free the wrapper twice.
    if (owns_elements_ && !pick->is_copy()) delete pick->get_element();
    delete pick;
  }
  picks_.clear();
}

bool Archi_select::add(Archi_element* element, bool select_now) {
  add_pick(new Archi_pick(element), select_now);
  return true;
}

void Archi_select::add_pick(Archi_pick* pick, bool select_now) {
  if (!pick) return;
  if (picks_.capacity() == 0) picks_.reserve(picks_.size() + 20);
  picks_.push_back(pick);
  if (select_now) pick->select();
}

bool Archi_select::remove(const Archi_element* element, bool deselect_now) {
  if (!element) return false;
  for (std::size_t i = 0; i < picks_.size(); ++i) {
    const Archi_element* e = picks_[i]->get_element();
    // Type and index identify the host element, so another wrapper of the same element matches
    // too; later duplicates stay.
    if (e && e->get_index() == element->get_index() && e->get_type() == element->get_type())
      return remove_at(int32_t(i), deselect_now);
  }
  return false;
}

bool Archi_select::remove_at(int32_t index, bool deselect_now) {
  if (index < 0 || index >= count()) return false;
  Archi_pick* pick = picks_[std::size_t(index)];
  // The deselection needs the pick, so it comes before the delete. The pick leaves the set even
  // when the host refuses.
  const bool answer = deselect_now ? pick->deselect() : true;
  delete pick;
  picks_.erase(picks_.begin() + index);
  return answer;
}

void Archi_select::add_all(Archi_select& other) {
  // Both sets hold the same wrappers afterwards, so the other must give up ownership or both would
  // delete them. It keeps its picks; the new ones start unmarked.
  other.disown_elements();
  for (int32_t i = 0; i < other.count(); ++i) add(other.pick_at(i)->get_element(), false);
}

// Picks without an element have nothing to send.
bool Archi_select::send_neigs(bool add) {
  std::vector<host::neig_record> neigs;
  for (const Archi_pick* pick : picks_)
    if (pick->get_element()) neigs.push_back(pick->get_element()->get_neig());
  host_handle list(neigs.size() * host::neig::size);
  if (!list.ok()) return false;
  list.put_all(neigs);
  return host_selection_select(list.get(), int32_t(neigs.size()), add) == host::no_error;
}

void Archi_select::delete_elements() {
  std::vector<host::element_header_record> headers;
  for (const Archi_pick* pick : picks_)
    if (const Archi_element* e = pick->get_element()) {
      host::element_header_record h;
      h.set<eh::type>(e->get_type());
      h.set<eh::index>(e->get_index());
      headers.push_back(h);
    }
  host_handle list(headers.size() * eh::size);
  // Without a handle the set stays whole; past this point it is cleared whatever the host answers.
  if (!list.ok()) return;
  list.put_all(headers);
  host_element_delete(list.get(), int32_t(headers.size()));
  list.free();
  clear(false);
}

void Archi_select::mark_all(bool marked) {
  for (auto it = picks_.rbegin(); it != picks_.rend(); ++it) (*it)->set_marked(marked);
}

void Archi_select::drop_marked(bool marked) {
  // Partition does not promise to keep the order of the picks.
  const auto kept = std::partition(picks_.begin(), picks_.end(),
                                   [&](const Archi_pick* p) { return p->is_marked() != marked; });
  for (auto it = kept; it != picks_.end(); ++it) delete *it;
  picks_.erase(kept, picks_.end());
}

void Archi_select::remove_marked() { drop_marked(true); }
void Archi_select::keep_marked() { drop_marked(false); }

bool Archi_select::apply(bool clear_first) {
  const bool cleared = !clear_first || host_selection_select(nullptr, 0, false) == host::no_error;
  // Selecting stands first so that it runs even when clearing failed.
  return select_all() && cleared;
}

}  // namespace Archi_frame
