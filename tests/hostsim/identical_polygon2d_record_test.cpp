// The simulated geometry library's box and orientation of a record, read where the record holds
// them, give the plain forms' answers to the bit: the forms that copied the record's contours
// first. Seeded records, well formed or not: arcs in order, out of order, twice on one edge,
// beyond the last contour; contours of one or two vertices; coordinates that are equal, signed
// zeros or not numbers; and every refusal of a malformed record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "hostsim/geometry/polygon2d.h"
#include "hostsim/geometry/shape.h"
#include "polygon2d_support.h"

namespace p = hostsim::polygon2d;
namespace pd = host::polygon2d;
namespace pa = host::polygon2d_arc;

namespace {

// The plain forms: the record's contours copied, then measured.
Box2DData plain_box(const Polygon2DData& rec) {
  Box2DData out;
  auto s = p::read(rec);
  if (!s) return out;
  p::box b = p::bounds(*s);
  if (b.empty) return out;
  out.set<host::box2d::x_min>(b.x_min);
  out.set<host::box2d::y_min>(b.y_min);
  out.set<host::box2d::x_max>(b.x_max);
  out.set<host::box2d::y_max>(b.y_max);
  return out;
}

struct orient_answer {
  int16_t status = 0;
  bool reversed = false;
  int32_t count = 0;
  std::vector<int32_t> old;
};

orient_answer plain_orient(Polygon2DData& rec) {
  orient_answer a;
  auto s = p::read(rec);
  if (!s) {
    a.status = p::bad_record;
    return a;
  }
  int32_t nv = rec.get<pd::vertex_count>();
  a.old.assign(std::size_t(nv) + 1, 0);
  for (int32_t i = 1; i <= nv; ++i) a.old[std::size_t(i)] = i;
  int32_t first = 1;
  for (std::size_t c = 0; c < s->contours.size(); ++c) {
    p::contour& k = s->contours[c];
    int32_t n = int32_t(k.size());
    double area = p::signed_area(k);
    if (c == 0 ? area < 0 : area > 0) {
      p::reverse(k);
      ++a.count;
      for (int32_t v = 1; v < n; ++v) a.old[std::size_t(first + (n - v))] = first + v;
    }
    first += n + 1;
  }
  if (a.count && !p::rewrite(*s, rec)) {
    a.status = p::bad_record;
    a.count = 0;
    a.old.clear();
    return a;
  }
  a.reversed = a.count > 0;
  return a;
}

orient_answer orient(Polygon2DData& rec) {
  orient_answer a;
  HostHandle old = nullptr;
  a.status = OrientPolygon2DData(&rec, &a.reversed, &a.count, &old);
  if (old) {
    a.old.resize(std::size_t(BMGetHandleSize(old)) / sizeof(int32_t));
    std::memcpy(a.old.data(), *old, a.old.size() * sizeof(int32_t));
    BMKillHandle(&old);
  }
  return a;
}

// A record's parts as raw arrays, so that it can be made twice and spoiled in any way.
struct raw_record {
  std::vector<double> xy;  // from index 0, as the arrays hold them
  std::vector<int32_t> ends;
  struct arc {
    int32_t begin, end;
    double angle;
  };
  std::vector<arc> arcs;
  int32_t vertex_count = 0, arc_count = 0, contour_count = 0;

