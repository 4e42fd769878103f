// The polygon memo's two conversions: an outline written into the host's memo arrays and
// counts, and the arrays read back into an outline, with every way the counts and arrays can
// disagree.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "framework/elements/polygon_memo.h"
#include "hostsim/core/memory.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace pc = host::polygon_counts;

using held_outline = held_memo<Archi_polygon_memo>;

// What a held outline is set to before a read that must leave it alone.
const contour_list marker = {{{7, 7}, {8, 7}, {8, 8}}};

class polygon_memo_test : public element_fixture {};

// ---------------------------------------------------------------- written forms

struct written_case {
  const char* label;
  contour_list outline;
  bool with_ids, with_z;
  // Coordinates, contours and arcs, in that order. The coordinate count includes each contour's
  // closing coordinate, so a square counts 5.
  std::array<int32_t, 3> counts;
  // Entry 0 is 0 and entry k is the position of contour k's closing coordinate. Positions start at
  // 1, so a square with a square hole gives 0, 5, 10.
  std::vector<uint32_t> ends;
  // Each arc holds the position where it begins, the position where it ends and its angle. An arc
  // on the last edge ends at the closing coordinate, as in {3, 4, -1.25} for a triangle.
  std::vector<outline_arrays::arc> arcs;
  std::vector<uint32_t> ids;  // empty: no id part
  std::vector<double> z;      // empty: no z part
};

