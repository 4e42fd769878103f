// The cut line of the current window: the marker that shows the window's view, among the floor
// plan's markers of the window's kind, with the database current before made current again.
#include <gmock/gmock.h>

#include "drafting/view_fixture.h"

namespace {

using namespace drafting_test;
namespace cp = host::cut_plane;

// Each test opens the window of one marker's view, asks the plan for its section line and compares
// the points. Set-up creates three section markers and one elevation marker. Their order of
// creation matters, because later tests count on second_ being second in the host's list and
// reversed_ third. The four lines share no points, so picking the wrong marker shows as a wrong
// line.
class section_line : public view_fixture {
 protected:
  void SetUp() override {
    view_fixture::SetUp();
    first_ = make_marker(cp::type, {{0, 0, 0}, {1, 0, 0}});
    second_ = make_marker(cp::type, {{0, 5, 0}, {3, 5, 0}, {3, 9, 0}});
    // The last argument is the direction byte, 1 when left out. With 0, the line given as (1,1),
    // (2,2) is answered from (2,2) to (1,1).
    reversed_ = make_marker(cp::type, {{1, 1, 0}, {2, 2, 0}}, 0);
    elevation_ = make_marker(cp::elevation_type, {{7, 0, 0}, {7, 4, 0}});
  }
  // The line the plan answers, with the database current afterwards the window's.
  std::vector<Archi_point> line_in_window() {
    // Held by value: a reference would follow the switch to the floor plan and the comparison
    // below would pass whatever happened.
    const hostsim::database before = dbs().current;
    std::unique_ptr<Archi_path> p = plan().get_section_line();
    EXPECT_EQ(dbs().current, before) << "the database current before is current again";
    // Null becomes an empty list, so a refusal can be compared like a line. A test that needs null
    // itself calls get_section_line directly.
    return p ? points_of(*p) : std::vector<Archi_point>{};
  }
  host::element_record first_, second_, reversed_, elevation_;
};

TEST_F(section_line, the_marker_of_the_window_gives_its_line) {
  open_view(second_);
  EXPECT_EQ(line_in_window(), (std::vector<Archi_point>{{0, 5, 0}, {3, 5, 0}, {3, 9, 0}}));
  EXPECT_EQ(dbs().made_current.size(), 2u) << "the floor plan, then back";
  EXPECT_EQ(dbs().made_current.front().kind, hostsim::database_kind::floor_plan);
  // A second window in the same test shows that the line is looked up anew: an answer kept from
  // the first call would still have three points.
  open_view(first_);
  EXPECT_EQ(line_in_window(), (std::vector<Archi_point>{{0, 0, 0}, {1, 0, 0}}));
}

TEST_F(section_line, a_direction_byte_of_0_reverses_the_line) {
  open_view(reversed_);
  EXPECT_EQ(line_in_window(), (std::vector<Archi_point>{{2, 2, 0}, {1, 1, 0}}));
}

TEST_F(section_line, an_elevation_window_searches_the_elevations) {
  open_view(elevation_);
  mark();
  EXPECT_EQ(line_in_window(), (std::vector<Archi_point>{{7, 0, 0}, {7, 4, 0}}));
  const auto& calls = host().calls();
  ASSERT_FALSE(calls.empty());
  // Without this flag the loop would pass when no element_list call was logged at all.
  bool listed = false;
  for (const auto& c : calls)
    if (c.op == "element_list") {
      // 0x21 is 2 * 16 + 1 = 33, and the comma closes the first argument.
      EXPECT_THAT(c.args, ::testing::StartsWith("0x00000021,")) << "type 33";
      listed = true;
    }
  EXPECT_TRUE(listed);
}

TEST_F(section_line, other_windows_give_null_without_a_switch) {
  const hostsim::database detail{hostsim::database_kind::detail, hostsim::make_database_id(3, 7)};
  dbs().add(detail);
  struct window_row {
    const char* name;
    hostsim::database window;
  };
  const window_row rows[] = {{"floor plan", dbs().floor_plan()}, {"detail", detail}};
  for (const window_row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(dbs().open_window(row.window.kind, row.window.id));
    // Cleared after opening, so that an entry found below can only come from get_section_line.
    dbs().made_current.clear();
    EXPECT_EQ(plan().get_section_line(), nullptr);
    EXPECT_THAT(dbs().made_current, ::testing::IsEmpty());
    EXPECT_EQ(dbs().current, row.window);
  }
}

TEST_F(section_line, a_view_no_marker_shows_gives_null_and_restores) {
  // The host's own second section has no marker on the plan.
  const hostsim::database& lone = dbs().all()[2];
  ASSERT_EQ(lone.kind, hostsim::database_kind::section);
  ASSERT_TRUE(dbs().open_window(lone.kind, lone.id));
  EXPECT_THAT(line_in_window(), ::testing::IsEmpty());
  EXPECT_EQ(dbs().current, lone);
}

TEST_F(section_line, a_list_that_ends_inside_a_guid_is_read_by_whole_guids) {
  // Three section markers: 48 bytes less 5 hold two whole GUIDs.
  open_view(reversed_);
  // The 43 bytes left are 2 * 16 and 11 over, so the list ends before the marker of the open
  // window.
  host().short_answer("element_list", 5);
  EXPECT_THAT(line_in_window(), ::testing::IsEmpty()) << "the third GUID is not whole";
  open_view(second_);
  host().short_answer("element_list", 5);
  // With the same cut, the second GUID fills bytes 16 to 31 and is whole, so its marker is found
  // with all three points.
  EXPECT_EQ(line_in_window().size(), 3u);
}

TEST_F(section_line, a_marker_whose_count_outgrows_its_line_gives_null) {
  // Only the count in the stored record changes. The line in the memo keeps its three points, too
  // few for a count of 9.
  store().find(second_.get<host::element_header::guid>())->record.set<cp::point_count>(9);
  open_view(second_);
  EXPECT_THAT(line_in_window(), ::testing::IsEmpty());
}

TEST_F(section_line, refusals_give_null_and_the_window_database_current) {
  struct refusal_row {
    const char* op;
    std::optional<host::fourcc> code;
    uint64_t nth;
  };
  // The second marker is the second listed: its read, or its line's.
  const refusal_row rows[] = {
      {"database_call", 'GDAT', 1}, {"database_call", 'GWIN', 1}, {"database_call", 'CDAT', 1},
      {"element_list", {}, 1},      {"element_get", {}, 2},       {"element_get_memo", {}, 1},
  };
  for (const refusal_row& row : rows) {
    SCOPED_TRACE(row.op);
    // The window is opened before the fault is set, so that opening it cannot use up the refusal
    // meant for the lookup.
    open_view(second_);
    host().inject({row.op, row.code, row.nth});
    EXPECT_THAT(line_in_window(), ::testing::IsEmpty());
    // A fault left over from one row would otherwise count into the next.
    host().clear_faults();
  }
}

}  // namespace
