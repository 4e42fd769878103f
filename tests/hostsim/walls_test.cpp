// The simulated host's walls: the footprint per kind and location code as 'POLY' answers it and
// as the record's counts describe it, the key in every record handed out, refusals, the doors
// and windows a wall owns with its bytes and memo lists, and the openings deleted with it.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "host/forwarders.h"
#include "host/wall_records.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using testkit::handed_memo;
using testkit::outline_arrays;
namespace wl = host::wall;
namespace op = host::opening;
namespace eh = host::element_header;
namespace em = host::element_memo;

// Shared ground for the wall tests: walls and openings are made through the host's own calls, and
// the records handed back, rather than those passed in, are used for further questions, since they
// carry the guid, the counts and the key.
class walls_host : public testkit::element_fixture {
 protected:
  // A wall created through the host's own operation: its record as handed back.
  host::element_record create(host::element_record r, const hostsim::memo_parts& memo = {}) {
    // Setting the type here lets callers pass a record with just its geometry. The record is taken
    // by value, so the caller's copy stays without the host's additions.
    r.set<eh::type>(wl::type);
    handed_memo m(memo);
    // A wall without memo parts passes a null memo rather than an empty one.
    EXPECT_EQ(host_element_create(r.data(), memo.empty() ? nullptr : m.get().data()),
              host::no_error);
    return r;
  }
  // Fixes the thickness at 0.3 and the offset at 0.1, the numbers behind the expected corners
  // below. A test that needs others overwrites them before create.
  static host::element_record line(double x1, double y1, double x2, double y2, int32_t code) {
    host::element_record r;
    r.set<wl::begin_x>(x1);
    r.set<wl::begin_y>(y1);
    r.set<wl::end_x>(x2);
    r.set<wl::end_y>(y2);
    r.set<wl::ref_line_location>(code);
    r.set<wl::thickness>(0.3);
    r.set<wl::offset>(0.1);
    return r;
  }
  static int32_t poly(host::element_record& r, handed_memo& m) {
    // The request is a part inside the wall record, not the record's start, so the record has to
    // be one the host handed back with its key in place.
    return host_database_call('POLY', r.data() + wl::outline_request_offset, m.get().data(),
                              nullptr);
  }
  host::guid opening(uint32_t type, const host::guid& wall) {
    host::element_record r;
    r.set<eh::type>(type);
    r.set<op::owner>(wall);
    EXPECT_EQ(host_element_create(r.data(), nullptr), host::no_error);
    return r.get<eh::guid>();
  }
  // Only the guid is filled in, so everything else in the result comes from the host and none of
  // it from an older copy.
  host::element_record read(const host::guid& g) {
    host::element_record r;
    r.set<eh::guid>(g);
    EXPECT_EQ(host_element_get(r.data(), 0), host::no_error);
    return r;
  }
};
// The two empty classes add no behaviour; they sort the tests into a geometry suite and an element
// suite.
class wall_geometry_host : public walls_host {};
class wall_element_host : public walls_host {};

