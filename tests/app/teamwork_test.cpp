// Teamwork: the project's path, name and users; rights on kinds of project objects, their
// reservation and release, against the simulated host's teamwork.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/application.h"
#include "framework/app/teamwork.h"
#include "framework/base/text_convert.h"
#include "hostsim/project/teamwork.h"
#include "project_host_fixture.h"

using namespace Archi_frame;
namespace tw = hostsim::teamwork;
using strings = std::vector<std::string>;

namespace {

// The environment call the host is made to refuse: 'PROJ' supplies the project's data and the
// current user's id, 'SHAR' the list of users.
enum class failing { none, proj, shar };

class teamwork_test : public project_host_test {
 protected:
  void fail(failing which) {
    if (which == failing::proj) host().inject({"environment_call", 'PROJ', 0, host::err_generic});
    if (which == failing::shar) host().inject({"environment_call", 'SHAR', 0, host::err_generic});
  }
  Archi_application app_;
};

// ---- The project and its users ----

struct query_case {
  // One row of the query table: setup shapes the simulated teamwork, fails picks a refused call,
  // and ask puts the question and returns the answer as text, so that numbers and names share one
  // table.
  const char* name;
  std::function<void(tw::state&)> setup;
  failing fails;
  std::function<std::string(const Archi_application&)> ask;
  std::string expected;
};

// The current user is 2, so a query for id 0 must find Carl. The last fields 1, 0 and 1 make the
// flagged count 2, and the accented name shows the conversion to a single-byte character.
void three_users(tw::state& s) {
  s.user_id = 2;
  s.users = {{1, u"Anna", u"Berg", 1}, {2, u"Carl", u"Dahl", 0}, {3, u"\u00c9va", u"Fors", 1}};
}

auto user_id = [](const Archi_application& a) { return std::to_string(a.current_user_id()); };
// The id is captured by value, because the returned function is stored in the table and runs after
// this call has ended.
auto first_of = [](int16_t id) {
  return [id](const Archi_application& a) { return a.user_name(id); };
};
auto second_of = [](int16_t id) {
  return [id](const Archi_application& a) { return a.user_name_2(id); };
};
auto flagged = [](const Archi_application& a) { return std::to_string(a.flagged_user_count()); };
auto path = [](const Archi_application& a) { return a.project_path(); };
auto name = [](const Archi_application& a) { return a.project_name(); };

void untitled(tw::state& s) { s.untitled = true; }
void shared(tw::state& s) {
  s.shared = true;
  s.shared_project = "X:\\Server\\Team.pln";
}

// In "current_user", id 0 is replaced by the id from PROJ, which is 2, and SHAR then gives Carl.
// If PROJ is refused the id stays unknown and the name is empty; if SHAR is refused, even a known
// id has no name. Project names are the file name of the path without its extension, as Team from
// X:\Server\Team.pln.
TEST_F(teamwork_test, project_queries_read_proj_and_shar_and_free_the_users_every_time) {
  const query_case cases[] = {
      {"user_id", three_users, failing::none, user_id, "2"},
      {"user_id_unknown", three_users, failing::proj, user_id, "0"},
      {"first_name", three_users, failing::none, first_of(1), "Anna"},
      {"second_name", three_users, failing::none, second_of(1), "Berg"},
      {"narrow_name", three_users, failing::none, first_of(3), "\xc9va"},
      {"current_user", three_users, failing::none, first_of(0), "Carl"},
      {"current_user_second", three_users, failing::none, second_of(0), "Dahl"},
      {"unknown_id", three_users, failing::none, first_of(9), ""},
      {"current_unknown", three_users, failing::proj, first_of(0), ""},
      {"users_unknown", three_users, failing::shar, first_of(1), ""},
      {"flagged", three_users, failing::none, flagged, "2"},
      {"flagged_unknown", three_users, failing::shar, flagged, "0"},
      {"path", three_users, failing::none, path, "X:\\Projects\\House.pln"},
      {"name", three_users, failing::none, name, "House"},
      {"untitled_path", untitled, failing::none, path, "C:\\Untitled"},
      {"untitled_name", untitled, failing::none, name, "Untitled"},
      {"shared_path", shared, failing::none, path, "X:\\Server\\Team.pln"},
      {"shared_name", shared, failing::none, name, "Team"},
      {"path_unknown", three_users, failing::proj, path, ""},
      {"name_unknown", three_users, failing::proj, name, ""},
  };
  for (const query_case& c : cases) {
    SCOPED_TRACE(c.name);
    // State and faults are cleared before the row's own setup, as both would otherwise carry over
    // from the row before.
    tw::reset();
    host().clear_faults();
    c.setup(tw::current());
    fail(c.fails);
    EXPECT_EQ(c.ask(app_), c.expected);
    EXPECT_EQ(leaked(), 0u) << "the users' handle is freed";
  }
}

// The count the host reports is not taken at its word; reading is also bounded by the size of the
// handle. A count of 40 with two records still gives one flagged user and finds Carl. A count of 1
// stops after Anna, so Carl is not found, and a negative count reads nothing.
TEST_F(teamwork_test, user_names_are_read_within_their_fields_and_records_within_the_handle) {
  const std::u16string long_first(300, u'a'), long_second(300, u'b');
  struct bad_case {
    const char* name;
    std::function<void(tw::state&)> setup;
    std::string flagged;
    std::string second_user;
  } cases[] = {
      {"count_beyond_the_records", [](tw::state& s) { s.reported_count = 40; }, "1", "Carl"},
      {"negative_count", [](tw::state& s) { s.reported_count = -1; }, "0", ""},
      {"fewer_than_held", [](tw::state& s) { s.reported_count = 1; }, "1", ""},
      {"no_handle_with_a_count", [](tw::state& s) { s.null_user_handle = true; }, "0", ""},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    tw::reset();
    tw::current().users = {{1, u"Anna", u"Berg", 1}, {2, u"Carl", u"Dahl", 0}};
    c.setup(tw::current());
    EXPECT_EQ(std::to_string(app_.flagged_user_count()), c.flagged);
    EXPECT_EQ(app_.user_name(2), c.second_user);
    EXPECT_EQ(leaked(), 0u);
  }

  // Both names are 300 characters and overrun their fields. The first must stop at 256 and the
  // second at 264, without running on into what follows.
  tw::reset();
  tw::current().users = {{4, long_first, long_second, 0}};
  EXPECT_EQ(app_.user_name(4), std::string(256, 'a'))
      << "a name without terminator ends with its field";
  EXPECT_EQ(app_.user_name_2(4), std::string(264, 'b'));
  EXPECT_EQ(leaked(), 0u);
}

// With no locations from the host the answer is an empty text, and marking the project as shared
// afterwards must not change that.
TEST_F(teamwork_test, a_project_without_locations_has_no_path_or_name) {
  tw::current().null_locations = true;
  EXPECT_EQ(app_.project_path(), "");
  EXPECT_EQ(app_.project_name(), "");
  tw::current().shared = true;
  EXPECT_EQ(app_.project_path(), "");
}

// ---- Rights ----

TEST_F(teamwork_test, object_kinds_name_the_hosts_guids) {
  // Several codes can name one kind: 1001 and 1002 share a guid and differ in the right they ask
  // for, create for the first and modify for the second.
  const struct {
    int32_t code;
    const char* guid;
  } cases[] = {
      {1001, "702A8569-EA8F-4DE8-900C-696980FB13D6"},
      {1002, "702A8569-EA8F-4DE8-900C-696980FB13D6"},
      {1013, "156BCF98-CFA6-4BE0-BC2C-8252D640A9FB"},
      {1022, "F97013BD-662E-42A1-A749-9C73CD2D0790"},
      {1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB"},
      {1030, "D13F8A89-2AEC-4C32-B04E-85A5393F9C47"},
      {1037, "3E3C2443-ABC6-41F2-8304-EF39DBD17B2C"},
      {1061, "258B2630-3098-48EA-8923-F712214FBDAE"},
      {1062, "A806E46D-9A0A-4FD0-AFB4-B6401CECE9DA"},
      {1023, "00000000-0000-0000-0000-000000000000"},
      {1045, "00000000-0000-0000-0000-000000000000"},
      {1059, "00000000-0000-0000-0000-000000000000"},
      {1000, "00000000-0000-0000-0000-000000000000"},
      {1063, "00000000-0000-0000-0000-000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(guid_to_string(teamwork_object_guid(c.code)), c.guid) << c.code;
}

// The last two differ in who says what: for shared_refused_by_host, PROJ reports a shared project
// but the teamwork_is_shared slot answers 0.
enum class project { not_shared, unknown, shared, shared_refused_by_host };
struct granted {
  bool create, modify;
};
constexpr granted none{false, false}, create{true, false}, modify{false, true};

// The calls column is as much a part of the result as the answer: it fixes which host functions
// are asked and in which order.
struct right_case {
  const char* name;
  project kind;
  int32_t code;
  granted rights;
  bool answer;
  strings calls;
};

const strings shared_asked = {"PROJ", "teamwork_is_shared"};
// Takes the first list by value, so that shared_asked stays as it is for the next row.
strings and_then(strings first, const strings& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Code 1030 accepts either right: create is asked first, and modify only when create is denied, so
// "either_by_create" shows one right call and "either_by_modify" two. Code 1045 is within the
// range but names no kind, so it is allowed without asking for a right, while 0 and 2000 are
// refused. In a project that is not shared, even 2000 is allowed after PROJ alone.
TEST_F(teamwork_test, rights_ask_the_host_only_for_the_right_a_code_names) {
  const std::string c = "teamwork_has_create_right", m = "teamwork_has_modify_right";
  const right_case cases[] = {
      {"not_shared", project::not_shared, 1001, none, true, {"PROJ"}},
      {"not_shared_any_code", project::not_shared, 2000, none, true, {"PROJ"}},
      {"project_unknown", project::unknown, 1001, create, false, {"PROJ"}},
      {"host_says_not_shared", project::shared_refused_by_host, 1001, create, false, shared_asked},
      {"create", project::shared, 1001, create, true, and_then(shared_asked, {c})},
      {"create_denied", project::shared, 1001, modify, false, and_then(shared_asked, {c})},
      {"modify", project::shared, 1002, modify, true, and_then(shared_asked, {m})},
      {"modify_denied", project::shared, 1002, create, false, and_then(shared_asked, {m})},
      {"pair_1060", project::shared, 1060, create, true, and_then(shared_asked, {c})},
      {"pair_1061", project::shared, 1061, modify, true, and_then(shared_asked, {m})},
      {"either_by_create", project::shared, 1030, create, true, and_then(shared_asked, {c})},
      {"either_by_modify", project::shared, 1030, modify, true, and_then(shared_asked, {c, m})},
      {"either_denied", project::shared, 1030, none, false, and_then(shared_asked, {c, m})},
      {"either_1062", project::shared, 1062, modify, true, and_then(shared_asked, {c, m})},
      {"no_kind_in_range", project::shared, 1045, none, true, shared_asked},
      {"code_zero", project::shared, 0, none, false, shared_asked},
      {"code_2000", project::shared, 2000, none, false, shared_asked},
  };
  for (const right_case& rc : cases) {
    SCOPED_TRACE(rc.name);
    tw::reset();
    host().clear_faults();
    tw::current().shared = rc.kind != project::not_shared;
    if (rc.kind == project::unknown) fail(failing::proj);
    if (rc.kind == project::shared_refused_by_host)
      host().inject({"teamwork_is_shared", std::nullopt, 0, 0});
    // Rows that expect a denial often grant the opposite right, so that asking for the wrong one
    // would show up as a true answer.
    tw::grant(teamwork_object_guid(rc.code), rc.rights.create, rc.rights.modify);
    // Set after the preparation, so that calls() is compared with what this one question asked of
    // the host.
    mark();
    EXPECT_EQ(has_teamwork_right(rc.code), rc.answer);
    EXPECT_EQ(calls(), rc.calls);
  }
}

// Code 1045 needs no right and is allowed in a shared project, yet here it is denied too: without
// the slot the check ends after PROJ, before the code matters.
TEST_F(teamwork_test, a_host_without_the_shared_slot_grants_nothing) {
  tw::current().shared = true;
  tw::grant(teamwork_object_guid(1001), true, true);
  remove("teamwork_is_shared");
  EXPECT_FALSE(has_teamwork_right(1001));
  EXPECT_FALSE(has_teamwork_right(1045));
  EXPECT_EQ(calls(), (strings{"PROJ", "PROJ"}));
}

// An offline teamwork project is one that PROJ reports as shared and that is not online. Switching
// online on turns the answer over while the project stays shared.
TEST_F(teamwork_test, project_flags_come_from_proj_and_the_teamwork_slots) {
  tw::current().shared = true;
  tw::current().online = false;
  EXPECT_TRUE(project_is_teamwork());
  EXPECT_TRUE(project_is_shared());
  EXPECT_FALSE(project_is_online());
  EXPECT_TRUE(project_is_offline_teamwork());
  tw::current().online = true;
  EXPECT_FALSE(project_is_offline_teamwork());
  fail(failing::proj);
  EXPECT_FALSE(project_is_teamwork());
  EXPECT_FALSE(project_is_offline_teamwork());
}

// ---- Reservations ----

enum class hostile { none, refuses, does_nothing, no_right, not_shared, project_unknown, unlocked };

// The row names give the meaning of the status numbers: 1 is free, 2 held by this user, 3 held by
// another, and 0 is a kind that isn't lockable.
struct reservation_case {
  const char* name;
  int32_t status;
  hostile host_does;
  bool answer;
  int asked;  // reservations or releases asked of the host
  int32_t status_after;
};

class teamwork_reservation : public teamwork_test {
 protected:
  static constexpr int32_t code = 1004;  // modify
  // Brings the host to the row's starting point. Everything is reset first, then each hostile
  // value leaves out or spoils one condition, so a row fails for one reason only.
  void prepare(const reservation_case& c, const char* refused_op) {
    tw::reset();
    host().clear_faults();
    tw::state& s = tw::current();
    s.shared = c.host_does != hostile::not_shared;
    const host::guid kind = teamwork_object_guid(code);
    if (c.host_does != hostile::no_right) tw::grant(kind, false, true);
    // Two conflicting objects are always supplied, so that the status call has a list to hand over
    // and the leak check in check() has something to catch. Without this call the status reads 0.
    if (c.host_does != hostile::unlocked)
      tw::set_lockable(kind, c.status, {teamwork_object_guid(1001), teamwork_object_guid(1030)});
    if (c.host_does == hostile::refuses)
      host().inject({refused_op, std::nullopt, 0, host::err_generic});
    // The host reports no error here but leaves the status alone. The expected answer is still
    // false, so success can't be concluded from the host's reply.
    s.reserve_does_nothing = s.release_does_nothing = c.host_does == hostile::does_nothing;
    if (c.host_does == hostile::project_unknown) fail(failing::proj);
    mark();
  }
  // Shared by reserve and release: op names the host function both for the injected refusal and
  // for the count, and act is the function under test.
  void check(const reservation_case& c, const char* op, bool (*act)(int32_t)) {
    SCOPED_TRACE(c.name);
    prepare(c, op);
    EXPECT_EQ(act(code), c.answer);
    EXPECT_EQ(count_of(op), c.asked);
    EXPECT_EQ(tw::status_of(teamwork_object_guid(code)), c.status_after);
    EXPECT_EQ(leaked(), 0u) << "the conflicts list is freed";
    // When the project is unknown the work must end at PROJ, with no question about rights or
    // status.
    if (c.host_does == hostile::project_unknown) {
      EXPECT_EQ(calls(), strings{"PROJ"});
    }
  }
};

// Only a free kind is asked for: status 1 becomes 2 after one request. A kind already held
// succeeds with no request, and one held by another fails without trying.
TEST_F(teamwork_reservation, reserve_takes_a_free_kind_and_keeps_a_held_one) {
  const reservation_case cases[] = {
      {"held", 2, hostile::none, true, 0, 2},
      {"free", 1, hostile::none, true, 1, 2},
      {"held_by_another", 3, hostile::none, false, 0, 3},
      {"refused", 1, hostile::refuses, false, 1, 1},
      {"answered_without_acting", 1, hostile::does_nothing, false, 1, 1},
      {"no_right", 1, hostile::no_right, false, 0, 1},
      {"not_shared", 1, hostile::not_shared, false, 0, 1},
      {"project_unknown", 1, hostile::project_unknown, false, 0, 1},
      {"not_locked", 1, hostile::unlocked, false, 0, 0},
  };
  for (const reservation_case& c : cases)
    check(c, "teamwork_reserve_lockable", reserve_teamwork_object);
}

// The mirror of reserving: status 2 becomes 1 after one request, and a kind that is already free
// counts as released with no request. A refusal leaves it held at 2.
TEST_F(teamwork_reservation, release_frees_a_held_kind_and_keeps_a_free_one) {
  const reservation_case cases[] = {
      {"held", 2, hostile::none, true, 1, 1},
      {"free", 1, hostile::none, true, 0, 1},
      {"held_by_another", 3, hostile::none, false, 0, 3},
      {"refused", 2, hostile::refuses, false, 1, 2},
      {"answered_without_acting", 2, hostile::does_nothing, false, 1, 2},
      {"no_right", 2, hostile::no_right, false, 0, 2},
      {"project_unknown", 2, hostile::project_unknown, false, 0, 2},
      {"not_locked", 2, hostile::unlocked, false, 0, 0},
  };
  for (const reservation_case& c : cases)
    check(c, "teamwork_release_lockable", release_teamwork_object);
}

TEST_F(teamwork_reservation, the_status_hands_over_the_objects_in_the_way) {
  tw::current().shared = true;
  const host::guid kind = teamwork_object_guid(code);
  const host::guid a = teamwork_object_guid(1001), b = teamwork_object_guid(1030);
  tw::set_lockable(kind, 3, {a, b});
  // The handle starts empty and belongs to the caller; teamwork_status grows it to fit, and the
  // test frees it at the end.
  HostHandle conflicts = BMAllocateHandle(0, 0, 0);
  ASSERT_EQ(teamwork_status(code, conflicts), 3);
  // Two guids of 16 bytes each, packed with nothing between them, so the second starts at byte 16.
  ASSERT_EQ(BMGetHandleSize(conflicts), 32);
  host::guid first, second;
  std::memcpy(first.bytes.data(), *conflicts, 16);
  std::memcpy(second.bytes.data(), *conflicts + 16, 16);
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  BMKillHandle(&conflicts);
}

// The right is granted and the kind is free, so nothing but the missing slots can cause the
// denials. The status falls back to 0, which reads as not lockable, and a null conflicts handle is
// accepted.
TEST_F(teamwork_reservation, absent_teamwork_slots_deny) {
  tw::current().shared = true;
  tw::grant(teamwork_object_guid(code), true, true);
  tw::set_lockable(teamwork_object_guid(code), 1);
  for (const char* op : {"teamwork_has_modify_right", "teamwork_get_lockable_status",
                         "teamwork_reserve_lockable", "teamwork_release_lockable"})
    remove(op);
  EXPECT_FALSE(has_teamwork_right(code));
  EXPECT_EQ(teamwork_status(code, nullptr), 0);
  EXPECT_FALSE(reserve_teamwork_object(code));
  EXPECT_FALSE(release_teamwork_object(code));
}

}  // namespace