// Writes each outline, compares every array with the row, then reads the same handles into a
// second memo. A change to the layout has to keep both directions in step.
TEST_F(polygon_memo_test, written_forms) {
  // Ids are the positions of the vertices. The closing coordinate repeats the id of its contour's
  // first vertex, yet still uses up a position: the outer square has 1 to 4 and then 1 again, the
  // hole starts at 6, and entry 0 holds 9, the highest id. Z values follow the same closing rule,
  // with 0 in entry 0. An angle becomes an arc only if it is not zero at 6 digits, so 4e-7 is
  // dropped and -6e-7 is kept.
  const written_case cases[] = {
      {"square", square(), false, false, {5, 1, 0}, {0, 5}, {}, {}, {}},
      {"square_with_a_square_hole",
       square_with_hole(),
       false,
       false,
       {10, 2, 0},
       {0, 5, 10},
       {},
       {},
       {}},
      {"an_arc_of_0_5_on_the_third_edge",
       {{{0, 0}, {4, 0}, {4, 4, 0, 0.5}, {0, 4}}},
       false,
       false,
       {5, 1, 1},
       {0, 5},
       {{3, 4, 0.5}},
       {},
       {}},
      {"4e-7_is_straight",
       {{{0, 0}, {4, 0, 0, 4e-7}, {4, 4}}},
       false,
       false,
       {4, 1, 0},
       {0, 4},
       {},
       {},
       {}},
      {"-6e-7_is_an_arc",
       {{{0, 0}, {4, 0, 0, -6e-7}, {4, 4}}},
       false,
       false,
       {4, 1, 1},
       {0, 4},
       {{2, 3, -6e-7}},
       {},
       {}},
      {"the_last_edge_arc_ends_at_the_closing_coordinate",
       {{{0, 0}, {4, 0}, {4, 4, 0, -1.25}}},
       false,
       false,
       {4, 1, 1},
       {0, 4},
       {{3, 4, -1.25}},
       {},
       {}},
      {"with_ids",
       square_with_hole(),
       true,
       false,
       {10, 2, 0},
       {0, 5, 10},
       {},
       {9, 1, 2, 3, 4, 1, 6, 7, 8, 9, 6},
       {}},
      {"with_z",
       {{{0, 0, 1}, {4, 0, 2}, {4, 4, 3}}, {{1, 1, 5}, {2, 1, 6}, {2, 2, 7}}},
       false,
       true,
       {8, 2, 0},
       {0, 4, 8},
       {},
       {},
       {0, 1, 2, 3, 1, 5, 6, 7, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    held_outline memo;
    memo.set_loaded(true);
    memo.set_polygon(polygon_of(c.outline));
    host::polygon_counts_record counts;
    // A stale arc count, so that a writer which skipped the count for an outline without arcs
    // would leave 77 and fail the comparison.
    counts.set<pc::arcs>(77);
    handed_memo m;
    ASSERT_TRUE(memo.write_polygon(counts, m.get(), c.with_ids, c.with_z));
    EXPECT_EQ(counts, counts_of(c.counts[0], c.counts[1], c.counts[2]));
    const outline_arrays a = m.arrays();
    // One entry more than the count, because entry 0 is unused and stays at the origin: 5
    // coordinates take 6 entries.
    ASSERT_EQ(a.coords.size(), std::size_t(c.counts[0] + 1));
    EXPECT_EQ(a.coords[0], (std::array<double, 2>{0, 0}));
    // Contour k runs from ends[k - 1] + 1 to ends[k], so for the hole coordinate 10 must equal
    // coordinate 6.
    for (std::size_t k = 1; k < c.ends.size(); ++k)  // each closing coordinate repeats its first
      EXPECT_EQ(a.coords[c.ends[k]], a.coords[c.ends[k - 1] + 1]) << "contour " << k;
    EXPECT_EQ(a.ends, c.ends);
    // The arc part is there even when the outline has no arc, unlike ids and z, which are there
    // only on request.
    EXPECT_TRUE(a.has_arcs);
    EXPECT_EQ(a.arcs, c.arcs);
    EXPECT_EQ(a.ids.has_value(), c.with_ids);
    if (c.with_ids) {
      EXPECT_EQ(*a.ids, c.ids);
    }
    EXPECT_EQ(a.z.has_value(), c.with_z);
    if (c.with_z) {
      EXPECT_EQ(*a.z, c.z);
    }
    EXPECT_FALSE(a.edges.has_value());

    // Read back, the outline is the one written; the ids come back as tags.
    held_outline back;
    ASSERT_TRUE(back.read_polygon(counts, m.get()));
    contour_list expected = c.outline;
    for (auto& contour : expected)
      for (auto& v : contour) {
        // Such an angle was never written as an arc, so it reads back as exactly 0: 4e-7 scales to
        // 0.4 and rounds to 0, while -6e-7 scales to -0.6, rounds to -1 and survives.
        if (std::round(v.angle * 1e6) == 0) v.angle = 0;
        if (!c.with_z) v.z = 0;
      }
    if (c.with_ids) {
      // The counter follows the positions in the arrays. The extra step after each contour passes
      // over its closing coordinate, which gives tags 1 to 4 and then 6 to 9.
      uint32_t k = 0;
      for (auto& contour : expected) {
        for (auto& v : contour) v.tag = ++k;
        ++k;
      }
    }
    EXPECT_EQ(contours_of(back.held_polygon()), expected);
    // The vertex lists compared above carry no hole flag, so it is checked here. Holes are
    // numbered from 1.
    for (int32_t h = 1; h <= back.held_polygon().hole_count(); ++h)
      EXPECT_TRUE(back.held_polygon().get_hole(h).is_hole());
  }
}

// ---------------------------------------------------------------- reading

using point2 = std::array<double, 2>;
// The corners of the 4 by 4 square, in the order in which square_read expects them back.
const point2 A{0, 0}, B{4, 0}, C{4, 4}, D{0, 4};

// Adds the coordinates as they are: no closing coordinate and no contour end. Rows built this way
// can leave a contour open, and they show that the reader finds the end of a contour by the
// repeated first vertex.
outline_arrays raw(std::vector<point2> coords) {
  outline_arrays a;
  for (const auto& p : coords) a.coords.push_back(p);
  return a;
}
// contour() adds the closing coordinate itself, so this is 5 coordinates and one contour.
outline_arrays square_arrays() { return outline_arrays().contour({A, B, C, D}); }
outline_arrays with_arcs(outline_arrays a, std::vector<outline_arrays::arc> arcs) {
  a.arcs = std::move(arcs);
  return a;
}

// One read: the arrays handed over, the counts announced for them, and what the memo must answer
// and hold afterwards.
struct read_case {
  const char* label;
  outline_arrays arrays;
  std::optional<std::array<int32_t, 3>> counts;  // else the arrays' own
  // Edits the raw bytes of the parts, for damage that the typed arrays cannot express, such as a
  // part cut in the middle of an entry.
  std::function<void(hostsim::memo_parts&)> tweak;
  bool answer;
  std::optional<contour_list> after;  // none: the held outline is left as it was
};

// Gives each row a fresh memo already holding the marker, so a refused read that touched the
// outline shows up. The level counts are used only when mesh is set.
void run_reads(const std::vector<read_case>& cases, bool mesh,
               const host::mesh_level_counts_record& level_counts = {}) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    hostsim::memo_parts parts = to_parts(c.arrays);
    // Has to come before the handles are made from the parts.
    if (c.tweak) c.tweak(parts);
    handed_memo m(parts);
    const auto counts =
        c.counts ? counts_of((*c.counts)[0], (*c.counts)[1], (*c.counts)[2]) : counts_of(c.arrays);
    held_outline memo;
    memo.set_loaded(true);
    memo.set_polygon(polygon_of(marker));
    const bool answer = mesh ? memo.read_mesh_polygon(level_counts, counts, m.get())
                             : memo.read_polygon(counts, m.get());
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(contours_of(memo.held_polygon()), c.after.value_or(marker));
  }
}

