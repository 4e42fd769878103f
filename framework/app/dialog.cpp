/*
 * Opens and closes one host dialog and turns the host's numbered messages into virtual handler
 * calls. The openers give the host a static callback with the object's address as user data; the
 * callback turns the address back into an object, picks that dialog or one of its tab pages by
 * dialog id, and hands the message to the dispatcher. The stored dialog id ties this together:
 * initialisation sets it, closing clears it, and the openers read a value other than 0 as already
 * open. A modal run as a task takes another route, passing its messages to the application object
 * instead.
 */
#include "framework/app/dialog.h"

#include <algorithm>

#include "framework/app/application.h"
#include "framework/app/dialog_control.h"
#include "framework/base/resource_scope.h"
#include "host/forwarders.h"
#include "host/quiet_call.h"

namespace Archi_frame {
namespace {

// The task stays registered only while the dialog runs, on every way out.
class task_registration {
 public:
  task_registration(Archi_task* task, bool exclusive) : task_(task) {
    the_application().add_task(task, exclusive);
  }
  ~task_registration() { the_application().remove_task(task_); }
  // A copy would remove the same task a second time when it is destroyed.
  task_registration(const task_registration&) = delete;
  task_registration& operator=(const task_registration&) = delete;

 private:
  Archi_task* task_;
};

// The parameter type matters: the class has two bases, so a pointer to a derived object may need
// adjusting before it becomes a number. The callback casts the number straight back to
// Archi_dialog*, which is right only for exactly this pointer type.
DGUserData user_data_of(Archi_dialog* dialog) { return reinterpret_cast<DGUserData>(dialog); }

}  // namespace

Archi_dialog::Archi_dialog() : Archi_dialog(0, false) {}

// The dialog id is declared before the other two members and so is initialised first; it is
// computed from the parameters because the members hold nothing yet.
Archi_dialog::Archi_dialog(int16_t resource_id, bool embedded)
    : dialog_id_(embedded ? resource_id : 0), resource_id_(resource_id), embedded_(embedded) {}

// A modeless dialog still open closes through the path that cannot throw.
Archi_dialog::~Archi_dialog() {
  // By now the derived part is gone, so a close message that arrives during this call reaches the
  // default on_close, not an override. A derived class that needs its own on_close must close the
  // dialog earlier. Pages still listed are also called then, so they must still exist.
  if (dialog_id_ != 0 && !embedded_) host::call_quietly([this] { close_modeless(); });
  // Needed for an embedded dialog too: closing its owner calls the page's on_close but releases
  // only the owner's row pictures.
  release_row_pictures();
}

// ---- Default handlers ----

void Archi_dialog::on_message_14(bool) {}
void Archi_dialog::on_message_6(int16_t, int64_t) {}
int16_t Archi_dialog::on_click(int16_t item, int64_t) { return item == DG_CLOSE_ITEM ? 2 : 0; }
void Archi_dialog::on_close(int16_t) {}
void Archi_dialog::on_message_5(int16_t, int64_t) {}
int16_t Archi_dialog::on_message_17(int16_t, int64_t) { return 0; }
int16_t Archi_dialog::on_message_10(int16_t, int64_t) { return 0; }
void Archi_dialog::on_message_9(int16_t, bool) {}
void Archi_dialog::on_message_12(uint16_t, uint16_t) {}
bool Archi_dialog::on_message_11(int64_t) { return false; }
void Archi_dialog::create_items(int64_t) {}
int16_t Archi_dialog::on_message_21(int16_t, int64_t) { return 0; }
void Archi_dialog::on_init(int64_t) {}
int16_t Archi_dialog::on_message_8(int16_t, int64_t) { return 0; }
int16_t Archi_dialog::on_message_0() { return 0; }
void Archi_dialog::on_message_27(int16_t, int64_t) {}
void Archi_dialog::on_message_15(int64_t) {}
void Archi_dialog::on_message_7(int16_t) {}
void Archi_dialog::on_message_16(int16_t, int64_t) {}
int16_t Archi_dialog::on_message_16383(int16_t, int64_t) { return 0; }

// ---- Running ----

int16_t Archi_dialog::run_modal() {
  // An embedded dialog with a resource id other than 0 counts as open from the start, so it never
  // gets past this test.
  if (dialog_id_ != 0) return 0;
  Archi_resource_scope scope;
  int16_t answer = DGModalDialog(resource_id_, &Archi_dialog::callback, user_data_of(this));
  scope.restore();
  return answer;
}

bool Archi_dialog::open_modeless(bool flag) {
  if (dialog_id_ == 0) {
    Archi_resource_scope scope;
    // The id arrives with the initialisation message, while the dialog is being made.
    DGModelessInit(resource_id_, &Archi_dialog::callback, user_data_of(this), flag ? 1 : 0);
    scope.restore();
  } else if (flag) {
    show_modeless();
  }
  return dialog_id_ != 0;
}

bool Archi_dialog::open_palette(bool flag, const DGPaletteId* palette) {
  if (dialog_id_ == 0 && palette) {
    {
      Archi_resource_scope scope;
      dialog_id_ = DGCreateDockablePalette(resource_id_, &Archi_dialog::callback,
                                           user_data_of(this), palette);
      scope.restore();
    }
    // An id of 0 means the palette was not made; the two host calls are then skipped and the
    // method answers false.
    if (dialog_id_ != 0) {
      DGBeginProcessEvents(dialog_id_);
      DGShowModelessDialog(dialog_id_, static_cast<int16_t>(0x8000));
    }
  } else if (dialog_id_ == 0) {
    Archi_resource_scope scope;
    dialog_id_ =
        DGModelessInit(resource_id_, &Archi_dialog::callback, user_data_of(this), flag ? 1 : 0);
    scope.restore();
  } else if (flag) {
    show_modeless();
  }
  return dialog_id_ != 0;
}

void Archi_dialog::show_modeless() {
  if (dialog_id_ != 0) DGShowModelessDialog(dialog_id_, resource_id_);
}

void Archi_dialog::hide_modeless() {
  if (dialog_id_ != 0) DGHideModelessDialog(dialog_id_);
}

void Archi_dialog::close_modeless() {
  if (dialog_id_ == 0) return;
  DGModelessClose(dialog_id_);
  // Clears the id whether or not a close message has already done so, so that the dialog can be
  // opened again.
  dialog_id_ = 0;
}

void Archi_dialog::activate_modeless() { DGActivateModelessDialog(dialog_id_); }
void Archi_dialog::abort_modal() { DGAbortModalDialog(dialog_id_); }
bool Archi_dialog::is_modeless_visible() { return DGIsModelessDialogVisible(dialog_id_) > 0; }
void Archi_dialog::set_modeless_status(int16_t status) {
  DGSetModelessDialogStatus(dialog_id_, status);
}
int16_t Archi_dialog::get_modeless_status() { return DGGetModelessDialogStatus(dialog_id_); }

bool Archi_dialog::is_dialog_open() {
  if (dialog_id_ == 0) return false;
  // A stored id alone does not prove that the dialog is open, so the host is asked and must answer
  // with the same id.
  return DGIsDialogOpen(dialog_id_) == dialog_id_;
}

int16_t Archi_dialog::run_as_task(DGUserData user_value, bool modal) {
  task_registration registration(this, modal);
  if (modal) {
    Archi_resource_scope scope;
    // The user data here is the caller's value, not the dialog object, so these messages must go
    // through task_callback; the other callback would cast the value to a dialog pointer.
    int16_t answer = DGModalDialog(resource_id_, &Archi_dialog::task_callback, user_value);
    scope.restore();
    return answer;
  }
  // The answer is 0 whether or not the modeless dialog could be opened; has_dialog_id tells the
  // two apart.
  if (dialog_id_ == 0 && !open_modeless(false)) return 0;
  show_modeless();
  return 0;
}

int16_t Archi_dialog::task_callback(int16_t code, int16_t dialog, int16_t item,
                                    DGUserData user_value, DGMessageData data) {
  return static_cast<int16_t>(
      the_application().on_dialog_message(code, dialog, item, user_value, data));
}

// ---- Routing and dispatch ----

int16_t Archi_dialog::callback(int16_t code, int16_t dialog, int16_t item, DGUserData user_data,
                               DGMessageData data) {
  if (user_data == 0) return 0;
  auto* owner = reinterpret_cast<Archi_dialog*>(user_data);
  // The id must be stored before the comparison below. Until then it is 0 for a dialog that is not
  // embedded, and the first message would be taken for one meant for a tab page and dropped.
  if (code == DG_MSG_INIT) owner->dialog_id_ = dialog;
  Archi_dialog* target = owner;
  if (owner->dialog_id_ != dialog) {
    if (owner->embedded_ || owner->tab_pages_.empty()) return 0;
    target = owner->find_tab_page(dialog);
    if (!target || target->dialog_id_ != dialog) return 0;
  }
  const Archi_dialog_message message(code, dialog, item, user_data, data);
  return dispatch(*target, message);
}

int16_t Archi_dialog::dispatch(Archi_dialog& d, const Archi_dialog_message& message) {
  const int16_t code = message.get_code();
  const int16_t item = message.get_item();
  const int64_t data = message.get_data();
  // Only the value 1 counts as true; 2 or -1 gives false.
  const bool flag = data == 1;
  // Tested ahead of the range check, which would otherwise reject 16383.
  if (code == 16383) return d.on_message_16383(item, data);
  if (code < 0 || code > 27) return 0;
  switch (code) {
    case 0:
      return d.on_message_0();
    case DG_MSG_INIT: {
      // The owner goes first, so pages it adds in on_init are still reached by the loop below. The
      // page handlers must not add pages themselves, because that can invalidate the loop's
      // iterators.
      d.on_init(data);
      for (Archi_dialog* page : d.tab_pages_) {
        if (!page) continue;
        // Replaces the resource id a page starts with by the id the host gave the page, so that
        // find_tab_page can match later messages. A page lacking either the tab control item or
        // the index keeps the id it has.
        if (page->tab_control_item_ != none && page->tab_page_index_ != none)
          page->dialog_id_ = DGTabControlGetTabPageId(
              message.get_dialog_id(), page->tab_control_item_, page->tab_page_index_);
        page->on_init(data);
      }
      // Items are made in a second pass, when each page has been through the id step and its
      // on_init.
      d.create_items(data);
      for (Archi_dialog* page : d.tab_pages_)
        if (page) page->create_items(data);
      return 0;
    }
    case DG_MSG_CLOSE:
      for (Archi_dialog* page : d.tab_pages_)
        if (page) page->on_close(item);
      // The handlers run while the id is still set, so they can still address the dialog's items.
      // The object is used again after this call, so on_close must not delete it.
      d.on_close(item);
      // The host drops the rows with the dialog, without a word about their user data.
      d.release_row_pictures();
      d.dialog_id_ = 0;
      return 0;
    case DG_MSG_CLICK:
      return d.on_click(item, data);
    case 5:
      d.on_message_5(item, data);
      return 0;
    case 6:
      d.on_message_6(item, data);
      return 0;
    case 7:
      d.on_message_7(item);
      return 0;
    case 8:
      return d.on_message_8(item, data);
    case 9:
      d.on_message_9(item, flag);
      return 0;
    case 10:
      return d.on_message_10(item, data);
    case 11:
      return d.on_message_11(data) ? 1 : 0;
    case 12:
      // Two unsigned 16-bit values travel in one number: 0x00050003 arrives as low 3 and high 5.
      d.on_message_12(static_cast<uint16_t>(data & 0xFFFF),
                      static_cast<uint16_t>((data >> 16) & 0xFFFF));
      return 0;
    case 14:
      d.on_message_14(flag);
      return 0;
    case 15:
      d.on_message_15(data);
      return 0;
    case 16:
      d.on_message_16(item, data);
      return 0;
    case 17:
      return d.on_message_17(item, data);
    case 21:
      return d.on_message_21(item, data);
    case 27:
      d.on_message_27(item, data);
      return 0;
    default:
      return 0;
  }
}

// ---- Tab pages and controls ----

void Archi_dialog::add_tab_page(Archi_dialog* page) {
  // Since an embedded dialog takes no pages, nesting stops at one level and the callback need not
  // search any deeper.
  if (!embedded_ && page && page->embedded_) tab_pages_.push_back(page);
}

Archi_dialog* Archi_dialog::find_tab_page(int16_t dialog_id) const {
  if (embedded_) return nullptr;
  for (Archi_dialog* page : tab_pages_)
    if (page && page->dialog_id_ == dialog_id) return page;
  return nullptr;
}

void Archi_dialog::delete_tab_pages() {
  // Fits only pages created with new and listed once, as adding does not look for duplicates.
  // Pointers to the pages kept elsewhere dangle afterwards.
  for (Archi_dialog* page : tab_pages_) delete page;
  tab_pages_.clear();
}

void Archi_dialog::add_item(Archi_control& control, bool create) {
  // Only the address is kept, so the control must outlive its use through find_item. It is
  // registered before create runs and can already be found during that call.
  items_[control.get_item()] = &control;
  if (create) control.create();
}

Archi_control* Archi_dialog::find_item(int16_t item) const {
  auto it = items_.find(item);
  return it == items_.end() ? nullptr : it->second;
}

}  // namespace Archi_frame
