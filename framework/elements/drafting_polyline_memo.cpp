// The polyline memo: one contour of the host's outline arrays, read and written as a path.
#include <algorithm>
#include <cstring>
#include <optional>

#include "framework/base/handle_view.h"
#include "framework/elements/drafting_memos.h"
#include "framework/geometry/rounding.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;
namespace pc = host::polygon_counts;
namespace cd = host::coord;
namespace ar = host::arc;

// The bounds test for the arrays that read_path walks: entry and coord_at check nothing
// themselves, so it has to pass before they are used.
bool holds(HostHandle h, int64_t count, std::size_t size) {
  return Archi_handle_view(h, size).entries() >= count;
}

// A null handle is passed over, so optional parts such as ids and z values can go through the same
// calls as the required ones.
void set_state(HostHandle h, int32_t state) {
  if (h) BMModifyHandleState(h, state, 0);
}

// Copies the bytes instead of casting the pointer, so the entry's address needs no particular
// alignment.
template <class T>
T entry(HostHandle h, int64_t i) {
  T v;
  std::memcpy(&v, *h + i * int64_t(sizeof v), sizeof v);
  return v;
}

host::coord_record coord_at(HostHandle h, int64_t i) {
  return host::coord_record(*h + i * int64_t(cd::size));
}

// A new zeroed handle of `bytes` into the memo's part F; false when the host gives none.
template <class F>
HostHandle new_part(host::element_memo_record& memo, int64_t bytes) {
  HostHandle h = BMAllocateHandle(int32_t(bytes), 2, 0);
  if (h) memo.set<F>(h);
  return h;
}

template <class T>
void put_entry(HostHandle h, int64_t i, const T& v) {
  std::memcpy(*h + i * int64_t(sizeof v), &v, sizeof v);
}

// Angles that round to 0 at 6 digits, such as 0.0000001, count as straight edges. write_path uses
// this one test both to count the arcs and to write them, which keeps the arc handle exactly as
// long as its records.
bool is_arc(double angle) { return rounded_to_digits(angle, 6) != 0; }

}  // namespace

Archi_polyline_memo::Archi_polyline_memo() : path_(5) {}

Archi_polyline_memo::Archi_polyline_memo(const Archi_polyline_memo& other)
    : Archi_memo(other), path_(other.path_) {}

Archi_polyline_memo& Archi_polyline_memo::operator=(const Archi_polyline_memo& other) {
  if (this == &other) return *this;
  path_ = other.path_;
  set_loaded(other.loaded());
  return *this;
}

Archi_polyline_memo::~Archi_polyline_memo() = default;

Archi_path* Archi_polyline_memo::get_path() { return memo_load() ? &path_ : nullptr; }

void Archi_polyline_memo::set_path(const Archi_path& path) {
  if (path.point_count() == 0) return;
  memo_load();
  path_ = path;
}

// Checks the array sizes against the counts, builds a new path from vertices 1 to n, and replaces
// the held path only at the end. Vertices are numbered from 1 and entry 0 is passed over, so 4
// vertices need arrays of 5 entries.
bool Archi_polyline_memo::read_path(host::polygon_counts_record& counts,
                                    const host::element_memo_record& memo) {
  int32_t n = counts.get<pc::coords>();
  const int32_t contours = counts.get<pc::contours>();
  if (n < 1 || contours < 1) return false;
  HostHandle coords = memo.get<em::coords>();
  HostHandle arcs = memo.get<em::arcs>();
  HostHandle z = memo.get<em::z_values>();
  // Without an arc handle the arc count is ignored and the edges are read as straight; a negative
  // count is taken as 0.
  const int32_t arc_count = arcs ? std::max(counts.get<pc::arcs>(), 0) : 0;
  if (!holds(coords, int64_t(n) + 1, cd::size) ||
      (arc_count && !holds(arcs, arc_count, ar::size)) ||
      (z && !holds(z, int64_t(n) + 1, sizeof(double))))
    return false;

  set_state(coords, 1);
  set_state(arcs, 1);
  set_state(z, 1);
  const auto same_2d = [&](int64_t a, int64_t b) {
    const host::coord_record p = coord_at(coords, a), q = coord_at(coords, b);
    return equal_to_digits(p.get<cd::x>(), q.get<cd::x>(), 6) &&
           equal_to_digits(p.get<cd::y>(), q.get<cd::y>(), 6);
  };
  while (n >= 2 && same_2d(n, n - 1)) --n;
  // With vertices A, B, C, C the loop above drops the last one and n goes from 4 to 3. The closing
  // A of A, B, C, A stays, because only neighbours are compared.
  counts.set<pc::coords>(n);

  std::optional<Archi_path> result;
  bool ok = true;
  int32_t i = 1, k = 0;
  for (int32_t left = contours; left > 0;) {
    if (n < 2) {
      ok = false;
      break;
    }
    const host::coord_record first = coord_at(coords, 1), last = coord_at(coords, n);
    // Closed means that the first and last coordinates are exactly equal, while the trimming above
    // compared them at 6 digits only.
    const bool closed =
        first.get<cd::x>() == last.get<cd::x>() && first.get<cd::y>() == last.get<cd::y>();
    Archi_path path(5, closed);
    while (i <= n) {
      double angle = 0;
      // Only the next unused arc is compared with the vertex, so the records must be in ascending
      // order of their begin vertex.
      if (k < arc_count) {
        const host::arc_record a(*arcs + int64_t(k) * int64_t(ar::size));
        if (a.get<ar::begin>() == i) {
          angle = a.get<ar::angle>();
          ++k;
        }
      }
      const host::coord_record c = coord_at(coords, i);
      const Archi_point p(c.get<cd::x>(), c.get<cd::y>(), z ? entry<double>(z, i) : 0.0);
      // In a closed path the vertex that repeats the first point ends the contour and is not
      // stored: A, B, C, A gives three points and the closed flag. write_path adds the repeated
      // vertex again.
      const bool is_new =
          !closed || path.point_count() == 0 || !(p == static_cast<const Archi_point&>(*path[0]));
      if (is_new) path.add_path_point(Archi_path_point(p, angle, 0));
      ++i;
      if (!is_new) break;
    }
    // Vertices left over after the last counted contour mean that the counts do not match the
    // arrays, so the read fails.
    if (--left == 0 && i <= n) {
      ok = false;
      break;
    }
    result = std::move(path);
  }
  set_state(coords, 3);
  set_state(arcs, 3);
  set_state(z, 3);
  // A read that gives no point keeps the held path: a failed read changes nothing.
  if (!ok || !result || result->point_count() == 0) return false;
  path_ = *result;
  return true;
}

