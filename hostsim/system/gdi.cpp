/*
 * Backs the simulated drawing calls with one process-wide table of objects, keyed by counted
 * handle values that point at no memory. open_dc stores a device context twice: a working copy
 * that SelectObject and SetBkColor change, and a snapshot that close_dc compares it with. The
 * Windows functions log their arguments first and then construct a library_call; where that
 * reports a failure they return before changing any table. Misuse is collected as text in the
 * problem list and does not stop the run.
 */
#include "hostsim/system/gdi.h"
#include "hostsim/core/library_call.h"
#include "hostsim/records/layouts.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace hostsim::gdi {
namespace {

struct object {
  kind k;
  int32_t number;
  bool stock = false;
  // Cleared by DeleteObject and close_dc. The entry itself stays in the table, so label can still
  // name a dead handle and its value is not given out again before reset.
  bool live = true;
};

struct state {
  // Counts up from 0x100 in steps of 0x10 (0x100, 0x110, 0x120), so null is not a handle. reset
  // starts it over, and a handle kept across a reset may then match a new object.
  uintptr_t next_handle = 0x100;
  std::map<uintptr_t, object> objects;
  std::map<std::pair<kind, int32_t>, uintptr_t> shared;
  std::map<int32_t, uintptr_t> stock;
  std::map<uintptr_t, device_context> dcs;
  std::map<uintptr_t, device_context> found;  // as each drawing found its device context
  // These numbers only make the labels readable ("dc1", "brush1") and run apart from the handle
  // values.
  int32_t next_dc = 1, next_brush = 1;
  std::vector<std::string> calls, problems;
};

state& st() {
  static state s;
  return s;
}

uintptr_t key(const void* h) { return reinterpret_cast<uintptr_t>(h); }

HANDLE add(object o) {
  const uintptr_t h = st().next_handle;
  st().next_handle += 0x10;
  st().objects[h] = o;
  return reinterpret_cast<HANDLE>(h);
}

// Finds dead objects too, so a caller that needs a usable one must check live as well.
const object* find(const void* h) {
  auto it = st().objects.find(key(h));
  return it == st().objects.end() ? nullptr : &it->second;
}

const char* kind_name(kind k) {
  switch (k) {
    case kind::device_context:
      return "dc";
    case kind::pen:
      return "pen";
    case kind::brush:
      return "brush";
    case kind::font:
      return "font";
    case kind::icon:
      return "icon";
    case kind::module:
      return "module";
    case kind::resource:
      return "resource";
  }
  return "?";
}

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

// Stock objects: the brushes and pens of GetStockObject, and the system font.
kind stock_kind(int32_t number) {
  // Number 9 would come out as a brush here, but GetStockObject turns it away before asking.
  if (number >= 6 && number <= 8) return kind::pen;
  if (number >= 10) return kind::font;
  return kind::brush;
}

// Made on first use and the same handle from then on. close_dc compares handles, so a second
// handle for the same stock pen would look like a pen that was not restored.
HANDLE stock(int32_t number) {
  auto& s = st().stock;
  auto it = s.find(number);
  if (it != s.end()) return reinterpret_cast<HANDLE>(it->second);
  HANDLE h = add({stock_kind(number), number, true, true});
  s[number] = key(h);
  return h;
}

// Unlike find_dc, this records a problem when the lookup fails, so callers need only return their
// failure value. A closed device context is unknown here although label still names it.
device_context* dc_of(HDC dc) {
  auto it = st().dcs.find(key(dc));
  if (it != st().dcs.end()) return &it->second;
  problem("drawing on an unknown device context " + label(dc));
  return nullptr;
}

std::string text_of(const char* text, int32_t count) {
  if (!text) return "null";
  // A negative count means the text ends at its null character; otherwise exactly count bytes are
  // read, with no terminator needed.
  const std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
  return "\"" + std::string(text, n) + "\"";
}

// Taken before the call does its work, so the log of DrawTextExA shows the rectangle as passed in,
// not as measured.
std::string rect_text(const void* rect) {
  if (!rect) return "null";
  std::ostringstream out;
  out << host::read<hostsim::layout::win_rect::left>(rect) << " "
      << host::read<hostsim::layout::win_rect::top>(rect) << " "
      << host::read<hostsim::layout::win_rect::right>(rect) << " "
      << host::read<hostsim::layout::win_rect::bottom>(rect);
  return out.str();
}

}  // namespace

