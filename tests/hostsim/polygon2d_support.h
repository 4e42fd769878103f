// Polygon records built and read by hand, as the add-on lays them out, for the tests of the
// simulated geometry library.
#pragma once
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <vector>

#include "host/lib/geometry.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

namespace p2d {

// Builds the add-on's polygon record from plain vertex lists, turns such a record back into lists,
// and measures both forms. Tests write contours by hand, make_record() lays them out in three
// handles, and contours_of() recovers them through arcs_of() and ends_of(), so input and result
// can be compared in the same shape. The area and flattening helpers get each arc's circle from
// circle_of(). Record indices are 1-based throughout, with slot 0 of each array left unused.
// Whoever receives a record from make_record() has to free it, which owned does in its destructor.
constexpr double pi = std::numbers::pi;

struct v {
  // The sweep belongs to the edge from this vertex to the next one, in radians; 0 means a straight
  // edge.
  double x = 0, y = 0, sweep = 0;
};
using contour = std::vector<v>;
using contours = std::vector<contour>;

// Lets a failed comparison print the vertex; the sweep is left out for straight edges.
inline std::ostream& operator<<(std::ostream& o, const v& p) {
  return o << "(" << p.x << ", " << p.y << (p.sweep ? ", sweep " : "")
           << (p.sweep ? std::to_string(p.sweep) : "") << ")";
}

// The record as the add-on writes it: 1-based arrays, each contour closed by a repeat.
inline Polygon2DData make_record(const contours& cs) {
  namespace pd = host::polygon2d;
  namespace pa = host::polygon2d_arc;
  // Sizes are counted first because the handles are allocated once. A square gives nv = 5, four
  // corners and the repeat, so its vertex handle takes 16 * 6 = 96 bytes with the unused slot 0.
  int32_t nv = 0, na = 0;
  for (const auto& c : cs) {
    nv += int32_t(c.size()) + 1;
    for (const auto& p : c) na += p.sweep != 0;
  }
  HostHandle vh = BMAllocateHandle(16 * (nv + 1), 2, 0);
  HostHandle ah = BMAllocateHandle(16 * (na + 1), 2, 0);
  HostHandle eh = BMAllocateHandle(4 * (int32_t(cs.size()) + 1), 2, 0);
  int32_t index = 0, arc = 0;
  for (std::size_t c = 0; c < cs.size(); ++c) {
    for (std::size_t k = 0; k <= cs[c].size(); ++k) {
      // k runs one past the last vertex and the modulo brings it back to vertex 0, which writes
      // the closing repeat. A contour therefore needs at least one vertex.
      const v& p = cs[c][k % cs[c].size()];
      ++index;
      std::memcpy(*vh + 16 * index, &p.x, 8);
      std::memcpy(*vh + 16 * index + 8, &p.y, 8);
      // The repeat carries the first vertex's sweep too. Without the test on k that arc would be
      // written twice and run past the na slots counted above.
      if (k < cs[c].size() && p.sweep != 0) {
        ++arc;
        auto* r = reinterpret_cast<unsigned char*>(*ah) + 16 * arc;
        host::write<pa::begin>(r, index);
        // The end is always the next slot, even for the last vertex, whose arc ends at the repeat
        // rather than back at the contour's first index.
        host::write<pa::end>(r, index + 1);
        host::write<pa::angle>(r, p.sweep);
      }
    }
    // The end is the index of the repeat, counted over all contours: a triangle followed by a
    // square gives 4 and 9.
    std::memcpy(*eh + 4 * (c + 1), &index, 4);
  }
  Polygon2DData rec;
  rec.set<pd::vertex_count>(nv);
  rec.set<pd::vertices>(vh);
  rec.set<pd::arc_count>(na);
  rec.set<pd::arcs>(ah);
  rec.set<pd::contour_count>(int32_t(cs.size()));
  rec.set<pd::contour_ends>(eh);
  return rec;
}

struct arc_entry {
  int32_t begin, end;
  double angle;
};

inline std::vector<arc_entry> arcs_of(const Polygon2DData& rec) {
  namespace pa = host::polygon2d_arc;
  std::vector<arc_entry> out;
  HostHandle ah = rec.get<host::polygon2d::arcs>();
  for (int32_t k = 1; k <= rec.get<host::polygon2d::arc_count>(); ++k) {
    auto* r = reinterpret_cast<const unsigned char*>(*ah) + 16 * k;
    out.push_back({host::read<pa::begin>(r), host::read<pa::end>(r), host::read<pa::angle>(r)});
  }
  return out;
}

inline std::vector<int32_t> ends_of(const Polygon2DData& rec) {
  std::vector<int32_t> out;
  HostHandle eh = rec.get<host::polygon2d::contour_ends>();
  for (int32_t c = 1; c <= rec.get<host::polygon2d::contour_count>(); ++c) {
    int32_t e;
    std::memcpy(&e, *eh + 4 * c, 4);
    out.push_back(e);
  }
  return out;
}

// The record read back: contours without their repeats, sweeps from the arc records.
inline contours contours_of(const Polygon2DData& rec) {
  HostHandle vh = rec.get<host::polygon2d::vertices>();
  auto vertex = [&](int32_t i) {
    v p;
    std::memcpy(&p.x, *vh + 16 * i, 8);
    std::memcpy(&p.y, *vh + 16 * i + 8, 8);
    return p;
  };
  auto arcs = arcs_of(rec);
  contours out;
  int32_t first = 1;
  for (int32_t end : ends_of(rec)) {
    contour c;
    // Stops before end, which is the repeat. With ends 4 and 9 the contours are read from slots 1
    // to 3 and 5 to 8.
    for (int32_t i = first; i < end; ++i) {
      v p = vertex(i);
      for (const auto& a : arcs)
        if (a.begin == i) p.sweep = a.angle;
      c.push_back(p);
    }
    // The repeat must equal the first vertex exactly, without tolerance, since a closed contour
    // holds the same point twice.
    v repeat = vertex(end);
    EXPECT_EQ(repeat.x, c.at(0).x);
    EXPECT_EQ(repeat.y, c.at(0).y);
    out.push_back(c);
    first = end + 1;
  }
  return out;
}

struct centre_radius {
  double cx, cy, r;
};
// The circle of an arc from a to b: positive sweeps turn counterclockwise about it.
inline centre_radius circle_of(const v& a, const v& b, double sweep) {
  double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
  double off = l / 2 / std::tan(sweep / 2);
  return {(a.x + b.x) / 2 - dy / l * off, (a.y + b.y) / 2 + dx / l * off,
          l / 2 / std::fabs(std::sin(sweep / 2))};
}

// Signed area, arcs included.
inline double area(const contour& c) {
  double a = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const v &p = c[i], &q = c[(i + 1) % c.size()];
    a += (p.x * q.y - q.x * p.y) / 2;
    if (p.sweep != 0) {
      double r = circle_of(p, q, p.sweep).r;
      // Adds the segment between chord and arc to the polygon's own area. The term takes the sign
      // of the sweep, so a clockwise arc subtracts. Two vertices 2 apart, both with sweep pi, have
      // polygon area 0 and gain pi/2 twice, the area of a unit circle.
      a += r * r / 2 * (p.sweep - std::sin(p.sweep));
    }
  }
  return a;
}

