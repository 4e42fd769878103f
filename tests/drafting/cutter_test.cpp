// The polygon cutter with the kit's straight line: the pieces of each side as one table, the
// steps the table cannot show, the lifecycle of what it keeps, and the crossing order.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "drafting/cutter_kit.h"
#include "kit/straight_cut_line.h"

namespace {

using namespace cutter_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Source 0: the square (0, 0) to (4, 4), counterclockwise; the line y = 2 along +x, so side 2
// lies above it and side 1 below.
const vertex_list square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
// A U open upward: the line crosses its legs at x = 0, 1, 3 and 4.
const vertex_list u_shape = {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}};

// One row of the table: the sources go in, and the pieces of both sides must come out exactly. The
// vectors are compared whole, so a row fixes the order of the pieces and the vertex each piece
// starts at, as well as its shape.
struct cut_case {
  const char* name;
  std::vector<Archi_polygon> sources;
  // Keyed by source index, then edge index. In the U, {0, 5} is the edge from (1, 1) to (1, 4),
  // which the line crosses at x = 1. Crossings left out keep what the line gives them.
  std::map<std::pair<uint32_t, uint32_t>, int32_t> kinds;
  std::vector<vertex_list> side_1;
  std::vector<vertex_list> side_2;
  // Left empty, nothing is checked. {0, 1} in the untouched-hole row says that the hole fits both
  // rectangles yet joined the second piece only.
  std::vector<int32_t> holes_1;  // hole count of each side-1 piece, when checked
};

// Coordinates to 9 digits, so that computed crossing points compare with written ones.
std::vector<vertex_list> rounded(std::vector<vertex_list> pieces) {
  for (auto& piece : pieces)
    for (auto& [x, y] : piece) {
      // Expected lists go through the same rounding, so a row may write 8.0 / 3: both it and a
      // computed 2.6666666666 with noise in the last digits become 2.666666667.
      x = std::round(x * 1e9) / 1e9;
      y = std::round(y * 1e9) / 1e9;
    }
  return pieces;
}

// Asking for the count is what makes the cutter cut when it has no current result, so the cutter
// is taken non-const and count comes before the first piece. A side code with no pieces gives an
// empty list.
std::vector<vertex_list> pieces_of(Archi_poly_cutter& cutter, int32_t side) {
  std::vector<vertex_list> out;
  for (uint32_t j = 0; j < cutter.count(side); ++j)
    out.push_back(vertices_of(*cutter.piece(side, j)));
  return rounded(out);
}

