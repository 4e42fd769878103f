// A host dialog as a task. The host reaches the dialog through one static callback, which finds
// the dialog object (or one of its tab pages) the message is for and dispatches the message to
// one of twenty virtual handlers by its code.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/app/event.h"
#include "framework/app/pane.h"
#include "framework/app/task.h"
#include "framework/geometry/rect.h"
#include "host/lib/dg.h"

namespace Archi_frame {

class Archi_control;
class Archi_image;
class Archi_product_list;

class Archi_dialog : public Archi_task, public Archi_pane {
 public:
  // Marks the tab control item and tab page index as unset, and a page's id until its owner
  // initialises it.
  static constexpr int16_t none = static_cast<int16_t>(0xFFFF);

  Archi_dialog();
  // A dialog built at run time has resource id 0. An embedded dialog starts with its resource
  // id as its dialog id.
  Archi_dialog(int16_t resource_id, bool embedded);
  Archi_dialog(const Archi_dialog&) = delete;
  Archi_dialog& operator=(const Archi_dialog&) = delete;
  // Closes the dialog if it is still open, unless it is embedded: an embedded dialog's host
  // dialog belongs to its owner and closes with it. Deletes neither controls nor tab pages.
  ~Archi_dialog() override;

  // ---- Message handlers, in slot order; the dispatcher picks one by the message code ----
  virtual void on_message_14(bool flag);
  virtual void on_message_6(int16_t item, int64_t data);
  // The default answers 2 for item -1 (the host's close box), else 0; an answer that is not 0
  // ends a modal run.
  virtual int16_t on_click(int16_t item, int64_t data);
  virtual void on_close(int16_t item);
  virtual void on_message_5(int16_t item, int64_t data);
  virtual int16_t on_message_17(int16_t item, int64_t data);
  virtual int16_t on_message_10(int16_t item, int64_t data);
  virtual void on_message_9(int16_t item, bool flag);
  virtual void on_message_12(uint16_t low, uint16_t high);
  virtual bool on_message_11(int64_t data);
  virtual void create_items(int64_t data);
  virtual int16_t on_message_21(int16_t item, int64_t data);
  virtual void on_init(int64_t data);
  virtual int16_t on_message_8(int16_t item, int64_t data);
  virtual int16_t on_message_0();
  virtual void on_message_27(int16_t item, int64_t data);
  virtual void on_message_15(int64_t data);
  virtual void on_message_7(int16_t item);
  virtual void on_message_16(int16_t item, int64_t data);
  virtual int16_t on_message_16383(int16_t item, int64_t data);

  // ---- Running the dialog; each opener makes the add-on's resource module active ----

  // 0 without a host call when the dialog is open already; else the host's answer.
  int16_t run_modal();
  // Shows an open dialog instead when the flag is true. Answers whether the dialog is open.
  bool open_modeless(bool flag);
  // With a palette identifier a dockable palette, else a modeless dialog.
  bool open_palette(bool flag, const DGPaletteId* palette);
  void show_modeless();
  void hide_modeless();
  void close_modeless();
  void activate_modeless();
  void abort_modal();
  bool is_modeless_visible();
  void set_modeless_status(int16_t status);
  int16_t get_modeless_status();
  bool is_dialog_open();
  bool has_dialog_id() const { return dialog_id_ != 0; }
  int16_t get_dialog_id() const { return dialog_id_; }
  bool is_embedded() const { return embedded_; }

  // Registers the dialog as a task (the exclusive active one when modal) while it runs; its
  // messages then reach the tasks as dialog-message records.
  int16_t run_as_task(DGUserData user_value, bool modal);
  static int16_t task_callback(int16_t code, int16_t dialog, int16_t item, DGUserData user_value,
                               DGMessageData data);

