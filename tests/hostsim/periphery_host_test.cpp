// The simulated host's object hotspots and object settings dialog, element sets, components
// and the record of layer writes, through the add-on's forwarders.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "host/attribute_records.h"
#include "host/listing_records.h"
#include "host/object_records.h"
#include "host/object_settings_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/elements/components.h"
#include "hostsim/elements/sets.h"
#include "hostsim/library/library.h"
#include "hostsim/elements/object_hotspots.h"
#include "hostsim/dialogs/object_settings.h"
#include "hostsim/library/parameters.h"
#include "kit/element_fixture.h"
#include "kit/transcript_lines.h"

namespace {

namespace ob = host::object;
namespace eh = host::element_header;
namespace os = hostsim::object_settings;

// Shared ground of the tests below: an object or line is seeded into the simulated store, and the
// forwarders are then called as the add-on would call them, with records and handles. The suites
// are named by aliases of this one class, so a change here reaches the object, set and component
// tests alike.
class periphery_host : public testkit::element_fixture {
 protected:
  // Stores an object of library part 9. The two ratios differ so that swapping them would show:
  // they multiply the part's a and b, which makes a part of 3.0 by 0.5 a box of 3 by 1.
  const hostsim::stored_element& object(double x, double y, double angle, bool mirrored) {
    host::element_record r;
    r.set<ob::library_index>(9);
    r.set<ob::x>(x);
    r.set<ob::y>(y);
    r.set<ob::angle>(angle);
    r.set<ob::mirrored>(mirrored ? 1 : 0);
    r.set<ob::x_ratio>(1.0);
    r.set<ob::y_ratio>(2.0);
    return seed(ob::type, r);
  }
  // Returns the host's code; xy holds a point only after no_error, so callers assert the code
  // before reading it. Points are counted from 1.
  static int32_t hotspot(const host::guid& g, uint16_t n, double xy[2]) {
    host::neig_record neig;
    neig.set<host::neig::type>(13);
    neig.set<host::neig::guid>(g);
    neig.set<host::neig::point>(n);
    return host_utility_call('NTOC', neig.data(), xy, nullptr);
  }
};

using object_placement_host = periphery_host;

TEST_F(object_placement_host, hotspots_default_to_the_corners_of_the_box) {
  // Part 9 is changed in place through the reference, before any object is seeded, as the expected
  // corners follow from its a and b.
  auto& part = *hostsim::library::find(9);
  part.a = 3.0;
  part.b = 0.5;
  struct row {
    double angle;
    bool mirrored;
    double corners[4][2];
  };
  // Corners run from the insertion point along the object's own x axis, then round the box. Turned
  // by a quarter, the offset (3, 1) becomes (-1, 3), so the third corner is (0, 4). Mirrored, the
  // x offsets change sign: 1 - 3 gives -2, and the order of the corners stays.
  const row rows[] = {
      {0, false, {{1, 1}, {4, 1}, {4, 2}, {1, 2}}},
      {std::numbers::pi / 2, false, {{1, 1}, {1, 4}, {0, 4}, {0, 1}}},
      {0, true, {{1, 1}, {-2, 1}, {-2, 2}, {1, 2}}},
  };
  for (const row& r : rows) {
    // Adding 10 for a mirrored row keeps its trace apart from the plain row of the same angle.
    SCOPED_TRACE(r.angle + (r.mirrored ? 10 : 0));
    const auto& e = object(1, 1, r.angle, r.mirrored);
    for (uint16_t n = 1; n <= 4; ++n) {
      double xy[2];
      ASSERT_EQ(hotspot(e.guid(), n, xy), host::no_error);
      // Near, not equal: the cosine of the rounded quarter turn is not exactly zero.
      EXPECT_NEAR(xy[0], r.corners[n - 1][0], 1e-12);
      EXPECT_NEAR(xy[1], r.corners[n - 1][1], 1e-12);
    }
    double xy[2];
    EXPECT_EQ(hotspot(e.guid(), 5, xy), host::err_bad_parameter) << "beyond the last";
  }
}

TEST_F(object_placement_host, set_hotspots_replace_the_box_and_other_elements_are_refused) {
  const auto& e = object(0, 0, 0, false);
  // One point given in place of four. The object lies unturned at the origin with an x ratio of 1,
  // so x comes back as 7.
  hostsim::object_hotspots::set_hotspots(e.guid(), {{7, 8}});
  double xy[2];
  ASSERT_EQ(hotspot(e.guid(), 1, xy), host::no_error);
  EXPECT_EQ(xy[0], 7.0);
  // The box would have had a second corner; the refusal shows that the list replaces the corners
  // instead of adding to them.
  EXPECT_EQ(hotspot(e.guid(), 2, xy), host::err_bad_parameter);
  // Two different refusals: an element that exists but is no object is a bad parameter, while a
  // GUID that no element has counts as deleted.
  EXPECT_EQ(hotspot(seed_line(0, 0, 1, 1).guid(), 1, xy), host::err_bad_parameter);
  EXPECT_EQ(hotspot(host::guid{{9}}, 1, xy), host::err_deleted);
}

TEST_F(object_placement_host, the_settings_dialog_plays_its_scripts_in_order) {
  host::object_settings_record settings;
  settings.set<eh::type>(ob::type);
  // This call comes before any script is queued, yet it still leaves the first of the four dialog
  // lines checked at the end.
  EXPECT_EQ(host_interface_call('OBJS', settings.data(), nullptr, nullptr), host::err_cancel)
      << "unscripted: cancelled";

  hostsim::stored_parameter length_parameter;
  length_parameter.record.set<host::parameter::type_code>(2);
  // 9 counts the letters of the name without the terminating zero, so it must change along with
  // the name.
  std::memcpy(length_parameter.record.data() + host::parameter::name_offset, "ac_length", 9);
  hostsim::library::find(9)->parameters = {length_parameter};
  host::element_record defaults = store().defaults(ob::type, 0);
  defaults.set<ob::x>(4.0);
  store().defaults(ob::type, 0) = defaults;
  // Three answers are queued, and each later call takes the next one: OK with a layer and a
  // parameter, then a cancel, then an error code handed back as the call's result.
  os::answer a;
  a.layer = 3;
  a.parameters = {{"ac_length", 2.5}};
  os::script(a);
  os::script(os::cancel());
  os::answer failing;
  failing.code = host::err_bad_parameter;
  os::script(failing);

  ASSERT_EQ(host_interface_call('OBJS', settings.data(), nullptr, nullptr), host::no_error);
  // The test never sets x in this record, so 4.0 can only have come from the stored defaults
  // changed above.
  EXPECT_EQ(settings.get<ob::x>(), 4.0) << "from the tool's defaults";
  EXPECT_EQ(settings.get<eh::layer>(), 3);
  HostHandle list = settings.get<host::object_settings::parameters>();
  ASSERT_NE(list, nullptr);
  // The list belongs to the caller. It is copied before being disposed of, and the pointer found
  // below points into the copy, which must outlive it.
  const hostsim::parameter_list got = hostsim::copy_parameter_list(list);
  hostsim::dispose_parameter_list(list);
  const hostsim::stored_parameter* length = hostsim::find_parameter(got, "ac_length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->number(), 2.5);

  EXPECT_EQ(host_interface_call('OBJS', settings.data(), nullptr, nullptr), host::err_cancel);
  EXPECT_EQ(host_interface_call('OBJS', settings.data(), nullptr, nullptr),
            host::err_bad_parameter);
  EXPECT_THAT(testkit::lines(host(), {"dialog"}),
              ::testing::ElementsAre("dialog: object settings (variation 0) -> cancelled",
                                     "dialog: object settings (variation 0) -> OK, layer 3, part 9",
                                     "dialog: object settings (variation 0) -> cancelled",
                                     "dialog: object settings (variation 0) -> code 0x81060068"));
}

TEST_F(object_placement_host, layer_writes_are_recorded_with_their_flags) {
  auto& tables = host().attributes();
  host::attribute_record layer;
  layer.set<host::attribute_header::type>(2);
  layer.set<host::attribute_header::index>(2);
  // Type and index select the layer, and the call fills in the rest, so that the modify below
  // writes back a full record with only the flags changed.
  ASSERT_EQ(host_attribute_get(layer.data()), host::no_error);
  layer.set<host::attribute_header::flags>(0x12);
  ASSERT_EQ(host_attribute_modify(layer.data(), nullptr), host::no_error);
  // Exactly one entry: reading the layer is not recorded as a write.
  ASSERT_EQ(tables.layer_writes.size(), 1u);
  EXPECT_EQ(tables.layer_writes[0].index, 2);
  EXPECT_EQ(tables.layer_writes[0].flags, 0x12);
}

using element_sets_host = periphery_host;

TEST_F(element_sets_host, sets_keep_members_and_user_data_and_hand_out_copies) {
  const host::guid a = seed_line(0, 0, 1, 1).guid(), b = seed_line(0, 0, 2, 2).guid();
  // A member list is GUIDs of 16 bytes laid end to end, so two members take 32 bytes and the
  // second starts at byte 16.
  HostHandle members = BMAllocateHandle(32, 0, 0);
  std::memcpy(*members, a.bytes.data(), 16);
  std::memcpy(*members + 16, b.bytes.data(), 16);
  HostHandle bytes = BMAllocateHandle(2, 0, 0);
  (*bytes)[0] = 5;
  (*bytes)[1] = 6;
  host::user_data_record data;
  data.set<host::user_data::version>(4);
  data.set<host::user_data::data>(bytes);
  host::guid set;
  ASSERT_EQ(host_element_set_create(members, data.data(), set.bytes.data()), host::no_error);
  // Both inputs are freed as soon as the set exists. The reads below can succeed only if the set
  // kept copies of the members and of the user data.
  BMKillHandle(&members);
  BMKillHandle(&bytes);
  EXPECT_FALSE(set.is_null());

  host::handle guids = nullptr;
  host::user_data_record out;
  ASSERT_EQ(host_element_set_get_data(set.bytes.data(), &guids, out.data()), host::no_error);
  ASSERT_EQ(BMGetHandleSize(guids), 32);
  EXPECT_EQ(std::memcmp(*guids + 16, b.bytes.data(), 16), 0);
  EXPECT_EQ(out.get<host::user_data::version>(), 4);
  HostHandle copy = out.get<host::user_data::data>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ((*copy)[1], 6);
  // The handles handed out are the caller's to free, the one inside the user data record included.
  BMKillHandle(&guids);
  BMKillHandle(&copy);

  host::guid none;
  host::handle found = nullptr;
  ASSERT_EQ(host_element_set_find(none.bytes.data(), &found), host::no_error);
  // One set exists, so the list is a single GUID of 16 bytes.
  EXPECT_EQ(BMGetHandleSize(found), 16) << "the null GUID: every set";
  BMKillHandle(&found);
  const host::guid c = seed_line(0, 0, 3, 3).guid();
  // Being in no set is a success with a null handle, not an error, so callers must test the handle
  // before asking its size.
  ASSERT_EQ(host_element_set_find(c.bytes.data(), &found), host::no_error);
  EXPECT_EQ(found, nullptr) << "in no set: no list";

  ASSERT_EQ(host_element_set_delete(set.bytes.data()), host::no_error);
  EXPECT_EQ(host_element_set_delete(set.bytes.data()), host::err_deleted);
  EXPECT_EQ(host_element_set_get_data(set.bytes.data(), &guids, out.data()), host::err_deleted);
}

TEST_F(element_sets_host, a_set_of_unknown_members_or_outside_an_undo_step_is_refused) {
  HostHandle members = BMAllocateHandle(16, 2, 0);
  // Sixteen bytes of 7 form a GUID that no seeded element has.
  std::memset(*members, 7, 16);
  host::guid set;
  EXPECT_EQ(host_element_set_create(members, nullptr, set.bytes.data()), host::err_deleted);
  EXPECT_TRUE(set.is_null());
  BMKillHandle(&members);
  // Ends the open undo step, so that the next call is made outside one. Only failure is required
  // there, not a particular code.
  host_undo_close();
  EXPECT_NE(host_element_set_create(nullptr, nullptr, set.bytes.data()), host::no_error);
  // Neither refused call may leave a set behind.
  EXPECT_TRUE(hostsim::element_sets::sets().empty());
}

using element_components_host = periphery_host;

TEST_F(element_components_host, references_and_listing_records_of_an_element) {
  const auto& line = seed_line(0, 0, 1, 1);
  // Component 6 carries a text of its own and component 4 has none, which decides the two local
  // look-ups further down.
  hostsim::components::set_components(
      line.guid(), {{4, 1, 2, 0, 1.5, {}}, {6, 0, 0, 2, 2.5, {"own", "", "", "", ""}}});
  hostsim::components::set_listing(1, 2, {"code", "name", "", "", ""});
  host::handle refs = nullptr;
  int32_t count = 0;
  ASSERT_EQ(host_element_get_components(19, line.index(), &refs, &count), host::no_error);
  ASSERT_EQ(count, 2);
  // Two references of 56 bytes each; the second is therefore read from byte 56, before the handle
  // is freed.
  ASSERT_EQ(BMGetHandleSize(refs), 112);
  const host::component_reference_record second(*refs + 56);
  EXPECT_EQ(second.get<host::component_reference::own_index>(), 6u);
  EXPECT_EQ(second.get<host::component_reference::kind>(), 2u);
  EXPECT_EQ(second.get<host::component_reference::quantity>(), 2.5);
  BMKillHandle(&refs);

  host::listing_record record;
  record.set<host::listing::kind>(3);
  record.set<host::listing::set_index>(1);
  record.set<host::listing::listing_index>(2);
  ASSERT_EQ(host_listing_get_data(record.data()), host::no_error);
  // Texts start at byte 16 and lie 32 bytes apart, so the second is at 48.
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 48), "name");
  // The same record is reused: the component's own text now stands at byte 16, where the listing's
  // "code" was.
  ASSERT_EQ(host_listing_get_local_data(6, 19, line.index(), record.data()), host::no_error);
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 16), "own");
  EXPECT_EQ(host_listing_get_local_data(4, 19, line.index(), record.data()),
            host::err_bad_parameter);
  // Set and listing index still name a known listing, so the kind alone causes the refusal.
  record.set<host::listing::kind>(1);
  EXPECT_EQ(host_listing_get_data(record.data()), host::err_bad_parameter);
  EXPECT_EQ(host_element_get_components(19, 99, &refs, &count), host::err_deleted);
}

}  // namespace