// A closed triangle has 3 points and n = 4: the coordinate handle gets 5 entries, the ids are 3,
// 1, 2, 3, 1 and contour end 1 is 4. If an allocation fails midway, the handles made so far stay
// in the memo for its owner to release.
bool Archi_polyline_memo::write_path(host::polygon_counts_record& counts,
                                     host::element_memo_record& memo, bool with_ids, bool with_z) {
  if (!has_path()) return false;
  const int32_t points = path_.point_count();
  const bool closed = path_.is_closed();
  const int32_t n = points + (closed ? 1 : 0);
  int32_t arc_count = 0;
  for (int32_t k = 0; k < points; ++k)
    if (is_arc(path_[k]->angle())) ++arc_count;
  counts.clear();
  counts.set<pc::coords>(n);
  counts.set<pc::contours>(1);
  counts.set<pc::arcs>(arc_count);

  HostHandle ends = new_part<em::contour_ends>(memo, 2 * sizeof(uint32_t));
  if (!ends) return false;
  HostHandle arcs = new_part<em::arcs>(memo, int64_t(arc_count) * int64_t(ar::size));
  if (!arcs) return false;
  HostHandle coords = new_part<em::coords>(memo, (int64_t(n) + 1) * int64_t(cd::size));
  if (!coords) return false;
  HostHandle ids = nullptr, z = nullptr;
  if (with_ids && !(ids = new_part<em::vertex_ids>(memo, (int64_t(n) + 1) * 4))) return false;
  if (with_z && !(z = new_part<em::z_values>(memo, (int64_t(n) + 1) * 8))) return false;

  // All allocations are done by now; only from here on are pointers taken from the handles.
  for (HostHandle h : {ends, arcs, coords, ids, z}) set_state(h, 1);
  if (ids) put_entry<uint32_t>(ids, 0, uint32_t(n - 1));
  if (z) put_entry<double>(z, 0, 0.0);
  const auto put_point = [&](int64_t k, const Archi_path_point& p, uint32_t id) {
    host::coord_record c;
    c.set<cd::x>(p.x());
    c.set<cd::y>(p.y());
    std::memcpy(*coords + k * int64_t(cd::size), c.data(), cd::size);
    if (ids) put_entry<uint32_t>(ids, k, id);
    if (z) put_entry<double>(z, k, p.z());
  };
  int32_t next_arc = 0;
  for (int32_t k = 1; k <= points; ++k) {
    const Archi_path_point& p = *path_[k - 1];
    put_point(k, p, uint32_t(k));
    if (is_arc(p.angle())) {
      host::arc_record a;
      a.set<ar::begin>(k);
      // The edge runs to the next vertex. On the last edge of a closed triangle that is vertex 4,
      // the repeated first point written after the loop.
      a.set<ar::end>(k + 1);
      a.set<ar::angle>(p.angle());
      std::memcpy(*arcs + int64_t(next_arc++) * int64_t(ar::size), a.data(), ar::size);
    }
  }
  if (closed) put_point(points + 1, *path_[0], 1);
  put_entry<uint32_t>(ends, 1, uint32_t(closed ? points + 1 : points));
  for (HostHandle h : {ends, arcs, coords, ids, z}) set_state(h, 3);
  return true;
}

}  // namespace Archi_frame
