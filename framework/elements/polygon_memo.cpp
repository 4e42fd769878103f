/*
 * Converts between the host's memo arrays and an Archi_polygon, and carries a roof's edge records
 * along with it. Coordinates in the arrays count from 1 and a contour ends by repeating its first
 * one; reading drops that repeat and writing puts it back. A read builds its polygon apart and
 * replaces the held one only on success. A write counts, allocates and then fills, and the fill
 * has to make the same choices as the count.
 */
#include "framework/elements/polygon_memo.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "framework/base/handle_view.h"
#include "framework/geometry/rounded_point_index.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;
namespace pc = host::polygon_counts;
namespace co = host::coord;
namespace ar = host::arc;
namespace lc = host::mesh_level_coord;

using id_field = host::field<uint32_t, 0>;
using z_field = host::field<double, 0>;

// An angle that rounds to 0 at 6 digits is a straight edge. write_polygon counts arcs and writes
// them by this same test, which keeps the arc handle the right size.
bool is_arc(double angle) { return rounded_to_digits(angle, 6) != 0.0; }

// The state calls around a reader's or writer's access, for the handles that are there.
class locked_handles {
 public:
  explicit locked_handles(std::initializer_list<HostHandle> handles) {
    for (HostHandle h : handles)
      if (h) {
        BMModifyHandleState(h, 1, 0);
        held_.push_back(h);
      }
  }
  // No destructor does this, so each way out after the constructor has to call it, early returns
  // included.
  void unlock() {
    for (HostHandle h : held_) BMModifyHandleState(h, 3, 0);
    held_.clear();
  }

 private:
  std::vector<HostHandle> held_;
};

// A new zeroed handle of `entries` entries put into the memo part F; null when the size does not
// fit the host's 32 bits or the host gives none.
template <class F>
HostHandle new_part(host::element_memo_record& memo, int64_t entries, std::size_t entry_size) {
  const int64_t bytes = entries * int64_t(entry_size);
  // The product is taken in 64 bits so that an oversized count shows before the narrowing. Zero
  // entries are no failure: a polygon without arcs asks for a handle of 0 bytes.
  if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) return nullptr;
  HostHandle h = BMAllocateHandle(int32_t(bytes), 2, 0);
  if (h) memo.set<F>(h);
  return h;
}

// The index is not checked: callers stay within the entries they gave new_part.
unsigned char* at(HostHandle h, int64_t index, std::size_t entry_size) {
  return reinterpret_cast<unsigned char*>(*h) + std::size_t(index) * entry_size;
}

// The contours a writer puts out: the outer one, then every hole with a vertex.
std::vector<const Archi_path*> written_contours(const Archi_polygon& polygon) {
  std::vector<const Archi_path*> out{&polygon.contour()};
  for (int32_t h = 1; h <= polygon.hole_count(); ++h)
    if (polygon.get_hole(h).not_empty()) out.push_back(&polygon.get_hole(h).contour());
  return out;
}

}  // namespace

// ---------------------------------------------------------------- the polygon memo

Archi_polygon_memo::Archi_polygon_memo() : polygon_(false, 5) {}

Archi_polygon_memo::Archi_polygon_memo(const Archi_polygon_memo& other)
    : Archi_memo(other), polygon_(other.polygon_) {
  // The virtual base is built by the most derived class: the flag is copied here.
  set_loaded(other.loaded());
}

Archi_polygon_memo& Archi_polygon_memo::operator=(const Archi_polygon_memo& other) {
  if (this == &other) return *this;
  polygon_ = other.polygon_;
  set_loaded(other.loaded());
  return *this;
}

Archi_polygon_memo::~Archi_polygon_memo() = default;

Archi_polygon* Archi_polygon_memo::get_polygon() { return memo_load() ? &polygon_ : nullptr; }

