/*
 * Turns each stored wall into a plan outline and keeps the derived parts of its record in step
 * with it. A stored element passes through wall_stored, which tells the join graph first, then
 * either refreshes the wall that owns an opening or writes a wall's key and outline counts. The
 * 'POLY' handler reads that key back to find the wall, so a wall has to go through wall_stored
 * before its outline can be asked for. Door and window lists are not kept with the wall: they are
 * built from the opening index when a memo is handed out.
 */
#include "hostsim/elements/walls.h"

#include "hostsim/elements/opening_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/outline_records.h"
#include "host/wall_records.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/opening_index.h"
#include "hostsim/elements/wall_joins.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace wl = hostsim::layout::wall;
namespace op = hostsim::layout::opening;
namespace em = hostsim::layout::element_memo;
namespace pc = hostsim::layout::polygon_counts;

// The key: a tag, the wall's index and a check taken from its GUID. 'POLY' passes the address
// of the index.
using key_tag = host::field<uint32_t, 292>;
using key_index = host::field<int32_t, 296>;
using key_check = host::field<uint32_t, 300>;
constexpr uint32_t tag = 0x574B4559;  // 'WKEY'

// Mixes the GUID into 32 bits one byte at a time. The products wrap as unsigned arithmetic does,
// so a GUID gives the same check when the key is written and when 'POLY' compares it.
uint32_t check_of(const host::guid& g) {
  uint32_t c = 0x9E3779B9u;
  for (unsigned char b : g.bytes) c = (c ^ b) * 0x01000193u;
  return c;
}

struct xy {
  double x, y;
};
xy operator+(xy a, xy b) { return {a.x + b.x, a.y + b.y}; }
xy operator-(xy a, xy b) { return {a.x - b.x, a.y - b.y}; }
xy operator*(xy a, double k) { return {a.x * k, a.y * k}; }

// A new entry of `size` bytes at the end.
unsigned char* grow(std::vector<unsigned char>& v, std::size_t size) {
  // The resize zeroes the new bytes, so whatever a caller does not write stays 0. It may also move
  // the buffer, so the returned pointer holds only until the next growth.
  v.resize(v.size() + size);
  return v.data() + v.size() - size;
}
void put_coord(std::vector<unsigned char>& coords, xy p) {
  unsigned char* c = grow(coords, hostsim::layout::coord::size);
  host::write<hostsim::layout::coord::x>(c, p.x);
  host::write<hostsim::layout::coord::y>(c, p.y);
}
void put_i32(std::vector<unsigned char>& v, int32_t i) { std::memcpy(grow(v, 4), &i, 4); }
void put_arc(std::vector<unsigned char>& arcs, int32_t begin, double angle) {
  unsigned char* a = grow(arcs, hostsim::layout::arc::size);
  host::write<hostsim::layout::arc::begin>(a, begin);
  // An arc spans one edge, from a coordinate to the one after it.
  host::write<hostsim::layout::arc::end>(a, begin + 1);
  host::write<hostsim::layout::arc::angle>(a, angle);
}

// A zero vector stays zero instead of being divided by its length, so a wall that begins where it
// ends gets no NaN coordinates from its direction.
xy unit(xy v) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y);
  return l > 0 ? v * (1 / l) : xy{0, 0};
}

