/*
 * Keeps a placed drawing's record copy and answers questions about its source by asking the host
 * again on each call. The link getters all go through query_link, which frees what the host handed
 * out before they read the plain values left in the record. Ordinary writes leave the boundary
 * polygon out, while change_full builds a memo and sends it. get_boundary works on a copy of that
 * polygon, so the element's own stays in place.
 */
#include "framework/drafting/placed_drawing.h"

#include <cmath>
#include <cstring>

#include "framework/drafting/plan_object.h"
#include "framework/geometry/matrix.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace pd = host::placed_drawing;
namespace dl = host::drawing_link;

// A zero-terminated text of at most 256 bytes: one without a zero stops at the field's end.
std::string text_at(const unsigned char* p, std::size_t size) {
  const void* zero = std::memchr(p, 0, size);
  const std::size_t n = zero ? std::size_t(static_cast<const unsigned char*>(zero) - p) : size;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// The finite test also turns away NaN, which would pass the comparison with zero.
bool usable_factor(double f) { return f != 0.0 && std::isfinite(f); }

}  // namespace

Archi_placed_drawing::Archi_placed_drawing() : drafting_element(pd::type, type_defaults::none) {}

Archi_placed_drawing::Archi_placed_drawing(const host::element_record& record,
                                           Archi_drawing* drawing, const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_placed_drawing::Archi_placed_drawing(const Archi_placed_drawing& other)
    : drafting_element(other) {
  this->clear_polygon();
}

Archi_placed_drawing::~Archi_placed_drawing() = default;

memo_protocol Archi_placed_drawing::protocol() {
  return {*this, *this, [this] { return has_polygon(); },
          [this](host::element_memo_record& m) {
            // The reader takes its polygon counts from the record copy, so the record must be
            // current before the memo is read.
            return read_polygon(host::polygon_counts_record(record_.data() + pd::counts), m);
          },
          [this](host::element_memo_record& m) {
            // The counts are worked on in a local copy and put back only after the polygon is
            // written, so a failed write leaves the record's counts as they were.
            host::polygon_counts_record c(record_.data() + pd::counts);
            if (!write_polygon(c, m, false, false)) return false;
            std::memcpy(record_.data() + pd::counts, c.data(), c.size);
            return true;
          }};
}

bool Archi_placed_drawing::store(const host::element_record* source, host::element_memo_record*) {
  // The explicit false is needed: the polygon mixin makes holds_memo true, and with that default
  // write_body would fill or fetch a memo. The caller's memo is ignored.
  return write_body(source, nullptr, false);
}

bool Archi_placed_drawing::create(Archi_drawing* drawing) { return create_body(drawing, false); }

bool Archi_placed_drawing::change_full(Archi_drawing* drawing) {
  return with_own_memo(true, [&](host::element_record& full, host::element_memo_record* memo) {
    const bool ok = write_change(full, memo, drawing);
    // The copy takes the record back even when the change fails, as write_body does.
    from_full(full, record_);
    return ok;
  });
}

bool Archi_placed_drawing::uses_pen(const Archi_attribute& a) { return uses<pd::pen>(a); }
void Archi_placed_drawing::replace_pen(const Archi_attribute& a) { put<pd::pen>(a); }
bool Archi_placed_drawing::uses_line_type(const Archi_attribute& a) {
  return uses<pd::line_type>(a);
}
void Archi_placed_drawing::replace_line_type(const Archi_attribute& a) { put<pd::line_type>(a); }
void Archi_placed_drawing::set_line_type(const Archi_attribute& a) { put<pd::line_type>(a); }
void Archi_placed_drawing::set_pen(const Archi_attribute& a) { put<pd::pen>(a); }

// ---------------------------------------------------------------- the link

bool Archi_placed_drawing::query_link(host::drawing_link_record& link, host_location* keep) {
  host::guid g = record_.get<host::element_header::guid>();
  // Cleared before the call, so that after a refusal the two pointers released below are null
  // unless the host set them.
  link.clear();
  const bool ok =
      host_database_call('PDLN', g.bytes.data(), link.data(), nullptr) == host::no_error;
  // Takes ownership at once. When keep receives the location, the reset below finds nothing left
  // to release; otherwise it releases it here.
  host_location location(link.get<dl::location>());
  if (ok && keep) *keep = std::move(location);
  location.reset();
  HostPtr block = link.get<dl::block>();
  if (block) BMKillPtr(&block);
  // Both pointers are dead to the caller by now, so they are wiped; the numbers, texts and GUID in
  // the record stay readable.
  link.set<dl::location>(nullptr);
  link.set<dl::block>(nullptr);
  return ok;
}

host::guid Archi_placed_drawing::get_source_guid() {
  host::drawing_link_record link;
  return query_link(link) ? link.get<dl::source>() : host::guid{};
}

host_location Archi_placed_drawing::get_source_location() {
  host::drawing_link_record link;
  host_location location;
  // The answer can be ignored: keep is assigned only on success, so a refusal returns the empty
  // location.
  query_link(link, &location);
  return location;
}

std::string Archi_placed_drawing::get_source_path() {
  const host_location location = get_source_location();
  if (!location) return {};
  char path[host::path_text_size] = {};
  if (IOLocationToPath(location.get(), path) != host::no_error) return {};
  return text_at(reinterpret_cast<const unsigned char*>(path), sizeof path);
}

uint32_t Archi_placed_drawing::get_link_type() {
  host::drawing_link_record link;
  return query_link(link) ? link.get<dl::link_type>() : 0;
}

uint32_t Archi_placed_drawing::get_link_value() {
  host::drawing_link_record link;
  return query_link(link) ? link.get<dl::value>() : 0;
}

bool Archi_placed_drawing::get_link_flag() {
  host::drawing_link_record link;
  return query_link(link) && link.get<dl::flag>() != 0;
}

std::string Archi_placed_drawing::text(uint32_t kind, std::size_t own, std::size_t source) {
  if (kind != pd::own_text) {
    host::drawing_link_record link;
    // The same text sits at different offsets in the link record and in the element's record,
    // hence the two offset parameters.
    if (query_link(link)) return text_at(link.data() + source, dl::text_size);
  }
  return text_at(record_.data() + own, pd::text_size);
}

std::string Archi_placed_drawing::get_text_1() {
  return text(record_.get<pd::text_1_kind>(), pd::text_1, dl::text_1);
}

std::string Archi_placed_drawing::get_text_2() {
  return text(record_.get<pd::text_2_kind>(), pd::text_2, dl::text_2);
}

// ---------------------------------------------------------------- geometry and the object

std::array<unsigned char, 16> Archi_placed_drawing::get_stored_guid() const {
  return record_.get<pd::stored_id>();
}

Archi_polygon Archi_placed_drawing::get_boundary() {
  Archi_polygon result(false, 5);
  const double f1 = record_.get<pd::factor_1>();
  const double f2 = record_.get<pd::factor_2>();
  if (!usable_factor(f1) || !usable_factor(f2)) return result;
  // With factors 2 and 4 the scale is 0.5 x 0.25 = 0.125.
  const double s = (1 / f1) * (1 / f2);
  const Archi_polygon* boundary = get_polygon();
  if (!boundary) return result;
  result = *boundary;
  // The origin goes first because the turn and the scale both work about (0, 0). With origin (10,
  // 5), angle 0 and scale 0.125, the point (12, 5) becomes (2, 0) and then (0.25, 0).
  result -= Archi_point(record_.get<pd::origin_x>(), record_.get<pd::origin_y>(), 0);
  const double a = record_.get<pd::angle>();
  result *= Archi_matrix(std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1);
  result *= Archi_matrix(s, 0, 0, 0, s, 0, 0, 0, 0);
  return result;
}

std::unique_ptr<Archi_object> Archi_placed_drawing::get_object() {
  const int32_t index = record_.get<pd::object_index>();
  // Tested here because plan_object_at passes the index on unchecked.
  if (index <= 0) return nullptr;
  return plan_object_at(*this, index);
}

}  // namespace Archi_frame