const std::vector<cut_case>& cut_cases() {
  // Built once, on the first call. To read a row, take the square: its crossings in scan order are
  // (0, 2) and (4, 2). Side 2 starts at (0, 2), goes along the line to (4, 2), then follows the
  // contour through (4, 4) and (0, 4). Side 1 scans from the far end, so it starts at (4, 2), goes
  // back to (0, 2), then takes (0, 0) and (4, 0).
  static const std::vector<cut_case> cases = {
      {"a convex source crossed twice: each side starts at its first crossing in scan order",
       {polygon_of(square)},
       {},
       {{{4, 2}, {0, 2}, {0, 0}, {4, 0}}},
       {{{0, 2}, {4, 2}, {4, 4}, {0, 4}}},
       {}},
      {"untouched sources go whole to their side, from the last source to the first",
       {polygon_of({{0, 5}, {2, 5}, {2, 7}}), polygon_of({{0, -1}, {2, -1}, {2, -3}}),
        polygon_of({{5, 6}, {6, 6}, {6, 7}})},
       {},
       {{{0, -1}, {2, -1}, {2, -3}}},
       {{{5, 6}, {6, 6}, {6, 7}}, {{0, 5}, {2, 5}, {2, 7}}},
       {}},
      {"a source lying on the line goes to both sides",
       {polygon_of({{0, 2}, {1, 2}, {3, 2}})},
       {},
       {{{0, 2}, {1, 2}, {3, 2}}},
       {{{0, 2}, {1, 2}, {3, 2}}},
       {}},
      {"an untouched hole joins the last piece holding it; one no piece holds is dropped",
       {polygon_of({{0, -10}, {10, -10}, {10, -1}, {0, -1}}),
        with_holes({{0, -10}, {10, -10}, {10, -2}, {0, -2}},
                   {{{1, -9}, {1, -8}, {2, -8}, {2, -9}}, {{20, -9}, {20, -8}, {21, -8}}})},
       {},
       {{{0, -10}, {10, -10}, {10, -2}, {0, -2}}, {{0, -10}, {10, -10}, {10, -1}, {0, -1}}},
       {},
       {0, 1}},
      {"a hole the line crosses is walked round on each side",
       {with_holes(square, {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}})},
       {},
       {{{4, 2}, {3, 2}, {3, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {4, 0}}},
       {{{0, 2}, {1, 2}, {1, 3}, {3, 3}, {3, 2}, {4, 2}, {4, 4}, {0, 4}}},
       {0}},
      {"the U's arms are two pieces above, its bottom one piece below",
       {polygon_of(u_shape)},
       {},
       {{{4, 2}, {3, 2}, {3, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {4, 0}}},
       {{{0, 2}, {1, 2}, {1, 4}, {0, 4}}, {{3, 2}, {4, 2}, {4, 4}, {3, 4}}},
       {}},
      {"a kind-2 crossing starts no side-1 piece and ends the walk without its point",
       {polygon_of(u_shape)},
       {{{0, 5}, 2}},
       {{{4, 2}, {3, 2}, {3, 1}, {1, 1}}},
       {{{0, 2}, {1, 2}, {1, 4}, {0, 4}}, {{3, 2}, {4, 2}, {4, 4}, {3, 4}}},
       {}},
      {"a piece of 2 vertices or fewer is discarded",
       {polygon_of({{0, 0}, {4, 0}, {2, 3}})},
       {{{0, 2}, 1}},
       {{{8.0 / 3, 2}, {4.0 / 3, 2}, {0, 0}, {4, 0}}},
       {},
       {}},
  };
  return cases;
}

TEST(elem_cutter, pieces_of_each_side) {
  for (const cut_case& c : cut_cases()) {
    SCOPED_TRACE(c.name);
    testkit::straight_cut_line line(0, 2, 1, 0);
    // The kinds must be in place before the first count, since that is when the line is asked for
    // its crossings. The line must also outlive both cutters' counts, because they are given only
    // its address.
    line.kinds = c.kinds;
    // Each row runs with both cutters, so a failure under one trace alone points at the scans,
    // while a failure under both points at the shared walk or at the row.
    for (bool plain : {false, true}) {
      SCOPED_TRACE(plain ? "plain scans" : "indexed scans");
      std::unique_ptr<polygon_cutter> cutter =
          plain ? std::make_unique<plain_cutter>() : std::make_unique<polygon_cutter>();
      for (const Archi_polygon& s : c.sources) cutter->add_source(s);
      cutter->set_cutting_element(&line);
      EXPECT_EQ(pieces_of(*cutter, 1), rounded(c.side_1));
      EXPECT_EQ(pieces_of(*cutter, 2), rounded(c.side_2));
      for (std::size_t j = 0; j < c.holes_1.size(); ++j)
        EXPECT_EQ(cutter->piece(1, uint32_t(j))->hole_count(), c.holes_1[j]) << j;
    }
  }
}

// Side 2 skips the crossing at x = 4/3 and starts at x = 8/3, where the walk ends with one vertex.
// The piece is dropped, but its start must stay used. The flags read here tell of side 2's walk:
// side 1 does use the crossing at 4/3.
TEST(elem_cutter, a_discarded_piece_keeps_its_start_used) {
  testkit::straight_cut_line line(0, 2, 1, 0);
  line.kinds = {{{0, 2}, 1}};  // the crossing at x = 4/3 takes no part in side 2
  polygon_cutter cutter;
  cutter.add_source(polygon_of({{0, 0}, {4, 0}, {2, 3}}));
  cutter.set_cutting_element(&line);
  EXPECT_EQ(cutter.count(2), 0u);
  ASSERT_EQ(cutter.crossings().size(), 2u);
  EXPECT_FALSE(cutter.crossings()[0]->used) << "of the other side's kind";
  EXPECT_TRUE(cutter.crossings()[1]->used) << "the start of the one-vertex piece";
}

// Calls the contour walk directly, on crossings left by a real cut, with the used flags changed by
// hand. The walk adds vertices only; the point of the crossing it stops at is not among them.
TEST(elem_cutter, follow_contour_gives_up_after_one_lap) {
  testkit::straight_cut_line line(0, 2, 1, 0);
  polygon_cutter cutter;
  cutter.add_source(polygon_of(square));
  cutter.set_cutting_element(&line);
  ASSERT_EQ(cutter.count(2), 1u);
  // With every crossing used, the walk has nowhere to stop. It starts at (0, 2) on the edge going
  // down to (0, 0), takes all four vertices once and answers -1 instead of circling for ever.
  for (const auto& c : cutter.crossings()) c->used = true;
  Archi_polygon walked;
  EXPECT_EQ(cutter.follow_contour(walked, cutter.crossings()[0]->contour, 2), -1);
  EXPECT_THAT(vertices_of(walked), ElementsAre(xy{0, 0}, xy{4, 0}, xy{4, 4}, xy{0, 4}));
  // With the flags cleared the same start stops early: after (0, 0) and (4, 0) it is on the edge
  // at x = 4, where crossing 1 waits.
  for (const auto& c : cutter.crossings()) c->used = false;
  Archi_polygon to_next;
  EXPECT_EQ(cutter.follow_contour(to_next, cutter.crossings()[0]->contour, 2), 1);
  EXPECT_THAT(vertices_of(to_next), ElementsAre(xy{0, 0}, xy{4, 0}));
}

// The first vertex off the line decides, counting from the end. In the first polygon (2, 2) is on
// the line and is passed over, (1, 1) lies below and gives 1, and (0, 3) above is not reached.
// With no vertex off the line, or none at all, the answer is 0. No source is needed, only the
// line.
TEST(elem_cutter, side_of_reads_from_the_last_vertex_back) {
  testkit::straight_cut_line line(0, 2, 1, 0);
  polygon_cutter cutter;
  cutter.set_cutting_element(&line);
  EXPECT_EQ(cutter.side_of(polygon_of({{0, 3}, {1, 1}, {2, 2}})), 1);
  EXPECT_EQ(cutter.side_of(polygon_of({{0, 1}, {1, 3}, {2, 2}})), 2);
  EXPECT_EQ(cutter.side_of(polygon_of({{0, 2}, {2, 2}})), 0);
  EXPECT_EQ(cutter.side_of(Archi_polygon()), 0);
}

// Sides are 1 and 2 only. The square leaves one piece on each, so piece number 1 is the first past
// the end.
TEST(elem_cutter, bad_side_codes_and_piece_numbers_answer_nothing) {
  testkit::straight_cut_line line(0, 2, 1, 0);
  polygon_cutter cutter;
  cutter.add_source(polygon_of(square));
  cutter.set_cutting_element(&line);
  EXPECT_EQ(cutter.count(3), 0u);
  EXPECT_EQ(cutter.count(0), 0u);
  EXPECT_EQ(cutter.piece(0, 0), nullptr);
  EXPECT_EQ(cutter.pieces(3), nullptr);
  EXPECT_EQ(cutter.piece(1, 1), nullptr) << "past the count";
  EXPECT_NE(cutter.piece(1, 0), nullptr);
}

// Follows one cutter through its states, so the order of the steps matters: each block starts from
// what the one before left behind.
TEST(elem_cutter, what_it_keeps_and_drops) {
  testkit::straight_cut_line line(0, 2, 1, 0);
  polygon_cutter cutter;
  cutter.add_source(polygon_of(square));
  EXPECT_EQ(cutter.count(1), 0u) << "no line: no pieces";
  EXPECT_EQ(cutter.piece(2, 0), nullptr);
  EXPECT_FALSE(cutter.is_computed());

  cutter.set_cutting_element(&line);
  ASSERT_EQ(cutter.count(1), 1u);
  ASSERT_EQ(cutter.count(2), 1u);
  EXPECT_TRUE(cutter.is_computed());
  EXPECT_EQ(cutter.crossings().size(), 2u);

  // This triangle also crosses y = 2, so each side goes from one piece to two once the cut is made
  // again.
  cutter.add_source(polygon_of({{10, 0}, {12, 0}, {12, 4}}));
  EXPECT_FALSE(cutter.is_computed()) << "add_source after a cut";
  EXPECT_THAT(cutter.crossings(), IsEmpty());
  // Reading the lists through pieces does not start a cut: they are empty here although a line is
  // set. These checks must therefore come before the count below, which fills them again.
  EXPECT_THAT(*cutter.pieces(1), IsEmpty());
  EXPECT_THAT(*cutter.pieces(2), IsEmpty());
  EXPECT_EQ(cutter.count(2), 2u) << "both sources are cut again";

  // Even the same line set a second time drops the result, so a line whose own data changed can be
  // handed over again to be cut anew.
  cutter.set_cutting_element(&line);
  EXPECT_FALSE(cutter.is_computed()) << "any set_cutting_element";
  EXPECT_THAT(*cutter.pieces(2), IsEmpty());
  EXPECT_EQ(cutter.count(1), 2u);

  cutter.clear();
  EXPECT_EQ(cutter.sources().size(), 2u) << "clear keeps the sources";
  EXPECT_THAT(*cutter.pieces(1), IsEmpty());
  // With the sources gone there is nothing to cut, so the count that follows stays 0.
  cutter.reset();
  EXPECT_THAT(cutter.sources(), IsEmpty()) << "reset drops them";
  EXPECT_EQ(cutter.count(1), 0u);
}

// One polygon with two holes becomes three sources: the outline first, stripped of its holes, then
// each hole in its given order. Source indexes therefore count contours, and a hole can be crossed
// and walked like an outline. This happens on adding, with no line set.
TEST(elem_cutter, add_source_takes_one_contour_per_source) {
  polygon_cutter cutter;
  cutter.add_source(with_holes(square, {{{1, 1}, {1, 2}, {2, 2}}, {{3, 3}, {3, 3.5}, {3.5, 3.5}}}));
  ASSERT_EQ(cutter.sources().size(), 3u);
  EXPECT_FALSE(cutter.sources()[0]->is_hole());
  EXPECT_EQ(cutter.sources()[0]->hole_count(), 0);
  EXPECT_THAT(vertices_of(*cutter.sources()[0]),
              ElementsAre(xy{0, 0}, xy{4, 0}, xy{4, 4}, xy{0, 4}));
  EXPECT_TRUE(cutter.sources()[1]->is_hole());
  EXPECT_THAT(vertices_of(*cutter.sources()[2]), ElementsAre(xy{3, 3}, xy{3, 3.5}, xy{3.5, 3.5}));
}

// A line that hands over the crossings a test gives, as they are.
class given_crossings : public Archi_cutting_line {
 public:
  // Never answers 0: a point exactly at y = 2 counts as side 1.
  int32_t side_of_point(const Archi_path_point& p) override { return p.y() > 2 ? 2 : 1; }
  void find_crossings(const std::vector<std::unique_ptr<Archi_polygon>>&,
                      std::vector<std::unique_ptr<Archi_cut_crossing>>& out) override {
    // The cutter gets copies, so the test's own list stays as it was.
    for (const Archi_cut_crossing& c : crossings)
      out.push_back(std::make_unique<Archi_cut_crossing>(c));
    // A null entry at the end, which the cutter must leave out as well.
    out.push_back(nullptr);
  }
  // Adds nothing between two crossings, so a piece holds only crossing points and source vertices.
  void trace(Archi_polygon&, const Archi_cut_position&, const Archi_cut_position&,
             int32_t) override {}
  std::vector<Archi_cut_crossing> crossings;
};

TEST(elem_cutter, crossings_naming_no_source_or_edge_are_skipped) {
  given_crossings line;
  auto at = [](uint32_t polygon, uint32_t edge, double x) {
    Archi_cut_crossing c;
    c.contour = {polygon, edge, 0, 0.5};
    c.line = {0, 0, 0, x};
    c.point = Archi_point(x, 2, 0);
    return c;
  };
  // The only source is number 0, with edges 0 to 3. Source 7, edge 4 (one past the last) and the
  // largest edge number name nothing, so the crossings at x = 0 and x = 4 remain. They give the
  // same upper piece as a straight line at y = 2.
  line.crossings = {at(0, 3, 0), at(7, 0, 1), at(0, 4, 2), at(0, 0xFFFFFFFFu, 3), at(0, 1, 4)};
  polygon_cutter cutter;
  cutter.add_source(polygon_of(square));
  cutter.set_cutting_element(&line);
  EXPECT_THAT(pieces_of(cutter, 2), ElementsAre(vertex_list{{0, 2}, {4, 2}, {4, 4}, {0, 4}}));
  EXPECT_EQ(cutter.crossings().size(), 2u);
}

// ---------------------------------------------------------------- the crossing order

Archi_cut_crossing crossing(int32_t line_ordinal, double offset, int32_t contour_ordinal,
                            int32_t kind) {
  Archi_cut_crossing c;
  // Only these two values, the contour ordinal and the kind vary; the polygon and edge numbers
  // stay 0, so they cannot decide the order.
  c.line = {0, 0, line_ordinal, offset};
  c.contour = {0, 0, contour_ordinal, 0};
  c.kind = kind;
  return c;
}

std::vector<std::unique_ptr<Archi_cut_crossing>> list_of(const std::vector<Archi_cut_crossing>& v) {
  std::vector<std::unique_ptr<Archi_cut_crossing>> out;
  for (const auto& c : v) out.push_back(std::make_unique<Archi_cut_crossing>(c));
  return out;
}

// Offsets a few 1e-7 apart count as equal. The crossing at exactly 1.0 with contour ordinal 3
// therefore comes after the one at 1.0 + 4e-7 with ordinal 2, while 0.5 and 5.0 are far enough
// away to keep their places. The line ordinal goes before all: offset 0.0 on ordinal 1 is last.
TEST(elem_cutter_order, near_offsets_go_by_contour_ordinal_then_the_greater_kind) {
  auto list =
      list_of({crossing(1, 0.0, 0, 0), crossing(0, 5.0, 0, 0), crossing(0, 1.0 + 4e-7, 2, 0),
               crossing(0, 1.0, 3, 0), crossing(0, 1.0 + 2e-7, 2, 2), crossing(0, 1.0, 2, 1),
               crossing(0, 0.5, 9, 0)});
  sort_cut_crossings(list);
  std::vector<std::string> order;
  for (const auto& c : list)
    order.push_back(std::to_string(c->line.ordinal) + "/" + std::to_string(c->contour.ordinal) +
                    "/" + std::to_string(c->kind));
  EXPECT_THAT(order, ElementsAre("0/9/0", "0/2/2", "0/2/1", "0/2/0", "0/3/0", "0/0/0", "1/0/0"));
}

// Nearness does not carry over: neighbours 0.6e-6 apart are near, the ends of a chain are not.
// Used directly as a sort comparison it would break the strict weak ordering std::sort needs, so
// long chains are tried here.
TEST(elem_cutter_order, chains_and_ties_sort_without_fault) {
  std::mt19937 random(47);
  for (int round = 0; round < 4; ++round) {
    std::vector<Archi_cut_crossing> v;
    // In the odd rounds i / 2 runs to 1499, so each ordinal gets 500 offsets, three times each,
    // spanning about 3e-4. All of them form one chain and must be ordered as if at one offset.
    for (int i = 0; i < 3000; ++i) {
      // Chains 0.6e-6 apart at each ordinal, or one tie.
      const double offset = round % 2 ? 0.6e-6 * ((i / 2) % 500) : 1.0;
      v.push_back(crossing(i % 2, offset, int32_t(random() % 3), int32_t(random() % 3)));
    }
    std::shuffle(v.begin(), v.end(), random);
    auto list = list_of(v);
    sort_cut_crossings(list);
    ASSERT_EQ(list.size(), v.size());
    for (std::size_t i = 1; i < list.size(); ++i) {
      const Archi_cut_crossing& a = *list[i - 1];
      const Archi_cut_crossing& b = *list[i];
      ASSERT_LE(a.line.ordinal, b.line.ordinal) << i;
      if (a.line.ordinal != b.line.ordinal) continue;
      // One chain: contour ordinal ascending, then kind descending.
      ASSERT_TRUE(a.contour.ordinal < b.contour.ordinal ||
                  (a.contour.ordinal == b.contour.ordinal && a.kind >= b.kind))
          << i;
    }
  }
  // The numbers must come out first and in order, even though a NaN led the list. How the two NaN
  // entries are ordered between themselves is left open.
  auto with_nan = list_of({crossing(0, std::nan(""), 0, 0), crossing(0, 1, 0, 0),
                           crossing(0, std::nan(""), 1, 2), crossing(0, 0, 0, 0)});
  sort_cut_crossings(with_nan);
  EXPECT_EQ(with_nan[0]->line.offset, 0);
  EXPECT_EQ(with_nan[1]->line.offset, 1);
}

// Combs, holes and random lines: the indexed scans give the plain scans' pieces.
TEST(elem_cutter_order, indexed_scans_give_the_plain_scans_pieces) {
  std::mt19937 random(4711);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    // From 2 to 13 teeth, each with its top between 2 and 5 and a gap beside it reaching down to
    // between 1 and 2.
    const int teeth = 2 + int(random() % 12);
    vertex_list comb = {{0, 0}, {double(2 * teeth), 0}};
    for (int t = teeth; t > 0; --t) {
      const double h = 2 + 3 * unit(random);
      comb.push_back({2.0 * t, h});
      comb.push_back({2.0 * t - 1, h});
      comb.push_back({2.0 * t - 1, 1 + unit(random)});
    }
    comb.push_back({0, 3});
    std::vector<vertex_list> holes;
    for (int h = 0; h < 4; ++h) {
      // The holes stay in the solid base: their tops reach at most 0.1 + 0.5 + 0.2 = 0.8, under
      // the lowest gap at 1, and x leaves at least 0.2 free at both ends. They may overlap one
      // another.
      const double x = 0.2 + (2 * teeth - 0.6) * unit(random), y = 0.1 + 0.5 * unit(random);
      holes.push_back({{x, y}, {x, y + 0.2}, {x + 0.2, y + 0.2}, {x + 0.2, y}});
    }
    // Starts between 0.3 and 3.3 high and leans a little either way, so over the rounds it can
    // meet holes, gaps and teeth.
    testkit::straight_cut_line line(0, 0.3 + 3 * unit(random), 1, 0.3 * (unit(random) - 0.5));
    polygon_cutter indexed;
    plain_cutter plain;
    for (Archi_poly_cutter* c :
         {static_cast<Archi_poly_cutter*>(&indexed), static_cast<Archi_poly_cutter*>(&plain)}) {
      c->add_source(with_holes(comb, holes));
      // A source the line never reaches: at x = -5 the line is no lower than 0.3 - 0.75 = -0.45,
      // and the triangle ends at y = -4. It must go whole to side 1.
      c->add_source(polygon_of({{-5, -5}, {-4, -5}, {-4, -4}}));
      c->set_cutting_element(&line);
    }
    for (int32_t side : {1, 2}) {
      // Must stop the test on a mismatch: equal lists mean equal counts, which the loop below
      // needs before it reads piece j of both cutters.
      ASSERT_EQ(pieces_of(indexed, side), pieces_of(plain, side)) << side;
      for (uint32_t j = 0; j < plain.count(side); ++j)
        EXPECT_EQ(indexed.piece(side, j)->hole_count(), plain.piece(side, j)->hole_count());
    }
  }
}

}  // namespace
