// Objects that wrap one item of an open host dialog by its dialog id and item id. A control does
// not own its item: the item belongs to the dialog and lives as long as it does, while the
// control is made and dropped by whoever uses it. The family has no virtual destructor: each
// object is destroyed through its own type, so the bases' destructors are protected.
#pragma once
#include <cstdint>
#include <string>

#include "framework/geometry/rect.h"

namespace Archi_frame {

class Archi_control {
 public:
  Archi_control(int16_t dialog_id, int16_t item_id) : dialog_id_(dialog_id), item_id_(item_id) {}
  Archi_control(const Archi_control&) = default;
  Archi_control& operator=(const Archi_control&) = default;

  virtual int16_t get_item() const;
  // Makes the item in the host dialog; answers the id the host gives it.
  virtual int16_t create() = 0;
  virtual void show();
  virtual void hide();
  virtual void disable();
  virtual void enable();
  // Moves and resizes the item to the box (left, top) to (right, bottom) in dialog pixels, each
  // value truncated into 16 bits; no host call when nothing changes.
  virtual void set_rect(const Archi_rect& box);
  virtual Archi_rect get_rect() const;
  virtual void move_by(const Archi_point& offset);
  virtual void grow_by(const Archi_point& offset);
  virtual bool is_enabled() const;

  int16_t dialog_id() const { return dialog_id_; }

 protected:
  ~Archi_control() = default;

 private:
  int16_t dialog_id_;
  int16_t item_id_;
};

// A control with texts and icons in rows and columns, both counted from 1.
class Archi_text_control : public Archi_control {
 public:
  Archi_text_control(int16_t dialog_id, int16_t item_id, int16_t columns, int16_t rows)
      : Archi_control(dialog_id, item_id), columns_(columns), rows_(rows) {}
  Archi_text_control(const Archi_text_control&) = default;
  Archi_text_control& operator=(const Archi_text_control&) = default;

  // Whether a row and column may be addressed; the text and icon operations skip the others.
  virtual bool check_item(int16_t row, int16_t column) const;
  // A negative value keeps that count.
  virtual void set_counts(int16_t rows, int16_t columns);
  virtual void insert_item(int16_t position);
  // Position 0 deletes every row.
  virtual void delete_item(int16_t position);
  virtual void set_icon(int16_t icon_id, int16_t row, int16_t column);
  virtual void set_text(const std::string& text, int16_t row, int16_t column);
  virtual void get_icon(int16_t& icon_id, int16_t row, int16_t column) const;
  // Leaves the text as it was for a row and column the check refuses.
  virtual void get_text(std::string& text, int16_t row, int16_t column) const;
  virtual bool is_selected(int16_t row) const = 0;
  // The selected row from the first row on; -1 for none.
  virtual int32_t selected_item(int16_t first_row) const = 0;

  int16_t column_count() const { return columns_; }
  int16_t row_count() const { return rows_; }

 protected:
  ~Archi_text_control() = default;

 private:
  int16_t columns_;
  int16_t rows_;
};

// A text control that can append a static-text item to its dialog; one column, one row.
class Archi_static_text : public Archi_text_control {
 public:
  Archi_static_text(int16_t dialog_id, int16_t item_id)
      : Archi_text_control(dialog_id, item_id, 1, 1) {}

  // Appends a new static-text item and answers its id; this control keeps naming its own item.
  int16_t create() override;
  bool is_selected(int16_t row) const override;
  int32_t selected_item(int16_t first_row) const override;
};

}  // namespace Archi_frame
