// The trapezoid and polygon walls: the trapezoid's end width and offset (virtual against the
// base's direct call), the polygon wall's measures from its outline's box, its memo with the
// gables, a memo that cannot be read, its copies and its write-back with the polygon.
#include <gmock/gmock.h>

#include "construction/wall_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace wall_test;
using testkit::contour_list;
using testkit::contours_of;
using testkit::outline_arrays;
namespace eh = host::element_header;
namespace em = host::element_memo;

// The class decides the answers, not the kind in the record: the same trapezoid record gives width
// 0.1 and offset 0.02 through the trapezoid class, but 0.3 and 0.05 through the base class at the
// end.
TEST(wall_kinds, the_trapezoid_answers_its_end_width_and_offset) {
  host::element_record r = wall_record({0, 0, 4, 0}, wl::trapezoid);
  r.set<wl::end_thickness>(0.1);
  r.set<wl::offset>(0.05);
  r.set<wl::end_offset>(0.02);
  Archi_trapezoid_wall t(r, nullptr, nullptr);
  // Calling through a base reference shows that the overrides are reached by virtual dispatch; the
  // qualified call further down switches that off.
  Archi_wall& as_wall = t;
  double width = 0;
  ASSERT_TRUE(as_wall.get_width(width));
  EXPECT_EQ(width, 0.1);
  EXPECT_EQ(as_wall.thickness(), 0.3);
  EXPECT_EQ(as_wall.get_offset(), 0.02) << "virtual: the end offset";
  EXPECT_EQ(as_wall.Archi_wall::get_offset(), 0.05) << "direct: the begin offset";

  Archi_wall straight(r, nullptr, nullptr);
  ASSERT_TRUE(straight.get_width(width));
  EXPECT_EQ(width, 0.3);
  EXPECT_EQ(straight.get_offset(), 0.05);
}

class wall_kinds_polygon : public wall_fixture {
 protected:
  static outline_arrays rectangle() {
    return outline_arrays().contour({{0, 0}, {4, 0}, {4, 0.3}, {0, 0.3}});
  }
  // A block exactly one gable long, so that the wall counts one gable. The tests do not look at
  // the byte value.
  static std::vector<unsigned char> one_gable() {
    return std::vector<unsigned char>(host::gable::size, 0x5A);
  }
  // The memo holds both parts a polygon wall loads together, the gables and the outline. Seeding
  // also stores the matching counts in the record.
  hostsim::stored_element& seed_polygon_wall(const outline_arrays& a) {
    hostsim::memo_parts memo = testkit::to_parts(a);
    memo[em::gables::offset] = one_gable();
    return seed_wall(wall_record({0, 0, 4, 0}, wl::polygon), memo);
  }
};

// Length and width are the box's extents in x and y, and the position is its centre, (2, 0.15) for
// this rectangle. The middle of the reference line would be (2, 0).
TEST_F(wall_kinds_polygon, measures_come_from_the_outlines_box) {
  auto w = wrap(seed_polygon_wall(rectangle()));
  auto* p = dynamic_cast<Archi_polygon_wall*>(w.get());
  ASSERT_NE(p, nullptr);
  double length = 0, width = 0;
  Archi_point at;
  ASSERT_TRUE(w->get_length(length) && w->get_width(width) && w->get_position(at));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(width, 0.3);
  EXPECT_EQ(at, Archi_point(2, 0.15, 0));
  EXPECT_EQ(p->gables().size(), 1u) << "one memo read for gables and polygon";
  Archi_poly_collection outline;
  ASSERT_TRUE(w->get_outline(outline));
  ASSERT_EQ(outline.count(), 1);
  EXPECT_EQ(contours_of(*outline[0]), (contour_list{{{0, 0}, {4, 0}, {4, 0.3}, {0, 0.3}}}));

  // The reference line and the bounds stay the record's.
  w->record().set<wl::end_x>(10);
  Archi_rect box;
  ASSERT_TRUE(w->get_bounds(box));
  EXPECT_EQ(box.max_corner().x(), 10);
  EXPECT_EQ(w->reference_segment().end(), Archi_point(10, 0, 0));
}

