// The element's host operations against the simulated host: following a transformation, the
// edit parameters each code sends, observers, user data, locks, teamwork, the group and
// selection tests and the neig types.
#include <gmock/gmock.h>

#include <numbers>

#include "element_support.h"
#include "framework/app/event.h"
#include "framework/construction/line.h"
#include "framework/elements/neig.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/elements/user_data.h"
#include "hostsim/core/environment.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
using namespace element_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace eh = host::element_header;
namespace ep = host::edit_params;
namespace tr = host::transform;

// Runs the element operations on lines kept by the simulated host and checks both the answers and
// what reached the host. The fixture puts spy_edit in the host's element_edit slot; it records
// each parameter block in g_edits and passes the call on through g_real_edit, so edits still
// change the store. Other checks count entries in the call log, read the transcript or look into
// the store. Transformations come from the host, not from the event, so a test sets one before it
// calls follow_transformation. The two globals are shared by all tests here and set afresh in
// SetUp.
std::vector<host::edit_params_record> g_edits;
// The entry spy_edit forwards to; null until SetUp fills it, so the spy must not be installed
// earlier.
host::fn::element_edit g_real_edit = nullptr;

// Records before forwarding, so a call the host then refuses is still seen. It must keep the
// slot's exact signature, because it is installed through a void pointer that the compiler can't
// check.
int32_t spy_edit(host::module_token t, host::handle neigs, int32_t count, const void* params) {
  g_edits.emplace_back(params);
  return g_real_edit(t, neigs, count, params);
}

// Only the event code is set. Callers keep the record in a named local because the event is built
// from a pointer to its data.
host::notification_record event_record(int32_t code) {
  host::notification_record r;
  r.set<host::notification::event_code>(code);
  return r;
}

class element_host_ops_test : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    g_edits.clear();
    // Must come before the redirect: read afterwards, the slot would give spy_edit itself, and the
    // spy would call itself without end.
    g_real_edit = host_stub<host::fn::element_edit>(host::slot::element_edit);
    redirect(host::slot::element_edit, reinterpret_cast<void*>(&spy_edit));
    host().set_call_log(true);
  }
  Archi_line wrap(const hostsim::stored_element& e) {
    return Archi_line(e.record, &plan_, nullptr);
  }
  // Counts since SetUp turned the log on, not since the last check, so a test that wants a
  // difference takes a count first.
  int calls_of(const std::string& op) {
    int n = 0;
    for (const auto& c : host().calls()) n += c.op == op;
    return n;
  }
  // Built with the fixture object, so before SetUp redirects the slot and turns on the log.
  Archi_plan plan_{nullptr, 0, true};
};

// ---- Following a transformation ----

struct follow_case {
  // Names the row in failure messages through SCOPED_TRACE.
  const char* label;
  host::fourcc code;
  // What the event's transformation holds: displacement, axis, origin, rotation, dz, ratio.
  double dx, dy, ax, ay, ox, oy, rx, ry, dz, ratio;
  // What the edit parameters carry: origin, begin, end, resize point.
  double origin[2], begin[3], end[3], resize[2];
};

// Each code picks its own inputs. With origin (4,5) and displacement (1,2), 'PHST' runs from the
// origin to (5,7), while 'DRAG' starts at zero and ends at the bare displacement with dz as z.
// 'ROTZ' about (2,3) with rotation (0,1) goes from (3,3), one unit along x, to (2,4). 'RSIZ' puts
// its end one unit along x, (5,5), and its resize point ratio units along, (6,5). 'MIRR' ends at
// origin plus axis, (4,6). Inputs a code ignores are often non-zero, so a leak would show.
const follow_case follow_cases[] = {
    {"rotz", 'ROTZ', 0, 0, 0, 0, 2, 3, 0, 1, 0, 0, {2, 3}, {3, 3, 0}, {2, 4, 0}, {0, 0}},
    {"drag", 'DRAG', 1, 2, 0, 0, 5, 5, 0, 0, 3, 0, {0, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0}},
    {"phst", 'PHST', 1, 2, 0, 0, 4, 5, 0, 0, 3, 0, {0, 0}, {4, 5, 0}, {5, 7, 0}, {0, 0}},
    {"pdst_as_phst", 'PDST', 1, 2, 0, 0, 4, 5, 0, 0, 3, 0, {0, 0}, {4, 5, 0}, {5, 7, 0}, {0, 0}},
    {"rsiz", 'RSIZ', 0, 0, 0, 0, 4, 5, 0, 0, 0, 2, {0, 0}, {4, 5, 0}, {5, 5, 0}, {6, 5}},
    {"stre", 'STRE', 1, 2, 0, 0, 4, 5, 0, 0, 3, 0, {0, 0}, {0, 0, 0}, {1, 2, 0}, {0, 0}},
    {"vstr", 'VSTR', 1, 2, 0, 0, 4, 5, 0, 0, 3, 0, {0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 0}},
    {"elev", 'ELEV', 1, 2, 0, 0, 4, 5, 0, 0, 3, 0, {0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 0}},
    {"mirr", 'MIRR', 0, 0, 0, 1, 4, 5, 0, 0, 0, 0, {0, 0}, {4, 5, 0}, {4, 6, 0}, {0, 0}},
    {"unknown_sends_0", 'GENE', 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, {0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0}},
};

