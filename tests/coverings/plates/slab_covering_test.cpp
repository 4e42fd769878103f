// Slab coverings: the parameters and placement written from a slab (rectangles, holes, arc edges,
// record counts beyond the memo), the slot "ac_slab_side" chooses, the command over the selection
// inside the shell's undo step, rebuilds and deletions that follow the slab, and drawn coverings.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/plates/covering_outline.h"
#include "Src/coverings/plates/slab_covering.h"
#include "coverings/plate_kit.h"
#include "framework/elements/memo_release.h"
#include "hostsim/core/faults.h"

namespace {

using namespace plate_kit;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
namespace po = host::placed_object;
namespace ua = hostsim::user_actions;
constexpr double pi = std::numbers::pi;

// A slab's fields, each distinct, so that a parameter written from the wrong field shows.
host::element_record slab_fields(double level = 1.5) {
  host::element_record r;
  const int16_t values[] = {11, 12, 13, 14, 15, 16};  // pens and types at 104 .. 114
  // Each value is two bytes wide, so value i lands at 104 + 2 * i, and the last one, 16, at byte
  // 114.
  for (int i = 0; i < 6; ++i) std::memcpy(r.data() + 104 + 2 * i, &values[i], 2);
  const int16_t materials[] = {21, 22, 23};  // top, side, bottom at 118 .. 122
  std::memcpy(r.data() + 118, materials, 6);
  // The tests read this field back as "ac_thickness", and the one at 136 as the level of the
  // placed covering.
  r.set<host::field<double, 128>>(0.25);
  r.set<host::field<double, 136>>(level);
  return r;
}

// The rows of "ac_coords" as the writer makes them, cell by cell after a resize to one row: the
// plain form, over a copy of the slab's memo.
std::vector<double> plain_rows(const testkit::outline_arrays& outline) {
  // Works on its own handles built from the outline, so the reference result doesn't depend on the
  // stored slab or on anything the command did to it.
  const hostsim::memo_parts parts = testkit::to_parts(outline);
  // A part the outline lacks, such as arcs on a plain rectangle, still gets a handle, only with
  // size 0. The memo then has all three handles in every case.
  auto handle_of = [&](std::size_t offset) {
    const auto it = parts.find(offset);
    HostHandle h = BMAllocateHandle(int32_t(it == parts.end() ? 0 : it->second.size()), 2, 0);
    // Skips the copy for a missing or empty part, where there is no source data to read.
    if (it != parts.end() && !it->second.empty())
      std::memcpy(*h, it->second.data(), it->second.size());
    return h;
  };
  host::element_memo_record polygon_memo;
  polygon_memo.set<em::coords>(handle_of(em::coords::offset));
  polygon_memo.set<em::contour_ends>(handle_of(em::contour_ends::offset));
  polygon_memo.set<em::arcs>(handle_of(em::arcs::offset));
  const int32_t arcs = int32_t(outline.arcs.size());
  // Must come before any point is read: reversing a contour changes which point is first and
  // second, and those two define the frame.
  coverings::orient_contours(outline.contours(), arcs, polygon_memo.data());
  coverings::memo_polygon polygon(polygon_memo.data());
  // The origin and second point are copied out before the loop below overwrites the memo's
  // coordinates. Otherwise later points would be measured from an origin already moved to (0, 0).
  coverings::plan_point o, second;
  polygon.coord(1, o);
  polygon.coord(2, second);
  // The first edge must have a length, since the direction is divided by it.
  const double len = std::hypot(second.x - o.x, second.y - o.y);
  const coverings::plan_point d{(second.x - o.x) / len, (second.y - o.y) / len};
  for (int32_t i = 1; i <= outline.n(); ++i) {
    coverings::plan_point p;
    polygon.coord(i, p);
    const double dx = p.x - o.x, dy = p.y - o.y;
    // Projects the offset onto the first edge and onto its left normal. With origin (10, 0) and
    // direction (0, 1), the point (7, 4) has offset (-3, 4) and becomes (4, 3).
    polygon.set_coord(i, {dx * d.x + dy * d.y, dy * d.x - dx * d.y});
  }
  host::element_memo_record m;
  m.set<em::parameters>(make_list({{"ac_coords", 0, true, 1, 3}}));
  // The array starts with a single row, and the loop below writes row after row past it, so the
  // cell writer has to extend the array as r grows.
  coverings::resize_memo_array_param(m.data(), "ac_coords", 1, 3);
  std::vector<coverings::plan_point> buffer(coverings::arc_points_capacity);
  int32_t r = 0;
  for (int32_t i = 1; i <= outline.n(); ++i) {
    bool e = false;
    // True when point i closes a contour. Entry 0 of the ends is skipped, as the contours are
    // counted from 1.
    for (int32_t k = 1; k <= outline.contours(); ++k) e = e || int32_t(outline.ends[k]) == i;
    coverings::plan_point p, q;
    polygon.coord(i, p);
    int32_t arc = -1;
    // Looks for the first arc that begins at this point and stops there. arc stays -1 when the
    // edge that starts here is straight.
    for (int32_t a = 0; a < arcs && arc < 0; ++a) {
      int32_t b = 0, en = 0;
      double sw = 0;
      polygon.arc(a, b, en, sw);
      if (b == i) arc = a;
    }
    if (arc >= 0) {
      int32_t b = 0, en = 0;
      double sw = 0;
      polygon.arc(arc, b, en, sw);
      // An arc edge runs to the next point, so q is read from i + 1. This relies on no arc
      // beginning at the last point.
      polygon.coord(i + 1, q);
      int32_t m_points = 0;
      // Fills the buffer with the points of the segmented edge. Its far end isn't among them,
      // because the next pass of the outer loop writes that point as its own row.
      coverings::arc_points(m_points, buffer.data(), p, q, sw);
      for (int32_t j = 0; j < m_points; ++j) {
        ++r;
        coverings::set_memo_array_cell(m.data(), "ac_coords", r, 2, buffer[j].x);
        coverings::set_memo_array_cell(m.data(), "ac_coords", r, 3, buffer[j].y);
        // The first cell is 0.0508 on a row that closes a contour and 0.0254 elsewhere. Of an
        // arc's points only the first is a real outline point, so only it can carry the closing
        // value.
        coverings::set_memo_array_cell(m.data(), "ac_coords", r, 1, j == 0 && e ? 0.0508 : 0.0254);
      }
    } else {
      ++r;
      coverings::set_memo_array_cell(m.data(), "ac_coords", r, 1, e ? 0.0508 : 0.0254);
      coverings::set_memo_array_cell(m.data(), "ac_coords", r, 2, p.x);
      coverings::set_memo_array_cell(m.data(), "ac_coords", r, 3, p.y);
    }
  }
  // The numbers are copied out before the memos are released, because the release frees the
  // handles they were read from.
  const auto list = hostsim::copy_parameter_list(m.get<em::parameters>());
  std::vector<double> out = list.front().numbers();
  // Both memos hold handles allocated in this function, so both are released here, once nothing
  // reads them any more.
  Archi_frame::release_memo(m);
  Archi_frame::release_memo(polygon_memo);
  return out;
}

class slab_covering : public project {
 protected:
  host::guid slab(const testkit::outline_arrays& outline = rectangle(2, 3, 4, 3),
                  double level = 1.5) {
    return plate(8, outline, slab_fields(level));
  }
  // Changes only what the scripted chooser hands out next, so it has to be called before the menu
  // command.
  void side(double value) { find(next_settings().params, "ac_slab_side")->value = value; }
};

TEST_F(slab_covering, a_rectangular_slab_through_the_menu) {
  const host::guid s = slab();
  select({s});
  side(1);
  // A debug switch left on in the settings is turned off in the covering.
  find(next_settings().params, "ac_accessory_debug")->value = 1;
  EXPECT_TRUE(menu(3));
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  const host::guid c = made[0];
  // Five rows, the closing point repeating the first; the frame starts at point 1 along +x.
  EXPECT_THAT(cells(c, "ac_coords"),
              ElementsAre(0.0254, 0, 0, 0.0254, 4, 0, 0.0254, 4, 3, 0.0254, 0, 3, 0.0508, 0, 0));
  // The box is four x, y pairs in the covering's own frame, starting at the minimum corner and
  // going up first. The highest x is therefore at index 4.
  EXPECT_THAT(cells(c, "ac_whole_poly"), ElementsAre(0, 0, 0, 3, 4, 3, 4, 0));
  EXPECT_EQ(value(c, "ac_accessory_debug"), 0);
  EXPECT_EQ(value(c, "ac_thickness"), 0.25);
  EXPECT_EQ(value(c, "ac_slab_pen"), 11);
  EXPECT_EQ(value(c, "ac_line_type"), 12);
  EXPECT_EQ(value(c, "ac_fill_type"), 13);
  EXPECT_EQ(value(c, "ac_fill_pen"), 14);
  EXPECT_EQ(value(c, "ac_back_pen"), 15);
  EXPECT_EQ(value(c, "ac_cont_pen"), 16);
  EXPECT_EQ(value(c, "ac_top_mat"), 21);
  EXPECT_EQ(value(c, "ac_side_mat"), 22);
  EXPECT_EQ(value(c, "ac_bottom_mat"), 23);
  // The object is placed at the slab's first point and level. Its angle is 0 because the first
  // edge already runs along +x.
  const host::element_record r = record_of(c);
  EXPECT_EQ(r.get<po::x>(), 2);
  EXPECT_EQ(r.get<po::y>(), 3);
  EXPECT_EQ(r.get<po::level>(), 1.5);
  EXPECT_EQ(r.get<po::angle>(), 0);
  // "ac_slab_side" 1: the second slot.
  EXPECT_THAT(links_of(s), ElementsAre("6#1 2"));
  // The covering names the slab back in the same slot. The link has to be found from both ends.
  EXPECT_THAT(links_of(c), ElementsAre("8#1 2"));
  EXPECT_THAT(transcript_of("undo"),
              ElementsAre("open: Create Coverings", "close: Create Coverings"));
}

struct side_case {
  double value;
  bool present;
  const char* link;
};
class slab_covering_side : public slab_covering, public ::testing::WithParamInterface<side_case> {};

TEST_P(slab_covering_side, the_side_value_chooses_the_slot) {
  const host::guid s = slab();
  select({s});
  if (GetParam().present) {
    side(GetParam().value);
  } else {
    auto& p = next_settings().params;
    // find() returns a pointer into the vector's storage, so subtracting data() gives the index to
    // erase. The settings then have no side parameter at all.
    p.erase(p.begin() + (find(p, "ac_slab_side") - p.data()));
  }
  menu(3);
  EXPECT_THAT(links_of(s), ElementsAre(GetParam().link));
}
// Only a value of 1, within a small tolerance, selects slot 2: 1.000001 counts as 1. The values 0
// and 2 and a missing parameter all select slot 1; with present false, the value given is ignored.
INSTANTIATE_TEST_SUITE_P(values, slab_covering_side,
                         ::testing::Values(side_case{1, true, "6#1 2"},
                                           side_case{1.000001, true, "6#1 2"},
                                           side_case{0, true, "6#1 1"}, side_case{2, true, "6#1 1"},
                                           side_case{0, false, "6#1 1"}));

// The second slab is the first one turned a quarter and moved, so its rows must equal those of the
// plain rectangle and only placement and angle may differ.
TEST_F(slab_covering, two_selected_slabs_each_get_a_covering_turned_along_their_first_edge) {
  testkit::outline_arrays turned;
  turned.contour({{10, 0}, {10, 4}, {7, 4}, {7, 0}});  // first edge straight up
  const host::guid a = slab(), b = slab(turned, 0.5);
  select({a, b});
  menu(3);
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 2u);
  const host::element_record r = record_of(made[1]);
  EXPECT_EQ(r.get<po::x>(), 10);
  EXPECT_EQ(r.get<po::level>(), 0.5);
  EXPECT_DOUBLE_EQ(r.get<po::angle>(), pi / 2);
  EXPECT_THAT(cells(made[1], "ac_coords"),
              ElementsAre(0.0254, 0, 0, 0.0254, 4, 0, 0.0254, 4, 3, 0.0254, 0, 3, 0.0508, 0, 0));
  // The covering is the second object, hence index 2. The slot is 1 because the side keeps its
  // default of 0.
  EXPECT_THAT(links_of(b), ElementsAre("6#2 1"));
}

