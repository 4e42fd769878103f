// User controls of a dialog's items: the host's setup by type code, and the material picker of
// the user-control library.
#include <array>

#include "framework/app/dialog.h"
#include "framework/app/material_picker.h"
#include "host/forwarders.h"
#include "host/lib/uc.h"
#include "host/user_control_records.h"

namespace Archi_frame {
namespace {

// Attaches user controls to dialog items in two ways. set_user_control sends a type code with the
// dialog and item ids to the host, and the other setters only choose that code, two of them from
// these tables, where the position is the caller's choice and the value is the code. The material
// picker goes through the user-control library instead and needs attach and detach in pairs,
// because a heap list hangs on the item in between.
constexpr std::array<int32_t, 8> types_of_8 = {5, 2, 6, 8, 7, 3, 4, 9};
constexpr std::array<int32_t, 4> types_of_4 = {20, 17, 19, 18};

}  // namespace

void Archi_dialog::set_user_control(int16_t item, int32_t type) {
  // The record is a local, filled with type, dialog and item before the call that passes its data.
  host::user_control_record record;
  record.set<host::user_control::type>(uint32_t(type));
  record.set<host::user_control::dialog>(dialog_id_);
  record.set<host::user_control::item>(item);
  host_interface_call('SUCC', record.data(), nullptr, nullptr);
}

void Archi_dialog::set_user_control_0_1(int16_t item, bool flag) {
  set_user_control(item, flag ? 1 : 0);
}
void Archi_dialog::set_user_control_10_11(int16_t item, bool flag) {
  set_user_control(item, flag ? 11 : 10);
}
void Archi_dialog::set_user_control_12(int16_t item) { set_user_control(item, 12); }
void Archi_dialog::set_user_control_13(int16_t item) { set_user_control(item, 13); }
void Archi_dialog::set_user_control_14_15(int16_t item, bool flag) {
  set_user_control(item, flag ? 15 : 14);
}
void Archi_dialog::set_user_control_of_8(int16_t item, int32_t choice) {
  // Choice 0 gives type 5 and choice 3 gives type 8; a choice outside 0 to 7 does nothing.
  if (choice >= 0 && choice < int32_t(types_of_8.size()))
    set_user_control(item, types_of_8[std::size_t(choice)]);
}
void Archi_dialog::set_user_control_of_4(int16_t item, int32_t choice) {
  if (choice >= 0 && choice < int32_t(types_of_4.size()))
    set_user_control(item, types_of_4[std::size_t(choice)]);
}

void Archi_dialog::attach_material_picker(int16_t item, const std::vector<int32_t>& indices) {
  // The first slot holds the count, as the host keeps only a bare pointer: indices 7 and 9 become
  // 2, 7, 9, and no indices give a single 0.
  auto* list = new int32_t[indices.size() + 1];
  list[0] = int32_t(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) list[i + 1] = indices[i];
  // The list is set before the callback, so it is in place once the callback can run. It stays
  // allocated until detach_material_picker.
  reinterpret_cast<uc_set_user_data>(ucFt[uc_op_set_user_data])(dialog_id_, item, list);
  reinterpret_cast<uc_set_callback>(ucFt[uc_op_set_callback])(dialog_id_, item,
                                                              &material_picker_callback);
}

void Archi_dialog::detach_material_picker(int16_t item) {
  auto* list = static_cast<int32_t*>(
      reinterpret_cast<uc_get_user_data>(ucFt[uc_op_get_user_data])(dialog_id_, item));
  // Matches the new[] in attach_material_picker; a null pointer is harmless to delete.
  delete[] list;
}

}  // namespace Archi_frame