// The band: the begin and end of the reference line moved by -d and t - d along the side
// normal there (of the line, or of the arc's radius at that end).
wall_footprint band(const stored_element& w) {
  const host::element_record r = w.record.full();
  const xy b{r.get<wl::begin_x>(), r.get<wl::begin_y>()}, e{r.get<wl::end_x>(), r.get<wl::end_y>()};
  const int32_t code = r.get<wl::ref_line_location>();
  const bool trapezoid = r.get<wl::kind>() == host::wall::trapezoid;
  const double t = r.get<wl::thickness>(), te = trapezoid ? r.get<wl::end_thickness>() : t;
  const bool centred = code == 1 || code == 3;
  // d is how far the first side lies from the reference line. Centred codes ignore the stored
  // offset: a trapezoid 0.3 thick at the begin and 0.5 at the end gets d = 0.15 and de = 0.25.
  const double d = centred ? t / 2 : r.get<wl::offset>();
  const double de = !trapezoid ? d : centred ? te / 2 : r.get<wl::end_offset>();
  const double sign = code == 0 || code == 3 ? -1 : 1;
  const double sweep = r.get<wl::arc_angle>();

  xy nb, ne;  // the side normals at the two ends
  if (sweep == 0) {
    // For a line running along +x, u is (1, 0) and the right-hand normal is (0, -1); sign -1 turns
    // it to (0, 1), the left.
    const xy u = unit(e - b);
    nb = ne = xy{u.y, -u.x} * sign;
  } else {
    // The centre lies off the chord's midpoint along its left normal.
    const xy u = unit(e - b);
    // h is half the chord. From (1, 0) to (0, 1) with a sweep of a quarter turn, h is 0.707 and
    // the tangent is 1, so the centre moves 0.707 from (0.5, 0.5) to (0, 0). A negative sweep
    // makes the tangent negative and puts the centre on the other side.
    const double h = std::sqrt((e - b).x * (e - b).x + (e - b).y * (e - b).y) / 2;
    const xy c = (b + e) * 0.5 + xy{-u.y, u.x} * (h / std::tan(sweep / 2));
    // Outward for codes 1 and 2 whichever way the arc turns, as the add-on's centre arc reads it.
    nb = unit(b - c) * sign;
    ne = unit(e - c) * sign;
  }
  wall_footprint f;
  put_coord(f.coords, {0, 0});
  // p1 to p2 is one side and p3 to p4 the other, walked back, so the corners go round in order.
  // With code 0, thickness 0.3, offset 0 and a line from (0, 0) to (5, 0) they are (0, 0), (5, 0),
  // (5, 0.3) and (0, 0.3).
  const xy p1 = b + nb * -d, p2 = e + ne * -de, p3 = e + ne * (te - de), p4 = b + nb * (t - d);
  for (xy p : {p1, p2, p3, p4, p1}) put_coord(f.coords, p);
  // Index 0 of the coordinates is a filler, so the single contour ends at index 5, where p1 is
  // repeated.
  put_i32(f.ends, 0);
  put_i32(f.ends, 5);
  if (sweep != 0) {
    put_arc(f.arcs, 1, sweep);
    // The far side runs from the end back to the begin, so its arc turns the other way.
    put_arc(f.arcs, 3, -sweep);
  }
  return f;
}

const std::vector<unsigned char>* part(const memo_parts& memo, std::size_t offset) {
  auto it = memo.find(offset);
  return it == memo.end() ? nullptr : &it->second;
}

int32_t entries(const std::vector<unsigned char>& v, std::size_t entry) {
  return int32_t(v.size() / entry);
}

std::vector<unsigned char> guids_block(const std::vector<stored_element*>& elements) {
  std::vector<unsigned char> out;
  for (const stored_element* e : elements) {
    const host::guid g = e->guid();
    std::memcpy(grow(out, g.bytes.size()), g.bytes.data(), g.bytes.size());
  }
  return out;
}

bool is_opening(uint32_t type) {
  return type == host::opening::window_type || type == host::opening::door_type;
}

void follow_openings(element_store& store, stored_element& wall) {
  // Both bytes are worked out afresh from the index, so they also fall back to 0 when the last
  // opening goes.
  wall.record.set<wl::has_windows>(
      openings_of(store, wall.guid(), host::opening::window_type).empty() ? 0 : 1);
  wall.record.set<wl::has_doors>(
      openings_of(store, wall.guid(), host::opening::door_type).empty() ? 0 : 1);
}

}  // namespace

wall_footprint footprint_of(const stored_element& w) {
  // A polygon wall has no band; a part its memo lacks stays empty in the footprint.
  if (w.record.get<wl::kind>() != host::wall::polygon) return band(w);
  wall_footprint f;
  if (auto* p = part(w.memo, em::coords::offset)) f.coords = *p;
  if (auto* p = part(w.memo, em::contour_ends::offset)) f.ends = *p;
  if (auto* p = part(w.memo, em::arcs::offset)) f.arcs = *p;
  return f;
}

void wall_stored(element_store& store, stored_element& e) {
  // This comes before the early returns, so the graph also hears of deleted walls, which go no
  // further below.
  wall_joins::wall_changed(store, e);
  if (is_opening(e.type())) {
    // The index has to take in the opening before the owner is refreshed, because follow_openings
    // counts through it.
    opening_index::opening_stored(e);
    if (stored_element* owner = store.find(e.record.get<op::owner>()))
      if (owner->type() == host::wall::type) follow_openings(store, *owner);
    return;
  }
  if (e.type() != host::wall::type || !e.alive) return;
  // The lists go before has_memo is set, so a memo that held nothing else counts as no memo.
  e.memo.erase(em::windows::offset);
  e.memo.erase(em::doors::offset);
  e.record.set<hostsim::layout::element_header::has_memo>(e.memo.empty() ? 0 : 1);
  e.record.set<key_tag>(tag);
  e.record.set<key_index>(e.index());
  e.record.set<key_check>(check_of(e.guid()));
  const wall_footprint f = footprint_of(e);
  // Entry 0 is not counted: a band has 6 coordinates and 2 contour ends, giving counts of 5 and 1.
  // The floor of 0 serves a polygon wall without these parts, where the subtraction would give -1.
  // Arcs have no filler entry and are counted as they are.
  e.record.set<wl::coord_count>(std::max(entries(f.coords, hostsim::layout::coord::size) - 1, 0));
  e.record.set<wl::contour_count>(std::max(entries(f.ends, 4) - 1, 0));
  e.record.set<wl::arc_count>(entries(f.arcs, hostsim::layout::arc::size));
}