  Polygon2DData make() const {
    HostHandle vh = BMAllocateHandle(int32_t(8 * xy.size()), 2, 0);
    std::memcpy(*vh, xy.data(), 8 * xy.size());
    HostHandle ah = BMAllocateHandle(int32_t(16 * (arcs.size() + 1)), 2, 0);
    std::memset(*ah, 0, 16);
    for (std::size_t k = 0; k < arcs.size(); ++k) {
      auto* r = reinterpret_cast<unsigned char*>(*ah) + 16 * (k + 1);
      host::write<pa::begin>(r, arcs[k].begin);
      host::write<pa::end>(r, arcs[k].end);
      host::write<pa::angle>(r, arcs[k].angle);
    }
    HostHandle eh = BMAllocateHandle(int32_t(4 * (ends.size() + 1)), 2, 0);
    std::memset(*eh, 0, 4);
    std::memcpy(*eh + 4, ends.data(), 4 * ends.size());
    Polygon2DData rec;
    rec.set<pd::vertex_count>(vertex_count);
    rec.set<pd::vertices>(vh);
    rec.set<pd::arc_count>(arc_count);
    rec.set<pd::arcs>(ah);
    rec.set<pd::contour_count>(contour_count);
    rec.set<pd::contour_ends>(eh);
    return rec;
  }
};

raw_record seeded(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  auto chance = [&](double p) { return unit(rng) < p; };
  auto coordinate = [&]() -> double {
    double u = unit(rng);
    if (u < 0.03) return std::numeric_limits<double>::quiet_NaN();
    if (u < 0.08) return -0.0;
    if (u < 0.13) return 0.0;
    if (u < 0.45) return std::floor(4 * unit(rng));  // equal vertices, zero-length edges
    return 10 * unit(rng) - 5;
  };
  auto sweep = [&]() -> double {
    const double sweeps[] = {std::numbers::pi, -std::numbers::pi, 1e-10, -2e-9, 6.0, 1e-7};
    if (chance(0.3)) return sweeps[std::size_t(6 * unit(rng)) % 6];
    return (6 * unit(rng) - 3);
  };
  raw_record r;
  r.xy = {0, 0};
  int contours = 1 + int(4 * unit(rng));
  double arcs = chance(0.3) ? 0 : unit(rng);
  for (int c = 0; c < contours; ++c) {
    int n = chance(0.15) ? 1 + int(2 * unit(rng)) : 3 + int(6 * unit(rng));
    int32_t first = int32_t(r.xy.size() / 2);
    // A clockwise or counterclockwise polygon, or points anywhere.
    bool anywhere = chance(0.3);
    double turn = chance(0.5) ? 1 : -1, cx = 3 * unit(rng), cy = 3 * unit(rng);
    for (int i = 0; i < n; ++i) {
      double a = turn * 2 * std::numbers::pi * i / n;
      r.xy.push_back(anywhere ? coordinate() : cx + (1 + unit(rng)) * std::cos(a));
      r.xy.push_back(anywhere ? coordinate() : cy + (1 + unit(rng)) * std::sin(a));
      if (chance(arcs)) r.arcs.push_back({first + i, first + i + 1, sweep()});
    }
    // The repeat: the first vertex, now and then another point (it is not read).
    r.xy.push_back(chance(0.9) ? r.xy[2 * std::size_t(first)] : coordinate());
    r.xy.push_back(r.xy[2 * std::size_t(first) + 1]);
    r.ends.push_back(first + n);
  }
  // Vertices past the last contour, an arc on one of them.
  if (chance(0.2)) {
    int32_t past = int32_t(r.xy.size() / 2);
    for (int i = 0; i < 3; ++i) {
      r.xy.push_back(coordinate());
      r.xy.push_back(coordinate());
    }
    r.arcs.push_back({past, past + 1, sweep()});
  }
  // An edge's arc given twice (the later one holds), or the arcs in any order.
  if (!r.arcs.empty() && chance(0.15)) {
    raw_record::arc again = r.arcs[std::size_t(unit(rng) * double(r.arcs.size())) % r.arcs.size()];
    again.angle = sweep();
    r.arcs.push_back(again);
  }
  if (chance(0.25)) std::shuffle(r.arcs.begin(), r.arcs.end(), rng);
  r.vertex_count = int32_t(r.xy.size() / 2) - 1;
  r.arc_count = int32_t(r.arcs.size());
  r.contour_count = int32_t(r.ends.size());
  // Now and then one fault of a malformed record.
  if (chance(0.3)) {
    switch (int(9 * unit(rng))) {
      case 0:
        if (!r.arcs.empty()) r.arcs.back().end += 1;  // an arc that is no edge
        break;
      case 1:
        r.arcs.push_back({r.ends.front(), r.ends.front() + 1, 1.0});  // from a closing repeat
        r.arc_count += 1;
        break;
      case 2:
        r.arcs.push_back({0, 1, 1.0});
        r.arc_count += 1;
        break;
      case 3:
        r.ends.front() = 1;  // a contour of one entry
        break;
      case 4:
        r.vertex_count += 5;  // beyond the array
        break;
      case 5:
        r.arc_count += 2;
        break;
      case 6:
        r.contour_count = -1;
        break;
      case 7:
        r.contour_count = 0;
        break;
      default:
        r.ends.back() = r.vertex_count + 1;  // a contour past the vertices
        break;
    }
  }
  return r;
}

// Everything a record holds but its handles, and what its handles hold.
std::string contents(Polygon2DData rec) {
  std::string out;
  for (HostHandle h : {rec.get<pd::vertices>(), rec.get<pd::arcs>(), rec.get<pd::contour_ends>()})
    out.append(*h, std::size_t(BMGetHandleSize(h))).push_back('|');
  rec.set<pd::vertices>(nullptr);
  rec.set<pd::arcs>(nullptr);
  rec.set<pd::contour_ends>(nullptr);
  out.append(reinterpret_cast<const char*>(rec.data()), rec.size);
  return out;
}

class identical_polygon2d_record : public p2d::library_test {};

TEST_F(identical_polygon2d_record, box_and_orientation_are_the_plain_forms) {
  std::mt19937_64 rng(5908);
  int refused = 0, turned = 0, unordered = 0;
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    raw_record raw = seeded(rng);
    for (std::size_t k = 1; k < raw.arcs.size(); ++k)
      if (raw.arcs[k].begin <= raw.arcs[k - 1].begin) {
        ++unordered;
        break;
      }
    Polygon2DData fast = raw.make(), slow = raw.make();

    Box2DData box;
    box.set<host::box2d::x_min>(99);
    GetPolygon2DDataBoundBox(&fast, &box);
    EXPECT_TRUE(box == plain_box(slow));

    orient_answer a = orient(fast), b = plain_orient(slow);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.reversed, b.reversed);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.old, b.old);
    EXPECT_EQ(contents(fast), contents(slow));
    refused += b.status != p::done;
    turned += b.count > 0;
    FreePolygon2DData(&fast);
    FreePolygon2DData(&slow);
  }
  // The seeds reach every path: refusals, turned contours, arcs the walk leaves to the copy.
  EXPECT_GT(refused, 100);
  EXPECT_GT(turned, 300);
  EXPECT_GT(unordered, 100);
}

}  // namespace