TEST_F(wall_geometry_host, the_footprint_per_kind_and_location_code) {
  using pts = std::vector<std::array<double, 2>>;
  // For code 0 the body runs from -0.1 to -0.1 + 0.3 = 0.2, and code 2 mirrors that to 0.1 and
  // -0.2. The centred codes 1 and 3 leave the offset out and take half the thickness, 0.15, to
  // either side; they differ in which side comes first.
  const struct {
    const char* name;
    host::element_record record;
    pts corners;  // without the closing repeat
  } cases[] = {
      // Towards +x the reference normal is (0, -1); codes 0 and 3 turn it to (0, 1).
      {"code 0: offset 0.1 off the line",
       line(0, 0, 4, 0, 0),
       {{0, -0.1}, {4, -0.1}, {4, 0.2}, {0, 0.2}}},
      {"code 1: centred", line(0, 0, 4, 0, 1), {{0, 0.15}, {4, 0.15}, {4, -0.15}, {0, -0.15}}},
      {"code 2", line(0, 0, 4, 0, 2), {{0, 0.1}, {4, 0.1}, {4, -0.2}, {0, -0.2}}},
      {"code 3: centred", line(0, 0, 4, 0, 3), {{0, -0.15}, {4, -0.15}, {4, 0.15}, {0, 0.15}}},
      {"trapezoid",
       [] {
         // The begin keeps thickness 0.3 and offset 0.1, while the end has its own pair: at x = 4
         // the body runs from -0.2 to -0.2 + 0.5 = 0.3.
         host::element_record r = line(0, 0, 4, 0, 0);
         r.set<wl::kind>(wl::trapezoid);
         r.set<wl::end_thickness>(0.5);
         r.set<wl::end_offset>(0.2);
         return r;
       }(),
       {{0, -0.1}, {4, -0.2}, {4, 0.3}, {0, 0.2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::element_record r = create(c.record);
    // Five is the four corners plus the repeat of the first that closes the contour.
    EXPECT_EQ(r.get<wl::coord_count>(), 5);
    EXPECT_EQ(r.get<wl::contour_count>(), 1);
    EXPECT_EQ(r.get<wl::arc_count>(), 0);
    handed_memo m;
    ASSERT_EQ(poly(r, m), host::no_error);
    const outline_arrays a = m.arrays();
    // The array has one entry more than the record's count, because points are numbered from 1 and
    // entry 0 is not a corner. The ends follow suit: a leading 0, then 5 as the index of the
    // contour's last point.
    ASSERT_EQ(a.coords.size(), 6u);
    EXPECT_EQ(a.ends, (std::vector<uint32_t>{0, 5}));
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(a.coords[i + 1][0], c.corners[i][0], 1e-12) << i;
      EXPECT_NEAR(a.coords[i + 1][1], c.corners[i][1], 1e-12) << i;
    }
    EXPECT_EQ(a.coords[5], a.coords[1]) << "closed";
  }
}

TEST_F(wall_geometry_host, a_curved_wall_has_the_concentric_band) {
  // Chord (0, 0)-(2, 0), a clockwise quarter about (1, -1); code 2 lays the body outward.
  host::element_record r = line(0, 0, 2, 0, 2);
  // With no offset one edge lies on the reference arc itself, so its radius can be compared
  // directly.
  r.set<wl::offset>(0);
  r.set<wl::arc_angle>(-std::numbers::pi / 2);
  r = create(r);
  // The two long edges are arcs; the two short ends that join them are straight and have no entry.
  EXPECT_EQ(r.get<wl::arc_count>(), 2);
  handed_memo m;
  ASSERT_EQ(poly(r, m), host::no_error);
  const outline_arrays a = m.arrays();
  ASSERT_EQ(a.coords.size(), 6u);
  // A chord of 2 under a quarter turn gives the radius 2 / (2 sin 45°) = √2. The first two corners
  // lie on that arc and the other two lie further out by the thickness of 0.3.
  const double radius[] = {std::sqrt(2), std::sqrt(2), std::sqrt(2) + 0.3, std::sqrt(2) + 0.3};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(std::hypot(a.coords[i + 1][0] - 1, a.coords[i + 1][1] + 1), radius[i], 1e-12);
  ASSERT_EQ(a.arcs.size(), 2u);
  EXPECT_EQ(a.arcs[0], (outline_arrays::arc{1, 2, -std::numbers::pi / 2}));
  // The contour comes back along the outer edge, from point 3 to point 4, so the same quarter turn
  // has the opposite sign.
  EXPECT_EQ(a.arcs[1], (outline_arrays::arc{3, 4, std::numbers::pi / 2}));
}

TEST_F(wall_geometry_host, a_polygon_wall_answers_its_memo_polygon) {
  const outline_arrays outline =
      outline_arrays().contour({{0, 0}, {3, 0}, {3, 1}}).contour({{5, 5}, {6, 5}, {6, 6}});
  host::element_record r = line(0, 0, 3, 0, 0);
  r.set<wl::kind>(wl::polygon);
  r = create(r, testkit::to_parts(outline));
  // Two contours of three corners, each with its closing repeat, make 2 × 4 = 8.
  EXPECT_EQ(r.get<wl::coord_count>(), 8);
  EXPECT_EQ(r.get<wl::contour_count>(), 2);
  handed_memo m;
  ASSERT_EQ(poly(r, m), host::no_error);
  // Compares the whole arrays, including entry 0 and the closing repeats, so the polygon has to
  // come back exactly as it was given.
  EXPECT_EQ(m.arrays().coords, outline.coords);
  EXPECT_EQ(m.arrays().ends, outline.ends);
}

TEST_F(wall_geometry_host, every_record_carries_the_key_and_a_stray_key_is_refused) {
  host::element_record r = create(line(0, 0, 4, 0, 0));
  host::element_record changed = r;
  // Spoils the 12 key bytes in the copy alone; r keeps the host's own for the comparison after the
  // change.
  std::memset(changed.data() + 292, 0x77, 12);  // the add-on's bytes do not stay
  changed.set<wl::thickness>(0.5);
  // The stray key does not stop the change: the new thickness is taken over while the stored key
  // stays as it was.
  ASSERT_EQ(host_element_change(changed.data(), nullptr, nullptr, 0, false), host::no_error);
  const host::element_record back = read(r.get<eh::guid>());
  EXPECT_EQ(std::memcmp(back.data() + 292, r.data() + 292, 12), 0);
  EXPECT_EQ(back.get<wl::thickness>(), 0.5);
  handed_memo m;
  // The local copy still holds the 0x77 bytes, since the change did not write the key back into
  // it, and 'POLY' refuses it.
  EXPECT_EQ(poly(changed, m), host::err_bad_parameter);
  EXPECT_EQ(m.get(), host::element_memo_record()) << "nothing handed out";
  host::element_record zero;
  EXPECT_EQ(poly(zero, m), host::err_bad_parameter);
  EXPECT_EQ(host_database_call('POLY', nullptr, m.get().data(), nullptr), host::err_bad_parameter);
}

TEST_F(wall_element_host, default_walls_carry_the_fields_the_add_on_reads) {
  host::element_record r;
  // The type picks whose defaults are answered, so it has to be set before the call.
  r.set<eh::type>(wl::type);
  ASSERT_EQ(host_element_get_defaults(r.data(), nullptr), host::no_error);
  EXPECT_EQ(r.get<wl::thickness>(), 0.3);
  EXPECT_EQ(r.get<wl::height>(), 3);
  EXPECT_EQ(r.get<wl::pen_4>(), 1);
  EXPECT_EQ(r.get<wl::structure>(), 1);
  EXPECT_EQ(r.get<wl::end_x>(), 5);
  // The default wall runs from 0 to 5 and already carries the counts of a closed four-cornered
  // footprint, although no wall has been created.
  EXPECT_EQ(r.get<wl::coord_count>(), 5);
  EXPECT_EQ(r.get<wl::contour_count>(), 1);
}

TEST_F(wall_element_host, openings_set_their_walls_bytes_and_memo_lists_and_go_with_it) {
  const host::element_record wall = create(line(0, 0, 4, 0, 0));
  const host::guid g = wall.get<eh::guid>();
  EXPECT_EQ(wall.get<wl::has_doors>(), 0);
  const host::guid window = opening(op::window_type, g);
  const host::guid door_1 = opening(op::door_type, g), door_2 = opening(op::door_type, g);
  // A fresh read is needed, because the record from create is a copy taken before there were any
  // openings.
  host::element_record back = read(g);
  EXPECT_EQ(back.get<wl::has_doors>(), 1);
  EXPECT_EQ(back.get<wl::has_windows>(), 1);

  handed_memo m;
  // The two mask bits together ask for the door and window lists; a list whose bit is missing
  // stays null, as the request with bit 5 alone shows further down.
  ASSERT_EQ(host_element_get_memo(g.bytes.data(), m.get().data(), 0x20000 | 0x10000),
            host::no_error);
  char* doors = m.get().get<em::doors>();
  char* windows = m.get().get<em::windows>();
  ASSERT_NE(doors, nullptr);
  ASSERT_NE(windows, nullptr);
  // Each opening takes 16 bytes, its guid, with no leading entry: two doors make 32. They are
  // listed in the order they were created.
  ASSERT_EQ(BMGetPtrSize(doors), 32);
  ASSERT_EQ(BMGetPtrSize(windows), 16);
  EXPECT_EQ(std::memcmp(doors, door_1.bytes.data(), 16), 0);
  EXPECT_EQ(std::memcmp(doors + 16, door_2.bytes.data(), 16), 0);
  EXPECT_EQ(std::memcmp(windows, window.bytes.data(), 16), 0);
  handed_memo gables_only;
  ASSERT_EQ(host_element_get_memo(g.bytes.data(), gables_only.get().data(), 1u << 5),
            host::no_error);
  EXPECT_EQ(gables_only.get().get<em::doors>(), nullptr) << "only when asked";

  // Deleting the window clears the wall's byte; deleting the wall takes the doors along.
  auto remove = [](const host::guid& e) {
    // The delete call takes a handle of element headers and their number. The guid is the one
    // field filled in, and the answer is kept before the handle is freed.
    host::element_header_record h;
    h.set<eh::guid>(e);
    HostHandle list = BMAllocateHandle(int32_t(h.size), 0, 0);
    std::memcpy(*list, h.data(), h.size);
    const int32_t answer = host_element_delete(list, 1);
    BMKillHandle(&list);
    return answer;
  };
  ASSERT_EQ(remove(window), host::no_error);
  // Each opening kind has its own byte: with the one window gone its byte falls back to 0, while
  // the doors keep theirs at 1.
  EXPECT_EQ(read(g).get<wl::has_windows>(), 0);
  EXPECT_EQ(read(g).get<wl::has_doors>(), 1);
  ASSERT_EQ(remove(g), host::no_error);
  // Asks the store directly, so the doors are shown to be gone from it although no call named
  // them.
  EXPECT_EQ(store().find(door_1), nullptr);
  EXPECT_EQ(store().find(door_2), nullptr);
}

}  // namespace
