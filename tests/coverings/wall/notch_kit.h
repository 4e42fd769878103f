// The wall geometry's tables filled by hand for the notch and end step passes: a face outline
// with its markers and opening polygons, read back as plain lists.
#pragma once
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "Src/coverings/wall/wall_tables.h"
#include "kit/element_fixture.h"

namespace testkit {

// A point of an outline or opening. Equality allows 1e-9 in each coordinate, so whole lists can be
// compared although adding and removing an offset leaves rounding errors.
struct sz {
  double s, z;
  bool operator==(const sz& o) const {
    return std::fabs(s - o.s) < 1e-9 && std::fabs(z - o.z) < 1e-9;
  }
};
inline void PrintTo(const sz& p, std::ostream* os) { *os << "(" << p.s << ", " << p.z << ")"; }

// Positions in the outline, counted from 1. For the eight points of a face with one door, {6, 7,
// 8} names (5, 0), (5, 3) and (0, 3).
struct markers {
  int32_t bottom_end, right_end, top_start;
  bool operator==(const markers&) const = default;
};
inline void PrintTo(const markers& m, std::ostream* os) {
  *os << "{" << m.bottom_end << ", " << m.right_end << ", " << m.top_start << "}";
}

// The flag is kept as the stored number, so a value other than 0 or 1 would not pass as equal.
struct polygon_read {
  std::vector<sz> points;
  int rectangle;
  bool operator==(const polygon_read&) const = default;
};
inline void PrintTo(const polygon_read& p, std::ostream* os) {
  *os << (p.rectangle ? "flagged " : "plain ") << ::testing::PrintToString(p.points);
}

// The tables are reached through wall_tables() and not held by the fixture, so they are opened
// after the base is set up and closed before it is torn down.
class wall_tables_fixture : public element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    ASSERT_TRUE(coverings::open_wall_tables());
  }
  void TearDown() override {
    coverings::close_wall_tables();
    element_fixture::TearDown();
  }

  static void set_outline(const std::vector<sz>& points, markers m) {
    coverings::face_outline& o = coverings::wall_tables().outline;
    // Entry 0 is not used, so room for the points alone would be one entry short.
    ASSERT_TRUE(o.grow_to(int32_t(points.size()) + 2));
    o.count = int32_t(points.size());
    for (int32_t i = 1; i <= o.count; ++i) *o.at(i) = {points[i - 1].s, points[i - 1].z};
    o.bottom_end = m.bottom_end;
    o.right_end = m.right_end;
    o.top_start = m.top_start;
  }
  static std::vector<sz> outline() {
    std::vector<sz> out;
    const coverings::face_outline& o = coverings::wall_tables().outline;
    for (int32_t i = 1; i <= o.count; ++i) out.push_back({o.at(i)->s, o.at(i)->z});
    return out;
  }
  static markers outline_markers() {
    const coverings::face_outline& o = coverings::wall_tables().outline;
    return {o.bottom_end, o.right_end, o.top_start};
  }
  static void add_polygon(const std::vector<sz>& points, bool rectangle) {
    coverings::opening_table& t = coverings::wall_tables().openings;
    ASSERT_TRUE(t.grow_to(t.count + 3));
    // The new row lies just past the count and becomes visible only when the count is raised at
    // the end.
    coverings::opening_polygon& p = *t.at(t.count + 1);
    // Cleared first, because the points are appended by raising the row's own count from 0.
    p = {};
    for (const sz& q : points) p.points[++p.count] = {q.s, q.z};
    p.rectangle = rectangle ? 1 : 0;
    ++t.count;
  }
  // An opening's rectangle in outline coordinates, stored with the offset added.
  static void add_rectangle(double left, double right, double bottom, double top, double offset) {
    // Corners run counter-clockwise from the bottom left. With offset 0.5, a door from 1 to 2 is
    // stored from 1.5 to 2.5, while heights stay as given.
    add_polygon({{left + offset, bottom},
                 {right + offset, bottom},
                 {right + offset, top},
                 {left + offset, top}},
                true);
  }
  // The points come back as stored, with the offset still in s, so expected shapes need it added
  // too.
  static std::vector<polygon_read> openings() {
    std::vector<polygon_read> out;
    const coverings::opening_table& t = coverings::wall_tables().openings;
    for (int32_t r = 1; r <= t.count; ++r) {
      const coverings::opening_polygon& p = *t.at(r);
      polygon_read q{{}, p.rectangle};
      for (int32_t i = 1; i <= p.count; ++i) q.points.push_back({p.points[i].s, p.points[i].z});
      out.push_back(q);
    }
    return out;
  }
};

}  // namespace testkit
