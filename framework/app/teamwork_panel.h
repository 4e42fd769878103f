// A panel of dialog items that shows the reservation status of a kind of project object: an
// icon, texts and the items that belong to one state. The panel names the items of one dialog
// and repaints them only when the state it shows changes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_teamwork_panel {
 public:
  // The sixteen values in order: dialog id (0: no panel), the items (icon, first text, second
  // text, frame, side, detail text, the item of state 4, of state 2, the two of state 3), the
  // images of states 2, 3, 4 and of 5 and 6, and the string list of the texts. An item id of 0
  // or less means the item is absent: no operation touches it.
  Archi_teamwork_panel(int16_t dialog, int16_t icon, int16_t first_text, int16_t second_text,
                       int16_t frame, int16_t side, int16_t detail_text, int16_t state4_item,
                       int16_t state2_item, int16_t state3_item, int16_t state3_item_2,
                       int16_t state2_image, int16_t state3_image, int16_t state4_image,
                       int16_t state56_image, int16_t string_list);

  // The side item and the last item of state 3 move by (h, v); so do the items of states 2 to 4
  // when there is a side item, otherwise they stretch by h like the texts and the frame; the icon
  // moves down only.
  void move_by(int16_t h, int16_t v);
  void hide_all();
  // Hides everything but the frame; the state becomes 7.
  void collapse();
  // Shows the icon, the frame and the side item, hides the rest.
  void reset_items();

  // Shows the host's reservation status, with the first of the conflicting users' names (a
  // handle of zero-terminated UTF-16 texts, null for none), which the panel releases.
  bool update(int32_t status, HostHandle names);
  // Stores the state and repaints when it differs from the one shown; the answer depends on the
  // state alone.
  bool apply_state(int32_t state, const std::string& name);

  int32_t state() const { return state_; }

 private:
  // Field numbers of the items and values, as the constructor takes them.
  enum field : std::size_t {
    dialog_id,
    icon_item,
    first_text_item,
    second_text_item,
    frame_item,
    side_item,
    detail_text_item,
    state4_item_field,
    state2_item_field,
    state3_item_field,
    state3_item_2_field,
    state2_image_field,
    state3_image_field,
    state4_image_field,
    state56_image_field,
    string_list_field,
    field_count
  };

  bool present(field item) const { return fields_[item] > 0; }
  void show(field item, bool visible);
  void move(field item, int16_t h, int16_t v);
  void move_and_stretch(field item, int16_t h, int16_t v);
  void set_image(int16_t image);
  void set_text(field item, int16_t string_index);
  void set_text(field item, int16_t string_index, const std::string& argument);
  void repaint(int32_t state, const std::string& name);

  std::array<int16_t, field_count> fields_;
  int32_t state_ = 0;
};

}  // namespace Archi_frame
