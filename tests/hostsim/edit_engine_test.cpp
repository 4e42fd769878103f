// The simulated host's edit by code over objects, columns, lines and walls, and its element
// services: observers, user data, locks and teamwork reservation.
#include <gmock/gmock.h>

#include <numbers>

#include "host/construction_records.h"
#include "host/drafting_records.h"
#include "host/forwarders.h"
#include "hostsim/elements/elements.h"
#include "kit/element_fixture.h"

namespace {

namespace eh = host::element_header;
namespace ep = host::edit_params;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
constexpr double pi = std::numbers::pi;

// Builds the packed lists the services take: one entry of the given size per guid, with the 16
// guid bytes at the given offset. With 32-byte entries and offset 8, the second guid starts at
// byte 40. The offset plus 16 must fit in the entry, and the caller frees the handle.
HostHandle list_of(const std::vector<host::guid>& guids, std::size_t entry, std::size_t at) {
  HostHandle h = BMAllocateHandle(int32_t(guids.size() * entry), 2, 0);
  for (std::size_t i = 0; i < guids.size(); ++i)
    std::memcpy(*h + i * entry + at, guids[i].bytes.data(), 16);
  return h;
}

class edit_engine_test : public testkit::element_fixture {
 protected:
  // An element of each kind the engine knows, at x 1 on the x axis (lines and walls to x 2).
  host::guid make(uint32_t type) {
    host::element_record r;
    switch (type) {
      case host::wall::type:
        r.set<host::wall::begin_x>(1);
        r.set<host::wall::end_x>(2);
        // A nonzero arc, so that a mirror edit has a sign to turn.
        r.set<host::wall::arc_angle>(0.5);
        break;
      case host::column::type:
        r.set<host::column::origin_x>(1);
        break;
      case host::line::type:
        r.set<host::line::begin_x>(1);
        r.set<host::line::end_x>(2);
        break;
      // Any type not named above is filled in as a placed object, so only a type with that record
      // layout may end up here.
      default:
        r.set<host::placed_object::x>(1);
        break;
    }
    return seed(type, r).guid();
  }
  // Takes the count from the list itself, so it always matches; tests of a wrong count call
  // host_element_edit directly. The answer is saved before the temporary list is freed.
  int32_t edit(const std::vector<host::guid>& guids, const host::edit_params_record& p) {
    HostHandle neigs = list_of(guids, host::neig::size, 8);
    const int32_t answer = host_element_edit(neigs, int32_t(guids.size()), p.data());
    BMKillHandle(&neigs);
    return answer;
  }
  // Packs one edit: the code, the two points that define it and the origin, which rotation turns
  // about. The with_delete value of 1 is what the store later shows as the edit's flag.
  static host::edit_params_record params(host::fourcc code, std::array<double, 3> begin,
                                         std::array<double, 3> end, double ox = 0, double oy = 0) {
    host::edit_params_record p;
    p.set<ep::edit_code>(code);
    p.set<ep::with_delete>(1);
    p.set<ep::origin_x>(ox);
    p.set<ep::origin_y>(oy);
    p.set<ep::first_x>(begin[0]);
    p.set<ep::first_y>(begin[1]);
    p.set<ep::first_z>(begin[2]);
    p.set<ep::second_x>(end[0]);
    p.set<ep::second_y>(end[1]);
    p.set<ep::second_z>(end[2]);
    return p;
  }
  // Returns a copy, a snapshot that later edits do not touch. The element must exist, since the
  // lookup is not checked.
  hostsim::stored_record record(const host::guid& g) { return store().find(g)->record; }
};

// The fields each kind carries after one edit: position (x, y), a second point, angle, height.
struct moved {
  // The second point counts only for lines and walls, and the angle only for objects and columns.
  // The line's height is not compared either, so those places in the table hold 0.
  double x, y, x2, y2, angle, height;
};

// Expected results after the edit is applied to fresh elements from make(). The mirrored flag
// belongs to the object and the arc to the wall.
struct edit_case {
  const char* label;
  host::edit_params_record params;
  moved object, column, line, wall;
  unsigned char mirrored;
  double arc;
};

TEST_F(edit_engine_test, drag_rotate_mirror_and_elevate_each_kind) {
  // The change is the second point minus the first. DRAG from 0, 0, 0 to 1, 2, 3 moves an object
  // from 1, 0 to 2, 2 and lifts it by 3. ELEV takes just the z part, 3 - 1 = 2, and ignores the 5,
  // 5 in plan. A line has no height to raise, so ELEV leaves it where it is.
  const edit_case cases[] = {
      {"drag",
       params('DRAG', {0, 0, 0}, {1, 2, 3}),
       {2, 2, 0, 0, 0, 3},
       {2, 2, 0, 0, 0, 3},
       {2, 2, 3, 2, 0, 0},
       {2, 2, 3, 2, 0, 3},
       0,
       0.5},
      {"rotz_a_quarter_turn_about_the_origin",
       params('ROTZ', {1, 0, 0}, {0, 1, 0}),
       {0, 1, 0, 0, pi / 2, 0},
       {0, 1, 0, 0, pi / 2, 0},
       {0, 1, 0, 2, 0, 0},
       {0, 1, 0, 2, 0, 0},
       0,
       0.5},
      {"rotz_about_another_origin",
       params('ROTZ', {3, 0, 0}, {1, 2, 0}, 1, 0),
       {1, 0, 0, 0, pi / 2, 0},
       {1, 0, 0, 0, pi / 2, 0},
       {1, 0, 1, 1, 0, 0},
       {1, 0, 1, 1, 0, 0},
       0,
       0.5},
      {"rotz_about_an_origin_off_both_axes",
       params('ROTZ', {1, 0, 0}, {2, 1, 0}, 1, 1),
       {2, 1, 0, 0, pi / 2, 0},
       {2, 1, 0, 0, pi / 2, 0},
       {2, 1, 2, 2, 0, 0},
       {2, 1, 2, 2, 0, 0},
       0,
       0.5},
      {"mirr_about_the_y_axis",
       params('MIRR', {0, 0, 0}, {0, 1, 0}),
       {-1, 0, 0, 0, pi, 0},
       {-1, 0, 0, 0, pi, 0},
       {-1, 0, -2, 0, 0, 0},
       {-1, 0, -2, 0, 0, 0},
       1,
       -0.5},
      {"elev",
       params('ELEV', {0, 0, 1}, {5, 5, 3}),
       {1, 0, 0, 0, 0, 2},
       {1, 0, 0, 0, 0, 2},
       {1, 0, 2, 0, 0, 0},
       {1, 0, 2, 0, 0, 2},
       0,
       0.5},
  };
  // ROTZ turns by the angle between the two points as seen from the origin; their distance from it
  // does not matter. With the origin at 1, 1, the points 1, 0 and 2, 1 lie in directions 0, -1 and
  // 1, 0, a quarter turn. An object at 1, 0 has the offset 0, -1, which becomes 1, 0 and puts it
  // at 2, 1. A line's end at 2, 0 has the offset 1, -1, which becomes 1, 1 and lands on 2, 2.
  for (const edit_case& c : cases) {
    SCOPED_TRACE(c.label);
    // New elements for each case, so every edit starts from x 1 and not from the previous result.
    // All four kinds go through a single call.
    const host::guid o = make(6), col = make(2), l = make(19), w = make(1);
    ASSERT_EQ(edit({o, col, l, w}, c.params), host::no_error);
    namespace po = host::placed_object;
    auto r = record(o);
    // A small tolerance is needed because the sine and cosine of a quarter turn are not exact in
    // doubles.
    EXPECT_NEAR(r.get<po::x>(), c.object.x, 1e-12);
    EXPECT_NEAR(r.get<po::y>(), c.object.y, 1e-12);
    EXPECT_NEAR(r.get<po::angle>(), c.object.angle, 1e-12);
    EXPECT_NEAR(r.get<po::level>(), c.object.height, 1e-12);
    // A mirrored object cannot be described by its angle alone, so the flag goes with it: about
    // the y axis the angle 0 becomes pi and the flag 1.
    EXPECT_EQ(r.get<po::mirrored>(), c.mirrored);
    r = record(col);
    EXPECT_NEAR(r.get<host::column::origin_x>(), c.column.x, 1e-12);
    EXPECT_NEAR(r.get<host::column::origin_y>(), c.column.y, 1e-12);
    EXPECT_NEAR(r.get<host::column::angle>(), c.column.angle, 1e-12);
    EXPECT_NEAR(r.get<host::column::base_level>(), c.column.height, 1e-12);
    r = record(l);
    EXPECT_NEAR(r.get<host::line::begin_x>(), c.line.x, 1e-12);
    EXPECT_NEAR(r.get<host::line::begin_y>(), c.line.y, 1e-12);
    EXPECT_NEAR(r.get<host::line::end_x>(), c.line.x2, 1e-12);
    EXPECT_NEAR(r.get<host::line::end_y>(), c.line.y2, 1e-12);
    r = record(w);
    EXPECT_NEAR(r.get<host::wall::begin_x>(), c.wall.x, 1e-12);
    EXPECT_NEAR(r.get<host::wall::begin_y>(), c.wall.y, 1e-12);
    EXPECT_NEAR(r.get<host::wall::end_x>(), c.wall.x2, 1e-12);
    EXPECT_NEAR(r.get<host::wall::end_y>(), c.wall.y2, 1e-12);
    EXPECT_NEAR(r.get<host::wall::base_level>(), c.wall.height, 1e-12);
    EXPECT_EQ(r.get<host::wall::arc_angle>(), c.arc) << "a mirrored arc turns the other way";
  }
  ASSERT_EQ(store().edits.size(), std::size(cases)) << "one recorded edit each";
  EXPECT_EQ(store().edits[0].code, host::fourcc('DRAG'));
  EXPECT_EQ(store().edits[0].flag, 1) << "the flag byte is recorded";
  EXPECT_EQ(store().edits[0].elements.size(), 4u);
  EXPECT_TRUE(host().transcript_contains("element: edited type 2 #1 ('DRAG')"));
}

TEST_F(edit_engine_test, refusals_change_nothing) {
  const host::guid o = make(6), slab = seed(8).guid();
  host::guid unknown;
  unknown.bytes[1] = 1;
  const auto drag = params('DRAG', {0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(edit({o}, params('RSIZ', {0, 0, 0}, {1, 0, 0})), host::err_bad_parameter);
  EXPECT_EQ(edit({o}, params(0, {0, 0, 0}, {1, 0, 0})), host::err_bad_parameter);
  // The two points differ only in z. In plan both are 1, 1, which gives no direction to mirror
  // about.
  EXPECT_EQ(edit({o}, params('MIRR', {1, 1, 0}, {1, 1, 5})), host::err_bad_parameter) << "no axis";
  // The object comes first in the list and could be moved, but one slab refuses the whole call.
  // The check at the end that x is still 1 shows that no element is edited before all have been
  // accepted.
  EXPECT_EQ(edit({o, slab}, drag), host::err_bad_parameter) << "a kind the engine lacks";
  EXPECT_EQ(edit({o, unknown}, drag), host::err_deleted);
  HostHandle neigs = list_of({o}, host::neig::size, 8);
  // The list holds one entry and the count says two, so the count is checked against the size of
  // the handle.
  EXPECT_EQ(host_element_edit(neigs, 2, drag.data()), host::err_bad_parameter) << "past the list";
  EXPECT_EQ(host_element_edit(neigs, 1, nullptr), host::err_bad_parameter);
  // Edits need an open undo step. This has to come after the other cases, because once the step is
  // closed every edit is refused whatever its arguments.
  ASSERT_EQ(host_undo_close(), host::no_error);
  EXPECT_EQ(host_element_edit(neigs, 1, drag.data()), host::err_bad_parameter) << "outside undo";
  BMKillHandle(&neigs);
  EXPECT_EQ(record(o).get<host::placed_object::x>(), 1);
  EXPECT_THAT(store().edits, IsEmpty());
}

// ---- Observers, user data, locks, teamwork ----

class element_host_ops_store_test : public edit_engine_test {
 protected:
  // Reads the service's list into guids. Entries are whole element headers, so the step is the
  // header size. The handle is null exactly when the count is 0, and otherwise belongs to the
  // caller. EXPECT is used because a fatal assertion cannot stand in a function that returns a
  // value.
  std::vector<host::guid> observed() {
    HostHandle list = nullptr;
    int32_t count = -1;
    EXPECT_EQ(host_element_list_observed(&list, &count), host::no_error);
    std::vector<host::guid> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(host::read<eh::guid>(*list + i * eh::size));
    EXPECT_EQ(list != nullptr, count > 0);
    BMKillHandle(&list);
    return out;
  }
  // Gives a copy of the stored header, which is what the observer and user data services identify
  // an element by. The element must still be in the store.
  host::element_header_record header(const host::guid& g) {
    return store().find(g)->record.header();
  }
};

TEST_F(element_host_ops_store_test,
       observers_in_attach_order_and_a_deleted_one_leaves_after_its_batch) {
  const host::guid a = make(19), b = make(1);
  EXPECT_THAT(observed(), IsEmpty());
  // The wall b is attached first although it was made second, so the list b, a shows the order of
  // attaching and not of creation.
  ASSERT_EQ(host_element_attach_observer(header(b).data(), 0), host::no_error);
  ASSERT_EQ(host_element_attach_observer(header(a).data(), 0), host::no_error);
  ASSERT_EQ(host_element_attach_observer(header(b).data(), 0), host::no_error);
  EXPECT_THAT(observed(), ElementsAre(b, a)) << "a second attach changes nothing";
  ASSERT_EQ(host_element_detach_observer(header(a).data()), host::no_error);
  EXPECT_EQ(host_element_detach_observer(header(a).data()), host::err_bad_parameter);
  // Attached again after the detach, a goes to the end, behind b.
  host_element_attach_observer(header(a).data(), 0);

  store().begin_batch();
  HostHandle list = list_of({b}, eh::size, 16);
  // The delete happens inside the batch, and b has to stay on the list until end_batch so that it
  // still counts as observed while the batch is handled.
  ASSERT_EQ(host_element_delete(list, 1), host::no_error);
  EXPECT_THAT(observed(), ElementsAre(b, a)) << "still observed while its batch runs";
  store().end_batch();
  BMKillHandle(&list);
  EXPECT_THAT(observed(), ElementsAre(a));

  host().element_batch({});  // nothing loaded: delivered to nobody, but the batch ends
  list = list_of({a}, eh::size, 16);
  ASSERT_EQ(host_element_delete(list, 1), host::no_error);
  BMKillHandle(&list);
  EXPECT_THAT(observed(), IsEmpty()) << "outside a batch it leaves at once";
}

TEST_F(element_host_ops_store_test, user_data_is_kept_copied_and_handed_out_afresh) {
  const host::guid a = make(6);
  host::user_data_record in;
  in.set<host::user_data::version>(2);
  in.set<host::user_data::platform>(0x5757);
  in.set<host::user_data::flags>(9);
  // Three bytes without a terminator, so the length has to come from the handle's size, as it does
  // when the text is read back.
  HostHandle data = BMAllocateHandle(3, 0, 0);
  std::memcpy(*data, "abc", 3);
  in.set<host::user_data::data>(data);
  host::user_data_record out;
  // An element without user data refuses the read and does not hand out an empty record.
  EXPECT_EQ(host_element_get_user_data(header(a).data(), out.data(), 0), host::err_bad_parameter);
  ASSERT_EQ(host_element_set_user_data(header(a).data(), in.data()), host::no_error);
  // The caller's handle is freed before the first read, so the bytes found later must be the
  // store's own copy.
  BMKillHandle(&data);
  // Two rounds, each freeing the handle it was given: the second would fail if the first had
  // received the stored handle and not a new one.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(host_element_get_user_data(header(a).data(), out.data(), 0), host::no_error);
    EXPECT_EQ(out.get<host::user_data::flags>(), 9u);
    HostHandle got = out.get<host::user_data::data>();
    EXPECT_EQ(std::string(*got, BMGetHandleSize(got)), "abc");
    BMKillHandle(&got);
  }
  ASSERT_EQ(host_element_clear_user_data(header(a).data()), host::no_error);
  EXPECT_FALSE(store().find(a)->user_data);
}

TEST_F(element_host_ops_store_test, a_locked_element_is_not_editable_nor_listed_as_editable) {
  const host::guid a = make(19), b = make(19);
  HostHandle list = list_of({a}, eh::size, 16);
  ASSERT_EQ(host_element_tool(list, 1, 'LOCK', nullptr), host::no_error);
  // The lock takes away editability alone; the element is still in view.
  EXPECT_FALSE(host_element_test(a.bytes.data(), host::element_test::editable, 0));
  EXPECT_TRUE(host_element_test(a.bytes.data(), host::element_test::in_view, 0));
  // Both elements are selected, the locked one too, so the shorter list below comes from the
  // filter and not from the selection.
  for (const auto& g : {a, b}) {
    host::neig_record n;
    n.set<host::neig::type>(40);
    n.set<host::neig::guid>(g);
    store().select(n, true);
  }
  host::selection_info_record info;
  HostHandle neigs = nullptr;
  // With true as the last argument the locked a is left out of both the count and the list, and b
  // becomes the first entry.
  ASSERT_EQ(host_selection_get(info.data(), &neigs, true), host::no_error);
  EXPECT_EQ(info.get<host::selection_info::count>(), 1) << "only the editable one";
  EXPECT_EQ(host::read<host::neig::guid>(*neigs), b);
  // The call hands out a second handle inside the info record, and it is freed here along with the
  // list.
  HostHandle region = info.get<host::selection_info::region>();
  BMKillHandle(&neigs);
  BMKillHandle(&region);
  ASSERT_EQ(host_element_tool(list, 1, 'ULCK', nullptr), host::no_error);
  EXPECT_TRUE(host_element_test(a.bytes.data(), host::element_test::editable, 0));
  BMKillHandle(&list);
}

TEST_F(element_host_ops_store_test, reserving_what_another_user_holds_answers_the_conflicts) {
  const host::guid a = make(6), b = make(6), c = make(6);
  store().find(b)->reserved = hostsim::stored_element::reservation::others;
  store().find(c)->reserved = hostsim::stored_element::reservation::others;
  HostHandle list = list_of({a, b, c}, 16, 0);
  HostHandle conflicts = nullptr;
  int32_t count = 0;
  // The call fails as a whole but still fills in the conflicts: two guids of 16 bytes make the 32
  // checked below, in the order they were asked for, so c is the second.
  EXPECT_EQ(host_teamwork_reserve_elements(list, 3, &conflicts, &count), host::err_generic);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(BMGetHandleSize(conflicts), 32);
  using second_guid = host::field<host::guid, 16>;
  EXPECT_EQ(host::read<second_guid>(*conflicts), c);
  BMKillHandle(&conflicts);
  // The free element is not reserved either: one conflict in the list means nothing is taken.
  EXPECT_EQ(store().find(a)->reserved, hostsim::stored_element::reservation::none);
  // The count of 1 limits the call to a, the first of the three in the handle. Null is accepted in
  // place of both outputs.
  ASSERT_EQ(host_teamwork_reserve_elements(list, 1, nullptr, nullptr), host::no_error);
  EXPECT_EQ(store().find(a)->reserved, hostsim::stored_element::reservation::ours);
  // Releasing a list that includes another user's elements is no error; those entries are passed
  // over and only a is given up.
  ASSERT_EQ(host_teamwork_release_elements(list, 3), host::no_error);
  EXPECT_EQ(store().find(a)->reserved, hostsim::stored_element::reservation::none);
  EXPECT_EQ(store().find(b)->reserved, hostsim::stored_element::reservation::others)
      << "another user's stays theirs";
  // The handle has room for three guids, so a count of 4 is refused.
  EXPECT_EQ(host_teamwork_release_elements(list, 4), host::err_bad_parameter);
  BMKillHandle(&list);
}

TEST_F(element_host_ops_store_test, faults_by_name_reach_every_service) {
  const host::guid a = make(6);
  const auto h = header(a);
  host::user_data_record ud;
  HostHandle list = list_of({a}, 16, 0), neigs = list_of({a}, 32, 8), out = nullptr;
  int32_t count = 0;
  const auto drag = params('DRAG', {0, 0, 0}, {1, 0, 0});
  // The calls are wrapped so that each one runs only after its own fault is in place. Their
  // arguments are captured by reference and must outlive the loop.
  const std::pair<const char*, std::function<int32_t()>> calls[] = {
      {"element_edit", [&] { return host_element_edit(neigs, 1, drag.data()); }},
      {"element_attach_observer", [&] { return host_element_attach_observer(h.data(), 0); }},
      {"element_detach_observer", [&] { return host_element_detach_observer(h.data()); }},
      {"element_list_observed", [&] { return host_element_list_observed(&out, &count); }},
      {"element_set_user_data", [&] { return host_element_set_user_data(h.data(), ud.data()); }},
      {"element_get_user_data", [&] { return host_element_get_user_data(h.data(), ud.data(), 0); }},
      {"element_clear_user_data", [&] { return host_element_clear_user_data(h.data()); }},
      {"teamwork_release_elements", [&] { return host_teamwork_release_elements(list, 1); }},
      {"teamwork_reserve_elements",
       [&] { return host_teamwork_reserve_elements(list, 1, &out, &count); }},
  };
  for (const auto& [op, call] : calls) {
    SCOPED_TRACE(op);
    // The fault is injected under the service's name right before the call, and its code must come
    // back unchanged.
    host().inject({op, std::nullopt, 1, host::code(0x81060123)});
    EXPECT_EQ(call(), host::code(0x81060123));
  }
  // A failing service writes no output, so the handle is still null and there is nothing to free.
  // The drag did not happen either: x would be 2.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(record(a).get<host::placed_object::x>(), 1);
  BMKillHandle(&list);
  BMKillHandle(&neigs);
}

}  // namespace
