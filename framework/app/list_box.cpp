/*
 * Drives a host list through the DGList calls while keeping its own array of column records,
 * tabs_, next to the counts of the base class. set_counts is the centre: the constructor and the
 * two column edge setters call it to send the layout and bring the host's rows in line. Reading a
 * cell, writing its text and selecting a row pass check_item first, whereas the remaining calls
 * hand the row to the host as given. Rows and columns count from 1 in those calls, but tabs_ is
 * indexed from 0.
 */
#include "framework/app/list_box.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame {
namespace {

constexpr int16_t list_box_item = 4;
constexpr int16_t list_box_subtype = 2;
constexpr int16_t at_end = -1;  // insert after the last row, delete the last row

host::list_tab_record new_tab(int16_t begin, int16_t width) {
  host::list_tab_record tab;
  tab.set<host::list_tab::begin>(begin);
  tab.set<host::list_tab::end>(static_cast<int16_t>(begin + width));
  tab.set<host::list_tab::reserved>(0);
  tab.set<host::list_tab::flags>(host::list_tab::default_flags);
  return tab;
}

}  // namespace

Archi_list_box::Archi_list_box(int16_t dialog_id, int16_t item_id, int16_t columns, int16_t rows)
    : Archi_text_control(dialog_id, item_id, columns, rows) {
  // tabs_ is still empty here, so one or more columns lead into the even layout below. A virtual
  // call in a constructor stops at this class: an override in a derived class is not run.
  set_counts(-1, -1);
}

int16_t Archi_list_box::create() {
  return DGAppendDialogItem(dialog_id(), list_box_item, list_box_subtype, 0, 0, 0, 0, 0);
}

// Negative numbers lie below the counts and pass both tests, for columns as well as rows; 0 and
// anything past the counts are refused.
bool Archi_list_box::check_item(int16_t row, int16_t column) const {
  if (row == 0 || column == 0) return false;
  return row <= row_count() && column <= column_count();
}

void Archi_list_box::set_counts(int16_t rows, int16_t columns) {
  Archi_text_control::set_counts(rows, columns);
  // A negative count is held at 0, since the cast to size_t would make it enormous.
  const std::size_t wanted = static_cast<std::size_t>(std::max<int16_t>(column_count(), 0));
  if (tabs_.size() < wanted) {
    // More columns are wanted than tabs_ has, so column_count() is at least 1 and the division
    // cannot be by zero. The division drops the remainder: a width of 100 over three columns gives
    // 33 each, laid out as 0-33, 33-66 and 66-99.
    const auto width =
        static_cast<int16_t>(DGListGetItemWidth(dialog_id(), get_item()) / column_count());
    int16_t begin = 0;
    // Adding a column lays out the existing ones afresh too, so edges moved earlier by
    // set_column_begin or set_column_end are lost.
    for (std::size_t i = 0; i < wanted; ++i, begin = static_cast<int16_t>(begin + width)) {
      if (i < tabs_.size())
        tabs_[i] = new_tab(begin, width);
      else
        tabs_.push_back(new_tab(begin, width));
    }
    send_tabs();
  } else if (tabs_.size() > wanted) {
    // Dropping columns leaves the edges of the remaining ones where they were; they are not
    // widened to fill the list.
    tabs_.resize(wanted);
    send_tabs();
  } else if (columns == -1) {
    // The number of columns is unchanged, but -1 still forces a send. The edge setters depend on
    // this, as they alter records in tabs_ without changing how many there are.
    send_tabs();
  }

  // The host is asked for its present count, and rows come and go at the end, so the rows before
  // them keep their contents.
  int32_t count = DGListGetItemCount(dialog_id(), get_item());
  for (; count < row_count(); ++count) DGListInsertItem(dialog_id(), get_item(), at_end);
  for (; count > row_count(); --count) DGListDeleteItem(dialog_id(), get_item(), at_end);
}

void Archi_list_box::send_tabs() const {
  // The host takes one contiguous block, so the bytes of column i are packed at i times the record
  // size, whatever else a record object may hold.
  std::vector<unsigned char> array(tabs_.size() * host::list_tab::size);
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    std::memcpy(array.data() + i * host::list_tab::size, tabs_[i].data(), host::list_tab::size);
  DGListSetTabData(dialog_id(), get_item(), static_cast<int16_t>(tabs_.size()), array.data());
}

void Archi_list_box::insert_item(int16_t position) {
  Archi_text_control::insert_item(position);
  DGListInsertItem(dialog_id(), get_item(), position);
}

void Archi_list_box::delete_item(int16_t position) {
  Archi_text_control::delete_item(position);
  DGListDeleteItem(dialog_id(), get_item(), position);
}

void Archi_list_box::set_icon(int16_t icon_id, int16_t row, int16_t column) {
  DGListSetTabItemIconId(dialog_id(), get_item(), row, column, icon_id);
}

void Archi_list_box::set_text(const std::string& text, int16_t row, int16_t column) {
  if (check_item(row, column))
    DGListSetTabItemText(dialog_id(), get_item(), row, column, text.c_str());
}

void Archi_list_box::get_icon(int16_t& icon_id, int16_t row, int16_t column) const {
  // A cell that fails the check answers icon 0.
  icon_id = 0;
  if (check_item(row, column))
    icon_id = DGListGetTabItemIconId(dialog_id(), get_item(), row, column);
}

void Archi_list_box::get_text(std::string& text, int16_t row, int16_t column) const {
  text.clear();
  if (!check_item(row, column)) return;
  // The text is fetched in two calls: this one, without a buffer, asks for the length, and the
  // second fills a buffer of that size. The early returns leave the text empty, as it was cleared
  // first.
  const int32_t length = DGListGetTabItemText(dialog_id(), get_item(), row, column, nullptr, 0);
  if (length <= 0) return;
  // The host writes at most `length` bytes and a terminator.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  DGListGetTabItemText(dialog_id(), get_item(), row, column, buffer.data(), length);
  // strnlen ends the text at its terminator, or at the reported length if none comes before it.
  text.assign(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(length)));
}

