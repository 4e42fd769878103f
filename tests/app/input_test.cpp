// Interactive input against the simulated user: the records the host receives, the geometry made
// of its answers, and the cancel that ends every input.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "framework/app/input.h"
#include "framework/base/errors.h"
#include "host/input_records.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;
using ::testing::ElementsAre;

namespace {

constexpr double pi = std::numbers::pi;

// Fixture for the input tests: a test queues the simulated user's answers in script, calls an
// input function, then reads back the requests that the host recorded. The checks in TearDown run
// after each test, so a test body needs no check of its own for leftover mismatches or host
// memory.
class input_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override { connect_forwarders(); }
  void TearDown() override {
    // A mismatch is noted when the host is asked for one kind of input while another kind is
    // scripted. A test that provokes one on purpose has to replace script before it ends, or it
    // fails here.
    EXPECT_THAT(script.mismatches(), ::testing::IsEmpty());
    // This is the check behind the polygon test's claim that the host's array is released. It also
    // covers the inputs that leave by an exception, such as a polygon cancelled after its first
    // point.
    EXPECT_THAT(hostsim::memory::live(), ::testing::IsEmpty()) << "host memory left live";
    bare_host_fixture::TearDown();
  }

  // Decodes the field F from the raw bytes that the host received with the given request, counted
  // from 0. With at(), a request that was never made gives an exception instead of a read past the
  // end.
  template <class F>
  typename F::type sent(std::size_t request) const {
    return host::read<F>(script.requests().at(request).sent.data());
  }
  // The codes stand in the order of asking, so one comparison checks both which inputs were
  // requested and their sequence.
  std::vector<host::fourcc> codes() const {
    std::vector<host::fourcc> out;
    for (const auto& r : script.requests()) out.push_back(r.code);
    return out;
  }

  hostsim::input_script script{host()};
};

TEST_F(input_test, point_sends_its_record_and_answers_the_picked_point) {
  host::neig_record picked;
  // Two bytes far apart are marked, so the comparison below notices an out record that was not
  // filled from the answer.
  picked.data()[0] = 7;
  picked.data()[31] = 9;
  script.point(1.5, -2, 3, picked);
  host::neig_record neig;
  Archi_point p = input_point("Click the corner", &neig);
  EXPECT_EQ(p.x(), 1.5);
  EXPECT_EQ(p.y(), -2);
  EXPECT_EQ(p.z(), 3);
  EXPECT_EQ(neig, picked);
  ASSERT_EQ(script.requests().size(), 1u);
  EXPECT_EQ(script.requests()[0].code, host::fourcc('IPOI'));
  EXPECT_EQ(script.requests()[0].prompt, "Click the corner");
  EXPECT_EQ(sent<host::point_input::flag>(0), 1);
  EXPECT_THAT(sent<host::point_input::cursors>(0), ElementsAre(17, 25, 33, 25, 33, 25, 33, 25));
  EXPECT_TRUE(host().transcript_contains("input: point: Click the corner"));
}

TEST_F(input_test, point_without_an_out_neig_answers_the_point_alone) {
  script.point(4, 5);
  Archi_point p = input_point("Somewhere");
  EXPECT_EQ(p.x(), 4);
  EXPECT_EQ(p.y(), 5);
}

TEST_F(input_test, a_long_prompt_reaches_the_host_as_its_first_255_characters) {
  std::string prompt;
  // The letters cycle, so a prompt that kept its last 255 characters would start at 't' (45 % 26 =
  // 19) and fail the comparison.
  for (int i = 0; i < 300; ++i) prompt += char('a' + i % 26);
  script.point(0, 0);
  input_point(prompt);
  EXPECT_EQ(script.requests()[0].prompt, prompt.substr(0, 255));
  // 255 characters fill bytes 0 to 254, so the zero that ends the text must be at byte 255.
  EXPECT_EQ(script.requests()[0].sent[255], 0);
}