// A failed load makes the three measures answer false and leave the caller's values as they were.
// The outline differs: it answers true with an empty collection.
TEST_F(wall_kinds_polygon, a_memo_that_cannot_be_read_gives_no_measures) {
  host::element_record r = wall_record({0, 0, 4, 0}, wl::polygon);
  r.set<eh::index>(40);  // not in the host
  Archi_polygon_wall w(r, &plan_, nullptr);
  double v = -1;
  Archi_point at(9, 9, 9);
  EXPECT_FALSE(w.get_length(v));
  EXPECT_FALSE(w.get_width(v));
  EXPECT_FALSE(w.get_position(at));
  EXPECT_EQ(v, -1);
  EXPECT_EQ(at, Archi_point(9, 9, 9));
  Archi_poly_collection outline;
  EXPECT_TRUE(w.get_outline(outline));
  EXPECT_EQ(outline.count(), 0);

  // A memo whose gables read but whose outline does not: not loaded either.
  hostsim::stored_element& e = seed_polygon_wall(rectangle());
  // The memo has six coordinate entries, so a count of 40 in the record cannot be met. It is
  // changed after seeding, which would otherwise store the matching count.
  e.record.set<wl::coord_count>(40);
  EXPECT_FALSE(wrap(e)->get_length(v));
}

TEST_F(wall_kinds_polygon, a_copy_reads_its_polygon_from_the_host) {
  auto w = wrap(seed_polygon_wall(rectangle()));
  auto& p = dynamic_cast<Archi_polygon_wall&>(*w);
  ASSERT_TRUE(p.memo_load());
  hostsim::stored_element* stored = store().find(w->get_guid());
  // The host's outline is replaced behind the loaded wall. The new one also has four corners, so
  // the counts in the record still fit it and the copy can load it.
  stored->memo = testkit::to_parts(outline_arrays().contour({{0, 0}, {5, 0}, {5, 1}, {0, 1}}));
  Archi_polygon_wall copy(p);
  EXPECT_FALSE(copy.loaded());
  EXPECT_FALSE(copy.has_polygon());
  double length = 0;
  ASSERT_TRUE(copy.get_length(length));
  EXPECT_EQ(length, 5) << "the host's polygon, not the source's";
  ASSERT_TRUE(p.get_length(length));
  EXPECT_EQ(length, 4) << "the source keeps what it read";

  // A new polygon wall that was never stored: its copy has none.
  Archi_polygon_wall fresh;
  fresh.set_polygon(testkit::polygon_of(contour_list{{{0, 0}, {1, 0}, {1, 1}}}));
  Archi_polygon_wall fresh_copy(fresh);
  EXPECT_FALSE(fresh_copy.has_polygon());
  EXPECT_FALSE(fresh_copy.memo_load());
}

TEST_F(wall_kinds_polygon, create_and_store_write_the_gables_and_the_polygon) {
  Archi_polygon_wall w;
  w.record().set<eh::type>(wl::type);
  w.record().set<wl::kind>(wl::polygon);
  EXPECT_FALSE(w.memo_load()) << "a new polygon wall is loaded once it has a polygon";
  w.set_polygon(testkit::polygon_of(contour_list{{{0, 0}, {3, 0}, {3, 2}, {0, 2}}}));
  ASSERT_TRUE(w.create(&plan_));
  // Four corners and the closing one make 5. The stored coordinate array checked below has 6
  // entries, because its entry 0 is no vertex.
  EXPECT_EQ(w.record().get<wl::coord_count>(), 5);
  EXPECT_EQ(w.record().get<wl::contour_count>(), 1);
  const hostsim::stored_element* stored = store().find(w.get_guid());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(testkit::from_parts(stored->memo).coords.size(), 6u);
  EXPECT_TRUE(stored->memo.count(em::gables::offset)) << "the gables go along";

  // Read back as a stored wall, the factory's class, the outline through 'POLY' too.
  auto read = wrap(*stored);
  ASSERT_NE(dynamic_cast<Archi_polygon_wall*>(read.get()), nullptr);
  const std::unique_ptr<Archi_polygon> plan = read->plan_polygon();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(contours_of(*plan), (contour_list{{{0, 0}, {3, 0}, {3, 2}, {0, 2}}}));

  // Storing a triangle brings the count down to 3 + 1 = 4. The reload then drops what was loaded,
  // and get_width() loads it again from the host on demand.
  w.set_polygon(testkit::polygon_of(contour_list{{{0, 0}, {3, 0}, {0, 2}}}));
  ASSERT_TRUE(w.store(nullptr, nullptr));
  EXPECT_EQ(w.record().get<wl::coord_count>(), 4);
  ASSERT_TRUE(w.reload());
  EXPECT_FALSE(w.loaded()) << "gables and polygon are read again";
  double width = 0;
  ASSERT_TRUE(w.get_width(width));
  EXPECT_EQ(width, 2);
}

}  // namespace
