// The user's edits as the simulated host reports them: the transformation the add-on reads back
// to repeat a drag, turn, mirror or elevation; reshapings reported with their edit code; and a
// deleted element whose read is refused while its links stay listed until the batch ends.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/column_records.h"
#include "host/construction_records.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/elements/user_actions.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace eh = host::element_header;
namespace ep = host::edit_params;
namespace tr = host::transform;
namespace ua = hostsim::user_actions;

// What one notification let the handler see. A links value of -1 means the list was not asked for
// or was refused, which differs from an element with 0 links.
struct seen {
  int32_t code;
  host::transform_record transform;
  int32_t transform_answer;
  int32_t read_answer;
  int32_t links;
};
// Lives at namespace scope because the handler is a plain function with no context argument to
// carry it. It must be emptied before each batch whose events are picked by index.
std::vector<seen> events;

// Asks its questions from inside the notification, since the transformation is no longer answered
// once the batch is over, and stores the answers for the test to check afterwards.
int32_t on_notification(const void* n) {
  seen s{host::read<host::notification::event_code>(n), {}, 0, 0, -1};
  s.transform_answer = host_notify_get_transform(s.transform.data());
  host::element_record r;
  // Copies just the header out of the notification; its guid is enough to identify the element to
  // the calls below.
  std::memcpy(r.data(), static_cast<const unsigned char*>(n) + host::notification::header_offset,
              eh::size);
  // For other codes read_answer stays 0 without any read having been made, so that 0 does not
  // stand for a successful read.
  if (s.code > 0) {
    s.read_answer = host_element_get(r.data(), 0);
    host::handle list = nullptr;
    int32_t count = 0;
    if (host_element_get_links(r.get<eh::guid>().bytes.data(), &list, &count) == 0) s.links = count;
    // Frees the list whenever a handle came back, whatever the call answered.
    if (list) BMKillHandle(&list);
  }
  events.push_back(s);
  return 0;
}

class user_reshape : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    // Events outlive a test, so leftovers from the one before would shift the indices the tests
    // rely on.
    events.clear();
    ASSERT_EQ(host_install_element_event_handler(&on_notification), 0);
  }
  void TearDown() override {
    // The options are shared state; without this reset, deleted_unreadable would carry over into
    // later tests.
    ua::current_options() = {};
    hostsim_fixture::TearDown();
  }
  // Puts the column straight into the host's store instead of going through a create call, then
  // has the store observe it.
  host::guid column(double x, double y) {
    host::element_record r;
    r.set<eh::type>(host::column::type);
    r.set<host::column::origin_x>(x);
    r.set<host::column::origin_y>(y);
    const host::guid g = host().elements().add(r, {}).guid();
    host().elements().observe(g);
    return g;
  }
};

TEST_F(user_reshape, an_edit_reports_the_transformation_that_repeats_it) {
  const host::guid c = column(2, 1);
  struct table_case {
    host::fourcc code;
    double first_x, first_y, second_x, second_y, second_z;
    // What the transformation must hold.
    double rotation_x, rotation_y, mirror_x, mirror_y, dz;
  };
  // The turn takes (1, 0) to (0, 1), a quarter turn, so the rotation reads as cosine 0 and sine 1.
  // The mirror axis runs from (0, 0) to (0, 2) and keeps its length of 2 rather than being scaled
  // to 1. The elevation takes its 0.5 from second_z alone.
  const table_case cases[] = {
      {'ROTZ', 1, 0, 0, 1, 0, 0, 1, 0, 0, 0},
      {'MIRR', 0, 0, 0, 2, 0, 0, 0, 0, 2, 0},
      {'ELEV', 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5},
  };
  for (const table_case& t : cases) {
    events.clear();
    host::edit_params_record p;
    p.set<ep::edit_code>(t.code);
    p.set<ep::first_x>(t.first_x);
    p.set<ep::first_y>(t.first_y);
    p.set<ep::second_x>(t.second_x);
    p.set<ep::second_y>(t.second_y);
    p.set<ep::second_z>(t.second_z);
    ASSERT_TRUE(ua::edit(host(), {c}, p));
    // One edited element gives three events: its own at index 1, between one that opens the batch
    // and one that closes it.
    ASSERT_EQ(events.size(), 3u);
    const seen& e = events[1];
    EXPECT_EQ(e.code, 4);
    ASSERT_EQ(e.transform_answer, 0);
    EXPECT_EQ(e.transform.get<tr::edit_code>(), t.code);
    EXPECT_NEAR(e.transform.get<tr::rotation_x>(), t.rotation_x, 1e-12);
    EXPECT_NEAR(e.transform.get<tr::rotation_y>(), t.rotation_y, 1e-12);
    EXPECT_NEAR(e.transform.get<tr::mirror_axis_x>(), t.mirror_x, 1e-12);
    EXPECT_NEAR(e.transform.get<tr::mirror_axis_y>(), t.mirror_y, 1e-12);
    EXPECT_NEAR(e.transform.get<tr::vertical_displacement>(), t.dz, 1e-12);
  }
  // Asked here, outside any notification, the same call that answered 0 in the handler is refused.
  host::transform_record after;
  EXPECT_NE(host_notify_get_transform(after.data()), 0) << "not answerable after the batch";
}

TEST_F(user_reshape, a_reshaping_changes_the_records_and_reports_an_edit_of_its_code) {
  const host::guid a = column(0, 0), b = column(1, 0);
  ASSERT_TRUE(ua::reshape(host(), {a, b}, 'RSIZ', [](host::element_record& r) {
    r.set<host::column::core_width>(0.6);
    r.set<eh::index>(99);  // the host keeps the identity
  }));
  // Two elements add two events to the opening and closing ones, so theirs are at 1 and 2.
  ASSERT_EQ(events.size(), 4u);
  for (int i : {1, 2}) {
    EXPECT_EQ(events[std::size_t(i)].code, 4);
    EXPECT_EQ(events[std::size_t(i)].transform.get<tr::edit_code>(), host::fourcc('RSIZ'));
  }
  for (const host::guid& g : {a, b}) {
    const hostsim::stored_element& e = *host().elements().find(g);
    EXPECT_EQ(e.record.get<host::column::core_width>(), 0.6);
    EXPECT_NE(e.index(), 99);
  }
}

TEST_F(user_reshape, a_deleted_element_that_cannot_be_read_keeps_its_links_until_the_batch_ends) {
  // Has to be set before the removal, because the read is attempted while the batch is running.
  ua::current_options().deleted_unreadable = true;
  const host::guid c = column(0, 0), other = column(3, 0);
  // Linked in both directions, so the checks at the end can show that links to the deleted column
  // go as well as links from it.
  hostsim::element_links::make(c, other, 0);
  hostsim::element_links::make(other, c, 0);
  ASSERT_TRUE(ua::remove(host(), {c}));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].code, 5);
  EXPECT_EQ(events[1].read_answer, host::err_deleted);
  // The links are still answered although the read was refused. The count is 1, not 2, so the call
  // does not add up both directions.
  EXPECT_EQ(events[1].links, 1);
  EXPECT_TRUE(hostsim::element_links::from(c).empty());
  EXPECT_TRUE(hostsim::element_links::from(other).empty()) << "both ways, after the batch";
}

}  // namespace
