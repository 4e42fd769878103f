#include "framework/geometry/polygon_host.h"

#include <algorithm>
#include <cstring>

#include "framework/base/handle_view.h"
#include "framework/base/host_release.h"
#include "framework/geometry/contour_index.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/vertex_lookup.h"

namespace Archi_frame {
namespace {

namespace pd = host::polygon2d;
namespace pa = host::polygon2d_arc;

// The converted records of one operation, released on every path out of it.
class converted {
 public:
  explicit converted(const Archi_polygon& p) : data_(p.to_polygon_data()) {}
  ~converted() { va_release(data_); }
  converted(const converted&) = delete;
  converted& operator=(const converted&) = delete;
  Polygon2DData* get() { return &data_; }
  const Polygon2DData& record() const { return data_; }

 private:
  Polygon2DData data_;
};

HostHandle allocate(std::size_t bytes) {
  HostHandle h = BMAllocateHandle(static_cast<int32_t>(bytes), 2, 0);
  if (!h) throw host::out_of_memory();
  return h;
}

bool curved(const Archi_path_point& p) { return rounded_to_digits(p.angle(), 6) != 0.0; }

void put_vertex(HostHandle h, int32_t index, const Archi_point& p) {
  host_coord c(p.x(), p.y());
  std::memcpy(*h + std::size_t(index) * sizeof c, &c, sizeof c);
}

// The record's contours that the polygon writes: a contour without a vertex has no first
// vertex to repeat, so it is left out (and a polygon without an outer vertex writes none).
std::vector<const Archi_path*> written_contours(const Archi_polygon& p) {
  std::vector<const Archi_path*> out;
  if (!p.not_empty()) return out;
  out.push_back(&p.contour());
  for (int32_t k = 1; k <= p.hole_count(); ++k)
    if (p.get_hole(k).not_empty()) out.push_back(&p.get_hole(k).contour());
  return out;
}

void read_first(const VAArray<Polygon2DData>& results, Archi_polygon& out) {
  out = Archi_polygon(results[1]);
}

// The first result polygon, cleaned up; an empty polygon when the host gave none.
bool take_first(const VAArray<Polygon2DData>& results, Archi_polygon& out) {
  if (results.count() > 0) {
    read_first(results, out);
  } else {
    out = Archi_polygon(false, 5);
  }
  out.remove_collinear();
  return out.not_empty();
}

}  // namespace

Polygon2DData Archi_polygon::to_polygon_data() const {
  std::vector<const Archi_path*> contours = written_contours(*this);
  int32_t holes = hole_count(), total = vertex_count(all_contours), arcs = arc_count();
  Polygon2DData data;
  InitPolygon2DData(&data);
  HostHandle vertices = nullptr, arc_records = nullptr, ends = nullptr;
  try {
    vertices = allocate(sizeof(host_coord) * std::size_t(total + holes + 2));
    arc_records = allocate(pa::size * std::size_t(arcs + 1));
    ends = allocate(sizeof(int32_t) * std::size_t(holes + 2));
  } catch (...) {
    release_handle(vertices);
    release_handle(arc_records);
    release_handle(ends);
    throw;
  }
  std::memset(*vertices, 0, sizeof(host_coord));
  std::memset(*arc_records, 0, pa::size);
  std::memset(*ends, 0, sizeof(int32_t));

  int32_t index = 0, arc = 0, contour = 0;
  for (const Archi_path* c : contours) {
    int32_t n = c->point_count();
    for (int32_t k = 0; k <= n; ++k) {
      ++index;
      const Archi_path_point& v = *(*c)[k];
      put_vertex(vertices, index, v);
      if (k < n && curved(v) && arc < arcs) {
        ++arc;
        unsigned char* r =
            reinterpret_cast<unsigned char*>(*arc_records) + std::size_t(arc) * pa::size;
        host::write<pa::begin>(r, index);
        host::write<pa::end>(r, index + 1);
        host::write<pa::angle>(r, v.angle());
      }
    }
    ++contour;
    std::memcpy(*ends + std::size_t(contour) * sizeof(int32_t), &index, sizeof index);
  }

  data.set<pd::vertex_count>(index);
  data.set<pd::vertices>(vertices);
  data.set<pd::arc_count>(arc);
  data.set<pd::arcs>(arc_records);
  data.set<pd::contour_count>(contour);
  data.set<pd::contour_ends>(ends);
  // From here the record holds the handles: a failure of the host releases them with it.
  try {
    Box2DData box;
    GetPolygon2DDataBoundBox(&data, &box);
    // A record the host refuses to orient is not passed off as oriented.
    const bool oriented = OrientPolygon2DData(&data, nullptr, nullptr, nullptr) == 0;
    const int32_t status = data.get<pd::status>() | pd::status_box_valid;
    data.set<pd::status>(oriented ? status & ~pd::status_unoriented
                                  : status | pd::status_unoriented);
    data.set_box(box);
  } catch (...) {
    va_release(data);
    throw;
  }
  return data;
}

Archi_polygon::Archi_polygon(const Polygon2DData& data) : contour_(5, true) {
  // Every count and index of the record is the host's: each read is checked against its handle.
  const Archi_handle_view vertices(data.get<pd::vertices>(), sizeof(host_coord)),
      arcs(data.get<pd::arcs>(), pa::size), ends(data.get<pd::contour_ends>(), sizeof(int32_t));
  const int64_t arc_count = data.get<pd::arc_count>(),
                contour_count = data.get<pd::contour_count>();
  // The unique flag refuses a vertex equal to one already read in its contour: looked up by
  // place. Every vertex read has height 0, so the plan's key is the whole key. One lookup serves
  // every contour, emptied between them.
  vertex_lookup read(true);
  int64_t run = 1, previous_end = 0;
  for (int64_t c = 1; c <= contour_count; ++c) {
    int32_t end;
    if (!ends.copy(c, &end)) break;
    auto hole = c == 1 ? nullptr : std::make_unique<Archi_polygon>(true, 5);
    Archi_polygon& target = c == 1 ? *this : *hole;
    // As many as the contour's count names, as far as the vertex array holds them.
    const size_t named = size_t(std::clamp<int64_t>(int64_t(end) - previous_end - 1, 0,
                                                    std::max<int64_t>(vertices.entries(), 0)));
    if (c > 1) read.clear();
    read.reserve(named);
    target.contour_.reserve(named);
    for (int64_t k = previous_end + 1; k < end; ++k) {
      host_coord at;
      if (!vertices.copy(k, at.bytes)) break;
      double sweep = 0.0;
      const unsigned char* r = run <= arc_count ? arcs.entry(run) : nullptr;
      if (r && host::read<pa::begin>(r) == k) {
        sweep = host::read<pa::angle>(r);
        ++run;
      }
      Archi_point place(at.x(), at.y(), 0.0);
      if (read.insert(place, target.contour_.point_count()))
        target.contour_.add_path_point(Archi_path_point(place, sweep, 0), -1, false);
    }
    target.contour_.set_closed(true);
    if (hole) add_hole(std::move(hole));
    previous_end = end;
  }
}

int32_t Archi_polygon::host_vertex_index(int32_t i) const {
  int32_t rest = i - contour_.edge_count();
  if (rest < 0) return i + 1;
  for (int32_t k = 0; k < hole_count(); ++k) {
    rest -= holes_[k]->contour_.edge_count();
    if (rest < 0) return i + 2 + k;
  }
  return i + 2 + hole_count();
}

bool Archi_polygon::unify(Archi_polygon other, Archi_polygon& out) const {
  VAArray<Polygon2DData> results(50);
  converted a(*this), b(other);
  UnifyPolygon2DData(a.get(), b.get(), &results);
  bool united = results.count() > 0;
  if (united) read_first(results, out);
  out.remove_collinear();
  // The host's empty answer leaves out as it was; saying so keeps callers from taking a
  // stale polygon for the union.
  return united && out.not_empty();
}

bool Archi_polygon::resize_contour(double d, Archi_polygon& out) const {
  VAArray<Polygon2DData> results(50);
  converted a(*this);
  ResizePolygon2DDataContour(a.get(), 1, d, &results);
  return take_first(results, out);
}

bool Archi_polygon::shrink_and_regrow(double d, Archi_polygon& out) const {
  if (!resize_contour(-d, out) || !out.not_empty()) return false;
  return out.resize_contour(d, out) && out.not_empty();
}

bool Archi_polygon::offset_edge(int32_t i, double d, Archi_polygon& out) const {
  VAArray<Polygon2DData> results(50);
  converted a(*this);
  Archi_arc_edge edge = get_edge(i);
  Archi_point s(edge.start().x(), edge.start().y(), 0.0), e(edge.end().x(), edge.end().y(), 0.0);
  const Polygon2DData& rec = a.record();
  const Archi_handle_view vertices(rec.get<pd::vertices>(), sizeof(host_coord));
  // The record's count, as far as its vertex array holds it.
  const int32_t count =
      int32_t(std::min<int64_t>(rec.get<pd::vertex_count>(), vertices.entries() - 1));
  auto vertex = [&](int32_t k) {
    host_coord c;
    vertices.copy(k, c.bytes);
    return Archi_point(c.x(), c.y(), 0.0);
  };
  int32_t found = 0;
  for (int32_t k = 1; k <= count && !found; ++k) {
    Archi_point p = vertex(k), q = vertex(k < count ? k + 1 : 1);
    if ((p == s && q == e) || (p == e && q == s)) found = k;
  }
  if (!found) return false;
  if (OffsetPolygon2DDataEdge(a.get(), found, -d, &results) != 0) return false;
  return take_first(results, out);
}

bool Archi_polygon::intersect(Archi_polygon other, Archi_poly_collection& out) const {
  VAArray<Polygon2DData> results(50);
  converted a(*this), b(other);
  out.clear();
  IntersectPolygon2DData(a.get(), b.get(), &results, nullptr, 1e-5);
  for (int32_t k = 1; k <= results.count(); ++k) out.add(Archi_polygon(results[k]));
  return results.count() > 0;
}

bool Archi_polygon::subtract(Archi_polygon other, Archi_poly_collection& out) const {
  VAArray<Polygon2DData> results(50);
  converted a(*this), b(other);
  out.clear();
  SubstractPolygon2DData(a.get(), b.get(), &results);
  for (int32_t k = 1; k <= results.count(); ++k) out.add(Archi_polygon(results[k]));
  return results.count() > 0;
}

bool Archi_polygon::is_valid(bool full) const {
  if (!full) return not_empty();
  int32_t n = edge_count();
  std::vector<Archi_point> points;
  for (int32_t i = 0; i < n; ++i) {
    Archi_arc_edge ei = get_edge(i);
    for (int32_t j = i + 1; j < n; ++j) {
      ei.intersections(get_edge(j), points, false);
      // Crossing points carry no height: the ends are compared in the plan.
      for (const Archi_point& p : points)
        if (!p.equal_2d(ei.start(), 6) && !p.equal_2d(ei.end(), 6)) return false;
    }
    // Every outer edge meets the holes, the last one too.
    points.clear();
    for (const auto& h : holes_) h->crossings(ei, false, points);
    if (!points.empty()) return false;
  }
  Archi_poly_collection common;
  for (std::size_t i = 0; i < holes_.size(); ++i)
    for (std::size_t j = i + 1; j < holes_.size(); ++j)
      if (holes_[i]->intersect(*holes_[j], common)) return false;
  return true;
}

void Archi_poly_collection::merge() {
  if (count() < 2) return;
  Archi_polygon scratch(false, 5);
  int32_t before;
  do {
    before = count();
    std::unique_ptr<Archi_polygon> first = std::move(polygons_.front());
    polygons_.erase(polygons_.begin());
    std::vector<std::unique_ptr<Archi_polygon>> kept;
    // Polygons whose boxes lie apart do not overlap (no vertex of either lies in the other), so
    // only pairs whose boxes meet are asked.
    contour_index::box first_box = contour_index::reach_of(*first);
    for (auto& q : polygons_) {
      // A union the host cannot make leaves both polygons as they were.
      if (contour_index::meet(first_box, contour_index::reach_of(*q)) &&
          Archi_polygon::overlaps(*first, *q) && first->unify(*q, scratch)) {
        *first = scratch;
        first_box = contour_index::reach_of(*first);
      } else {
        kept.push_back(std::move(q));
      }
    }
    kept.push_back(std::move(first));
    polygons_ = std::move(kept);
  } while (count() > 1 && count() != before);
}

}  // namespace Archi_frame