// Signed areas are summed, so a hole wound against its outer contour is subtracted.
inline double area(const contours& cs) {
  double a = 0;
  for (const auto& c : cs) a += area(c);
  return a;
}

// Points along the contour, arcs as n chords each.
inline std::vector<std::pair<double, double>> flattened(const contour& c, int n = 256) {
  std::vector<std::pair<double, double>> out;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const v &p = c[i], &q = c[(i + 1) % c.size()];
    out.emplace_back(p.x, p.y);
    if (p.sweep == 0) continue;
    auto k = circle_of(p, q, p.sweep);
    double a0 = std::atan2(p.y - k.cy, p.x - k.cx);
    // Starts at 1 because p is already in the list and stops before n because q is added by the
    // next edge, so no point appears twice.
    for (int s = 1; s < n; ++s) {
      double a = a0 + p.sweep * s / n;
      out.emplace_back(k.cx + k.r * std::cos(a), k.cy + k.r * std::sin(a));
    }
  }
  return out;
}

// The area between the arcs and their chords as flattened() draws them.
inline double chord_error(const contour& c, int n = 256) {
  double e = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const v &p = c[i], &q = c[(i + 1) % c.size()];
    if (p.sweep == 0) continue;
    // The absolute sweep makes the errors of opposite arcs add up instead of cancelling, so the
    // sum bounds the area difference. For r = 1, a half turn and n = 2 it is (pi - 2) / 2, about
    // 0.571.
    double r = circle_of(p, q, p.sweep).r, t = std::fabs(p.sweep);
    e += r * r / 2 * (t - n * std::sin(t / n));
  }
  return e;
}

inline contour square(double x0, double y0, double size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// A fresh host; no host memory may stay live at the end.
class library_test : public testkit::bare_host_fixture {
 protected:
  void TearDown() override {
    // Checked before the base fixture tears down, so it sees what the test body left behind.
    // Records held in an owned local are already freed by then.
    EXPECT_THAT(hostsim::memory::live(), ::testing::IsEmpty()) << "host memory left live";
    bare_host_fixture::TearDown();
  }
};

// A record that frees itself.
struct owned {
  Polygon2DData rec;
  explicit owned(const contours& cs) : rec(make_record(cs)) {}
  ~owned() { FreePolygon2DData(&rec); }
  // A copy would hold the same handles and free them a second time.
  owned(const owned&) = delete;
  Polygon2DData* get() { return &rec; }
};

}  // namespace p2d