const contour_list square_read = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};

TEST_F(polygon_memo_test, reading) {
  // Position 4 has the x and y of the first vertex but z 1, so it becomes a vertex; position 5
  // matches in z too and closes the contour.
  outline_arrays repeat_z = raw({A, B, C, A, A});
  repeat_z.z = std::vector<double>{0, 0, 0, 0, 1, 0};
  // Ids that differ from the positions, so that tags taken from the positions would not pass.
  outline_arrays tagged = square_arrays();
  tagged.ids = std::vector<uint32_t>{4, 11, 12, 13, 14, 11};
  // The counts still announce one arc, but the part that would hold it is left out.
  outline_arrays no_arc_part = with_arcs(square_arrays(), {{1, 2, 0.5}});
  no_arc_part.has_arcs = false;
  // Arcs are matched by a cursor that moves on only when its arc begins at the current coordinate.
  // With arcs beginning at 3, 1 and 4, the first is taken at 3, then the cursor waits for 1, which
  // has passed, and the arc at 4 is never reached. With 13 coordinates and two contours announced,
  // the second closes at 9 with 4 left over, so it is discarded and the first one is kept; with a
  // single announced contour nothing would be left to keep, and the read fails.
  const std::vector<read_case> cases = {
      {"a_coordinate_count_of_0", square_arrays(), {{0, 1, 0}}, {}, false, {}},
      {"a_contour_count_of_0", square_arrays(), {{5, 0, 0}}, {}, false, {}},
      {"two_contours_announced_over_one", square_arrays(), {{5, 2, 0}}, {}, false, {}},
      {"an_unclosed_last_contour_keeps_the_earlier_ones",
       raw({A, B, C, D, A, {1, 1}, {2, 1}, {2, 2}}),
       {{8, 2, 0}},
       {},
       true,
       square_read},
      {"an_unclosed_only_contour", raw({A, B, C, D}), {{4, 1, 0}}, {}, false, {}},
      {"leftover_coordinates_discard_the_last_announced_contour",
       outline_arrays()
           .contour({A, B, C, D})
           .contour({{1, 1}, {2, 1}, {2, 2}})
           .contour({{9, 9}, {9, 8}, {8, 8}}),
       {{13, 2, 0}},
       {},
       true,
       square_read},
      {"leftover_coordinates_after_the_only_contour",
       outline_arrays().contour({A, B, C, D}).contour({{9, 9}, {9, 8}, {8, 8}}),
       {{9, 1, 0}},
       {},
       false,
       {}},
      {"a_repeated_vertex_is_dropped", raw({A, B, C, B, D, A}), {{6, 1, 0}}, {}, true, square_read},
      {"a_vertex_repeating_the_first_closes_the_contour_there",
       raw({A, B, C, A, {1, 1}, {2, 1}, {2, 2}, {1, 1}}),
       {{8, 2, 0}},
       {},
       true,
       contour_list{{{0, 0}, {4, 0}, {4, 4}}, {{1, 1}, {2, 1}, {2, 2}}}},
      {"a_closing_coordinate_with_another_z_is_one_more_vertex",
       repeat_z,
       {{5, 1, 0}},
       {},
       true,
       contour_list{{{0, 0}, {4, 0}, {4, 4}, {0, 0, 1}}}},
      {"an_arc_out_of_order_holds_back_every_later_arc",
       with_arcs(square_arrays(), {{3, 4, 0.5}, {1, 2, 0.25}, {4, 5, 0.125}}),
       {},
       {},
       true,
       contour_list{{{0, 0}, {4, 0}, {4, 4, 0, 0.5}, {0, 4}}}},
      {"an_arc_index_beyond_the_coordinates_is_never_matched",
       with_arcs(square_arrays(), {{9, 10, 0.5}}),
       {},
       {},
       true,
       square_read},
      {"an_arc_at_a_closing_coordinate_is_taken_without_effect",
       with_arcs(outline_arrays().contour({A, B, C, D}).contour({{1, 1}, {1, 2}, {2, 2}}),
                 {{5, 6, 0.5}, {6, 7, 0.25}}),
       {},
       {},
       true,
       contour_list{square_read[0], {{1, 1, 0, 0.25}, {1, 2}, {2, 2}}}},
      {"the_sweep_is_kept_modulo_a_full_turn",
       with_arcs(square_arrays(), {{2, 3, 7.0}}),
       {},
       {},
       true,
       contour_list{{{0, 0}, {4, 0, 0, std::fmod(7.0, 2 * std::numbers::pi)}, {4, 4}, {0, 4}}}},
      {"vertex_ids_travel_in_the_tags",
       tagged,
       {},
       {},
       true,
       contour_list{{{0, 0, 0, 0, 11}, {4, 0, 0, 0, 12}, {4, 4, 0, 0, 13}, {0, 4, 0, 0, 14}}}},
      {"no_arc_part_counts_as_no_arcs", no_arc_part, {{5, 1, 1}}, {}, true, square_read},
  };
  run_reads(cases, false);
}