  // The host's one callback for every dialog; the user data is the dialog object.
  static int16_t callback(int16_t code, int16_t dialog, int16_t item, DGUserData user_data,
                          DGMessageData data);
  // Calls the handler of the message's code; forwards initialisation and close to the pages.
  static int16_t dispatch(Archi_dialog& dialog, const Archi_dialog_message& message);

  // ---- Tab pages (not owned) and controls (not owned) ----

  // Only a dialog that is not embedded takes pages, and only embedded ones.
  void add_tab_page(Archi_dialog* page);
  Archi_dialog* find_tab_page(int16_t dialog_id) const;
  void delete_tab_pages();
  const std::vector<Archi_dialog*>& tab_pages() const { return tab_pages_; }
  // Registers the control under its item id, replacing an earlier one; with create true the
  // control then makes its item in the host dialog.
  void add_item(Archi_control& control, bool create);
  Archi_control* find_item(int16_t item) const;
  // Of a page: the height and width of its rectangle in the owner's tab control.
  int32_t page_height();
  int32_t page_width();

  int16_t tab_control_item() const { return tab_control_item_; }
  int16_t tab_page_index() const { return tab_page_index_; }

  // ---- Items ----

  int16_t append_item(int16_t type, int16_t subtype, int16_t code, int16_t x, int16_t y,
                      int16_t width, int16_t height);
  void enable_item(int16_t item);
  void disable_item(int16_t item);
  int16_t is_item_enabled(int16_t item);
  void show_item(int16_t item);
  void hide_item(int16_t item);
  bool is_item_visible(int16_t item);
  void redraw_item(int16_t item);
  void set_focus(int16_t item);
  void enable_message(int16_t item, int16_t message);

  void move_item(int16_t item, int16_t dx, int16_t dy);
  void grow_item(int16_t item, int16_t dw, int16_t dh);
  void move_grow_item(int16_t item, int16_t dx, int16_t dy, int16_t dw, int16_t dh);
  void begin_move_grow();
  void end_move_grow();
  void move_grow_items(bool end);
  void get_item_bounds(int16_t item, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom);
  Archi_rect get_item_rect(int16_t item);
  void get_item_size(int16_t item, int16_t& width, int16_t& height);
  void set_item_position(int16_t item, int16_t x, int16_t y);
  void set_item_size(int16_t item, int16_t width, int16_t height);
  void set_item_bounds(int16_t item, int16_t x, int16_t y, int16_t width, int16_t height);

  int32_t get_value_long(int16_t item);
  void set_value_long(int16_t item, int32_t value);
  void set_min_long(int16_t item, int32_t value);
  void set_max_long(int16_t item, int32_t value);
  void set_range_long(int16_t item, int32_t minimum, int32_t maximum);
  double get_value_double(int16_t item);
  void set_value_double(int16_t item, double value);
  void set_min_double(int16_t item, double value);
  void set_max_double(int16_t item, double value);
  int32_t get_selected_radio(int16_t group);
  void select_radio(int16_t item);

  std::string get_item_text(int16_t item);
  void set_item_text(int16_t item, const std::string& text);
  void set_item_font(int16_t item, int16_t font);
  void set_item_image_id(int16_t item, int16_t image_id);
  void set_item_image(int16_t item, DGImage image);
  DGImage get_item_image(int16_t item);

  // ---- The dialog window ----

  void get_size(int16_t& width, int16_t& height, int16_t kind);
  void set_size(int16_t width, int16_t height, int16_t kind);
  void set_min_size(int16_t width, int16_t height, int16_t kind);
  void get_position(int16_t& x, int16_t& y, int16_t first_kind, int16_t second_kind);
  void set_position(int16_t x, int16_t y, int16_t first_kind, int16_t second_kind);
  void move_dialog(int16_t dx, int16_t dy);
  // Box of the last pixel row and column included.
  void get_rect(Archi_rect& rect, bool a, bool b);
  void get_rect_kind1(Archi_rect& rect, bool a, bool b);
  std::string get_title();
  void set_title(const std::string& title);
  DGUnitData get_unit();
  void get_mouse_position(DGMousePosData& position);
  // The monitor that holds the dialog's frame.
  void monitor_size(int16_t& width, int16_t& height);
  // Whether the dialog, with 70 units to spare below it, fits on its monitor; with move true
  // it is moved up when that makes it fit.
  bool fit_to_monitor(bool move);

