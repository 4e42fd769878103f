/*
 * Exercises Archi_path, a run of points where each holds the angle of the edge leaving it and a
 * tag. The helpers build small paths: numbered_path makes points whose coordinates, angle and tag
 * give away their number, and square makes a closed unit square. The tests change these paths and
 * mostly compare the x values in order through xs, then the angles and tags. Each test builds its
 * own paths, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/path.h"
#include "geometry_test_util.h"

using namespace Archi_frame;
using geom_test::near_point;
using geom_test::pi;

namespace {

// Points 0 .. n-1 at (i, i * i), angle i / 10, tag 100 + i.
Archi_path numbered_path(int n, bool closed) {
  // The 5 adds no points: a path built with n = 0 still has to report no edges.
  Archi_path path(5, closed);
  // Point 3 is (3, 9) with angle 0.3 and tag 103, so a moved point can be told by any of the
  // three.
  for (int i = 0; i < n; ++i)
    path.add_path_point(Archi_path_point(Archi_point(i, i * i, 0), i / 10.0, 100 + i));
  return path;
}

// Swapping the second and fourth corners keeps the start at the origin and turns the sense round:
// (0,0), (0,1), (1,1), (1,0).
Archi_path square(bool counterclockwise = true) {
  std::vector<Archi_point> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  if (!counterclockwise) std::swap(pts[1], pts[3]);
  return Archi_path(pts, true);
}

// Points that differ only in y, z, angle or tag look the same here, so callers check those
// separately.
std::vector<double> xs(const Archi_path& p) {
  std::vector<double> out;
  for (int i = 0; i < p.point_count(); ++i) out.push_back(p[i]->x());
  return out;
}

}  // namespace

TEST(Path, EdgeIndexingByPointCount) {
  struct Case {
    int points;
    bool closed;
    int edges;
    int index;
    int from, to;  // -1: the default edge
  };
  // A closed path of two or more points has as many edges as points, an open one has one less, and
  // below two points there are none. On a closed path the index wraps: with four points, 4 means
  // edge 0 and -1 means edge 3. On an open path an index past the last edge falls back to edge 0,
  // as index 3 of four points does.
  const Case cases[] = {
      {0, false, 0, 0, -1, -1}, {0, true, 0, 0, -1, -1}, {1, false, 0, 0, -1, -1},
      {1, true, 0, 0, -1, -1},  {2, true, 2, 0, 0, 1},   {2, true, 2, 1, 1, 0},
      {2, false, 1, 0, 0, 1},   {2, false, 1, 1, 0, 1},  {4, false, 3, 2, 2, 3},
      {4, false, 3, 3, 0, 1},   {4, true, 4, 4, 0, 1},   {4, true, 4, -1, 3, 0},
      {4, true, 4, 3, 3, 0},
  };
  for (const Case& c : cases) {
    Archi_path path = numbered_path(c.points, c.closed);
    EXPECT_EQ(path.edge_count(), c.edges) << c.points << (c.closed ? " closed" : " open");
    Archi_arc_edge e = path.get_edge(c.index);
    Archi_segment s = path.get_segment(c.index);
    // The default edge has both ends at the origin. Point 0 lies there too, so for edge 0 it is
    // the end point that tells a real edge from the default.
    if (c.from < 0) {
      EXPECT_EQ(e.start(), Archi_point());
      EXPECT_EQ(e.end(), Archi_point());
      EXPECT_EQ(e.angle(), 0.0);
      EXPECT_EQ(s.end(), Archi_point());
      continue;
    }
    EXPECT_EQ(e.start(), Archi_point(c.from, c.from * c.from, 0))
        << c.points << " edge " << c.index;
    EXPECT_EQ(e.end(), Archi_point(c.to, c.to * c.to, 0)) << c.points << " edge " << c.index;
    // An edge takes its angle from its start point, so the closing edge from 3 to 0 has 0.3.
    EXPECT_DOUBLE_EQ(e.angle(), c.from / 10.0);
    EXPECT_EQ(s.start(), e.start());
  }
}

// Queries on an empty path give empty paths or -1; only the subscript throws.
TEST(Path, EmptyPathAnswersQuietly) {
  Archi_path empty;
  EXPECT_EQ(empty.point_count(), 0);
  EXPECT_FALSE(empty.is_closed());
  EXPECT_EQ(empty.sub_path(0, 0).point_count(), 0);
  EXPECT_EQ(empty.tail(0).point_count(), 0);
  EXPECT_TRUE(empty == Archi_path());
  EXPECT_EQ(empty.find_point(Archi_point()), -1);
  EXPECT_THROW(empty[0], Archi_except_badindex);
}

// A difference of 1e-7 vanishes at six digits, so the point is refused, while 1e-6 is kept. The
// stored angle of 0.5 does not make the points differ.
TEST(Path, UniqueAddComparesPositionsAtSixDigits) {
  Archi_path path;
  path.add_path_point(Archi_path_point(Archi_point(1, 0, 0), 0.5));
  EXPECT_FALSE(path.add_point(Archi_point(1.0000001, 0, 0), -1, true));
  EXPECT_EQ(path.point_count(), 1);
  EXPECT_TRUE(path.add_point(Archi_point(1.000001, 0, 0), -1, true));
  EXPECT_TRUE(path.add_point(Archi_point(1, 0, 0), -1, false));
  EXPECT_EQ(path.point_count(), 3);
  // Insertion before an index, at the front and at the end.
  path.add_point(Archi_point(9, 0, 0), 0);
  // The path is now 9, 1, 1.000001, 1, so index 2 puts 8 before 1.000001. An index equal to the
  // point count appends.
  path.add_point(Archi_point(8, 0, 0), 2);
  path.add_point(Archi_point(7, 0, 0), path.point_count());
  EXPECT_EQ(xs(path), (std::vector<double>{9, 1, 8, 1.000001, 1, 7}));
  EXPECT_EQ(path.find_point(Archi_point(8, 0, 0)), 2);
  // find_point counts z, and find_point_2d ignores it.
  EXPECT_EQ(path.find_point(Archi_point(8, 0, 1)), -1);
  EXPECT_EQ(path.find_point_2d(Archi_point(8, 0, 1)), 2);
}

TEST(Path, RemovalStaysInBounds) {
  Archi_path path = numbered_path(5, false);
  // The arguments are a first index and a count; a count running past the end is cut, so just
  // point 4 goes.
  path.remove_points(4, 5);
  EXPECT_EQ(path.point_count(), 4);
  // A start at the point count, a negative start and a zero count each leave the path as it is.
  path.remove_points(4, 1);
  path.remove_points(-1, 3);
  path.remove_points(0, 0);
  EXPECT_EQ(path.point_count(), 4);
  path.remove_points(1, 2);
  EXPECT_EQ(xs(path), (std::vector<double>{0, 3}));
  // The path was open, so it is closed first; otherwise the check that clear resets the flag would
  // prove nothing.
  path.set_closed(true);
  path.clear();
  EXPECT_EQ(path.point_count(), 0);
  EXPECT_FALSE(path.is_closed());
}

TEST(Path, SubPathWrapsAndKeepsAnglesAndTags) {
  Archi_path path = numbered_path(5, true);
  // Both indices are included and the range wraps over the closing edge: 3, 4, 0, 1. The piece
  // comes out open.
  Archi_path sub = path.sub_path(3, 1);
  EXPECT_EQ(xs(sub), (std::vector<double>{3, 4, 0, 1}));
  EXPECT_FALSE(sub.is_closed());
  EXPECT_EQ(sub[1]->tag(), 104u);
  EXPECT_DOUBLE_EQ(sub[1]->angle(), 0.4);
  // Equal indices give one point, not a full turn. Indices outside the path give an empty result
  // and are not wrapped, even on a closed path.
  EXPECT_EQ(xs(path.sub_path(2, 2)), (std::vector<double>{2}));
  EXPECT_EQ(path.sub_path(0, 5).point_count(), 0);
  EXPECT_EQ(path.sub_path(-1, 2).point_count(), 0);
  EXPECT_EQ(xs(path.tail(3)), (std::vector<double>{3, 4}));
  EXPECT_EQ(path.tail(5).point_count(), 0);
}

TEST(Path, RotateStart) {
  Archi_path path = numbered_path(4, true);
  // Negative indices count back from the end, so -1 starts the path at its last point.
  path.rotate_start(-1);
  EXPECT_EQ(xs(path), (std::vector<double>{3, 0, 1, 2}));
  EXPECT_DOUBLE_EQ(path[0]->angle(), 0.3);
  // Index 4 wraps to 0 and changes nothing. The next call counts from the current start, so 2
  // picks the point with x = 1.
  path.rotate_start(4);
  EXPECT_EQ(xs(path), (std::vector<double>{3, 0, 1, 2}));
  path.rotate_start(2);
  EXPECT_EQ(xs(path), (std::vector<double>{1, 2, 3, 0}));
}

TEST(Path, ReverseKeepsEveryEdgesShape) {
  // Since an angle is kept at its edge's start, reversing has to move it to the other end and
  // negate it: the edge from 0 to 4 with 0.5 becomes 4 to 0 with -0.5.
  Archi_path path(5, true);
  path.add_path_point(Archi_path_point(Archi_point(0, 0, 0), 0.5));
  path.add_path_point(Archi_path_point(Archi_point(4, 0, 0), -0.7));
  path.add_path_point(Archi_path_point(Archi_point(2, 3, 0), 1.1));
  Archi_path reversed = path;
  reversed.reverse();
  EXPECT_EQ(xs(reversed), (std::vector<double>{2, 4, 0}));
  // Each edge of the original appears walked the other way, bulging to the same side.
  for (int i = 0; i < path.edge_count(); ++i) {
    Archi_arc_edge e = path.get_edge(i);
    bool found = false;
    for (int j = 0; j < reversed.edge_count(); ++j) {
      Archi_arc_edge f = reversed.get_edge(j);
      // Edges are matched by their ends because reversing changes their indices; with three
      // distinct points just one can match.
      if (f.start() == e.end() && f.end() == e.start()) {
        found = true;
        EXPECT_DOUBLE_EQ(f.angle(), -e.angle());
        EXPECT_TRUE(near_point(f.centre(), e.centre()));
      }
    }
    EXPECT_TRUE(found) << "edge " << i;
  }
  reversed.reverse();
  EXPECT_TRUE(reversed == path);
  // Equality of closed paths allows another start, so comparing angles by index also pins the
  // start.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(reversed[i]->angle(), path[i]->angle());
}

TEST(Path, EqualityAcrossStartsButNotAcrossSenses) {
  Archi_path a = square();
  Archi_path b = square();
  b.rotate_start(2);
  EXPECT_TRUE(a == b);
  Archi_path c = square();
  c.reverse();
  EXPECT_FALSE(a == c);
  EXPECT_FALSE(a == square(false));
  // Open paths need the same start.
  Archi_path open_a = a, open_b = b;
  open_a.set_closed(false);
  open_b.set_closed(false);
  // The two now start at (0,0) and (1,1).
  EXPECT_FALSE(open_a == open_b);
  // One closed path is enough.
  EXPECT_TRUE(open_a == b);
  // Angles take part.
  Archi_path d = square();
  d[1]->set_angle(0.5);
  EXPECT_FALSE(a == d);
  Archi_path shorter = square();
  // The three points left match the first three of a, so the counts have to be compared too.
  shorter.remove_points(3, 1);
  EXPECT_FALSE(a == shorter);
}

TEST(Path, AppendDropsTheJunctionPoint) {
  Archi_path a(std::vector<Archi_point>{{0, 0, 0}, {1, 0, 0}}, false);
  Archi_path b(std::vector<Archi_point>{{1, 0, 0}, {2, 0, 0}}, true);
  // The end of a equals the start of b, so (1,0,0) is kept once. The closed flag of b is not taken
  // over.
  a += b;
  EXPECT_EQ(xs(a), (std::vector<double>{0, 1, 2}));
  EXPECT_FALSE(a.is_closed());
  Archi_path empty;
  empty += b;
  EXPECT_EQ(xs(empty), (std::vector<double>{1, 2}));
  Archi_path joined = a + Archi_path(std::vector<Archi_point>{{5, 0, 0}}, false);
  EXPECT_EQ(xs(joined), (std::vector<double>{0, 1, 2, 5}));
  EXPECT_EQ(a.point_count(), 3);
  // Here 2 and 0 do not meet, so nothing is dropped. Reading has to stop at the original three
  // points while the path grows.
  a += a;
  EXPECT_EQ(xs(a), (std::vector<double>{0, 1, 2, 0, 1, 2}));
}

TEST(Path, CopiesAreDeepAndTransformsLeaveAnglesAlone) {
  Archi_path a = numbered_path(3, true);
  Archi_path b = a;
  b[0]->x() = 42;
  EXPECT_EQ(a[0]->x(), 0.0);
  Archi_path c;
  c = a;
  EXPECT_TRUE(c.is_closed());
  // Adding a point shifts the positions, (2,4,0) to (3,5,1), and leaves angle and tag alone.
  c += Archi_point(1, 1, 1);
  EXPECT_EQ(c[2]->tag(), 102u);
  EXPECT_DOUBLE_EQ(c[2]->angle(), 0.2);
  EXPECT_EQ(static_cast<const Archi_point&>(*c[2]), Archi_point(3, 5, 1));
  EXPECT_EQ(static_cast<const Archi_point&>(*a[2]), Archi_point(2, 4, 0));
  Archi_point centre(3, 4, 0);
  // The point (4,4,0) makes a quarter turn about (3,4,0) and lands on (3,5,0), up to rounding.
  Archi_path r = Archi_path(std::vector<Archi_point>{centre + Archi_point(1, 0, 0)}, false)
                     .rotated(centre, pi / 2);
  EXPECT_TRUE(near_point(*r[0], centre + Archi_point(0, 1, 0)));
  Archi_path flat = a + Archi_point(0, 0, 5);
  flat.flatten();
  EXPECT_EQ(flat[1]->z(), 0.0);
  std::vector<const Archi_point*> refs{a[0], a[1]};
  EXPECT_EQ(Archi_path(refs, false).point_count(), 2);
  // Building from path points keeps their tags, so entry 1 still has the 102 of a[2].
  std::vector<const Archi_path_point*> prefs{a[1], a[2]};
  Archi_path from_pp(prefs, true);
  EXPECT_EQ(from_pp[1]->tag(), 102u);
  EXPECT_TRUE(from_pp.is_closed());
}

TEST(Path, MeasuresOfEdges) {
  Archi_path sq = square();
  EXPECT_DOUBLE_EQ(sq.length(), 4);
  // The bottom edge becomes a half circle of radius 0.5 bulging outward (below).
  sq[0]->set_angle(pi);
  // Three sides of 1 and a half circle of radius 0.5, which is pi / 2 long.
  EXPECT_NEAR(sq.length(), 3 + pi / 2, 1e-12);
  EXPECT_EQ(sq.arc_count(), 1);
  // The arc reaches y = -0.5, below all the vertices, so a box of the vertices alone would be too
  // small.
  Archi_rect box = sq.bounding_box();
  EXPECT_TRUE(near_point(box.min_corner(), Archi_point(0, -0.5, 0)));
  EXPECT_TRUE(near_point(box.max_corner(), Archi_point(1, 1, 0)));
  Archi_path single(std::vector<Archi_point>{{7, 8, 9}}, true);
  // One point has no edge, so the box is the default one and not the point (7,8,9).
  EXPECT_EQ(single.bounding_box().max_corner(), Archi_point());
  // Equal longest chords: the first wins.
  Archi_path rect(std::vector<Archi_point>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, true);
  EXPECT_EQ(rect.longest_segment().start(), Archi_point(0, 0, 0));
  // With true the half circle wins, pi / 2 against sides of 1. With false the edge given back has
  // no angle.
  EXPECT_EQ(sq.longest_edge(true).angle(), pi);
  EXPECT_EQ(sq.longest_edge(false).angle(), 0.0);
  // Two points make one chord, and it is the longest; one point makes none.
  Archi_path two(std::vector<Archi_point>{{1, 1, 0}, {4, 5, 0}}, false);
  EXPECT_EQ(two.longest_segment().start(), Archi_point(1, 1, 0));
  EXPECT_EQ(two.longest_segment().end(), Archi_point(4, 5, 0));
  EXPECT_DOUBLE_EQ(two.longest_edge(true).length(), 5);
  EXPECT_EQ(single.longest_segment().end(), Archi_point());
  EXPECT_EQ(single.longest_edge(true).end(), Archi_point());
}

// Every change gives the path a fresh revision; copies carry theirs.
TEST(Path, EveryChangeTakesANewRevision) {
  using change = void (*)(Archi_path&);
  // The entries run on the four-point path built in the loop, so keep_flagged gets four flags. The
  // last entry writes through the subscript, which must count as a change as well.
  const std::pair<const char*, change> changes[] = {
      {"closed", [](Archi_path& p) { p.set_closed(false); }},
      {"point_added",
       [](Archi_path& p) {
         p.add_point({9, 9, 0});
       }},
      {"points_removed", [](Archi_path& p) { p.remove_points(1, 1); }},
      {"kept_flagged",
       [](Archi_path& p) {
         p.keep_flagged({1, 0, 1, 1});
       }},
      {"cleared", [](Archi_path& p) { p.clear(); }},
      {"restarted", [](Archi_path& p) { p.rotate_start(1); }},
      {"reversed", [](Archi_path& p) { p.reverse(); }},
      {"rounded", [](Archi_path& p) { p.round(2); }},
      {"flattened", [](Archi_path& p) { p.flatten(); }},
      {"moved", [](Archi_path& p) { p += Archi_point(1, 0, 0); }},
      {"moved_back", [](Archi_path& p) { p -= Archi_point(1, 0, 0); }},
      {"turned", [](Archi_path& p) { p *= Archi_matrix::rotation(0.5); }},
      {"appended",
       [](Archi_path& p) {
         p += Archi_path({{3, 3, 0}, {4, 4, 0}}, false);
       }},
      {"written", [](Archi_path& p) { p[0]->x() = 7; }},
  };
  for (const auto& [label, apply] : changes) {
    // A new path for each entry keeps changes from adding up, and z = 1 leaves flatten something
    // to do.
    Archi_path p({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, true);
    // Taken before the change, the copy holds the old revision to compare with.
    Archi_path copy = p;
    EXPECT_EQ(copy.revision(), p.revision()) << label;
    apply(p);
    EXPECT_NE(p.revision(), copy.revision()) << label;
  }
}
