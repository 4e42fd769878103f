/*
 * Holds a text block's record, fills it from a text description and works out its bounds in plan.
 * The record keeps the box in paper millimetres, so sizes pass through the scale of plan 0 before
 * they meet the anchor, which is already in plan units. The text itself travels through the
 * callbacks of protocol(), which work directly on this object and must not outlive it.
 */
#include "framework/drafting/text.h"

#include <cmath>

#include "framework/elements/plan.h"
#include "framework/library/project.h"

namespace Archi_frame {
namespace {

namespace tx = host::text;
namespace td = host::text_description;

// The box centre relative to the anchor, in halves of the box, by anchor code; any other code
// is the centre.
struct anchor_offset {
  int x, y;
};
// Indexed by anchor code. Code 0 puts the centre half a width to the right of the anchor and half
// a height below it, so the anchor is the top left corner; code 8 is the bottom right.
constexpr anchor_offset anchor_offsets[9] = {
    {1, -1}, {0, -1}, {-1, -1}, {1, 0}, {0, 0}, {-1, 0}, {1, 1}, {0, 1}, {-1, 1},
};

double plan_scale(const Archi_element& text) { return project_of(text).get_plan(0).get_scale(); }

}  // namespace

Archi_text::Archi_text() : drafting_element(tx::type, type_defaults::read) {}

Archi_text::Archi_text(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_text::Archi_text(const host::text_description_record& d, const std::string& text)
    : drafting_element(tx::type, type_defaults::read) {
  // These fields overwrite the defaults the base constructor has read; fields not named here keep
  // their default.
  record_.set<tx::font>(int16_t(d.get<td::font>()));
  record_.set<tx::at_106>(d.get<td::at_24>());
  record_.set<tx::anchor>(d.get<td::anchor>());
  record_.set<tx::at_116>(d.get<td::at_32>());
  record_.set<tx::anchor_x>(d.get<td::anchor_x>());
  record_.set<tx::anchor_y>(d.get<td::anchor_y>());
  record_.set<tx::height>(d.get<td::height>());
  // The description's single height fills two record fields.
  record_.set<tx::at_120>(d.get<td::height>());
  record_.set<tx::width>(d.get<td::width>());
  record_.set<tx::angle>(d.get<td::angle>());
  record_.set<tx::at_216>(0);
  record_.set<tx::at_220>(1);
  set_text(text);
}

Archi_text::Archi_text(const Archi_text& other) : drafting_element(other) {}

Archi_text::~Archi_text() = default;

memo_protocol Archi_text::protocol() {
  return {*this, *this, [this] { return has_text(); },
          [this](host::element_memo_record& m) { return read_text(m); },
          [this](host::element_memo_record& m) { return write_text(m); }};
}

// A width of 50 at scale 100 gives 50 * 100 / 1000 = 5 plan units.
double Archi_text::box_width() { return record_.get<tx::width>() * plan_scale(*this) / 1000.0; }
double Archi_text::box_height() { return record_.get<tx::height>() * plan_scale(*this) / 1000.0; }

bool Archi_text::get_bounds(Archi_rect& bounds) {
  const double w = box_width();
  const double h = box_height();
  const uint32_t code = record_.get<tx::anchor>();
  // The code is unsigned, so a negative value would arrive as a large one and also fall back to
  // entry 4, the centre.
  const anchor_offset o = anchor_offsets[code < 9 ? code : 4];
  const double dx = o.x * w / 2;
  const double dy = o.y * h / 2;
  const double x = record_.get<tx::anchor_x>();
  const double y = record_.get<tx::anchor_y>();
  const double a = std::fmod(record_.get<tx::angle>(), 2 * M_PI);
  // The box is first centred on the anchor and widened for the turn; only then is it moved to its
  // real centre.
  bounds = Archi_rect(Archi_point(x - w / 2, y - h / 2, 0), Archi_point(x + w / 2, y + h / 2, 0));
  bounds.expand_for_rotation(a);
  // The offset has to turn with the text. For w = 4, h = 2, code 0 and a quarter turn, (2, -1)
  // becomes (1, 2).
  bounds +=
      Archi_point(dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0);
  return true;
}

bool Archi_text::uses_pen(const Archi_attribute& a) { return uses<tx::pen>(a); }
bool Archi_text::uses_font(const Archi_attribute& a) { return uses<tx::font>(a); }
void Archi_text::replace_pen(const Archi_attribute& a) { put<tx::pen>(a); }
void Archi_text::replace_font(const Archi_attribute& a) { put<tx::font>(a); }
void Archi_text::set_font(const Archi_attribute& a) { put<tx::font>(a); }
void Archi_text::set_pen(const Archi_attribute& a) { put<tx::pen>(a); }

}  // namespace Archi_frame
