// The simulated geometry library's polygon operations. The booleans and the contour resize run
// over Boost.Geometry on outlines whose arcs are flattened to chords; the results are read back
// by finding which input edge (or offset edge) each result edge runs along, putting every
// vertex where two such carriers cross (closed form), and fitting the runs along one circle back
// into single arcs. The edge offset is plane geometry of its own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "host/lib/geometry.h"
#include "hostsim/geometry/polygon2d.h"
#include "hostsim/geometry/boost.h"
#include "hostsim/geometry/calls.h"
#include "hostsim/geometry/flatten.h"
#include "hostsim/geometry/inputs.h"
#include "hostsim/geometry/offset.h"
#include "hostsim/geometry/readback.h"
#include "hostsim/geometry/shape.h"
#include "hostsim/geometry/trace.h"
#include "hostsim/records/layouts.h"

using namespace hostsim::polygon2d;

void InitPolygon2DData(Polygon2DData* poly) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "InitPolygon2DData", poly);
  if (poly) poly->clear();
}

// The handles are copied out before they are killed, and the record is cleared last so that it
// keeps none of them.
void FreePolygon2DData(Polygon2DData* poly) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "FreePolygon2DData", poly);
  if (!poly) return;
  namespace pd = hostsim::layout::polygon2d;
  HostHandle v = poly->get<pd::vertices>(), a = poly->get<pd::arcs>(),
             e = poly->get<pd::contour_ends>();
  BMKillHandle(&v);
  BMKillHandle(&a);
  BMKillHandle(&e);
  poly->clear();
}

// The box is cleared before the record is looked at, so a null, unreadable or empty record leaves
// a cleared box rather than old values.
void GetPolygon2DDataBoundBox(const Polygon2DData* poly, Box2DData* out) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "GetPolygon2DDataBoundBox", poly,
                             out);
  if (!out) return;
  out->clear();
  if (!poly) return;
  std::optional<box> found = record_bounds(*poly);
  if (!found || found->empty) return;
  const box& b = *found;
  out->set<hostsim::layout::box2d::x_min>(b.x_min);
  out->set<hostsim::layout::box2d::y_min>(b.y_min);
  out->set<hostsim::layout::box2d::x_max>(b.x_max);
  out->set<hostsim::layout::box2d::y_max>(b.y_max);
}

// Makes the outer contour counterclockwise and the holes clockwise, in place. The outputs get
// their defaults before any failure can return, and the record is rewritten only if at least one
// contour is turned the wrong way.
int16_t OrientPolygon2DData(Polygon2DData* poly, bool* reversed, int32_t* reversed_count,
                            HostHandle* old_indices) {
  hostsim::library_call call("OrientPolygon2DData", poly, reversed, reversed_count, old_indices);
  if (reversed) *reversed = false;
  if (reversed_count) *reversed_count = 0;
  if (old_indices) *old_indices = nullptr;
  if (call.failed()) return faulted_status(call);
  if (!poly) return bad_record;
  // The areas are read in place: a record already oriented, as the framework's are, is not copied.
  std::optional<std::vector<double>> areas = record_areas(*poly);
  if (!areas) return bad_record;
  // Both comparisons are strict, so a contour with zero area is never reversed.
  auto turned = [&](std::size_t c) { return c == 0 ? (*areas)[c] < 0 : (*areas)[c] > 0; };
  int32_t nv = poly->get<hostsim::layout::polygon2d::vertex_count>();
  // The old indices only when asked for: the framework orients every record it converts.
  std::vector<int32_t> old(old_indices ? std::size_t(nv) + 1 : 0, 0);
  for (int32_t i = 1; i <= nv && old_indices; ++i) old[i] = i;
  int32_t count = 0;
  for (std::size_t c = 0; c < areas->size(); ++c) count += turned(c) ? 1 : 0;
  if (count) {
    auto s = read(*poly);
    if (!s || s->contours.size() != areas->size()) return bad_record;
    // For a reversed square at indices 1 to 5, old ends up as 1, 4, 3, 2, 5: the new vertex 2 was
    // vertex 4 before, and the closing repeat keeps its place.
    int32_t first = 1;
    for (std::size_t c = 0; c < s->contours.size(); ++c) {
      contour& k = s->contours[c];
      int32_t n = int32_t(k.size());
      if (turned(c)) {
        reverse(k);
        // The first vertex stays; vertex v moves to (n - v) mod n; the repeat follows the first.
        if (old_indices)
          for (int32_t v = 1; v < n; ++v) old[first + (n - v)] = first + v;
      }
      first += n + 1;
    }
    // The outputs are set after this step, so a failed rewrite still reports no reversal.
    if (!rewrite(*s, *poly)) return bad_record;
  }
  if (reversed) *reversed = count > 0;
  if (reversed_count) *reversed_count = count;
  if (old_indices) {
    // The handle passes to the caller. If the allocation fails it is null although the status is
    // done, so the caller has to test it.
    HostHandle h = BMAllocateHandle(int32_t(sizeof(int32_t)) * (nv + 1), 2, 0);
    if (h) std::memcpy(*h, old.data(), sizeof(int32_t) * (std::size_t(nv) + 1));
    *old_indices = h;
  }
  return done;
}

int16_t UnifyPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                           VAArray<Polygon2DData>* results) {
  hostsim::library_call call("UnifyPolygon2DData", first, second, results);
  // Counted ahead of the fault check, so a faulted call shows up in the counts as well.
  count_call("UnifyPolygon2DData");
  if (call.failed()) return faulted_status(call);
  return run_boolean(boolean::unite, first, second, results, nullptr, 0);
}