// The device context takes its handle before the stock objects are made. After a reset the first
// call gives 0x100 to the context, then 0x110, 0x120 and 0x130 to its pen, brush and font.
HDC open_dc() {
  HDC dc = add({kind::device_context, st().next_dc++});
  device_context c;
  c.pen = stock(7);
  c.brush = stock(host::white_brush);
  c.font = stock(13);
  st().dcs[key(dc)] = c;
  st().found[key(dc)] = c;
  return dc;
}

void close_dc(HDC dc) {
  auto it = st().dcs.find(key(dc));
  if (it == st().dcs.end()) {
    problem("closing an unknown device context " + label(dc));
    return;
  }
  // A reference into the snapshot map, so the comparisons must come before the erase below. The
  // font and the background colour are not compared.
  const device_context& before = st().found[key(dc)];
  if (it->second.pen != before.pen)
    problem("a drawing left the pen " + label(it->second.pen) + " selected in " + label(dc) +
            " instead of " + label(before.pen));
  if (it->second.brush != before.brush)
    problem("a drawing left the brush " + label(it->second.brush) + " selected in " + label(dc) +
            " instead of " + label(before.brush));
  st().dcs.erase(it);
  st().found.erase(key(dc));
  // Only marked dead, so a second close reports the unknown context under its own label.
  st().objects[key(dc)].live = false;
}

const device_context* find_dc(HDC dc) {
  auto it = st().dcs.find(key(dc));
  return it == st().dcs.end() ? nullptr : &it->second;
}

host::user_item_draw_record drawing_record(HDC dc, int16_t left, int16_t top, int16_t right,
                                           int16_t bottom) {
  host::user_item_draw_record r;
  const uint64_t handle = key(dc);
  // The handle is copied as eight raw bytes to the field's offset.
  std::memcpy(r.data() + hostsim::layout::user_item_draw::device_context::offset, &handle,
              sizeof handle);
  // The record holds sizes and edges together: left 10 and right 90 give a width of 80. The
  // difference is computed as int and then narrowed, so it must fit 16 bits.
  r.set<hostsim::layout::user_item_draw::width>(static_cast<int16_t>(right - left));
  r.set<hostsim::layout::user_item_draw::height>(static_cast<int16_t>(bottom - top));
  r.set<hostsim::layout::user_item_draw::x>(left);
  r.set<hostsim::layout::user_item_draw::y>(top);
  r.set<hostsim::layout::user_item_draw::left>(left);
  r.set<hostsim::layout::user_item_draw::right>(right);
  return r;
}

const std::vector<std::string>& calls() { return st().calls; }
const std::vector<std::string>& problems() { return st().problems; }

std::size_t live_brushes() {
  std::size_t n = 0;
  for (auto& [h, o] : st().objects)
    if (o.k == kind::brush && !o.stock && o.live) ++n;
  return n;
}

std::string label(const void* handle) {
  if (!handle) return "null";
  const object* o = find(handle);
  if (!o) return "unknown";
  // Stock objects of every kind share one prefix, so the stock pen 7 is "stock7" and not "pen7".
  return std::string(o->stock ? "stock" : kind_name(o->k)) + std::to_string(o->number);
}

HANDLE make(kind k, int32_t number) { return add({k, number}); }

HANDLE shared(kind k, int32_t number) {
  auto& s = st().shared;
  auto it = s.find({k, number});
  if (it != s.end()) return reinterpret_cast<HANDLE>(it->second);
  HANDLE h = add({k, number});
  s[{k, number}] = key(h);
  return h;
}

// An unknown handle answers kind::resource, so only known tells it from a real resource. A dead
// object keeps its kind but sets known to false.
kind kind_of(const void* handle, bool* known) {
  const object* o = find(handle);
  if (known) *known = o && o->live;
  return o ? o->k : kind::resource;
}