  // ---- Collapsible sections ----

  // Draws a section header into a user item from the host's drawing record: a rounded bar with
  // the caption (at most its first 255 characters), an icon and a folding arrow.
  void draw_section_header(const void* drawing, bool open, bool highlighted, bool disabled,
                           const std::string& caption, int16_t icon_id, bool no_arrow);
  // The smaller form: no icon, always an arrow.
  void draw_section_tab(const void* drawing, bool open, bool highlighted, bool disabled,
                        const std::string& caption);
  // Folds the section under the header when it is open, else unfolds it: its size - 1 items
  // numbered below the header hide or show, every item below the header moves by the change,
  // and unless keep_size the header and the dialog are resized. Answers the change of the
  // dialog's height (negative when folded).
  int16_t toggle_section(int16_t header, int32_t change, int32_t size, bool keep_size);

  // ---- Pictures, list views, pop-ups, push menus and tree views ----
  // Rows count from 1; -1 is the selected row where an operation reads, the end where it
  // inserts, and -2 asks for the sorted position.

  // Loads the picture and shows it in the item; with no picture nothing happens.
  void set_item_picture(int16_t item, Archi_image* picture);

  std::string list_item_text(int16_t item, int16_t row);
  int32_t list_count(int16_t item);
  void list_disable_draw(int16_t item);
  void list_enable_draw(int16_t item);
  int16_t list_get_selected(int16_t item, int16_t from);
  // A row below 1 selects row 1, a row above the count -1.
  void list_select(int16_t item, int16_t row);
  void list_deselect(int16_t item, int16_t row);
  void list_select_text(int16_t item, const std::string& text, int16_t fallback_row);
  // The first row the text sorts before or equals, without case; -1 for none.
  int16_t list_sorted_position(int16_t item, const std::string& text);
  int16_t list_find_text(int16_t item, const std::string& text);
  // The row owns the picture (which may be null). An empty text shows the picture's name up to
  // its first '.'.
  void list_insert(int16_t item, const std::string& text, Archi_image* picture, int16_t row);
  // Replaces the row's picture, deleting the one the dialog gave it before, and shows it.
  void list_set_item_image(int16_t item, Archi_image* picture, int16_t row);
  // The picture the dialog gave the row, or null.
  Archi_image* list_item_data(int16_t item, int16_t row);
  // Row 0 deletes every row. The pictures the dialog gave the rows go with them.
  void list_delete(int16_t item, int16_t row);
  int32_t list_item_image_id(int16_t item, int16_t row);
  DGImage list_item_image(int16_t item, int16_t row);
  void list_set_image(int16_t item, Archi_image* picture, int16_t a, int16_t b);
  void list_set_item_style(int16_t item, int16_t row, int16_t style);
  void list_set_item_colour(int16_t item, int16_t row, uint16_t first, uint16_t second,
                            uint16_t third);
  // "black", "red", "green" or "blue"; any other name does nothing.
  void list_set_colour_name(int16_t item, int16_t row, const std::string& name);
  void list_set_item_size(int16_t item, int16_t width, int16_t height);
  void list_get_item_size(int16_t item, int16_t& width, int16_t& height);
  // How many pictures the dialog holds for the rows of a list view.
  std::size_t list_pictures_held(int16_t item) const;