TEST_F(element_host_ops_test, follow_transformation_sends_the_edit_parameters_of_each_code) {
  Archi_line l = wrap(seed_line(0, 0, 1, 0));
  const host::notification_record edit_event = event_record(4);
  for (const follow_case& c : follow_cases) {
    SCOPED_TRACE(c.label);
    host::transform_record t;
    t.set<tr::edit_code>(c.code);
    t.set<tr::displacement_x>(c.dx);
    t.set<tr::displacement_y>(c.dy);
    t.set<tr::mirror_axis_x>(c.ax);
    t.set<tr::mirror_axis_y>(c.ay);
    t.set<tr::origin_x>(c.ox);
    t.set<tr::origin_y>(c.oy);
    t.set<tr::rotation_x>(c.rx);
    t.set<tr::rotation_y>(c.ry);
    t.set<tr::vertical_displacement>(c.dz);
    t.set<tr::resize_ratio>(c.ratio);
    host().set_transform(t);
    // Emptied for each row, so the single entry checked below belongs to this row.
    g_edits.clear();
    const bool known = c.code != host::fourcc('GENE');
    // The answer is left unchecked because the table also holds a code that isn't known; the block
    // sent is what counts here.
    l.follow_transformation(Archi_element_event(edit_event.data()));
    // Stops the test before g_edits[0] is read from an empty vector. The unknown code must reach
    // the host as well.
    ASSERT_EQ(g_edits.size(), 1u);
    host::edit_params_record want;
    // For the unknown code the field keeps its default, while 'PDST' is sent under its own code,
    // though with the points of 'PHST'.
    if (known) want.set<ep::edit_code>(c.code);
    // Set for every code, the unknown one included.
    want.set<ep::with_delete>(1);
    want.set<ep::origin_x>(c.origin[0]);
    want.set<ep::origin_y>(c.origin[1]);
    want.set<ep::first_x>(c.begin[0]);
    want.set<ep::first_y>(c.begin[1]);
    want.set<ep::first_z>(c.begin[2]);
    want.set<ep::second_x>(c.end[0]);
    want.set<ep::second_y>(c.end[1]);
    want.set<ep::second_z>(c.end[2]);
    want.set<ep::resize_reference_x>(c.resize[0]);
    want.set<ep::resize_reference_y>(c.resize[1]);
    // Compares whole records, so a field that is not named above must still hold its default.
    EXPECT_EQ(g_edits[0], want);
  }
}

TEST_F(element_host_ops_test, follow_transformation_of_another_event_or_without_one_does_nothing) {
  Archi_line l = wrap(seed_line(0, 0, 1, 0));
  host::transform_record t;
  t.set<tr::edit_code>('DRAG');
  t.set<tr::displacement_x>(5);
  host().set_transform(t);
  // Code 3 is not the edit event; a transformation is ready, so only the event check can stop the
  // call.
  const host::notification_record changed = event_record(3);
  EXPECT_FALSE(l.follow_transformation(Archi_element_event(changed.data())));
  EXPECT_FALSE(l.follow_transformation(Archi_element_event()));
  EXPECT_EQ(calls_of("notify_get_transform"), 0) << "touches nothing";

  host().set_transform_failure(host::err_generic);
  const host::notification_record edit = event_record(4);
  EXPECT_FALSE(l.follow_transformation(Archi_element_event(edit.data())));
  EXPECT_THAT(g_edits, IsEmpty()) << "a failed query leaves the element untouched";
  // Had the drag gone through, the end would be at 1 + 5 = 6.
  EXPECT_EQ(store().find(l.get_guid())->record.get<host::line::end_x>(), 1);
}