// 0 also stands for an unknown handle, so ask kind_of first where that matters.
int32_t number_of(const void* handle) {
  const object* o = find(handle);
  return o ? o->number : 0;
}

void log_call(std::string line) { st().calls.push_back(std::move(line)); }
void problem(std::string line) { st().problems.push_back(std::move(line)); }

void reset() { st() = state{}; }

}  // namespace hostsim::gdi

using namespace hostsim::gdi;

HGDIOBJ GetStockObject(int32_t object) {
  log_call("GetStockObject " + std::to_string(object));
  hostsim::library_call call("GetStockObject", object);
  if (call.failed()) return nullptr;
  if (object < 0 || object > 17 || object == 9) return nullptr;
  return stock(object);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  log_call("CreateSolidBrush " + hex(colour));
  hostsim::library_call call("CreateSolidBrush", colour);
  if (call.failed()) return nullptr;
  // The counter moves only when the call succeeds, so a failed creation leaves no gap in the brush
  // labels. The colour goes into the log and is not kept with the brush.
  return make(kind::brush, st().next_brush++);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ selected) {
  log_call("SelectObject " + label(dc) + " " + label(selected));
  hostsim::library_call call("SelectObject", dc, selected);
  if (call.failed()) return nullptr;
  device_context* c = dc_of(dc);
  bool known = false;
  const kind k = kind_of(selected, &known);
  if (!c) return nullptr;
  if (!known) {
    problem("selecting " + label(selected) + ", which is no live object, into " + label(dc));
    return nullptr;
  }
  // Points into the stored device context, so the assignment below changes its state directly. Any
  // other kind, such as an icon, has no slot and is refused.
  HGDIOBJ* slot = k == kind::pen     ? &c->pen
                  : k == kind::brush ? &c->brush
                  : k == kind::font  ? &c->font
                                     : nullptr;
  if (!slot) {
    problem("selecting " + label(selected) + ", which is no pen, brush or font");
    return nullptr;
  }
  HGDIOBJ previous = *slot;
  *slot = selected;
  // The caller needs this handle to select the old object back before close_dc compares.
  return previous;
}

int32_t DeleteObject(HGDIOBJ deleted) {
  log_call("DeleteObject " + label(deleted));
  hostsim::library_call call(hostsim::library_call::no_failure{}, "DeleteObject", deleted);
  auto it = st().objects.find(key(deleted));
  if (it == st().objects.end() || !it->second.live) {
    problem("deleting " + label(deleted) + ", which is no live object");
    return 0;
  }
  if (it->second.stock) {
    problem("deleting the stock object " + label(deleted));
    return 0;
  }
  // Being selected in an open device context is reported, but the deletion still goes ahead and
  // answers 1.
  for (auto& [h, c] : st().dcs)
    if (c.pen == deleted || c.brush == deleted || c.font == deleted)
      problem("deleting " + label(deleted) + " while it is selected in " +
              label(reinterpret_cast<HDC>(h)));
  it->second.live = false;
  return 1;
}

int32_t RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int32_t ellipse_width, int32_t ellipse_height) {
  std::ostringstream out;
  out << "RoundRect " << label(dc) << " " << left << " " << top << " " << right << " " << bottom
      << " " << ellipse_width << " " << ellipse_height;
  log_call(out.str());
  hostsim::library_call call("RoundRect", dc, left, top, right, bottom, ellipse_width,
                             ellipse_height);
  if (call.failed()) return 0;
  // dc_of does the check and also records the problem for an unknown device context.
  return dc_of(dc) ? 1 : 0;
}

