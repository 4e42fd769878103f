/*
 * Turns two records into polygons with straight edges, runs one boolean on them and hands the
 * result back as records. Both inputs note their edges in one shared trace, which read_back then
 * uses to put exact vertices and arcs back into the result. A bad input ends the call with
 * bad_record, while an input without area goes on as an empty operand.
 */
#include "hostsim/geometry/inputs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hostsim/geometry/polygon2d.h"
#include "hostsim/geometry/flatten.h"
#include "hostsim/geometry/readback.h"

namespace hostsim::polygon2d {
namespace {

double area_of(const bmulti& m) { return m.empty() ? 0.0 : bg::area(m); }

}  // namespace

input prepare(const Polygon2DData* rec, trace& t, bool trace_it) {
  input in;
  if (!rec) {
    in.bad = true;
    return in;
  }
  auto s = read(*rec);
  if (!s) {
    in.bad = true;
    return in;
  }
  // Two vertices can already bound an area, since two arcs make a circle. With fewer the input is
  // empty, not bad.
  if (s->contours.empty() || s->contours[0].size() < 2) return in;
  std::size_t lines = 0, arcs = 0;
  for (const auto& c : s->contours)
    for (const auto& v : c) {
      t.see(v.at());
      ++(curved(v.sweep) ? arcs : lines);
    }
  if (trace_it) t.reserve(lines, arcs, lines + arcs);
  bpoly p;
  for (std::size_t i = 0; i < s->contours.size(); ++i) {
    flat_contour f = flatten(s->contours[i]);
    bring r = ring_of(f);
    bg::unique(r);
    // The ring repeats its first point at the end, so fewer than 4 points means fewer than three
    // distinct corners.
    if (r.size() < 4 || bg::area(r) == 0) {
      if (i == 0) return in;
      continue;  // a hole without area cuts nothing
    }
    if (i == 0) {
      p.outer() = std::move(r);
    } else {
      p.inners().push_back(std::move(r));
    }
    if (trace_it) trace_contour(s->contours[i], f, t);
  }
  bg::correct(p);
  if (!bg::is_valid(p)) {
    in.bad = true;
    return in;
  }
  in.poly = std::move(p);
  return in;
}

int16_t deliver(const std::vector<shape>& shapes, VAArray<Polygon2DData>* results) {
  std::vector<Polygon2DData> made;
  for (const shape& s : shapes) {
    Polygon2DData r;
    if (!write(s, r)) {
      for (auto& m : made) FreePolygon2DData(&m);
      return no_result;
    }
    made.push_back(r);
  }
  // Results are pushed after the last write has succeeded, so a failure halfway leaves the
  // caller's array as it was.
  for (auto& m : made) results->push(m);
  return done;
}

int16_t run_boolean(boolean op, const Polygon2DData* first, const Polygon2DData* second,
                    VAArray<Polygon2DData>* results, int32_t* relation, double tolerance) {
  if (!results) return bad_record;
  trace t;
  input a = prepare(first, t), b = prepare(second, t);
  if (a.bad || b.bad) return bad_record;
  bmulti ma, mb, out;
  if (a.poly) ma.push_back(std::move(*a.poly));
  if (b.poly) mb.push_back(std::move(*b.poly));
  switch (op) {
    case boolean::unite:
      bg::union_(ma, mb, out);
      break;
    case boolean::intersect:
      if (!ma.empty() && !mb.empty()) bg::intersection(ma, mb, out);
      break;
    case boolean::subtract:
      if (!ma.empty()) bg::difference(ma, mb, out);
      break;
  }
  if (op == boolean::intersect) {
    // Slivers thinner than the tolerance are no common area.
    bmulti kept;
    // A strip's area over half its perimeter is roughly its width. With tolerance 0.1, a strip 100
    // by 0.01 has area 1 against a threshold of about 10 and is dropped.
    for (const bpoly& p : out)
      if (bg::area(p) > tolerance * bg::perimeter(p) / 2) kept.push_back(p);
    out = std::move(kept);
    if (relation) {
      double ai = area_of(out), aa = area_of(ma), ab = area_of(mb);
      double slack = tolerance * std::max(ma.empty() ? 0.0 : bg::perimeter(ma),
                                          mb.empty() ? 0.0 : bg::perimeter(mb));
      // For a 10 by 10 square inside a 20 by 20 one at tolerance 0.01, the slack is 0.8 and the
      // common area 100 matches the first alone: first_inside_second. The empty result is tested
      // first, because two empty inputs would otherwise count as equal.
      bool all_a = std::fabs(ai - aa) <= slack, all_b = std::fabs(ai - ab) <= slack;
      *relation = out.empty()      ? host::polygons_apart
                  : all_a && all_b ? host::polygons_equal
                  : all_a          ? host::first_inside_second
                  : all_b          ? host::second_inside_first
                                   : host::polygons_overlap;
    }
  }
  return deliver(read_back(out, t), results);
}

}  // namespace hostsim::polygon2d
