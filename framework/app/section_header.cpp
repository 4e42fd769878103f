// Collapsible sections of a dialog: the two header styles drawn with GDI into a user item, and
// the fold and unfold of one section.
#include <algorithm>
#include <cstring>

#include "framework/app/dialog.h"
#include "host/lib/resources.h"
#include "host/lib/windows.h"
#include "host/records.h"

namespace Archi_frame {
namespace {

// The caption is drawn from a buffer of 256 bytes: at most its first 255 characters.
constexpr std::size_t caption_room = 256;

// A COLORREF holds blue, green and red from the high byte down, so this is red F6, green F5, blue
// F4.
constexpr COLORREF header_highlight = 0x00F4F5F6;
constexpr COLORREF header_background = 0x00E3E7E9;
// Subtracted from the whole colour, taking 0x10 from each channel: 0xFFFFFF becomes 0xEFEFEF.
constexpr COLORREF tab_shade = 0x101010;
constexpr int32_t tab_system_colour = 20;
constexpr int16_t header_font = 16;
constexpr int16_t tab_font = 0;
// Heights that toggle_section gives the header item itself; the bar painted inside it has its own
// height in header_style.
constexpr int32_t open_height = 28;
constexpr int32_t folded_height = 16;

struct point {
  int32_t x, y;
};

// What differs between the two styles.
struct header_style {
  // Both styles below fill this struct by position, so a field added or moved here must be matched
  // in each of them.
  bool system_background;  // the tab's: the system colour, shaded unless highlighted
  int32_t height;          // of the bar; the corner ellipse is as high
  bool square_bottom;      // the folded tab's lower half is square
  int16_t font_type;
  // Left and right edges of the caption's text box; an enabled caption is clipped to them.
  int32_t caption_left, caption_right;
  point grey_pass[2];  // where a disabled caption is painted, white then grey
  point arrow_open[3];
  point arrow_closed[3];
};

struct caption_text {
  char bytes[caption_room] = {};
  int32_t length = 0;
  explicit caption_text(const std::string& text) {
    // Copying at most 255 bytes into a zeroed buffer keeps a closing zero: a caption of 300
    // characters gives length 255.
    length = static_cast<int32_t>(std::min(text.size(), caption_room - 1));
    std::memcpy(bytes, text.data(), static_cast<std::size_t>(length));
  }
};

host::win_rect_record rect_of(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  host::win_rect_record r;
  r.set<host::win_rect::left>(left);
  r.set<host::win_rect::top>(top);
  r.set<host::win_rect::right>(right);
  r.set<host::win_rect::bottom>(bottom);
  return r;
}

// Fills the triangle with whatever brush is selected, and without an outline while the null pen is
// in place; draw sets up both first.
void draw_triangle(HDC dc, const point (&corners)[3]) {
  // The corners are written field by field into the byte layout of the Windows point record, which
  // Polygon reads as an array.
  unsigned char points[3 * host::win_point::size];
  for (std::size_t i = 0; i < 3; ++i) {
    host::write<host::win_point::x>(points + i * host::win_point::size, corners[i].x);
    host::write<host::win_point::y>(points + i * host::win_point::size, corners[i].y);
  }
  Polygon(dc, points, 3);
}

void draw_caption(HDC dc, const header_style& style, bool disabled, const std::string& text) {
  caption_text caption(text);
  host::win_rect_record box = rect_of(style.caption_left, 0, style.caption_right, 14);
  if (!disabled) {
    DrawTextExA(dc, caption.bytes, caption.length, box.data(), 0, nullptr);
    return;
  }
  // This call only measures: it paints nothing and moves the right edge of the box to fit the
  // text, so the width must be read after it.
  const int32_t height =
      DrawTextExA(dc, caption.bytes, caption.length, box.data(), host::dt_calcrect, nullptr);
  const int32_t width = box.get<host::win_rect::right>() - box.get<host::win_rect::left>();
  // The order matters: the white copy goes down first and the grey one covers it a pixel up and to
  // the left, leaving a light edge that looks engraved.
  const int32_t brushes[2] = {host::white_brush, host::gray_brush};
  // With no output callback, GrayString takes the data argument as the address of the string
  // itself.
  for (int pass = 0; pass < 2; ++pass)
    GrayStringA(dc, GetStockObject(brushes[pass]), nullptr,
                reinterpret_cast<intptr_t>(caption.bytes), caption.length, style.grey_pass[pass].x,
                style.grey_pass[pass].y, width, height);
}

void draw_icon(HDC dc, int16_t icon_id, bool disabled, HBRUSH background) {
  void* module = nullptr;
  // The search also yields the module that holds the icon, which the calls below need. An icon
  // that is not found leaves the header without one, and the rest is still drawn.
  if (!RSSearchResource(static_cast<host::fourcc>(host::resource_type_group_icon), icon_id,
                        &module))
    return;
  const char* name = host::int_resource(icon_id);
  if (!FindResourceA(module, name, host::int_resource(host::resource_type_group_icon))) return;
  // A shared icon belongs to the system, so it must not be destroyed here.
  HANDLE icon = LoadImageA(module, name, host::image_icon, 0, 0, host::lr_shared);
  if (icon)
    DrawIconEx(dc, 38, 2, icon, 22, 20, 0, background, disabled ? host::di_mask : host::di_normal);
}

// The steps both styles share; the icon only for the header.
void draw(const void* drawing, const header_style& style, bool open, bool highlighted,
          bool disabled, const std::string& caption, const int16_t* icon_id, bool no_arrow) {
  // The record carries the device context as an integer, hence the two casts.
  HDC dc = reinterpret_cast<HDC>(
      static_cast<uintptr_t>(host::read<host::user_item_draw::device_context>(drawing)));
  // Only the width is taken from the item's rectangle, as all drawing starts at 0, 0.
  const int32_t width = host::read<host::user_item_draw::right>(drawing) -
                        host::read<host::user_item_draw::left>(drawing);

  // The null pen keeps the bar and the arrow free of outlines; the old pen is kept to be put back
  // at the end.
  HGDIOBJ previous_pen = SelectObject(dc, GetStockObject(host::null_pen));
  // Being disabled wins over being highlighted.
  const bool lit = highlighted && !disabled;
  COLORREF colour = lit ? header_highlight : header_background;
  if (style.system_background) {
    colour = GetSysColor(tab_system_colour);
    if (!lit) colour -= tab_shade;
  }
  HBRUSH background = CreateSolidBrush(colour);
  HGDIOBJ previous_brush = SelectObject(dc, background);
  // With a corner ellipse as high as the bar, both ends become half circles.
  RoundRect(dc, 0, 0, width, style.height, style.height, style.height);
  // Paints over the two lower round corners: for the tab's height of 18, from 9 down.
  if (style.square_bottom && !open) Rectangle(dc, 0, style.height / 2, width, style.height);
  // Text is drawn on the bar's own colour, so no differently coloured box shows behind the
  // caption.
  SetBkColor(dc, colour);
  SelectObject(dc, DGFontTypeToFont(style.font_type));
  draw_caption(dc, style, disabled, caption);
  if (icon_id) draw_icon(dc, *icon_id, disabled, background);
  // Replaces the bar's brush for the arrow's fill, so it has to come after the bar is painted.
  SelectObject(dc, GetStockObject(disabled ? host::gray_brush : host::black_brush));
  if (!no_arrow) draw_triangle(dc, open ? style.arrow_open : style.arrow_closed);
  SelectObject(dc, previous_pen);
  // The old brush goes back before the delete, since a GDI object must not be deleted while it is
  // selected into a device context.
  SelectObject(dc, previous_brush);
  DeleteObject(background);
}

}  // namespace

void Archi_dialog::draw_section_header(const void* drawing, bool open, bool highlighted,
                                       bool disabled, const std::string& caption, int16_t icon_id,
                                       bool no_arrow) {
  // The caption starts at 72 to clear the icon, which covers 38 to 60. The open arrow points down,
  // with its tip at 21, 9; the closed one points right, with its tip at 23, 7.
  const header_style style{false,
                           24,
                           false,
                           header_font,
                           72,
                           300,
                           {{73, 1}, {72, 0}},
                           {{16, 4}, {25, 4}, {21, 9}},
                           {{18, 2}, {23, 7}, {18, 12}}};
  draw(drawing, style, open, highlighted, disabled, caption, &icon_id, no_arrow);
}

void Archi_dialog::draw_section_tab(const void* drawing, bool open, bool highlighted, bool disabled,
                                    const std::string& caption) {
  // The grey passes sit where the enabled caption is drawn, one pixel apart.
  const header_style style{true,
                           18,
                           true,
                           tab_font,
                           30,
                           150,
                           {{31, 1}, {30, 0}},
                           {{16, 4}, {26, 4}, {21, 9}},
                           {{18, 2}, {23, 7}, {18, 12}}};
  // A null icon id leaves the icon out, and the tab always has its arrow.
  draw(drawing, style, open, highlighted, disabled, caption, nullptr, false);
}

// Folds or unfolds by the visibility of the item just before the header; no separate state is
// kept. With header 10, size 4 and change 100, items 9 to 7 are the section's own. Folding hides
// them, moves items 9 to 1 up by 100 and answers -100; unfolding reverses this and answers 100.
// The size thus counts the header too.
int16_t Archi_dialog::toggle_section(int16_t header, int32_t change, int32_t size, bool keep_size) {
  int16_t width = 0, height = 0;
  get_size(width, height, 1);
  const auto step = static_cast<int16_t>(change);
  // The section's own items, from header - 1 down; no id below 1 is addressed.
  const int32_t last_own = std::max<int32_t>(header - size + 1, 1);
  int64_t answer = 0;
  if (header > 1 && is_item_visible(static_cast<int16_t>(header - 1))) {
    if (!keep_size) {
      int16_t header_width = 0, header_height = 0;
      get_item_size(header, header_width, header_height);
      set_item_size(header, header_width, folded_height);
    }
    // Hidden before the move, and on unfolding shown after it, so the section's items are not seen
    // shifting.
    for (int32_t i = header - 1; i >= last_own; --i) hide_item(static_cast<int16_t>(i));
    for (int32_t i = header - 1; i >= 1; --i)
      move_item(static_cast<int16_t>(i), 0, static_cast<int16_t>(-step));
    answer -= change;
  } else {
    for (int32_t i = 1; i <= header - 1; ++i) move_item(static_cast<int16_t>(i), 0, step);
    for (int32_t i = header - 1; i >= last_own; --i) show_item(static_cast<int16_t>(i));
    answer += change;
    if (!keep_size) {
      int16_t header_width = 0, header_height = 0;
      get_item_size(header, header_width, header_height);
      set_item_size(header, header_width, open_height);
    }
  }
  redraw_item(header);
  // Uses the size read at the start: a height of 500 becomes 400 when a change of 100 is folded
  // away. With keep_size the caller has only the answer to go by.
  if (!keep_size) set_size(width, static_cast<int16_t>(height + answer), 1);
  return static_cast<int16_t>(answer);
}

}  // namespace Archi_frame