void Archi_polygon_memo::set_polygon(const Archi_polygon& polygon) {
  if (!polygon.not_empty()) return;
  // The load comes before the assignment, so whatever it reads is replaced by the new polygon and
  // not the other way round. Its result is not looked at: the polygon is taken either way.
  memo_load();
  polygon_ = polygon;
}

bool Archi_polygon_memo::read_polygon(const host::polygon_counts_record& counts,
                                      const host::element_memo_record& memo) {
  return read(nullptr, counts, memo);
}

bool Archi_polygon_memo::read_mesh_polygon(const host::mesh_level_counts_record& level_counts,
                                           const host::polygon_counts_record& counts,
                                           const host::element_memo_record& memo) {
  return read(&level_counts, counts, memo);
}

bool Archi_polygon_memo::read(const host::mesh_level_counts_record* level_counts,
                              const host::polygon_counts_record& counts,
                              const host::element_memo_record& memo) {
  const bool mesh = level_counts != nullptr;
  const int64_t n = counts.get<pc::coords>();
  const int64_t contours = counts.get<pc::contours>();
  if (n < 1 || contours < 1) return false;

  HostHandle coords_h = memo.get<em::coords>();
  HostHandle arcs_h = memo.get<em::arcs>();
  HostHandle ids_h = memo.get<em::vertex_ids>();
  HostHandle z_h = memo.get<em::z_values>();
  HostHandle levels_h = mesh ? memo.get<em::mesh_level_coords>() : nullptr;
  locked_handles locks{coords_h, arcs_h, ids_h, z_h, levels_h};
  // The counts come in the record and the arrays in the memo: a handle shorter than the counts
  // say is refused before anything is read.
  const Archi_handle_view coords(coords_h, co::size), arcs(arcs_h, ar::size),
      ids(ids_h, sizeof(uint32_t)), zs(z_h, sizeof(double)), levels(levels_h, lc::size);
  const int64_t arc_count = arcs_h ? std::max<int64_t>(counts.get<pc::arcs>(), 0) : 0;
  // Entry 0 is not a coordinate, so n coordinates take n + 1 entries. Ids and z values may be
  // absent, but when present they must be as long.
  if (coords.entries() < n + 1 || arcs.entries() < arc_count || (ids_h && ids.entries() < n + 1) ||
      (z_h && zs.entries() < n + 1)) {
    locks.unlock();
    return false;
  }
  const int64_t level_count =
      levels_h ? levels.bounded(level_counts->get<host::mesh_level_counts::coords>()) : 0;

  // The z of coordinate i: a mesh's from the first level coordinate at its plan position.
  auto z_of = [&](int64_t i, double x, double y) {
    // Without a z handle every z is 0, even when level coordinates are there.
    if (!z_h) return 0.0;
    for (int64_t c = 0; c < level_count; ++c) {
      const unsigned char* l = levels.entry(c);
      if (rounded_to_digits(host::read<lc::x>(l) - x, 6) == 0.0 &&
          rounded_to_digits(host::read<lc::y>(l) - y, 6) == 0.0)
        return host::read<lc::z>(l);
    }
    return host::read<z_field>(zs.entry(i));
  };

  std::unique_ptr<Archi_polygon> result;
  bool ok = false;
  // i is the next coordinate, k the next arc and left the contours still to read. A square with a
  // triangular hole has n 9: coordinates 1 to 5 are the square, 5 repeating 1, and 6 to 9 the
  // hole, after which i is 10 and left is 0.
  int64_t i = 1, k = 0, left = contours;
  for (;;) {
    if (left == 0) {
      ok = true;
      break;
    }
    // A contour needs at least three coordinates from i to n; with fewer the whole read fails.
    if (n - i < 2) break;
    auto contour = std::make_unique<Archi_polygon>(i != 1, 5);
    rounded_point_index seen;
    Archi_point first;
    bool closed = false;
    while (i <= n) {
      double angle = 0.0;
      // Arcs are matched in one forward pass, so they must stand in rising order of begin: k moves
      // on only when its arc begins at i.
      if (k < arc_count && host::read<ar::begin>(arcs.entry(k)) == i)
        angle = host::read<ar::angle>(arcs.entry(k++));
      const uint32_t id = ids_h ? host::read<id_field>(ids.entry(i)) : 0;
      const unsigned char* c = coords.entry(i);
      const double x = host::read<co::x>(c), y = host::read<co::y>(c);
      const Archi_point p(x, y, z_of(i, x, y));
      const bool closes = contour->not_empty() && p == first;
      // The closing coordinate is consumed but not stored. Any other repeat within the contour is
      // skipped as well, together with its angle and id.
      if (!closes && seen.insert(p)) {
        if (!contour->not_empty()) first = p;
        contour->add_path_point(Archi_path_point(p, angle, id));
      }
      ++i;
      if (closes) {
        closed = true;
        break;
      }
    }
    --left;
    if (!closed || (left == 0 && i <= n)) {
      // The coordinates ran out before the contour closed, or some remain after the last one. This
      // contour is dropped; a plain read still succeeds with the contours finished before it, if
      // there are any, while a mesh read fails.
      ok = !mesh && result != nullptr;
      break;
    }
    if (!result)
      result = std::move(contour);
    else
      result->add_hole(std::move(contour));
  }
  locks.unlock();
  if (ok) polygon_ = *result;
  return ok && has_polygon();
}