int16_t IntersectPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                               VAArray<Polygon2DData>* results, int32_t* relation,
                               double tolerance) {
  hostsim::library_call call("IntersectPolygon2DData", first, second, results, relation, tolerance);
  // Set before anything can fail: a faulted call or a bad record also answers apart.
  if (relation) *relation = host::polygons_apart;
  count_call("IntersectPolygon2DData");
  if (call.failed()) return faulted_status(call);
  // A negative tolerance is raised to 0, since it would make the slack negative and no area
  // comparison could then succeed.
  return run_boolean(boolean::intersect, first, second, results, relation,
                     std::max(tolerance, 0.0));
}

int16_t SubstractPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                               VAArray<Polygon2DData>* results) {
  hostsim::library_call call("SubstractPolygon2DData", first, second, results);
  count_call("SubstractPolygon2DData");
  if (call.failed()) return faulted_status(call);
  return run_boolean(boolean::subtract, first, second, results, nullptr, 0);
}

// Treats each contour as a filled polygon of its own, grows or shrinks the chosen one, merges the
// holes and subtracts them from the outer body. A hole that grows across the outline therefore
// bites into it, and the result may be several polygons or none.
int16_t ResizePolygon2DDataContour(const Polygon2DData* poly, int32_t contour_index,
                                   double distance, VAArray<Polygon2DData>* results) {
  hostsim::library_call call("ResizePolygon2DDataContour", poly, contour_index, distance, results);
  count_call("ResizePolygon2DDataContour");
  if (call.failed()) return faulted_status(call);
  if (!poly || !results) return bad_record;
  auto s = read(*poly);
  if (!s) return bad_record;
  if (contour_index < 1 || std::size_t(contour_index) > s->contours.size()) return bad_record;
  // This trace serves the validity check and is then dropped. The one for read_back is built
  // below, because it must hold the moved contour's edges in place of the original ones.
  trace check;
  input whole = prepare(poly, check, false);
  if (whole.bad) return bad_record;
  if (!whole.poly) return done;

  namespace sb = bg::strategy::buffer;
  trace t;
  for (const auto& c : s->contours)
    for (const auto& v : c) t.see(v.at());
  // The moved outline can lie outside the vertices seen so far, so the scale that read_back
  // derives its search distance from is widened.
  t.scale += std::fabs(distance);
  bmulti body, cuts;
  for (std::size_t i = 0; i < s->contours.size(); ++i) {
    contour k = s->contours[i];
    if (k.size() < 2) continue;
    // Each contour on its own, counterclockwise; a hole's material lies outside it.
    if (signed_area(k) < 0) reverse(k);
    flat_contour f = flatten(k);
    bpoly p;
    p.outer() = ring_of(f);
    bg::unique(p.outer());
    if (p.outer().size() < 4 || bg::area(p.outer()) == 0) continue;
    bg::correct(p);
    // A positive distance adds material, so the sign flips for a hole: with distance 2, an outer
    // square 10 wide becomes 14 wide, while a square hole 10 wide shrinks to 6.
    double grow = i + 1 == std::size_t(contour_index) ? (i == 0 ? distance : -distance) : 0.0;
    bmulti m;
    if (grow == 0) {
      m.push_back(p);
      trace_contour(k, f, t);
    } else {
      bg::buffer(p, m, exact_distance(grow), sb::side_straight(), sb::join_miter(miter_limit),
                 sb::end_flat(), sb::point_square());
      trace_offset_contour(k, f, grow, t);
      // A mitred corner can lie farther from the original corner than the distance itself, up to
      // miter_limit times as far.
      t.reach = std::max(t.reach, miter_limit * std::fabs(grow));
    }
    if (i == 0) {
      body = std::move(m);
    } else {
      // A grown hole may run into another one. Merging them keeps cuts free of overlaps, which the
      // difference needs in its operand.
      bmulti u;
      bg::union_(cuts, m, u);
      cuts = std::move(u);
    }
  }
  bmulti out;
  if (cuts.empty()) {
    out = std::move(body);
  } else if (!body.empty()) {
    bg::difference(body, cuts, out);
  }
  return deliver(read_back(out, t), results);
}

// An edge index that starts no edge answers bad_record, while a move that the geometry does not
// allow answers no_result.
int16_t OffsetPolygon2DDataEdge(const Polygon2DData* poly, int32_t edge, double distance,
                                VAArray<Polygon2DData>* results) {
  hostsim::library_call call("OffsetPolygon2DDataEdge", poly, edge, distance, results);
  count_call("OffsetPolygon2DDataEdge");
  if (call.failed()) return faulted_status(call);
  if (!poly || !results) return bad_record;
  auto s = read(*poly);
  if (!s) return bad_record;
  auto e = find_edge(*poly, *s, edge);
  if (!e) return bad_record;
  auto moved = offset_edge(*s, *e, distance);
  if (!moved) return no_result;
  // The moved outline must still be simple.
  Polygon2DData probe;
  // The moved shape goes through a temporary record so that prepare can test it like an input. The
  // delivered result is written from the shape itself, so its arcs never pass through chords.
  if (!write(*moved, probe)) return no_result;
  trace t;
  input in = prepare(&probe, t, false);
  FreePolygon2DData(&probe);
  // A moved outline that has lost its area is refused here, whereas the booleans accept such an
  // input as empty.
  if (in.bad || !in.poly) return no_result;
  return deliver({*moved}, results);
}
