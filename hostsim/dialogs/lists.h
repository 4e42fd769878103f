// What the simulated dialog manager keeps for its list-like items: the rows of a list box, the
// items of a tree view and the entries of a pop-up. Each lives in its dialog item.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/dg.h"
#include "host/records.h"

namespace hostsim::dg {

// Item types of the simulated manager. The list box is the host's type 4; tree views and pop-ups
// take numbers of the simulator's own.
constexpr int16_t list_box_type = 4;
constexpr int16_t popup_type = 8;
constexpr int16_t tree_view_type = 22;
constexpr int16_t list_view_type = 23;
constexpr int16_t push_menu_type = 24;

// Three 16-bit components.
struct colour {
  uint16_t red = 0, green = 0, blue = 0;
  bool operator==(const colour&) const = default;
};

struct list_row {
  std::map<int16_t, std::string> texts;  // by column, from 1
  std::map<int16_t, int16_t> icons;
  bool selected = false;
  int16_t status = 0;
  DGUserData user_data = 0;  // never freed by the host
  std::optional<colour> background;
  int16_t style = 0;
};

struct list_state {
  std::vector<list_row> rows;               // row 1 first
  std::vector<host::list_tab_record> tabs;  // as last sent
  int16_t tab_fields = 1;
};

struct tree_item {
  int32_t id = 0;
  int32_t parent = -1;
  std::vector<int32_t> children;  // in order
  std::string text;
  std::map<int16_t, int16_t> icons;  // by icon kind
  std::optional<colour> colour_;
  DGUserData user_data = 0;  // never freed by the host
  bool expanded = false;
  bool selected = false;
};

struct tree_state {
  std::map<int32_t, tree_item> items;  // the root 0 among them, once the tree is used
  int32_t next_id = 1;                 // ids are never reused
  bool draw_disabled = false;

  const tree_item* item(int32_t id) const;
  // Every item below the root in tree order (depth first, children in order).
  std::vector<int32_t> in_order() const;
};

struct popup_entry {
  std::string text;
  int16_t icon = 0;
  DGUserData user_data = 0;
};

struct popup_state {
  std::vector<popup_entry> entries;  // entry 1 first
};

// A list-view row. Pictures are read when they are set: the row keeps their size, never a
// pointer into them.
struct list_view_row {
  std::string text;
  DGUserData user_data = 0;  // never freed by the host
  int16_t image_kind = 0;    // of the last picture, image id, index or owner-draw flag set
  DGImage image = 0;         // as passed
  uint64_t image_bytes = 0;  // of the picture read at the call
  int16_t image_id = 0;
  int16_t image_index = 0;
  bool owner_draw = false;
  int16_t style = 0;
  std::optional<colour> colour_;
  bool selected = false;
};

struct list_view_state {
  std::vector<list_view_row> rows;  // row 1 first
  bool draw_disabled = false;
  int16_t item_width = 0, item_height = 0;
  // The shared image as the add-on set it, and the layout counts a test sets.
  int16_t shared_kind = 0;
  DGImage shared_image = 0;
  uint64_t shared_bytes = 0;
  int16_t shared_first = 0, shared_second = 0;
  int16_t layout_first = 0, layout_second = 0;
};

struct push_menu_state {
  std::vector<std::string> entries;  // entry 1 first
  int16_t selected = 0;
};

}  // namespace hostsim::dg