bool Archi_polygon_memo::write_polygon(host::polygon_counts_record& counts,
                                       host::element_memo_record& memo, bool with_ids,
                                       bool with_z) {
  if (!has_polygon()) return false;
  // A hole without a vertex has no first vertex to close it with: it is left out.
  const std::vector<const Archi_path*> contours = written_contours(polygon_);
  int64_t n = 0, arc_count = 0;
  for (const Archi_path* c : contours) {
    n += c->point_count() + 1;
    for (int32_t j = 0; j < c->point_count(); ++j) arc_count += is_arc((*c)[j]->angle());
  }
  counts.clear();
  // The clamp only keeps the cast in range: with a count that large the coordinate handle exceeds
  // the size new_part accepts, and the write returns false.
  counts.set<pc::coords>(int32_t(std::min<int64_t>(n, std::numeric_limits<int32_t>::max())));
  counts.set<pc::contours>(int32_t(contours.size()));
  counts.set<pc::arcs>(int32_t(std::min<int64_t>(arc_count, std::numeric_limits<int32_t>::max())));

  HostHandle ends_h = new_part<em::contour_ends>(memo, int64_t(contours.size()) + 1, 4);
  if (!ends_h) return false;
  HostHandle arcs_h = new_part<em::arcs>(memo, arc_count, ar::size);
  if (!arcs_h) return false;
  HostHandle coords_h = new_part<em::coords>(memo, n + 1, co::size);
  if (!coords_h) return false;
  HostHandle ids_h = nullptr, z_h = nullptr;
  if (with_ids && !(ids_h = new_part<em::vertex_ids>(memo, n + 1, sizeof(uint32_t)))) return false;
  if (with_z && !(z_h = new_part<em::z_values>(memo, n + 1, sizeof(double)))) return false;

  // Locking waits for the last allocation, so the failure returns above have nothing to unlock.
  // The parts made by then stay set in the memo.
  locked_handles locks{ends_h, arcs_h, coords_h, ids_h, z_h};
  auto put_coord = [&](int64_t k, const Archi_point& p) {
    unsigned char* c = at(coords_h, k, co::size);
    host::write<co::x>(c, p.x());
    host::write<co::y>(c, p.y());
  };
  auto put_id = [&](int64_t k, int64_t id) {
    if (ids_h) host::write<id_field>(at(ids_h, k, sizeof(uint32_t)), uint32_t(id));
  };
  auto put_z = [&](int64_t k, double z) {
    if (z_h) host::write<z_field>(at(z_h, k, sizeof(double)), z);
  };
  put_coord(0, Archi_point());
  // Entry 0 takes the highest id given out, which is n - 1 because coordinate n closes the last
  // contour.
  put_id(0, n - 1);
  put_z(0, 0.0);
  host::write<id_field>(at(ends_h, 0, 4), 0);
  int64_t k = 0, arc = 0;
  for (std::size_t c = 0; c < contours.size(); ++c) {
    const Archi_path& path = *contours[c];
    const int64_t first = k + 1;
    for (int32_t j = 0; j < path.point_count(); ++j) {
      const Archi_path_point& v = *path[j];
      ++k;
      put_coord(k, v);
      put_id(k, k);
      put_z(k, v.z());
      if (is_arc(v.angle())) {
        unsigned char* a = at(arcs_h, arc++, ar::size);
        host::write<ar::begin>(a, int32_t(k));
        // For a contour's last vertex k + 1 is the closing coordinate: an arc from vertex 4 of a
        // square ends at 5, not at 1.
        host::write<ar::end>(a, int32_t(k + 1));
        host::write<ar::angle>(a, v.angle());
      }
    }
    ++k;
    put_coord(k, *path[0]);
    // The closing coordinate repeats the first one's id as well as its place. The square with the
    // triangular hole gets the ids 1 2 3 4 1 and 6 7 8 6, and its contour ends are 0, 5 and 9.
    put_id(k, first);
    put_z(k, path[0]->z());
    host::write<id_field>(at(ends_h, int64_t(c) + 1, 4), uint32_t(k));
  }
  locks.unlock();
  return true;
}

