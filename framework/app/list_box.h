// A text control over a host list box: rows are the list's items, columns its tab fields laid
// out side by side. The column layout is kept as the host's tab records and sent whenever it
// changes; the row and column counts are kept in step with the host list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/dialog_control.h"
#include "host/lib/dg.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_list_box : public Archi_text_control {
 public:
  // Sends the columns and rows to the host list at once.
  Archi_list_box(int16_t dialog_id, int16_t item_id, int16_t columns, int16_t rows);
  Archi_list_box(const Archi_list_box&) = default;
  Archi_list_box& operator=(const Archi_list_box&) = default;

  // Appends a list box item to the dialog; answers its id.
  int16_t create() override;
  // Rows and columns from 1 to their counts; a negative row passes.
  bool check_item(int16_t row, int16_t column) const override;
  // Lays out missing columns evenly over the list's width, drops extra ones, resends the layout
  // when it changed (or when columns is -1), then inserts or deletes rows at the end until the
  // host list has the row count.
  void set_counts(int16_t rows, int16_t columns) override;
  void insert_item(int16_t position) override;
  void delete_item(int16_t position) override;
  // Not checked.
  void set_icon(int16_t icon_id, int16_t row, int16_t column) override;
  void set_text(const std::string& text, int16_t row, int16_t column) override;
  void get_icon(int16_t& icon_id, int16_t row, int16_t column) const override;
  void get_text(std::string& text, int16_t row, int16_t column) const override;
  bool is_selected(int16_t row) const override;
  int32_t selected_item(int16_t first_row) const override;

  virtual void set_item_status(int16_t row, int16_t status);
  virtual int16_t get_item_status(int16_t row) const;
  virtual int16_t selection_count() const;
  virtual void select_item(int16_t row);

  DGUserData get_item_user_data(int16_t row) const;
  int32_t get_item_user_data_32(int16_t row) const;
  void set_item_user_data(int16_t row, DGUserData value);
  // Sign-extended.
  void set_item_user_data(int16_t row, int32_t value);

  // The record of a column counted from 0, or none.
  const host::list_tab_record* column_record(int32_t index) const;
  // Move a column's left or right edge, pushing the neighbour's edge along and never passing the
  // column's other edge or the neighbour's far edge; the first column starts at 0 or later and
  // the last has no right limit. Answer the position used, -1 without such a column.
  int16_t set_column_begin(int32_t index, int16_t position);
  int16_t set_column_end(int32_t index, int16_t position);

  void set_item_background(int16_t row, uint16_t red, uint16_t green, uint16_t blue);
  void set_tab_item_icon(int16_t row, int16_t column, int16_t icon_id);
  void set_item_style(int16_t row, int16_t style);
  // Empties the host list down to one tab field and forgets the columns; the counts stay.
  void clear();

 private:
  void send_tabs() const;

  std::vector<host::list_tab_record> tabs_;
};

}  // namespace Archi_frame
