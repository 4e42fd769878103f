/*
 * Lets the user mark the picks of a selection set through a modal dialog. run passes the object's
 * id to the host, and on_dialog_message accepts just the messages that carry it. Initialisation
 * builds and fills the list; a button click then writes the marks straight into the set. Other
 * messages go on to dispatch, and run reports whether the cancel button was used.
 */
#include "framework/app/select_dialog.h"

#include <algorithm>
#include <limits>

#include "framework/app/dialog_control.h"
#include "framework/elements/element.h"
#include "framework/elements/element_types.h"
#include "framework/elements/select.h"

namespace Archi_frame {

// The set is held by reference and must outlive the dialog.
Archi_select_dialog::Archi_select_dialog(Archi_select& set)
    : Archi_dialog(resource, false), set_(set) {}

int32_t Archi_select_dialog::own_id() const {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
}

bool Archi_select_dialog::run() {
  run_as_task(static_cast<DGUserData>(own_id()), true);
  return !cancelled_;
}

bool Archi_select_dialog::on_dialog_message(Archi_dialog_message& event) {
  // The reference the dialog was run with comes back as the message's first word.
  if (event.first_word() != static_cast<int64_t>(own_id())) return false;
  switch (event.get_code()) {
    case DG_MSG_INIT:
      host_id_ = event.get_dialog_id();
      // Reset here so that an earlier cancel does not decide a later run.
      cancelled_ = false;
      make_list();
      fill_list();
      return true;
    case DG_MSG_CLICK:
      event.set_result(static_cast<uint32_t>(static_cast<int32_t>(event.get_item())));
      switch (event.get_item()) {
        case all_item:
          set_.mark_all(true);
          return true;
        case cancel_item:
          set_.mark_all(false);
          cancelled_ = true;
          return true;
        case take_selection_item:
          mark_from_list();
          return true;
        default:
          event.set_result(0);
          break;
      }
      break;
    default:
      break;
  }
  event.set_result(static_cast<uint32_t>(static_cast<int32_t>(dispatch(*this, event))));
  return true;
}

// Walks from one selected row to the next. With 5 picks and rows 2 and 4 selected, it unmarks 1,
// marks 2, unmarks 3, marks 4, then finds no further row and unmarks 5.
void Archi_select_dialog::mark_from_list() {
  Archi_list_box* list = get_list();
  if (!list) return;
  const int32_t n = set_.count();
  int32_t row = 1;
  while (row <= n) {
    // A list holds at most the rows a 16-bit number counts; an answer before the row asked
    // about is no selected row at or after it.
    int32_t s = row <= std::numeric_limits<int16_t>::max()
                    ? list->selected_item(static_cast<int16_t>(row))
                    : -1;
    // One past the last row means none is left, which also ends the loop.
    if (s < row) s = n + 1;
    for (int32_t r = row; r < s && r <= n; ++r) set_.pick_at(r - 1)->set_marked(false);
    if (s <= n) set_.pick_at(s - 1)->set_marked(true);
    row = s + 1;
  }
}

Archi_list_box* Archi_select_dialog::get_list() const {
  return dynamic_cast<Archi_list_box*>(find_item(list_item));
}

void Archi_select_dialog::set_prompt(const std::string& text) {
  // Needs the dialog id stored at initialisation; until then it is 0.
  Archi_static_text(host_id_, prompt_item).set_text(text, 1, 1);
}

void Archi_select_dialog::make_list() {
  const auto rows =
      static_cast<int16_t>(std::min<int32_t>(set_.count(), std::numeric_limits<int16_t>::max()));
  list_.emplace(host_id_, list_item, int16_t{1}, rows);
  add_item(*list_, false);
}

void Archi_select_dialog::fill_list() {
  Archi_list_box* list = get_list();
  if (!list) return;
  for (int32_t i = 0; i < list->row_count(); ++i) {
    const Archi_element* element = set_.pick_at(i)->get_element();
    // A pick without an element gets no text but keeps its row, so row r still stands for pick r -
    // 1.
    if (!element) continue;
    list->set_text(
        element_type_name(element->get_type()) + " " + std::to_string(element->get_index()),
        static_cast<int16_t>(i + 1), 1);
  }
}

}  // namespace Archi_frame