TEST_F(element_host_ops_test, a_failed_edit_writes_the_report_line_with_flag_1) {
  Archi_line l = wrap(seed_line(0, 0, 1, 0));
  host::transform_record t;
  t.set<tr::edit_code>('DRAG');
  host().set_transform(t);
  host().inject({"element_edit", std::nullopt, 1, host::err_generic});
  const host::notification_record edit = event_record(4);
  EXPECT_FALSE(l.follow_transformation(Archi_element_event(edit.data())));
  EXPECT_TRUE(host().transcript_contains("report: [flag 1] Error in host_element_edit"));
  const auto report = std::find_if(host().calls().begin(), host().calls().end(),
                                   [](const auto& c) { return c.op == "report_write"; });
  ASSERT_NE(report, host().calls().end());
  EXPECT_EQ(report->args, "\"Error in host_element_edit\", 1");
  // The edit needs a host handle for the neig; when that allocation fails, the answer is false
  // just as for a refused edit.
  hostsim::memory::fail_allocation(1);
  EXPECT_FALSE(l.follow_transformation(Archi_element_event(edit.data()))) << "no neig handle";
}

TEST_F(element_host_ops_test, a_line_followed_through_drag_and_rotz_ends_moved_in_the_store) {
  // The line (1,0)-(2,0) dragged by (1,2) becomes (2,2)-(3,2); a quarter turn maps (x,y) to
  // (-y,x), which gives (-2,2)-(-2,3). The drag has to come first, since the other order ends
  // elsewhere.
  Archi_line l = wrap(seed_line(1, 0, 2, 0));
  const host::notification_record edit = event_record(4);
  host::transform_record drag;
  drag.set<tr::edit_code>('DRAG');
  drag.set<tr::displacement_x>(1);
  drag.set<tr::displacement_y>(2);
  host().set_transform(drag);
  ASSERT_TRUE(l.follow_transformation(Archi_element_event(edit.data())));
  host::transform_record rotz;
  rotz.set<tr::edit_code>('ROTZ');
  rotz.set<tr::rotation_x>(0);
  rotz.set<tr::rotation_y>(1);  // a quarter turn about the origin
  host().set_transform(rotz);
  ASSERT_TRUE(l.follow_transformation(Archi_element_event(edit.data())));
  // The edits changed the host's store; the wrapper must fetch the record again before its
  // coordinates are compared.
  ASSERT_TRUE(l.reload());
  EXPECT_NEAR(l.begin().x(), -2, 1e-12);
  EXPECT_NEAR(l.begin().y(), 2, 1e-12);
  EXPECT_NEAR(l.end().x(), -2, 1e-12);
  EXPECT_NEAR(l.end().y(), 3, 1e-12);
  EXPECT_TRUE(host().transcript_contains("element: edited type 19 #1 ('ROTZ')"));

  // edit sends a block directly, with neither event nor transformation. The simulated host takes
  // 'ELEV' for a line and refuses 'RSIZ', and the refusal comes back as false.
  host::edit_params_record elev;
  elev.set<ep::edit_code>('ELEV');
  EXPECT_TRUE(l.edit(elev));
  host::edit_params_record unknown;
  unknown.set<ep::edit_code>('RSIZ');
  EXPECT_FALSE(l.edit(unknown));
  hostsim::memory::fail_allocation(1);
  EXPECT_FALSE(l.edit(elev)) << "no neig handle";
}

// ---- Observers, user data, locks, teamwork ----