// Counts from the record, arrays from the memo: a part shorter than the counts require is
// refused before anything is read.
TEST_F(polygon_memo_test, parts_shorter_than_the_counts) {
  // A count of 5 needs 6 entries, entry 0 included; both optional parts get only 5.
  outline_arrays ids = square_arrays(), zs = square_arrays();
  ids.ids = std::vector<uint32_t>{4, 1, 2, 3, 4};
  zs.z = std::vector<double>{0, 0, 0, 0, 0};
  // The square's coordinate part is 6 entries of 16 bytes, 96 in all. Announcing 6 coordinates
  // would need a seventh entry, and the cut to 88 bytes leaves half of the last one. Only the arc
  // count may be negative, and then the arcs are ignored.
  const std::vector<read_case> cases = {
      {"a_coordinate_part_one_entry_short", square_arrays(), {{6, 1, 0}}, {}, false, {}},
      {"a_coordinate_part_cut_inside_its_last_entry",
       square_arrays(),
       {},
       [](auto& p) { p[em::coords::offset].resize(5 * 16 + 8); },
       false,
       {}},
      {"no_coordinate_part",
       square_arrays(),
       {},
       [](auto& p) { p.erase(em::coords::offset); },
       false,
       {}},
      {"an_arc_part_one_record_short",
       with_arcs(square_arrays(), {{1, 2, 0.5}}),
       {{5, 1, 2}},
       {},
       false,
       {}},
      {"a_vertex_id_part_one_entry_short", ids, {}, {}, false, {}},
      {"a_z_part_one_entry_short", zs, {}, {}, false, {}},
      {"a_negative_arc_count_is_no_arcs",
       with_arcs(square_arrays(), {{1, 2, 0.5}}),
       {{5, 1, -1}},
       {},
       true,
       square_read},
  };
  run_reads(cases, false);
}

TEST_F(polygon_memo_test, reading_a_mesh_outline) {
  // Packs the points into the level coordinate part, from the first byte and without an unused
  // entry 0. The returned function holds its own copy of the points, since it runs after this call
  // has ended.
  auto levels = [](std::vector<std::array<double, 3>> points) {
    return [points](hostsim::memo_parts& p) {
      std::vector<unsigned char> bytes;
      for (const auto& q : points) {
        host::mesh_level_coord_record r;
        r.set<host::mesh_level_coord::x>(q[0]);
        r.set<host::mesh_level_coord::y>(q[1]);
        r.set<host::mesh_level_coord::z>(q[2]);
        bytes.insert(bytes.end(), r.data(), r.data() + r.size);
      }
      p[em::mesh_level_coords::offset] = bytes;
    };
  };
  // Every vertex starts at z 1, so a z taken from a level coordinate can be told from the
  // fallback.
  outline_arrays lifted = square_arrays();
  lifted.z = std::vector<double>{0, 1, 1, 1, 1, 1};
  host::mesh_level_counts_record two;
  two.set<host::mesh_level_counts::coords>(2);
  // The first match at 6 digits wins: (4, 4.0000004) counts as (4, 4) and gives 8, whereas a y off
  // by 0.000001 does not match. Without a z part the level coordinates are ignored too. This read
  // is stricter than the plain one: an open last contour or leftover coordinates fail it instead
  // of keeping the earlier contours.
  const std::vector<read_case> cases = {
      {"the_first_level_coordinate_at_the_vertex_gives_its_z",
       lifted,
       {},
       levels({{4, 0, 9}, {4, 4.0000004, 8}, {4, 4, 7}}),
       true,
       contour_list{{{0, 0, 1}, {4, 0, 9}, {4, 4, 8}, {0, 4, 1}}}},
      {"a_vertex_without_a_level_coordinate_takes_its_z_value",
       lifted,
       {},
       levels({{4, 0.000001, 9}}),
       true,
       contour_list{{{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}}}},
      {"without_z_values_every_vertex_is_at_0",
       square_arrays(),
       {},
       levels({{4, 0, 9}}),
       true,
       square_read},
      {"an_unclosed_last_contour_fails",
       raw({A, B, C, D, A, {1, 1}, {2, 1}, {2, 2}}),
       {{8, 2, 0}},
       {},
       false,
       {}},
      {"leftover_coordinates_fail",
       outline_arrays()
           .contour({A, B, C, D})
           .contour({{1, 1}, {2, 1}, {2, 2}})
           .contour({{9, 9}, {9, 8}, {8, 8}}),
       {{13, 2, 0}},
       {},
       false,
       {}},
  };
  run_reads(cases, true, two);

  // Level coordinates beyond the count, or beyond the part, are not looked at.
  host::mesh_level_counts_record one, many;
  one.set<host::mesh_level_counts::coords>(1);
  many.set<host::mesh_level_counts::coords>(50);
  // With a count of 1 only (0, 4) is found and gets 9; (4, 0) keeps 1 although the second record
  // matches it.
  run_reads({{"beyond_the_count",
              lifted,
              {},
              levels({{0, 4, 9}, {4, 0, 8}}),
              true,
              contour_list{{{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 9}}}}},
            true, one);
  // A count of 50 over a single record: the size of the part ends the search.
  run_reads({{"beyond_the_part",
              lifted,
              {},
              levels({{4, 0, 8}}),
              true,
              contour_list{{{0, 0, 1}, {4, 0, 8}, {4, 4, 1}, {0, 4, 1}}}}},
            true, many);
}