// ---------------------------------------------------------------- the roof memo

Archi_roof_memo::Archi_roof_memo(const Archi_roof_memo& other)
    : Archi_memo(other), Archi_polygon_memo(other), edges_(other.edges_) {}

Archi_roof_memo& Archi_roof_memo::operator=(const Archi_roof_memo& other) {
  if (this == &other) return *this;
  edges_ = other.edges_;
  Archi_polygon_memo::operator=(other);
  return *this;
}

Archi_roof_memo::~Archi_roof_memo() = default;

bool Archi_roof_memo::read_roof(const host::polygon_counts_record& counts,
                                const host::element_memo_record& memo) {
  HostHandle h = memo.get<em::roof_edges>();
  const int32_t size = h ? BMGetHandleSize(h) : 0;
  // Cleared before the polygon is read, so a failed read leaves no edges from an earlier one.
  edges_.clear();
  if (!read_polygon(counts, memo)) return false;
  if (!h || size < 1) return true;
  BMModifyHandleState(h, 1, 0);
  // Whole records only, of what the handle holds now.
  const Archi_handle_view edges(h, host::roof_edge::size);
  const int64_t n = edges.bounded(size / int64_t(host::roof_edge::size));
  edges_.reserve(std::size_t(n));
  for (int64_t e = 0; e < n; ++e) edges_.emplace_back(edges.entry(e));
  BMModifyHandleState(h, 3, 0);
  return true;
}

bool Archi_roof_memo::write_roof(host::polygon_counts_record& counts,
                                 host::element_memo_record& memo) {
  if (!write_polygon(counts, memo, false, false)) return false;
  // The counts record is given no number of edges: read_roof derives it from the handle's size, so
  // the handle must hold exactly the records written.
  HostHandle h = new_part<em::roof_edges>(memo, int64_t(edges_.size()), host::roof_edge::size);
  if (!h) return false;
  BMModifyHandleState(h, 1, 0);
  for (std::size_t e = 0; e < edges_.size(); ++e)
    std::memcpy(at(h, int64_t(e), host::roof_edge::size), edges_[e].data(), host::roof_edge::size);
  BMModifyHandleState(h, 3, 0);
  return true;
}

}  // namespace Archi_frame
