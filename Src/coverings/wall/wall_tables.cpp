/*
 * Keeps three growable tables in one module-wide set and computes the geometry their users start
 * from. Opening the set closes any earlier one first, after which add_junction appends to the
 * junction table; growing a table can move its block, so record pointers are good only until the
 * next growth. The face line is worked out from a wall record alone, and story levels are read
 * from the host into a plain list that level_in searches.
 */
#include "Src/coverings/wall/wall_tables.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "host/forwarders.h"
#include "host/story_records.h"
#include "host/wall_records.h"

namespace coverings {

// The host's reallocation moves records as raw bytes and runs no constructors, so each record type
// must be trivially copyable.
static_assert(std::is_trivially_copyable_v<junction_record>);
static_assert(std::is_trivially_copyable_v<opening_polygon>);
static_assert(std::is_trivially_copyable_v<face_point>);

template <class T>
bool wall_table<T>::create() {
  release();
  block_ = BMAllocateHandle(0, 2, 0);
  return block_ != nullptr;
}

template <class T>
bool wall_table<T>::grow_to(int32_t records) {
  if (!block_ || records < 0) return false;
  // The product is taken in 64 bits so that an oversized request fails the limit test instead of
  // wrapping to a small size.
  const int64_t bytes = int64_t(records) * int64_t(sizeof(T));
  if (bytes > std::numeric_limits<int32_t>::max()) return false;
  HostHandle grown = BMReallocHandle(block_, int32_t(bytes), 2, 0);
  if (!grown) return false;
  block_ = grown;
  capacity = records;
  return true;
}

template <class T>
T* wall_table<T>::at(int64_t i) {
  // The capacity is what the table's own reallocation gave the block: no host size to ask, so
  // a record read does not depend on a host call that may fail between two reads.
  if (!block_ || !*block_ || i < 0 || i >= capacity) return nullptr;
  return reinterpret_cast<T*>(*block_) + i;
}

template <class T>
const T* wall_table<T>::at(int64_t i) const {
  return const_cast<wall_table*>(this)->at(i);
}

template <class T>
void wall_table<T>::release() {
  if (block_) BMKillHandle(&block_);
  block_ = nullptr;
  count = 0;
  capacity = 0;
}

// The template bodies stand in this file alone, so a table of another record type needs its own
// instantiation here.
template class wall_table<junction_record>;
template class wall_table<opening_polygon>;
template class wall_table<face_point>;

namespace {

wall_working_tables tables;

// The table's release resets count and capacity only; the outline's run markers need this separate
// step.
void clear_markers(face_outline& o) {
  o.bottom_end = 0;
  o.right_end = 0;
  o.top_start = 0;
}

}  // namespace

wall_working_tables& wall_tables() { return tables; }

bool open_wall_tables() {
  close_wall_tables();
  if (tables.junctions.create() && tables.openings.create() && tables.outline.create()) return true;
  close_wall_tables();
  return false;
}

void close_wall_tables() {
  tables.junctions.release();
  tables.openings.release();
  tables.outline.release();
  clear_markers(tables.outline);
}

int32_t add_junction(double s_begin, double s_end, double bottom, double top, double begin_angle,
                     double end_angle, uint16_t state) {
  junction_table& t = tables.junctions;
  if (!t.exists()) return 0;
  // Record 0 is skipped, so the first junction lands at 1. From capacity 0 the block grows to 7
  // records, which take junctions 1 to 6; the seventh grows it to 13.
  const int32_t count = t.count + 1;
  if (count >= t.capacity && !t.grow_to(count + 6)) return own_failure;
  junction_record* r = t.at(count);
  if (!r) return own_failure;
  *r = junction_record{s_begin, 0, s_end, 0, begin_angle, end_angle, bottom, top, state};
  t.count = count;
  return 0;
}

side_line covering_side_line(bool side_flag, const host::element_record& wall) {
  namespace wl = host::wall;
  side_line line;
  line.begin = {wall.get<wl::begin_x>(), wall.get<wl::begin_y>(), 0};
  line.end = {wall.get<wl::end_x>(), wall.get<wl::end_y>(), 0};
  const double sweep = wall.get<wl::arc_angle>();
  const bool curved = std::fabs(sweep) > 1e-6;
  plan_point d;
  if (curved) {
    arc_centre(line.begin, line.end, sweep, line.centre);
    line.r0 = plan_distance(line.centre, line.begin);
    // The radius to the begin, turned a quarter turn counter-clockwise: centre (0,0) and begin
    // (1,0) give (0,1).
    d = {line.centre.y - line.begin.y, line.begin.x - line.centre.x, 0};
  } else {
    d = {line.end.x - line.begin.x, line.end.y - line.begin.y, 0};
  }
  plan_point n;
  normalise(d, n);  // a zero direction stays zero
  line.direction = n;

  const bool trapezoid = wall.get<wl::kind>() == wl::trapezoid;
  const double t = wall.get<wl::thickness>(), o = wall.get<wl::offset>();
  const double te = trapezoid ? wall.get<wl::end_thickness>() : t;
  const double oe = trapezoid ? wall.get<wl::end_offset>() : o;
  // Codes 1 and 3 centre the reference line, 0 and 2 (and any other) offset it; codes 1 and 2
  // measure from the right side, the others from the left.
  const int32_t code = wall.get<wl::ref_line_location>();
  const bool centred = code == 1 || code == 3, from_right = code == 1 || code == 2;
  const plan_point p = from_right ? plan_point{n.y, -n.x, 0} : plan_point{-n.y, n.x, 0};
  // Signed distance along p from the reference line to the chosen face. Thickness 0.3 with offset
  // 0.1 gives -0.1 when the flag is set and 0.2 when not, so the two faces stay one thickness
  // apart.
  auto shift = [&](double thickness, double offset) {
    const double near = centred ? thickness / 2 : offset;
    return side_flag ? -near : thickness - near;
  };
  const double a = shift(t, o), b = shift(te, oe);
  line.side = from_right != side_flag ? 1 : 0;
  plan_point q = p;
  // The normal at the arc's end is the begin's turned by the sweep, which keeps the end's shift
  // radial too.
  if (curved) {
    const double c = std::cos(sweep), s = std::sin(sweep);
    q = {c * p.x - s * p.y, s * p.x + c * p.y, 0};
  }
  line.begin.x += a * p.x;
  line.begin.y += a * p.y;
  line.end.x += b * q.x;
  line.end.y += b * q.y;
  // Measured only now, because the begin has just moved from the reference line to the face.
  if (curved) line.r1 = plan_distance(line.centre, line.begin);
  return line;
}

std::vector<story_entry> story_levels() {
  namespace si = host::story_info;
  namespace se = host::story;
  host::story_info_record info;
  const int32_t result = host_environment_call('GSTO', info.data(), nullptr, nullptr);
  HostHandle entries = info.get<si::records>();
  std::vector<story_entry> out;
  if (result == 0 && entries) {
    const int16_t last = info.get<si::highest>();
    // The walk stops at the last story's entry, and never past the handle's end.
    const int64_t n = int64_t(BMGetHandleSize(entries)) / int64_t(se::size);
    for (int64_t i = 0; i < n; ++i) {
      const char* e = *entries + i * int64_t(se::size);
      const int16_t index = host::read<se::index>(e);
      out.push_back({index, host::read<se::level>(e)});
      // Tested after the push, so the last story's own entry is kept.
      if (index == last) break;
    }
  }
  // The handle is freed even when the call reported an error.
  if (entries) BMKillHandle(&entries);
  return out;
}

double level_in(const std::vector<story_entry>& levels, int16_t story) {
  for (const story_entry& e : levels)
    if (e.index == story) return e.level;
  return 0;
}

// Each call reads the whole story list from the host; for several stories, read story_levels once
// and use level_in.
double story_level(int16_t story) { return level_in(story_levels(), story); }

}  // namespace coverings