// ---------------------------------------------------------------- writing

TEST_F(polygon_memo_test, an_empty_outline_writes_nothing) {
  held_outline memo;
  memo.set_loaded(true);
  // Counts that are not zero, to show that a refused write does not even reset them. The memo must
  // stay equal to a new record, with no handle made.
  host::polygon_counts_record counts = counts_of(3, 3, 3);
  handed_memo m;
  EXPECT_FALSE(memo.write_polygon(counts, m.get(), true, true));
  EXPECT_EQ(counts, counts_of(3, 3, 3));
  EXPECT_EQ(m.get(), host::element_memo_record());
}

// A hole without a vertex has nothing to close with: it is left out of what is written.
TEST_F(polygon_memo_test, a_hole_without_a_vertex_is_not_written) {
  held_outline memo;
  memo.set_loaded(true);
  Archi_polygon p = polygon_of(square_with_hole());
  // The polygon takes over the empty hole. The counts must come out as 10 coordinates and 2
  // contours, as if it had not been added.
  p.add_hole(std::make_unique<Archi_polygon>(true));
  memo.set_polygon(p);
  host::polygon_counts_record counts;
  handed_memo m;
  ASSERT_TRUE(memo.write_polygon(counts, m.get(), false, false));
  EXPECT_EQ(counts, counts_of(10, 2, 0));
  EXPECT_EQ(m.arrays().ends, (std::vector<uint32_t>{0, 5, 10}));
}

// Each handle the writer asks for fails in turn: false, and what it made stays in the memo for
// its owner's dispose (the fixture finds nothing live afterwards).
TEST_F(polygon_memo_test, a_writer_that_cannot_allocate_leaves_what_it_made) {
  // In the order in which the writer asks for them. The check below relies on this order, so
  // reordering the allocations means reordering this list.
  const std::size_t parts[] = {em::contour_ends::offset, em::arcs::offset, em::coords::offset,
                               em::vertex_ids::offset, em::z_values::offset};
  for (uint64_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    held_outline memo;
    memo.set_loaded(true);
    memo.set_polygon(polygon_of(square()));
    host::polygon_counts_record counts;
    handed_memo m;
    // Set right before the write, so that the count starts with the writer's own requests.
    hostsim::memory::fail_allocation(n);
    EXPECT_FALSE(memo.write_polygon(counts, m.get(), true, true));
    const hostsim::memo_parts made = hostsim::read_memo(m.get().data());
    // When request n fails, the n - 1 parts before it exist and the others do not: for n = 3 the
    // contour ends and arcs are there, and the coordinates, ids and z values are missing.
    for (uint64_t k = 0; k < 5; ++k) EXPECT_EQ(made.count(parts[k]), k + 1 < n ? 1u : 0u) << k;
  }
}

}  // namespace