TEST_F(input_test, line_asks_for_the_start_then_the_end_from_it) {
  script.point(1, 2, 0.5);
  script.line_end(4, 6, 0.5);
  Archi_segment s = input_line("Start", "End");
  EXPECT_EQ(s.start().x(), 1);
  EXPECT_EQ(s.start().y(), 2);
  EXPECT_EQ(s.end().x(), 4);
  EXPECT_EQ(s.end().y(), 6);
  EXPECT_EQ(s.end().z(), 0.5);
  EXPECT_THAT(codes(), ElementsAre(host::fourcc('IPOI'), host::fourcc('ILIN')));
  EXPECT_EQ(script.requests()[1].prompt, "End");
  // The first answer is used twice: it becomes the start of the segment, and it goes back to the
  // host as the start of the second request, z included.
  EXPECT_EQ(sent<host::line_input::start_x>(1), 1);
  EXPECT_EQ(sent<host::line_input::start_y>(1), 2);
  EXPECT_EQ(sent<host::line_input::start_z>(1), 0.5);
  EXPECT_EQ(sent<host::line_input::flag>(1), 1);
  EXPECT_THAT(sent<host::line_input::cursors>(1), ElementsAre(28, 29, 31, 30, 32, 17, 34, 35));
}

TEST_F(input_test, line_from_a_known_start_asks_only_for_the_end) {
  // Only an end is scripted. A request for the start would find a line answer waiting, which is
  // noted as a mismatch and thrown as a cancel.
  script.line_end(3, 0);
  Archi_segment s = input_line_from(Archi_point(-1, 0, 0), "End");
  EXPECT_EQ(s.start().x(), -1);
  EXPECT_EQ(s.end().x(), 3);
  EXPECT_THAT(codes(), ElementsAre(host::fourcc('ILIN')));
}

// One picked end for the arc tests. The end is an absolute position, clockwise is the flag in the
// host's answer, and sweep is the expected signed angle in radians.
struct arc_case {
  const char* label;
  double end_x, end_y;
  bool clockwise;
  double sweep;
};
void PrintTo(const arc_case& c, std::ostream* o) { *o << c.label; }

class input_arc : public input_test, public ::testing::WithParamInterface<arc_case> {};

// Centre (1, 1), start (3, 1): the end's direction from the centre decides the sweep.
TEST_P(input_arc, sweep_runs_from_start_to_end_about_the_centre) {
  const arc_case& c = GetParam();
  // The answers are consumed in the order centre, start, end. The start is asked with a line
  // request, so its line_end answer is the arc's start point.
  script.point(1, 1);
  script.line_end(3, 1);
  script.arc_end(c.end_x, c.end_y, 0, c.clockwise);
  double sweep = input_arc_sweep("Centre", "Start", "End");
  EXPECT_NEAR(sweep, c.sweep, 1e-12);
  // EXPECT_NEAR takes 0.0 and -0.0 as equal, so the sign is compared separately. Without this the
  // two cases that end in the start direction could not be told apart.
  EXPECT_EQ(std::signbit(sweep), std::signbit(c.sweep));
  EXPECT_THAT(codes(),
              ElementsAre(host::fourcc('IPOI'), host::fourcc('ILIN'), host::fourcc('IARC')));
  namespace ai = host::arc_input;
  EXPECT_EQ(sent<ai::centre_x>(2), 1);
  EXPECT_EQ(sent<ai::centre_y>(2), 1);
  EXPECT_EQ(sent<ai::start_x>(2), 3);
  EXPECT_EQ(sent<ai::start_y>(2), 1);
  EXPECT_EQ(sent<ai::flag_a>(2), 1);
  // The sense goes out as 0 in each case, also where the answer comes back clockwise.
  EXPECT_EQ(sent<ai::sense>(2), 0);
  EXPECT_EQ(sent<ai::flag_b>(2), 1);
  EXPECT_THAT(sent<ai::cursors>(2), ElementsAre(36, 37, 37, 37, 37, 37, 37, 37));
  EXPECT_EQ(script.requests()[2].prompt, "End");
}