int32_t Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::ostringstream out;
  out << "Rectangle " << label(dc) << " " << left << " " << top << " " << right << " " << bottom;
  log_call(out.str());
  hostsim::library_call call("Rectangle", dc, left, top, right, bottom);
  if (call.failed()) return 0;
  return dc_of(dc) ? 1 : 0;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  log_call("SetBkColor " + label(dc) + " " + hex(colour));
  hostsim::library_call call("SetBkColor", dc, colour);
  // Failure is 0xFFFFFFFF and not 0, because 0 is black and could be a real previous colour.
  if (call.failed()) return COLORREF(0xFFFFFFFF);
  device_context* c = dc_of(dc);
  if (!c) return 0xFFFFFFFF;
  const COLORREF previous = c->background;
  c->background = colour;
  return previous;
}

COLORREF GetSysColor(int32_t index) {
  log_call("GetSysColor " + std::to_string(index));
  hostsim::library_call call(hostsim::library_call::no_failure{}, "GetSysColor", index);
  return system_colour;
}

int32_t DrawTextExA(HDC dc, char* text, int32_t count, void* rect, uint32_t format, void*) {
  log_call("DrawTextExA " + label(dc) + " " + text_of(text, count) + " " + std::to_string(count) +
           " " + rect_text(rect) + " " + hex(format));
  hostsim::library_call call("DrawTextExA", dc, text, count, rect, format);
  if (call.failed()) return 0;
  if (!dc_of(dc) || !text) return 0;
  const auto n = static_cast<int32_t>(count < 0 ? std::strlen(text) : count);
  // Only a measuring call changes the rectangle, and left and top stay. Five characters at left
  // 10, top 20 give right 10 + 5 * 6 = 40 and bottom 20 + 13 = 33. Line breaks in the text add no
  // height.
  if (rect && (format & host::dt_calcrect)) {
    host::write<hostsim::layout::win_rect::right>(
        rect, host::read<hostsim::layout::win_rect::left>(rect) + n * char_width);
    host::write<hostsim::layout::win_rect::bottom>(
        rect, host::read<hostsim::layout::win_rect::top>(rect) + line_height);
  }
  return line_height;
}

int32_t GrayStringA(HDC dc, HBRUSH brush, GRAYSTRINGPROC output, intptr_t data, int32_t count,
                    int32_t x, int32_t y, int32_t width, int32_t height) {
  std::ostringstream out;
  // The output procedure is noted only as present or null and is not called. The data is read as
  // text in either case, so it must point at characters.
  out << "GrayStringA " << label(dc) << " " << label(brush) << " " << (output ? "ptr" : "null")
      << " " << text_of(reinterpret_cast<const char*>(data), count) << " " << count << " " << x
      << " " << y << " " << width << " " << height;
  log_call(out.str());
  hostsim::library_call call("GrayStringA", dc, brush, count, x, y, width, height);
  if (call.failed()) return 0;
  return dc_of(dc) ? 1 : 0;
}

int32_t DrawIconEx(HDC dc, int32_t x, int32_t y, HICON icon, int32_t width, int32_t height,
                   uint32_t step, HBRUSH flicker_free_brush, uint32_t flags) {
  std::ostringstream out;
  out << "DrawIconEx " << label(dc) << " " << x << " " << y << " " << label(icon) << " " << width
      << " " << height << " " << step << " " << label(flicker_free_brush) << " " << flags;
  log_call(out.str());
  hostsim::library_call call("DrawIconEx", dc, x, y, icon, width, height, step, flicker_free_brush,
                             flags);
  if (call.failed()) return 0;
  return dc_of(dc) ? 1 : 0;
}

int32_t Polygon(HDC dc, const void* points, int32_t count) {
  std::ostringstream out;
  out << "Polygon " << label(dc);
  const auto* bytes = static_cast<const unsigned char*>(points);
  // Null points log just the device context. Otherwise all count points are read before the
  // failure check, so they must be readable even when the call is made to fail.
  for (int32_t i = 0; bytes && i < count; ++i) {
    const unsigned char* p = bytes + static_cast<std::size_t>(i) * hostsim::layout::win_point::size;
    out << " " << host::read<hostsim::layout::win_point::x>(p) << ","
        << host::read<hostsim::layout::win_point::y>(p);
  }
  log_call(out.str());
  hostsim::library_call call("Polygon", dc, points, count);
  if (call.failed()) return 0;
  return dc_of(dc) ? 1 : 0;
}