  std::string popup_item_text(int16_t item, int16_t row);
  int32_t popup_count(int16_t item);
  int16_t popup_get_selected(int16_t item);
  void popup_select(int16_t item, int16_t row);
  // The row's user data narrowed to 32 bits with its sign, or at full width.
  int32_t popup_item_value(int16_t item, int16_t row);
  DGUserData popup_item_data(int16_t item, int16_t row);
  int16_t popup_sorted_position(int16_t item, const std::string& text);
  int16_t popup_find_text(int16_t item, const std::string& text);
  void popup_insert(int16_t item, const std::string& text, int16_t row, DGUserData user_data);
  void popup_set_icon(int16_t item, int16_t row, int16_t icon_id);
  // Row 0 deletes every row.
  void popup_delete(int16_t item, int16_t row);
  // Compares the rows' texts and the text trimmed of blanks at both ends, with case.
  void popup_select_text(int16_t item, const std::string& text, int16_t fallback_row);
  // The project's font names, trimmed, then the selected name selected.
  void popup_fill_fonts(int16_t item, const std::string& selected_name, bool with_variants);
  // The charsets of the font in place of the rows, the selected text kept where it is offered.
  void popup_fill_charsets(int16_t item, const std::string& font_name);

  // Only a row from 1 to the count is selected.
  void push_menu_select(int16_t item, int16_t row);
  int16_t push_menu_get_selected(int16_t item);

  std::string tree_item_text(int16_t item, int32_t tree_item);
  // Appends at most as many ids as the host counted; answers how many.
  int16_t tree_selection(int16_t item, std::vector<int32_t>& ids);
  int32_t tree_related_item(int16_t item, int32_t tree_item);
  bool tree_has_children(int16_t item, int32_t tree_item);
  // Appends the children in order; answers the list's size, 0 without children.
  int32_t tree_children(int16_t item, int32_t tree_item, std::vector<int32_t>& children);
  // DG_TV_FIRST, the child the text follows, or DG_TV_LAST; byte-wise order.
  int32_t tree_sorted_position(int16_t item, int32_t parent, const std::string& text);
  // Position 0 is the sorted position.
  int32_t tree_insert(int16_t item, int32_t parent, const std::string& text, int16_t icon_id,
                      int32_t position);
  // Leaves for text and number records, branches for vectors; parent 0 clears the tree first.
  void tree_fill_products(int16_t item, const Archi_product_list* records, bool with_names,
                          int32_t parent, int16_t branch_icon, int16_t leaf_icon);

  // ---- User controls and the material picker ----

  void set_user_control_0_1(int16_t item, bool flag);
  void set_user_control_10_11(int16_t item, bool flag);
  void set_user_control_12(int16_t item);
  void set_user_control_13(int16_t item);
  void set_user_control_14_15(int16_t item, bool flag);
  void set_user_control_of_8(int16_t item, int32_t choice);
  void set_user_control_of_4(int16_t item, int32_t choice);
  // The picker shows the materials of the indices (all readable ones for none); the index list
  // is the picker's until detach frees it.
  void attach_material_picker(int16_t item, const std::vector<int32_t>& indices);
  void detach_material_picker(int16_t item);

 protected:
  // For tab pages.
  void set_embedded(bool embedded) { embedded_ = embedded; }
  void set_tab_control(int16_t item, int16_t index) {
    tab_control_item_ = item;
    tab_page_index_ = index;
  }
  void set_dialog_id(int16_t id) { dialog_id_ = id; }

 private:
  std::map<int16_t, Archi_control*> items_;
  int16_t dialog_id_ = 0;
  int16_t resource_id_ = 0;
  std::vector<Archi_dialog*> tab_pages_;
  bool embedded_ = false;
  int16_t tab_control_item_ = none;
  int16_t tab_page_index_ = none;
  // The pictures given to list-view rows, per list view; deleted with their rows and at close.
  std::map<int16_t, std::set<Archi_image*>> row_pictures_;

  void set_user_control(int16_t item, int32_t type);
  bool owns_picture(int16_t item, DGUserData data) const;
  void release_row_picture(int16_t item, int16_t row);
  void release_row_pictures();
};

}  // namespace Archi_frame
