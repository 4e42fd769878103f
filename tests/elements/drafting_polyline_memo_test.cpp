// The polyline memo: one contour of the host's outline arrays, through a test-local polyline
// class over elements of type 20 in the simulated store.
#include <gmock/gmock.h>

#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "memo_classes.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace memo_classes;
using testkit::bytes_of;
using testkit::handed_memo;
using testkit::values_of;
using xy = std::array<double, 2>;
namespace eh = host::element_header;
namespace em = host::element_memo;
namespace pc = host::polygon_counts;

// z and angle default to 0 so that flat rows need only x and y. The comparison is exact, without a
// tolerance, so a coordinate such as 1e-9 must come back unrounded.
struct vertex {
  double x, y, z = 0, angle = 0;
  bool operator==(const vertex&) const = default;
};
// Lets a failed comparison print the numbers of a vertex instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const vertex& v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << " / " << v.angle << ")";
}

std::vector<vertex> vertices_of(const Archi_path& p) {
  std::vector<vertex> out;
  for (int32_t i = 0; i < p.point_count(); ++i)
    out.push_back({p[i]->x(), p[i]->y(), p[i]->z(), p[i]->angle()});
  return out;
}

// The angle belongs to the point where the arc starts, so it is given with that point and not with
// the one that ends the arc.
Archi_path path_of(const std::vector<vertex>& vs, bool closed) {
  Archi_path p(5, closed);
  for (const vertex& v : vs) p.add_path_point(Archi_path_point({v.x, v.y, v.z}, v.angle, 0));
  return p;
}

// n leaves out the unused element 0, so the coordinate array that goes with it has n + 1 entries.
host::polygon_counts_record counts_of(int32_t n, int32_t contours, int32_t arcs = 0) {
  host::polygon_counts_record c;
  c.set<pc::coords>(n);
  c.set<pc::contours>(contours);
  c.set<pc::arcs>(arcs);
  return c;
}

// Begin and end are coordinate indices counted from 1. {2, 3, 0.5} is an arc from the second point
// to the third, and reading it puts the angle 0.5 on the second.
std::vector<unsigned char> arcs_of(std::vector<std::tuple<int32_t, int32_t, double>> arcs) {
  std::vector<unsigned char> out;
  for (auto [b, e, a] : arcs) {
    host::arc_record r;
    r.set<host::arc::begin>(b);
    r.set<host::arc::end>(e);
    r.set<host::arc::angle>(a);
    out.insert(out.end(), r.data(), r.data() + r.size);
  }
  return out;
}

host::element_record polyline_record() {
  host::element_record r;
  r.set<eh::type>(20);
  return r;
}