memo_parts wall_memo_handed_out(element_store& store, const stored_element& e, uint32_t mask) {
  memo_parts parts;
  for (const memo_part& p : memo_part_table())
    if (mask & p.bit)
      if (auto it = e.memo.find(p.offset); it != e.memo.end()) parts.insert(*it);
  if (mask & memo_bits::parameters)
    if (auto it = e.memo.find(parameter_values_part); it != e.memo.end()) parts.insert(*it);
  // A list is added only when it has entries, so a wall without doors hands out no door part at
  // all.
  if (mask & wall_bits::doors)
    if (const auto doors = openings_of(store, e.guid(), host::opening::door_type); !doors.empty())
      parts[em::doors::offset] = guids_block(doors);
  if (mask & wall_bits::windows)
    if (const auto windows = openings_of(store, e.guid(), host::opening::window_type);
        !windows.empty())
      parts[em::windows::offset] = guids_block(windows);
  return parts;
}

std::vector<stored_element*> openings_of(element_store& store, const host::guid& wall,
                                         uint32_t type) {
  return opening_index::owned_by(store, wall, type);
}

std::vector<stored_element*> openings_of(element_store& store, const stored_element& wall) {
  if (wall.type() != host::wall::type) return {};
  std::vector<stored_element*> out = openings_of(store, wall.guid(), host::opening::door_type);
  for (stored_element* w : openings_of(store, wall.guid(), host::opening::window_type))
    out.push_back(w);
  return out;
}

void wall_defaults(host::element_record& r) {
  const uint32_t type = r.get<hostsim::layout::element_header::type>();
  if (is_opening(type)) {
    r.set<op::width>(type == host::opening::door_type ? 0.9 : 1.2);
    r.set<op::height>(type == host::opening::door_type ? 2.1 : 1.5);
    r.set<op::sill>(type == host::opening::door_type ? 0.0 : 0.9);
    r.set<op::location>(0.0);
    return;
  }
  if (type != host::wall::type) return;
  r.set<wl::pen_1>(1);
  r.set<wl::line_type>(1);
  r.set<wl::pen_2>(1);
  r.set<wl::pen_3>(1);
  r.set<wl::pen_4>(1);
  r.set<wl::structure>(1);
  r.set<wl::material_1>(1);
  r.set<wl::material_2>(1);
  r.set<wl::material_3>(1);
  r.set<wl::kind>(host::wall::straight);
  r.set<wl::ref_line_location>(0);
  r.set<wl::height>(3.0);
  r.set<wl::base_level>(0.0);
  r.set<wl::thickness>(0.3);
  r.set<wl::end_thickness>(0.3);
  r.set<wl::offset>(0.0);
  r.set<wl::end_offset>(0.0);
  r.set<wl::begin_x>(0.0);
  r.set<wl::begin_y>(0.0);
  r.set<wl::end_x>(5.0);
  r.set<wl::end_y>(0.0);
  // These counts match the straight band, as wall_stored would write them.
  r.set<wl::coord_count>(5);
  r.set<wl::contour_count>(1);
  r.set<wl::arc_count>(0);
  r.set<wl::arc_angle>(0.0);
  r.set<wl::has_windows>(0);
  r.set<wl::has_doors>(0);
}

void install_walls(Host& h) {
  element_store& st = h.elements();
  // The wall whose key holds the index at p1; the memo gets its footprint in the add-on's name.
  h.set_family_handler("database_call", 'POLY', [&st](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    // p1 points at the index in the middle of the key, so stepping back by its offset gives the
    // base from which the tag before it and the check after it are read.
    const auto* at = static_cast<const unsigned char*>(p1) - key_index::offset;
    stored_element* w = st.find(host::wall::type, host::read<key_index>(at));
    // An index alone could name a different wall from the one the key was copied from; the check
    // on the GUID refuses that. The null test has to stay first, since the last comparison reads
    // the wall.
    if (!w || host::read<key_tag>(at) != tag || host::read<key_check>(at) != check_of(w->guid()))
      return host::err_bad_parameter;
    const wall_footprint f = footprint_of(*w);
    memo_parts parts;
    parts[em::coords::offset] = f.coords;
    parts[em::contour_ends::offset] = f.ends;
    // A footprint without arcs leaves the part out instead of handing over an empty one.
    if (!f.arcs.empty()) parts[em::arcs::offset] = f.arcs;
    if (!hand_out_memo(parts, memo_bits::coords | memo_bits::contour_ends | memo_bits::arcs, p2,
                       st.short_by("POLY")))
      return host::err_memory_full;
    return host::no_error;
  });
}

}  // namespace hostsim
