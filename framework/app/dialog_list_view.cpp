// The list-view operations of a dialog and the pictures its rows own.
#include <cstring>

#include "framework/app/dialog.h"
#include "framework/app/host_text.h"
#include "framework/app/image.h"
#include "framework/base/text_helpers.h"
#include "host/lib/dg_list_view.h"

namespace Archi_frame {
namespace {

// Runs the list-view items of a dialog, whose rows count from 1, and manages the pictures attached
// to them. The host keeps a bare pointer as a row's user data, while row_pictures_ records per
// item which pointers this dialog owns; a pointer is used or deleted only if it is found there.
// list_insert creates a row and hands its picture to list_set_item_image, which frees the row's
// former picture before storing the new one. list_delete frees pictures before the host drops the
// rows, because the pointers are read back from the rows.
constexpr int16_t image_kind_index = 5;
constexpr int16_t image_kind_owner_draw = 6;

}  // namespace

// Only shows the picture's data; the picture is not entered in row_pictures_, so this dialog will
// not delete it.
void Archi_dialog::set_item_picture(int16_t item, Archi_image* picture) {
  if (!picture) return;
  set_item_image(item, reinterpret_cast<DGImage>(picture->picture_data()));
}

// ---- The pictures rows own ----

bool Archi_dialog::owns_picture(int16_t item, DGUserData data) const {
  // Compares the pointer value without following it, so user data that did not come from
  // list_set_item_image is refused rather than read as a picture.
  auto it = row_pictures_.find(item);
  return data && it != row_pictures_.end() &&
         it->second.count(reinterpret_cast<Archi_image*>(data)) > 0;
}

void Archi_dialog::release_row_picture(int16_t item, int16_t row) {
  // The row's user data is not reset here; list_set_item_image overwrites it next and list_delete
  // removes the row.
  const DGUserData data = DGListViewGetItemUserData(dialog_id_, item, row);
  // Only what this dialog gave a row is its to delete.
  if (!owns_picture(item, data)) return;
  auto* picture = reinterpret_cast<Archi_image*>(data);
  // Taken out of the set before it is deleted; left in, release_row_pictures would delete it a
  // second time.
  row_pictures_[item].erase(picture);
  delete picture;
}

void Archi_dialog::release_row_pictures() {
  for (auto& [item, pictures] : row_pictures_)
    for (Archi_image* picture : pictures) delete picture;
  // Emptying the map makes a second call do nothing, and owns_picture then refuses the pointers
  // the rows still carry.
  row_pictures_.clear();
}

std::size_t Archi_dialog::list_pictures_held(int16_t item) const {
  // Uses find because the method is const and operator[] would add an empty entry for an item
  // without pictures.
  auto it = row_pictures_.find(item);
  return it == row_pictures_.end() ? 0 : it->second.size();
}

// ---- Rows ----

std::string Archi_dialog::list_item_text(int16_t item, int16_t row) {
  // Row -1 stands for the selected row, searched for from row 1 on.
  if (row == -1) row = list_get_selected(item, 1);
  return read_host_text([&](char* buffer, int32_t size) {
    return DGListViewGetItemText(dialog_id_, item, row, buffer, size);
  });
}

int32_t Archi_dialog::list_count(int16_t item) { return DGListViewGetItemCount(dialog_id_, item); }
void Archi_dialog::list_disable_draw(int16_t item) { DGListViewDisableDraw(dialog_id_, item); }
void Archi_dialog::list_enable_draw(int16_t item) { DGListViewEnableDraw(dialog_id_, item); }
int16_t Archi_dialog::list_get_selected(int16_t item, int16_t from) {
  return DGListViewGetSelected(dialog_id_, item, from);
}

void Archi_dialog::list_select(int16_t item, int16_t row) {
  // Brings the row into what the host is given: in a list of 10, row 0 becomes 1 and row 12
  // becomes -1. A caller's own -1 is below 1, so it also selects row 1.
  if (row < 1)
    row = 1;
  else if (row > list_count(item))
    row = -1;
  DGListViewSelectItem(dialog_id_, item, row);
}

void Archi_dialog::list_deselect(int16_t item, int16_t row) {
  DGListViewDeselectItem(dialog_id_, item, row);
}

void Archi_dialog::list_select_text(int16_t item, const std::string& text, int16_t fallback_row) {
  // The first row whose text matches exactly wins, case and spaces included. Without a match the
  // fallback goes through list_select and its range handling.
  const int32_t count = list_count(item);
  for (int32_t row = 1; row <= count; ++row)
    if (list_item_text(item, int16_t(row)) == text) {
      list_select(item, int16_t(row));
      return;
    }
  list_select(item, fallback_row);
}

int16_t Archi_dialog::list_sorted_position(int16_t item, const std::string& text) {
  // The search only gets a row count and a way to read a row's text, which is why the pop-ups can
  // share it.
  return sorted_row(list_count(item), text, [&](int16_t row) { return list_item_text(item, row); });
}

int16_t Archi_dialog::list_find_text(int16_t item, const std::string& text) {
  return row_without_case(list_count(item), text,
                          [&](int16_t row) { return list_item_text(item, row); });
}

void Archi_dialog::list_insert(int16_t item, const std::string& text, Archi_image* picture,
                               int16_t row) {
  // Row -2 asks for the sorted place, which must be found before the new, still empty row exists.
  if (row == -2) row = list_sorted_position(item, text);
  std::string shown = text;
  // A row without text takes the picture's name up to its first dot: "door.old.png" shows "door".
  // A name without a dot is used whole, since find then gives npos.
  if (shown.empty() && picture) {
    const std::string& name = picture->get_name();
    shown = name.substr(0, name.find('.'));
  }
  DGListViewInsertItem(dialog_id_, item, row);
  DGListViewSetItemText(dialog_id_, item, row, shown.c_str());
  // Row -1 appended the entry, but list_set_item_image refuses rows below 1, so the real number is
  // needed: after adding to five rows, the count and the row are 6.
  if (row == -1) row = int16_t(list_count(item));
  list_set_item_image(item, picture, row);
}

void Archi_dialog::list_set_item_image(int16_t item, Archi_image* picture, int16_t row) {
  // For a row out of range the picture is not taken over and stays the caller's to delete.
  if (row < 1 || row > list_count(item)) return;
  // Has to come before the user data is overwritten, as the old picture is found through it.
  release_row_picture(item, row);
  DGListViewSetItemUserData(dialog_id_, item, row, reinterpret_cast<DGUserData>(picture));
  if (!picture) return;
  // From here the dialog owns the picture and deletes it with the row or in release_row_pictures.
  row_pictures_[item].insert(picture);

  const DGImage shared = DGListViewGetImage(dialog_id_, item);
  int16_t first = 0, second = 0;
  DGListViewGetImageLayout(dialog_id_, item, &first, &second);
  int16_t kind = picture->kind();
  // If the list has a shared image and the picture's value lies within its first layout number,
  // the row refers to it by index. With first at 8, value 3 does so and value 9 keeps the
  // picture's own kind.
  if (shared && picture->value() >= 1 && picture->value() <= first) kind = image_kind_index;

  int32_t info_kind = 0;
  intptr_t data = 0;
  picture->image_info(info_kind, data);
  // The kind decides which host call takes the data: -1 to 2 pass it whole, 3 and 4 as a 16-bit
  // id, 5 as an index, and 6 only sets a flag. Other kinds make no image call.
  if (kind >= -1 && kind <= 2)
    DGListViewSetItemImage(dialog_id_, item, row, kind, data);
  else if (kind == 3 || kind == 4)
    DGListViewSetItemImageId(dialog_id_, item, row, kind, int16_t(data));
  else if (kind == image_kind_index)
    DGListViewSetItemImageIndex(dialog_id_, item, row, int16_t(data));
  else if (kind == image_kind_owner_draw)
    DGListViewSetItemOwnerDrawFlag(dialog_id_, item, row);
}

Archi_image* Archi_dialog::list_item_data(int16_t item, int16_t row) {
  const DGUserData data = DGListViewGetItemUserData(dialog_id_, item, row);
  // Gives null for user data this dialog does not own. The returned picture still belongs to the
  // dialog and lasts only until its row is changed or deleted.
  return owns_picture(item, data) ? reinterpret_cast<Archi_image*>(data) : nullptr;
}

void Archi_dialog::list_delete(int16_t item, int16_t row) {
  // Row 0 means the whole list, so each row's picture is released first; after the host call below
  // the pointers could not be read back.
  if (row == 0) {
    const int32_t count = list_count(item);
    for (int32_t r = 1; r <= count; ++r) release_row_picture(item, int16_t(r));
  } else {
    release_row_picture(item, row);
  }
  DGListViewDeleteItem(dialog_id_, item, row);
}

int32_t Archi_dialog::list_item_image_id(int16_t item, int16_t row) {
  return DGListViewGetItemImageId(dialog_id_, item, row);
}

DGImage Archi_dialog::list_item_image(int16_t item, int16_t row) {
  return DGListViewGetItemImage(dialog_id_, item, row);
}

void Archi_dialog::list_set_image(int16_t item, Archi_image* picture, int16_t a, int16_t b) {
  int32_t kind = 0;
  intptr_t data = 0;
  // Without a picture the host gets kind 0 and data 0.
  if (picture) picture->image_info(kind, data);
  DGListViewSetImage(dialog_id_, item, int16_t(kind), data, b, a);
}

void Archi_dialog::list_set_item_style(int16_t item, int16_t row, int16_t style) {
  DGListViewSetItemStyle(dialog_id_, item, row, style);
}

void Archi_dialog::list_set_item_colour(int16_t item, int16_t row, uint16_t first, uint16_t second,
                                        uint16_t third) {
  DGListViewSetItemColor(dialog_id_, item, row, first, second, third);
}

// Knows four names, matched exactly in lower case; any other name leaves the row's colour alone.
// 65535 is the full strength of a 16-bit component.
void Archi_dialog::list_set_colour_name(int16_t item, int16_t row, const std::string& name) {
  // Red, green, blue, as the rows take their components.
  if (name == "black")
    list_set_item_colour(item, row, 0, 0, 0);
  else if (name == "red")
    list_set_item_colour(item, row, 65535, 0, 0);
  else if (name == "green")
    list_set_item_colour(item, row, 0, 65535, 0);
  else if (name == "blue")
    list_set_item_colour(item, row, 0, 0, 65535);
}

void Archi_dialog::list_set_item_size(int16_t item, int16_t width, int16_t height) {
  DGListViewSetItemSize(dialog_id_, item, width, height);
}

void Archi_dialog::list_get_item_size(int16_t item, int16_t& width, int16_t& height) {
  DGListViewGetItemSize(dialog_id_, item, &width, &height);
}

}  // namespace Archi_frame