class drafting_memos_polyline : public testkit::element_fixture {
 protected:
  std::unique_ptr<polyline> fresh() {
    return std::make_unique<polyline>(polyline_record(), &plan_);
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(drafting_memos_polyline, reading_the_host_arrays) {
  const std::vector<vertex> old = {{9, 9}};
  struct row {
    const char* label;
    std::vector<xy> coords;  // element 0 included
    std::vector<unsigned char> arcs;
    std::optional<std::vector<double>> z;
    int32_t contours;
    bool answer;
    std::vector<vertex> path;  // `old` when the read fails
    bool closed;
    // read_path lowers the caller's count as it drops repeated coordinates, and the lower count
    // stays even if the read then fails: three equal coordinates go from 3 to 1 and give no path.
    int32_t n_after;
  };
  // In the first row element 0 is skipped and the last point lies 4e-7 from the one before, so it
  // is dropped and 4 becomes 3. In the square the fifth coordinate equals the first: it sets the
  // closed flag and adds no vertex. Closing is judged more strictly than repeating, since a gap of
  // 1e-9 leaves the path open with all four points. In the fourth row the contour closes at the
  // third coordinate, and the two behind it make the read fail.
  const row rows[] = {
      {"a_repeated_last_coordinate_is_dropped",
       {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {4, 4 + 4e-7}},
       {},
       std::nullopt,
       1,
       true,
       {{0, 0}, {4, 0}, {4, 4}},
       false,
       3},
      {"a_closed_square_with_an_arc_and_z",
       {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
       arcs_of({{2, 3, 0.5}}),
       std::vector<double>{0, 1, 2, 3, 4, 1},
       1,
       true,
       {{0, 0, 1}, {4, 0, 2, 0.5}, {4, 4, 3}, {0, 4, 4}},
       true,
       5},
      {"first_and_last_1e-9_apart_read_open_with_every_coordinate",
       {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 1e-9}},
       {},
       std::nullopt,
       1,
       true,
       {{0, 0}, {4, 0}, {4, 4}, {0, 1e-9}},
       false,
       4},
      {"coordinates_left_after_the_contour_fail",
       {{0, 0}, {0, 0}, {4, 0}, {0, 0}, {7, 7}, {0, 0}},
       {},
       std::vector<double>{0, 0, 0, 0, 5, 0},
       1,
       false,
       old,
       false,
       5},
      {"a_single_coordinate_fails", {{0, 0}, {1, 1}}, {}, std::nullopt, 1, false, old, false, 1},
      {"a_second_contour_announced_over_none_keeps_the_old_path",
       {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 0}},
       {},
       std::nullopt,
       2,
       false,
       old,
       false,
       4},
      {"all_coordinates_repeated_leave_one_and_fail",
       {{0, 0}, {1, 1}, {1, 1}, {1, 1}},
       {},
       std::nullopt,
       1,
       false,
       old,
       false,
       1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    hostsim::memo_parts parts;
    parts[em::coords::offset] = bytes_of(r.coords);
    parts[em::arcs::offset] = r.arcs;
    if (r.z) parts[em::z_values::offset] = bytes_of(*r.z);
    handed_memo memo(parts);
    auto e = fresh();
    // The single point at (9, 9) shows in the failing rows that the held path was not touched.
    e->set_path(path_of(old, false));
    // Element 0 is in the array but not in the count, hence the minus one.
    host::polygon_counts_record counts = counts_of(int32_t(r.coords.size()) - 1, r.contours,
                                                   int32_t(r.arcs.size() / host::arc::size));
    EXPECT_EQ(e->read_path(counts, memo.get()), r.answer);
    EXPECT_EQ(vertices_of(e->held_path()), r.path);
    EXPECT_EQ(e->held_path().is_closed(), r.closed);
    EXPECT_EQ(counts.get<pc::coords>(), r.n_after);
  }
}

TEST_F(drafting_memos_polyline, counts_or_parts_that_cannot_hold_the_path_read_false_untouched) {
  const std::vector<xy> square = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 0}};
  struct row {
    const char* label;
    host::polygon_counts_record counts;
    hostsim::memo_parts parts;
  };
  // Each row lacks one thing. A count of 5 needs six coordinate entries and the square has five.
  // Two arcs are counted and one is there. The z array needs an entry for each coordinate entry,
  // five in all, and holds three.
  const row rows[] = {
      {"no_coordinates_counted", counts_of(0, 1), {{em::coords::offset, bytes_of(square)}}},
      {"no_contour_counted", counts_of(4, 0), {{em::coords::offset, bytes_of(square)}}},
      {"coordinates_short_of_the_count", counts_of(5, 1), {{em::coords::offset, bytes_of(square)}}},
      {"no_coordinate_part", counts_of(4, 1), {}},
      {"arcs_short_of_the_count",
       counts_of(4, 1, 2),
       {{em::coords::offset, bytes_of(square)}, {em::arcs::offset, arcs_of({{1, 2, 0.5}})}}},
      {"z_values_short_of_the_coordinates",
       counts_of(4, 1),
       {{em::coords::offset, bytes_of(square)},
        {em::z_values::offset, bytes_of(std::vector<double>{0, 1, 2})}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    handed_memo memo(r.parts);
    auto e = fresh();
    e->set_path(path_of({{9, 9}}, false));
    host::polygon_counts_record counts = r.counts;
    EXPECT_FALSE(e->read_path(counts, memo.get()));
    EXPECT_EQ(vertices_of(e->held_path()), (std::vector<vertex>{{9, 9}}));
    EXPECT_EQ(counts, r.counts);
  }
}

TEST_F(drafting_memos_polyline, a_closed_path_repeats_its_first_point_and_an_open_one_does_not) {
  const std::vector<vertex> four = {{0, 0, 1}, {4, 0, 2, 0.5}, {4, 4, 3}, {0, 4, 4}};
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    auto e = fresh();
    e->set_path(path_of(four, closed));
    ASSERT_TRUE(e->create(&plan_));
    const hostsim::stored_element* s = store().find(e->get_guid());
    ASSERT_NE(s, nullptr);
    // Four points in a closed path take five coordinates, as the first is sent again at the end.
    const int32_t n = closed ? 5 : 4;
    EXPECT_EQ(e->counts(), counts_of(n, 1, 1));
    // The leading {0, 0} is the unused element 0. The first real point follows it and happens to
    // have the same value.
    std::vector<xy> coords = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    if (closed) coords.push_back({0, 0});
    EXPECT_EQ(values_of<xy>(s->memo.at(em::coords::offset)), coords);
    // Element 0 of the contour ends is unused as well. Element 1 is the index of the contour's
    // last coordinate, 5 when closed and 4 when open.
    EXPECT_EQ(values_of<uint32_t>(s->memo.at(em::contour_ends::offset)),
              (std::vector<uint32_t>{0, uint32_t(n)}));
    EXPECT_EQ(s->memo.at(em::arcs::offset), arcs_of({{2, 3, 0.5}}));
    EXPECT_EQ(s->memo.count(em::vertex_ids::offset), 0u) << "the class writes neither";

    polyline back(s->record.full(), &plan_);
    ASSERT_NE(back.get_path(), nullptr);
    // create asks for no z values, so the heights 1 to 4 are lost on the way and the path reads
    // back at z 0. The arc angle survives.
    std::vector<vertex> flat = four;
    for (vertex& v : flat) v.z = 0;
    EXPECT_EQ(vertices_of(*back.get_path()), flat);
    EXPECT_EQ(back.get_path()->is_closed(), closed);
  }
}

TEST_F(drafting_memos_polyline, ids_and_z_when_asked_and_no_storage_answers_false) {
  auto e = fresh();
  host::element_memo_record memo;
  host::polygon_counts_record counts;
  // The two flags ask for the vertex ids and the z values. Without a point nothing is written,
  // whatever they say.
  EXPECT_FALSE(e->write_path(counts, memo, true, true)) << "no point";
  EXPECT_EQ(memo, host::element_memo_record());

  e->set_path(path_of({{0, 0, 1}, {4, 0, 2}, {4, 4, 3}}, true));
  ASSERT_TRUE(e->write_path(counts, memo, true, true));
  const hostsim::memo_parts parts = hostsim::read_memo(memo.data());
  // Element 0 holds the highest id, 3. The points are numbered 1 to 3, and the closing coordinate
  // carries the first point's id again.
  EXPECT_EQ(values_of<uint32_t>(parts.at(em::vertex_ids::offset)),
            (std::vector<uint32_t>{3, 1, 2, 3, 1}));
  // Element 0 is 0 and the closing coordinate repeats the first height, in step with the
  // coordinates.
  EXPECT_EQ(values_of<double>(parts.at(em::z_values::offset)),
            (std::vector<double>{0, 1, 2, 3, 1}));
  host_dispose_element_memo(memo.data());

  // Each of the first five allocations must make the write fail. The memo is disposed of after a
  // failed run too, so that no handle it may hold is carried into the next.
  for (uint64_t nth = 1; nth <= 5; ++nth) {
    SCOPED_TRACE(nth);
    hostsim::memory::fail_allocation(nth);
    EXPECT_FALSE(e->write_path(counts, memo, true, true));
    host_dispose_element_memo(memo.data());
  }
}

}  // namespace