TEST_F(element_host_ops_test, observe_attaches_once_and_is_observed_asks_each_time) {
  Archi_line l = wrap(seed_line(0, 0, 1, 0));
  Archi_line other = wrap(seed_line(0, 0, 2, 0));
  EXPECT_FALSE(l.is_observed());
  ASSERT_TRUE(l.observe(true));
  // With false the attach is made without first asking for the list; with true the list is asked
  // first.
  ASSERT_TRUE(other.observe(false));
  EXPECT_TRUE(l.is_observed());
  const int attaches = calls_of("element_attach_observer");
  EXPECT_TRUE(l.observe(true));
  EXPECT_EQ(calls_of("element_attach_observer"), attaches) << "already observed: no attach";
  EXPECT_TRUE(l.observe(false)) << "the host takes a second attach quietly";
  // Asked by the two is_observed calls on l and by its two observe(true) calls; the two
  // observe(false) calls add none.
  EXPECT_EQ(calls_of("element_list_observed"), 4);

  host().short_answer("element_list_observed", 1);
  EXPECT_FALSE(other.is_observed()) << "the second header is cut: not read";
  ASSERT_TRUE(l.stop_observing());
  EXPECT_FALSE(l.is_observed());
  EXPECT_FALSE(l.stop_observing());
  // The second line is still attached, so this false comes from the failed query: a caller can't
  // tell "not observed" from "could not ask".
  host().inject({"element_list_observed", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(other.is_observed());
}

TEST_F(element_host_ops_test, user_data_round_trip_keeps_the_sign_the_flags_and_the_bytes) {
  Archi_line l = wrap(seed_line(0, 0, 1, 0));
  element_user_data out_data(3);
  EXPECT_EQ(out_data.get_platform(), 0x5757);
  out_data.set_flags(0xA5);
  // The source handle is killed before the data is used, so the user data must hold bytes of its
  // own by then.
  HostHandle source = BMAllocateHandle(5, 0, 0);
  std::memcpy(*source, "bytes", 5);
  ASSERT_TRUE(out_data.set_data(source, 5));
  // The second call replaces the five bytes by the first four, which is why "byte" comes back
  // below.
  ASSERT_TRUE(out_data.set_data(source, 4)) << "resized";
  BMKillHandle(&source);
  ASSERT_TRUE(l.set_user_data(out_data));
  // The test kills the handle itself, through a local, because BMKillHandle takes the address of a
  // handle variable.
  HostHandle mine = out_data.get_handle();
  BMKillHandle(&mine);

  element_user_data back;
  ASSERT_TRUE(l.get_user_data(back));
  EXPECT_EQ(back.get_version(), 3);
  EXPECT_EQ(back.get_platform(), 0x5757);
  EXPECT_EQ(back.get_flags(), 0xA5u);
  HostHandle bytes = back.get_handle();
  ASSERT_EQ(BMGetHandleSize(bytes), 4);
  EXPECT_EQ(std::string(*bytes, 4), "byte");
  // The handle filled by get_user_data is likewise for the reader to kill.
  BMKillHandle(&bytes);

  ASSERT_TRUE(l.delete_user_data());
  element_user_data none;
  EXPECT_FALSE(l.get_user_data(none));
  EXPECT_EQ(none.get_handle(), nullptr);
}

TEST_F(element_host_ops_test, lock_fails_the_editable_test_and_unlock_restores_it) {
  Archi_line l = wrap(seed_line(0, 0, 1, 0));
  const host::guid g = l.get_guid();
  l.lock();
  EXPECT_FALSE(host_element_test(g.bytes.data(), host::element_test::editable, 0));
  // Locking affects only the editable test; other tests of the same element still pass.
  EXPECT_TRUE(host_element_test(g.bytes.data(), host::element_test::visible_layer, 0));
  l.unlock();
  EXPECT_TRUE(host_element_test(g.bytes.data(), host::element_test::editable, 0));
  // lock has no answer to check, so the failure is seen only in the store's flag staying off.
  hostsim::memory::fail_allocation(1);
  l.lock();
  EXPECT_FALSE(store().find(g)->locked) << "no handle: nothing happens";
}

TEST_F(element_host_ops_test, reservation_release_and_conflicts) {
  Archi_line a = wrap(seed_line(0, 0, 1, 0));
  Archi_line b = wrap(seed_line(0, 0, 2, 0));
  Archi_select empty(&plan_, 0);
  // Counted beforehand so that the comparison shows no release call was added for the empty set.
  const int before = calls_of("teamwork_release_elements");
  EXPECT_FALSE(plan_.release_elements(empty));
  EXPECT_FALSE(plan_.reserve_elements(empty, nullptr));
  EXPECT_EQ(calls_of("teamwork_release_elements"), before) << "no host call";

  // Starts with one entry, so an empty list afterwards proves that a successful reservation clears
  // it.
  std::vector<host::guid> conflicts{host::guid{}};
  ASSERT_TRUE(a.reserve(&conflicts));
  EXPECT_THAT(conflicts, IsEmpty());
  EXPECT_EQ(store().find(a.get_guid())->reserved, hostsim::stored_element::reservation::ours);
  ASSERT_TRUE(a.release());
  EXPECT_EQ(store().find(a.get_guid())->reserved, hostsim::stored_element::reservation::none);

  store().find(b.get_guid())->reserved = hostsim::stored_element::reservation::others;
  Archi_select set(&plan_, 0);
  // The set would otherwise delete a and b, which are locals of this test. It has to be said
  // before the set goes out of scope.
  set.disown_elements();
  set.add(&a, false);
  set.add(&b, false);
  // One element held by others refuses the whole set: the free one must stay unreserved, and only
  // the blocking GUID is listed.
  EXPECT_FALSE(plan_.reserve_elements(set, &conflicts));
  EXPECT_THAT(conflicts, ElementsAre(b.get_guid()));
  EXPECT_EQ(store().find(a.get_guid())->reserved, hostsim::stored_element::reservation::none)
      << "refused whole";
  EXPECT_FALSE(b.reserve(nullptr));
  // The conflict list is one 16-byte GUID; a byte less leaves no whole entry. The reservation
  // still fails, so an empty list alone doesn't mean success.
  host().short_answer("teamwork_reserve_elements", 1);
  EXPECT_FALSE(b.reserve(&conflicts));
  EXPECT_THAT(conflicts, IsEmpty()) << "a cut GUID is not read";
  // Both elements are free again, and the conflict list may be null when the caller doesn't want
  // it.
  store().find(b.get_guid())->reserved = hostsim::stored_element::reservation::none;
  ASSERT_TRUE(plan_.reserve_elements(set, nullptr));
  ASSERT_TRUE(plan_.release_elements(set));
}

// ---- Group and selection tests, neig types ----

TEST_F(element_host_ops_test, is_grouped_by_the_second_guid_then_the_suspension_then_the_group) {
  host::element_record r;
  r.set<eh::type>(19);
  host::guid g;
  // One non-zero byte is enough to make the GUID count as set.
  g.bytes[4] = 4;
  EXPECT_FALSE(whole_record_element(r, nullptr).is_grouped());
  r.set<eh::group_guid>(g);
  EXPECT_TRUE(whole_record_element(r, nullptr).is_grouped());
  // Suspending groups hides membership that rests on the group GUID alone.
  hostsim::environment::current().groups_suspended = true;
  EXPECT_FALSE(whole_record_element(r, nullptr).is_grouped());
  // The second GUID is tested before the suspension, so it answers true even while groups are
  // suspended.
  r.set<eh::second_guid>(g);
  EXPECT_TRUE(whole_record_element(r, nullptr).is_grouped());
}

TEST_F(element_host_ops_test, is_selected_only_for_its_own_type_and_guid) {
  Archi_line l = wrap(seed_line(0, 0, 1, 0));
  Archi_line other = wrap(seed_line(0, 0, 2, 0));
  EXPECT_FALSE(l.is_selected()) << "nothing selected";
  host::neig_record n = other.get_neig();
  store().select(n, true);
  EXPECT_FALSE(l.is_selected());
  n = l.get_neig();
  // Neither half of a neig is enough alone: the one selected before had the right type and another
  // GUID.
  n.set<host::neig::type>(1);  // a wall's neig type with the line's GUID
  store().select(n, true);
  EXPECT_FALSE(l.is_selected()) << "the type must be the element's own";
  store().select(n, false);
  store().select(l.get_neig(), true);
  EXPECT_TRUE(l.is_selected());
  // Its selection from above was never taken back, so several selected elements are each found.
  EXPECT_TRUE(other.is_selected());
  // The line is still selected in the store; a failed read of the selection answers false.
  host().inject({"selection_get", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(l.is_selected());
}

TEST_F(element_host_ops_test, neig_types_both_ways) {
  // The two directions are not exact inverses: 39 and 40 both lead to type 19, but type 19 leads
  // only to 40. 0 stands for "no match" both ways.
  EXPECT_EQ(element_type_to_neig(19), 40u);
  EXPECT_EQ(element_type_to_neig(3), 0u);
  EXPECT_EQ(element_type_to_neig(26), 52u);
  EXPECT_EQ(neig_to_element_type(40), 19u);
  EXPECT_EQ(neig_to_element_type(39), 19u) << "a line's point";
  EXPECT_EQ(neig_to_element_type(13), 6u);
  EXPECT_EQ(neig_to_element_type(2), 0u) << "the host refuses: 0";
}

}  // namespace