TEST_F(slab_covering, a_hole_follows_the_closing_row_and_an_arc_edge_is_segmented) {
  testkit::outline_arrays outline;
  outline.contour({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
  outline.contour({{2, 2}, {2, 4}, {4, 4}, {4, 2}});  // clockwise: made counter-clockwise
  outline.arcs.push_back({2, 3, pi / 3});             // the edge (10, 0) -> (10, 6) bulges out
  const host::guid s = slab(outline);
  select({s});
  menu(3);
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  const std::vector<double> rows = cells(made[0], "ac_coords");
  // Compares every cell with the reference form. The checks that follow pin single rows to fixed
  // numbers, so an error shared by both forms would still show.
  EXPECT_THAT(rows, ElementsAreArray(plain_rows(outline)));
  // The arc's rows: its start, then corners strictly between its ends.
  ASSERT_GT(rows.size(), 30u);
  // Rows are three cells wide and stored flat, so cell c of row r, both counted from 0, is at 3 *
  // r + c. Two contours of five rows make 30 cells, and anything beyond that comes from the arc.
  const std::size_t n = rows.size() / 3;
  EXPECT_EQ(rows[3 * 1 + 1], 10);
  EXPECT_EQ(rows[3 * 1 + 2], 0);
  EXPECT_GT(rows[3 * 2 + 1], 10);  // a corner outside the chord
  // The hole: five rows after the outer contour's closing row; its last closes it.
  EXPECT_EQ(rows[3 * (n - 6)], 0.0508);
  EXPECT_EQ(rows[3 * (n - 5) + 1], 2);
  EXPECT_EQ(rows[3 * (n - 5) + 2], 2);
  EXPECT_EQ(rows[3 * (n - 4) + 1], 4);  // reversed: (4, 2) comes second
  EXPECT_EQ(rows[3 * (n - 4) + 2], 2);
  EXPECT_EQ(rows[3 * (n - 1)], 0.0508);
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (i != n - 6) {
      EXPECT_EQ(rows[3 * i], 0.0254) << "row " << i + 1;
    }
  // The box takes in the arc's bulge.
  const std::vector<double> box = cells(made[0], "ac_whole_poly");
  ASSERT_EQ(box.size(), 8u);
  EXPECT_GT(box[4], 10);
}

TEST_F(slab_covering, counts_beyond_the_memo_are_read_within_its_handles) {
  testkit::outline_arrays outline = rectangle(0, 0, 4, 3);
  outline.ends.push_back(99);  // a second contour ending past the coordinates
  host::element_record r = slab_fields();
  // plate() writes the true counts from the outline, so the inflated ones can be put into the
  // record only after this call.
  const host::guid s = plate(8, outline, r);
  // The record claims more points and arcs than the memo holds.
  const int32_t counts[3] = {40, 2, 5};
  host::element_record claimed = store().find(s)->record.full();
  std::memcpy(claimed.data() + 208, counts, 12);
  store().find(s)->record = claimed;
  select({s});
  menu(3);
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  // The same five rows as an undamaged 4 x 3 rectangle: the surplus points, arcs and second
  // contour add nothing.
  EXPECT_THAT(cells(made[0], "ac_coords"),
              ElementsAre(0.0254, 0, 0, 0.0254, 4, 0, 0.0254, 4, 3, 0.0254, 0, 3, 0.0508, 0, 0));
}

TEST_F(slab_covering, an_edited_slab_gets_a_new_covering_at_once_and_a_deleted_one_takes_it_along) {
  const host::guid s = slab();
  select({s});
  side(1);
  menu(3);
  const host::guid first = coverings_now().at(0);
  // Thickness changes from 0.25 to 0.4, and the handler must have swapped the covering by the time
  // this returns.
  ASSERT_TRUE(ua::change_settings(
      host(), s, [](host::element_record& r) { r.set<host::field<double, 128>>(0.4); }));
  EXPECT_FALSE(exists(first));
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NE(made[0], first);
  EXPECT_EQ(value(made[0], "ac_thickness"), 0.4);
  // A new object with index 2 in the old slot 2, so the side chosen at creation survives the
  // rebuild.
  EXPECT_THAT(links_of(s), ElementsAre("6#2 2"));
  EXPECT_THAT(links_of(made[0]), ElementsAre("8#1 2"));

  ASSERT_TRUE(ua::remove(host(), {s}));
  EXPECT_THAT(coverings_now(), IsEmpty());
}

TEST_F(slab_covering, a_drawn_covering_is_placed_open_and_never_rebuilt) {
  hostsim::input_script script(host());
  script.point(1, 1);
  // A closed outline of three points: there and back.
  script.polyline({{1, 1}, {5, 1}, {1, 1}}, {}, false);
  const host::guid other = slab();  // not selected
  EXPECT_TRUE(menu(3));
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  // The outline's third point repeats the first and is dropped here, leaving two rows. The second
  // of them carries the closing value although it isn't back at the start.
  EXPECT_THAT(cells(made[0], "ac_coords"), ElementsAre(0.0254, 0, 0, 0.0508, 4, 0));
  EXPECT_THAT(links_of(made[0]), IsEmpty());
  // Not being observed is what keeps the covering out of later rebuilds.
  EXPECT_FALSE(observed(made[0]));
  ASSERT_EQ(script.requests().size(), 2u);
  EXPECT_EQ(script.requests()[0].prompt, "Click the first point of the slab covering's outline.");
  EXPECT_EQ(script.requests()[1].prompt, "Draw the outline of the slab covering.");
  const host::polygon_input_record asked(script.requests()[1].sent.data());
  EXPECT_EQ(asked.get<host::polygon_input::field_260>(), 3);
  EXPECT_EQ(asked.get<host::polygon_input::first_x>(), 1);
  // A change of another slab leaves it alone.
  ASSERT_TRUE(ua::change_settings(host(), other, [](host::element_record&) {}));
  EXPECT_TRUE(exists(made[0]));
}

TEST_F(slab_covering, a_cancelled_input_or_settings_dialog_places_nothing) {
  hostsim::input_script script(host());
  script.point(1, 1);
  // Answers the second request, the outline itself, after the first point was accepted.
  script.cancel();
  EXPECT_TRUE(menu(3));
  next_settings().cancel = true;
  EXPECT_TRUE(menu(3));
  EXPECT_THAT(coverings_now(), IsEmpty());
  // The count stays at 2 after the second command, which shows that the settings are asked for
  // before any drawing input.
  EXPECT_EQ(script.requests().size(), 2u);
  // Each cancelled command still closes the undo step it opened.
  EXPECT_THAT(transcript_of("undo"),
              ElementsAre("open: Create Coverings", "close: Create Coverings",
                          "open: Create Coverings", "close: Create Coverings"));
}

TEST_F(slab_covering, a_drawn_outline_with_an_arc_keeps_it) {
  hostsim::input_script script(host());
  script.point(0, 0);
  script.polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}, {{2, 3, pi / 2}}, false);
  menu(3);
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  testkit::outline_arrays same;
  same.contour({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
  same.arcs.push_back({2, 3, pi / 2});
  EXPECT_THAT(cells(made[0], "ac_coords"), ElementsAreArray(plain_rows(same)));
}

TEST_F(slab_covering, a_polyline_whose_counts_exceed_its_handles_is_read_within_them) {
  hostsim::input_script script(host());
  script.point(0, 0);
  // The last two arguments make the polyline claim 40 points and 3 contours while its handles hold
  // four points and one contour.
  script.polyline({{0, 0}, {4, 0}, {4, 3}, {0, 0}}, {}, false, 40, 3);
  menu(3);
  const auto made = coverings_now();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_THAT(cells(made[0], "ac_coords"),
              ElementsAre(0.0254, 0, 0, 0.0254, 4, 0, 0.0254, 4, 3, 0.0508, 0, 0));
}

TEST_F(slab_covering, an_arc_buffer_that_cannot_be_had_stores_nothing_and_reports) {
  testkit::outline_arrays outline = rectangle(0, 0, 4, 3);
  outline.arcs.push_back({2, 3, pi / 2});
  const host::guid s = slab(outline);
  select({s});
  // No count is given, so every call fails until disarmed, and a repeated request inside the
  // command would fail as well.
  arm_fault("BMAllocatePtr", int32_t(0x8106000a));
  menu(3);
  hostsim::faults::disarm();
  EXPECT_THAT(coverings_now(), IsEmpty());
  // The slab must not be left pointing at a covering that was never stored.
  EXPECT_THAT(links_of(s), IsEmpty());
  EXPECT_THAT(
      report_lines(),
      ElementsAre("[flag 1] Coverings: not enough memory to finish updating the coverings."));
}

}  // namespace