bool Archi_list_box::is_selected(int16_t row) const {
  // The host answers with a row number, so the row counts as selected just when that number is its
  // own; finding another row gives false.
  return check_item(row, 1) && DGListGetSelected(dialog_id(), get_item(), row) == row;
}

int32_t Archi_list_box::selected_item(int16_t first_row) const {
  const int16_t row = DGListGetSelected(dialog_id(), get_item(), first_row);
  return row == 0 ? -1 : row;
}

void Archi_list_box::set_item_status(int16_t row, int16_t status) {
  DGListSetItemStatus(dialog_id(), get_item(), row, status);
}

int16_t Archi_list_box::get_item_status(int16_t row) const {
  return DGListGetItemStatus(dialog_id(), get_item(), row);
}

int16_t Archi_list_box::selection_count() const {
  return DGListGetSelCount(dialog_id(), get_item());
}

void Archi_list_box::select_item(int16_t row) {
  // Testing against column 1 means that a list with no columns refuses every positive row.
  if (check_item(row, 1)) DGListSelectItem(dialog_id(), get_item(), row);
}

DGUserData Archi_list_box::get_item_user_data(int16_t row) const {
  return DGListGetItemUserData(dialog_id(), get_item(), row);
}

int32_t Archi_list_box::get_item_user_data_32(int16_t row) const {
  // Keeps the low 32 bits, so a value stored through the int32_t overload comes back unchanged, -5
  // as -5.
  return static_cast<int32_t>(get_item_user_data(row));
}

void Archi_list_box::set_item_user_data(int16_t row, DGUserData value) {
  DGListSetItemUserData(dialog_id(), get_item(), row, value);
}

void Archi_list_box::set_item_user_data(int16_t row, int32_t value) {
  set_item_user_data(row, static_cast<DGUserData>(value));
}

const host::list_tab_record* Archi_list_box::column_record(int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= tabs_.size()) return nullptr;
  return &tabs_[static_cast<std::size_t>(index)];
}

int16_t Archi_list_box::set_column_begin(int32_t index, int16_t position) {
  if (!column_record(index)) return -1;
  const auto i = static_cast<std::size_t>(index);
  host::list_tab_record& tab = tabs_[i];
  // Moving left may squeeze the previous column but leaves it at least 1 wide. With columns 0-50
  // and 50-100, position 30 gives 0-30 and 30-100, while -5 becomes 1 and gives 0-1 and 1-100.
  if (position < tab.get<host::list_tab::begin>()) {
    if (i > 0) {
      host::list_tab_record& previous = tabs_[i - 1];
      if (position <= previous.get<host::list_tab::begin>())
        position = static_cast<int16_t>(previous.get<host::list_tab::begin>() + 1);
      if (previous.get<host::list_tab::end>() > position)
        previous.set<host::list_tab::end>(position);
    } else if (position < 0) {
      position = 0;
    }
  } else if (position >= tab.get<host::list_tab::end>()) {
    // Moving right stops one short of the column's own end. The previous column is not stretched
    // after it, so a gap can open between the two.
    position = static_cast<int16_t>(tab.get<host::list_tab::end>() - 1);
  }
  tab.set<host::list_tab::begin>(position);
  set_counts(-1, -1);
  return position;
}

int16_t Archi_list_box::set_column_end(int32_t index, int16_t position) {
  if (!column_record(index)) return -1;
  const auto i = static_cast<std::size_t>(index);
  host::list_tab_record& tab = tabs_[i];
  // The mirror of set_column_begin: moving left stops one past the column's own begin and can
  // leave a gap before the next column.
  if (position <= tab.get<host::list_tab::end>()) {
    if (position <= tab.get<host::list_tab::begin>())
      position = static_cast<int16_t>(tab.get<host::list_tab::begin>() + 1);
  } else if (i + 1 < tabs_.size()) {
    host::list_tab_record& next = tabs_[i + 1];
    // The next column keeps a width of at least 1: with 0-50 and 50-100, position 120 becomes 99
    // and gives 0-99 and 99-100.
    if (position >= next.get<host::list_tab::end>())
      position = static_cast<int16_t>(next.get<host::list_tab::end>() - 1);
    if (next.get<host::list_tab::begin>() < position) next.set<host::list_tab::begin>(position);
  }
  tab.set<host::list_tab::end>(position);
  set_counts(-1, -1);
  return position;
}

void Archi_list_box::set_item_background(int16_t row, uint16_t red, uint16_t green, uint16_t blue) {
  DGListSetItemBackgroundColor(dialog_id(), get_item(), row, red, green, blue);
}

// Makes the same host call as set_icon but takes the icon last. All three parameters are int16_t,
// so arguments in the wrong order still compile.
void Archi_list_box::set_tab_item_icon(int16_t row, int16_t column, int16_t icon_id) {
  DGListSetTabItemIconId(dialog_id(), get_item(), row, column, icon_id);
}

void Archi_list_box::set_item_style(int16_t row, int16_t style) {
  DGListSetItemStyle(dialog_id(), get_item(), row, style);
}

void Archi_list_box::clear() {
  DGListDeleteItem(dialog_id(), get_item(), 0);
  DGListSetTabFieldCount(dialog_id(), get_item(), 1);
  // As the counts stay, a later set_counts that still wants columns finds tabs_ too short and lays
  // them out evenly again, then adds blank rows up to the row count.
  tabs_.clear();
}

}  // namespace Archi_frame