// The start direction from the centre is angle 0. An end at (1, 4) lies straight above, so the
// sweep is pi / 2, and the flag turns that into -pi / 2. An end at (1, -1) lies straight below and
// gives 3 * pi / 2, not -pi / 2, because without the flag the sweep counts upwards from 0.
// Distances do not matter: the start is 2 away from the centre, the end at (1, 4) is 3 away.
INSTANTIATE_TEST_SUITE_P(
    cases, input_arc,
    ::testing::Values(arc_case{"quarter_turn_counterclockwise", 1, 4, false, pi / 2},
                      arc_case{"quarter_turn_with_the_sense_flag", 1, 4, true, -pi / 2},
                      arc_case{"quarter_turn_clockwise", 1, -1, false, 3 * pi / 2},
                      arc_case{"half_turn", -2, 1, false, pi},
                      arc_case{"end_in_the_start_direction", 7, 1, false, 0.0},
                      arc_case{"end_in_the_start_direction_with_the_flag", 7, 1, true, -0.0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(input_test, arc_ending_on_its_centre_has_no_direction) {
  script.point(1, 1);
  script.line_end(3, 1);
  // The end equals the centre, so the vector between them has length zero and no angle. The result
  // is Bad_line and not a cancel.
  script.arc_end(1, 1);
  EXPECT_THROW(input_arc_sweep("Centre", "Start", "End"), Bad_line);
}

// Gives the outline as x, y pairs in vertex order. z is left out, so a test that cares about the
// height has to read it itself.
std::vector<std::pair<double, double>> vertices(const Archi_polygon& p) {
  std::vector<std::pair<double, double>> out;
  for (int32_t i = 0; i < p.vertex_count(); ++i)
    out.emplace_back(p.get_vertex(i).x(), p.get_vertex(i).y());
  return out;
}

TEST_F(input_test, polygon_takes_the_first_point_then_the_rest_and_releases_the_host_s_array) {
  // The z of 5 is passed on to the host in first_z of the second request, while the finished
  // polygon has z 0.
  script.point(0, 0, 5);
  script.polygon({{2, 0}, {2, 2}, {0, 2}});
  Archi_polygon p = input_polygon("First corner", "Other corners");
  EXPECT_FALSE(p.is_hole());
  EXPECT_THAT(vertices(p), ElementsAre(std::pair(0.0, 0.0), std::pair(2.0, 0.0),
                                       std::pair(2.0, 2.0), std::pair(0.0, 2.0)));
  EXPECT_EQ(p.get_vertex(0).z(), 0) << "the polygon lies in the plan";
  EXPECT_THAT(codes(), ElementsAre(host::fourcc('IPOI'), host::fourcc('IPOL')));
  // The first point is asked without the flag and the cursors of a point input.
  EXPECT_EQ(sent<host::point_input::flag>(0), 0);
  EXPECT_THAT(sent<host::point_input::cursors>(0), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(script.requests()[0].prompt, "First corner");
  namespace po = host::polygon_input;
  EXPECT_EQ(script.requests()[1].prompt, "Other corners");
  EXPECT_EQ(sent<po::first_x>(1), 0);
  EXPECT_EQ(sent<po::first_z>(1), 5);
  EXPECT_EQ(sent<po::field_260>(1), 0);
}

// One answer of the host to the polygon request. count is scripted apart from entries so that the
// two can disagree. The entries include the first point and, except in the last case, its repeat
// at the end.
struct polygon_case {
  const char* label;
  std::vector<std::pair<double, double>> entries;
  int32_t count;
  std::vector<std::pair<double, double>> expected;
};
void PrintTo(const polygon_case& c, std::ostream* o) { *o << c.label; }

class input_polygon_answer : public input_test,
                             public ::testing::WithParamInterface<polygon_case> {};

TEST_P(input_polygon_answer, becomes_the_outline_without_repeats) {
  const polygon_case& c = GetParam();
  // input_polygon asks for its first corner with a point request before it asks for the rest, so
  // this answer has to be queued first.
  script.point(0, 0);
  script.polygon_entries(c.entries, c.count);
  EXPECT_EQ(vertices(input_polygon("First", "Rest")), c.expected);
}

// A count of 0 or 1 gives an empty outline although the array holds three entries. In
// vertex_met_again_later the second (3, 0) is dropped though it does not directly follow the
// first, and the closing (0, 0) goes too, so six entries leave four vertices.
INSTANTIATE_TEST_SUITE_P(
    cases, input_polygon_answer,
    ::testing::Values(polygon_case{"count_0", {{0, 0}, {1, 0}, {0, 0}}, 0, {}},
                      polygon_case{"count_1", {{0, 0}, {1, 0}, {0, 0}}, 1, {}},
                      polygon_case{"repeated_vertex",
                                   {{0, 0}, {3, 0}, {3, 0}, {3, 3}, {0, 0}},
                                   5,
                                   {{0, 0}, {3, 0}, {3, 3}}},
                      polygon_case{"vertex_met_again_later",
                                   {{0, 0}, {3, 0}, {3, 3}, {3, 0}, {0, 3}, {0, 0}},
                                   6,
                                   {{0, 0}, {3, 0}, {3, 3}, {0, 3}}},
                      // A count beyond the host's array reads only what the array holds.
                      polygon_case{"count_beyond_the_array",
                                   {{0, 0}, {1, 0}, {1, 1}},
                                   40,
                                   {{0, 0}, {1, 0}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Cancels and refusals: nothing is returned, User_abort_err is thrown.

struct cancel_case {
  const char* label;
  // Plain function pointers suffice because the lambdas capture nothing, and the test can call
  // both script and ask a second time.
  void (*script)(hostsim::input_script&);
  void (*ask)();
  // The requests that one run of ask makes, the cancelled one included.
  std::size_t requests;
};
void PrintTo(const cancel_case& c, std::ostream* o) { *o << c.label; }

class input_cancel : public input_test, public ::testing::WithParamInterface<cancel_case> {};

TEST_P(input_cancel, throws_user_abort_and_returns_nothing) {
  const cancel_case& c = GetParam();
  c.script(script);
  bool caught_as_archi_err = false;
  // The first run catches by the base class, which shows that a handler for Archi_err also
  // receives a cancel.
  try {
    c.ask();
  } catch (const Archi_err&) {
    caught_as_archi_err = true;
  }
  EXPECT_TRUE(caught_as_archi_err);
  // The first run used up the answers, so they are queued again before the exact exception type is
  // checked.
  c.script(script);
  EXPECT_THROW(c.ask(), User_abort_err);
  // Both runs count: the arc case makes 3 requests each time, so 6 in all.
  EXPECT_EQ(script.requests().size(), 2 * c.requests);
  EXPECT_EQ(script.pending(), 0u);
}

// An empty script acts as a cancel: nothing_scripted adds no answer at all, and
// line_cancelled_at_its_end queues only the start, so the request for the end finds nothing.
INSTANTIATE_TEST_SUITE_P(
    cases, input_cancel,
    ::testing::Values(cancel_case{"nothing_scripted", [](hostsim::input_script&) {},
                                  [] { input_point("Point"); }, 1},
                      cancel_case{"point_cancelled", [](hostsim::input_script& s) { s.cancel(); },
                                  [] { input_point("Point"); }, 1},
                      cancel_case{"point_refused_with_another_code",
                                  [](hostsim::input_script& s) { s.cancel(host::err_generic); },
                                  [] { input_point("Point"); }, 1},
                      cancel_case{"line_cancelled_at_its_end",
                                  [](hostsim::input_script& s) { s.point(1, 1); },
                                  [] { input_line("Start", "End"); }, 2},
                      cancel_case{"arc_cancelled_at_its_end",
                                  [](hostsim::input_script& s) {
                                    s.point(0, 0);
                                    s.line_end(1, 0);
                                    s.cancel();
                                  },
                                  [] { input_arc_sweep("Centre", "Start", "End"); }, 3},
                      cancel_case{"polygon_cancelled_after_its_first_point",
                                  [](hostsim::input_script& s) {
                                    s.point(0, 0);
                                    s.cancel();
                                  },
                                  [] { input_polygon("First", "Rest"); }, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(input_test, an_answer_of_another_kind_cancels_the_request_and_waits) {
  script.line_end(1, 1);
  EXPECT_THROW(input_point("Point"), User_abort_err);
  EXPECT_THAT(script.mismatches(), ElementsAre("asked for a point, scripted a line"));
  // The point request did not use up the scripted line, so the next request of the matching kind
  // receives it.
  EXPECT_EQ(script.pending(), 1u);
  EXPECT_EQ(input_line_from(Archi_point(0, 0, 0), "End").end().x(), 1);
  // TearDown expects no mismatches, so a fresh script takes the place of the one that noted this
  // one.
  script = hostsim::input_script(host());  // the mismatch was the point of this test
}

}  // namespace
