// The store step's services: deleting by GUID, labels, the transfer of solid-element operations
// and the refresh of an object's parameters from what the host computes.
#include <gmock/gmock.h>

#include <cstring>

#include "Src/coverings/engine/covering_store.h"
#include "hostsim/elements/covering_services.h"
#include "hostsim/elements/solid_links.h"
#include "link_engine_kit.h"

namespace {

using namespace link_engine_kit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace po = host::placed_object;

// Runs each test inside an open undo step. It is opened after the base set-up and closed before
// the base tear-down, and only if it is still open, so a test may close it itself.
class covering_store : public project {
 protected:
  void SetUp() override {
    project::SetUp();
    ASSERT_EQ(host_undo_open(u"Store"), host::no_error);
  }
  void TearDown() override {
    if (host().undo_step_open()) host_undo_close();
    project::TearDown();
  }
  host::guid object() {
    host::element_record r = tc::settings();
    return store().add(r, {}).guid();
  }
  // Lists the operations in the store's order as "element partner flags". The operation code isn't
  // part of the text, so a test that cares about it has to look it up separately.
  std::vector<std::string> operations() {
    std::vector<std::string> out;
    for (const auto& o : hostsim::solid_links::all())
      out.push_back(name(o.element) + " " + name(o.partner) + " " + std::to_string(o.flags));
    return out;
  }
  // Counts over the whole log, including calls the test makes itself, so the moment a test
  // switches the log on decides what is counted.
  int calls_of(const std::string& op) {
    int n = 0;
    for (const auto& c : host().calls()) n += c.op == op;
    return n;
  }
};

// Tries two equal states: no operations on either side, then the same one on both. The two
// creations counted at the end are the test's own, which shows that the transfer added none.
TEST_F(covering_store, transfer_links_with_equal_operations_touches_nothing) {
  const host::guid h = slab(0, 0), c = object(), beam = slab(5, 5);
  host().set_call_log(true);
  coverings::transfer_links(h, c);
  EXPECT_EQ(calls_of("solid_link_create") + calls_of("solid_link_remove"), 0);
  ASSERT_EQ(host_solid_link_create(h.bytes.data(), beam.bytes.data(), 'SSUB', 3), 0);
  ASSERT_EQ(host_solid_link_create(c.bytes.data(), beam.bytes.data(), 'SSUB', 3), 0);
  coverings::transfer_links(h, c);
  EXPECT_EQ(calls_of("solid_link_create"), 2);
  EXPECT_EQ(calls_of("solid_link_remove"), 0);
}

// Only the wall operation differs, flags 1 against 4, yet both of the covering's operations are
// removed and made again, the equal one included. The slab's own two stay as they were.
TEST_F(covering_store, transfer_links_with_a_flag_difference_recreates_all) {
  const host::guid h = slab(0, 0), c = object(), beam = slab(5, 5), wall = slab(7, 7);
  host_solid_link_create(h.bytes.data(), beam.bytes.data(), 'SSUB', 3);
  host_solid_link_create(h.bytes.data(), wall.bytes.data(), 'SSUB', 1);
  host_solid_link_create(c.bytes.data(), beam.bytes.data(), 'SSUB', 3);
  host_solid_link_create(c.bytes.data(), wall.bytes.data(), 'SSUB', 4);
  // Switched on after the set-up, so the four creations above aren't counted.
  host().set_call_log(true);
  coverings::transfer_links(h, c);
  EXPECT_EQ(calls_of("solid_link_remove"), 2);
  EXPECT_EQ(calls_of("solid_link_create"), 2);
  EXPECT_THAT(operations(), ElementsAre("8#1 8#2 3", "8#1 8#3 1", "6#1 8#2 3", "6#1 8#3 1"));
}

// The covering starts with an operation on another object that its host lacks. The transfer drops
// it as well as adding the host's, so the covering ends with the host's set and not a union.
TEST_F(covering_store, transfer_links_gives_a_new_covering_the_hosts_operations) {
  const host::guid h = slab(0, 0), c = object(), beam = slab(5, 5), old = object();
  host_solid_link_create(h.bytes.data(), beam.bytes.data(), 'SADD', 2);
  host_solid_link_create(c.bytes.data(), old.bytes.data(), 'SSUB', 0);
  coverings::transfer_links(h, c);
  EXPECT_THAT(operations(), ElementsAre("8#1 8#2 2", "6#1 8#2 2"));
  EXPECT_EQ(hostsim::solid_links::find(c, beam)->code, host::fourcc('SADD'));
}

// Three cases in order: a null GUID does nothing, a failed allocation leaves the element in place
// and reports one line, and a normal call deletes it. The fault is reset before the last call,
// which would otherwise not show a plain deletion.
TEST_F(covering_store, delete_element_by_guid) {
  const host::guid c = object();
  coverings::delete_element_by_guid({});
  EXPECT_TRUE(exists(c));
  hostsim::memory::fail_allocation(1);
  coverings::delete_element_by_guid(c);
  hostsim::memory::fail_allocation(0);
  EXPECT_TRUE(exists(c));
  EXPECT_THAT(report_lines(), ElementsAre(link_engine_kit::memory_short_line));
  coverings::delete_element_by_guid(c);
  EXPECT_FALSE(exists(c));
}

// With either pointer null no label is made. With both, the link must run both ways: the covering
// holds the label's GUID and the label holds the covering's.
TEST_F(covering_store, recreate_label_needs_record_and_memo) {
  const host::guid c = object();
  host::element_record label;
  label.set<eh::type>(host::label::type);
  host::element_memo_record memo;
  coverings::recreate_label(&label, nullptr, c);
  coverings::recreate_label(nullptr, &memo, c);
  EXPECT_EQ(store().count(host::label::type), 0);
  coverings::recreate_label(&label, &memo, c);
  ASSERT_EQ(store().count(host::label::type), 1);
  const host::guid made = record_of(c).get<host::covering_object::label_guid>();
  EXPECT_EQ(record_of(made).get<host::label::labelled_guid>(), c);
}

// The placements are equal and both flags false, so this is neither a creation nor a move. The
// change flag goes to 1 and back to 0 around the change, the same GUID comes back, and the 7 put
// into change_a isn't what ends up stored.
TEST_F(covering_store, a_change_in_place_is_framed_by_the_change_flag) {
  const host::guid s = slab(3, 4);
  const host::guid c = attach(s, true);
  host::element_record r = record_of(c);
  r.set<host::covering_object::change_a>(7);
  host::element_memo_record memo;
  const coverings::store_request request{
      r, memo, s, coverings::placement_of(r), coverings::placement_of(r), false, false};
  host::guid out;
  uint32_t index = 0;
  EXPECT_EQ(coverings::store_covering(request, out, index), 0);
  EXPECT_EQ(out, c);
  EXPECT_EQ(index, 1u);
  EXPECT_THAT(hostsim::covering_services::change_flags(), ElementsAre(1, 0));
  EXPECT_EQ(record_of(c).get<host::covering_object::change_a>(), 0);
}

// A covering moved in place is dragged and turned into its new placement by the host's edits
// before its record is changed: with the change refused, it still stands where they put it.
TEST_F(covering_store, a_move_in_place_edits_the_covering_into_its_new_placement) {
  const host::guid s = slab(3, 4);
  const host::guid c = attach(s, true);
  host::element_record r = record_of(c);
  host::element_memo_record memo;
  const coverings::placement before = coverings::placement_of(r);
  coverings::placement now = before;
  now.x += 2;
  now.y -= 1;
  now.angle += 0.75;
  const coverings::store_request request{r, memo, s, now, before, false, true};
  host::guid out;
  uint32_t index = 0;
  // Refuses just the record change, once. The new position found below can then only have come
  // from the separate edits made before it.
  hostsim::faults::arm({"element_change_several", std::nullopt, 1, host::err_generic});
  EXPECT_NE(coverings::store_covering(request, out, index), 0);
  hostsim::faults::disarm();
  // The GUID is handed out although the call failed, and the placement is read through it.
  ASSERT_FALSE(out.is_null());
  const host::element_record placed = record_of(out);
  EXPECT_NEAR(placed.get<po::x>(), now.x, 1e-9);
  EXPECT_NEAR(placed.get<po::y>(), now.y, 1e-9);
  EXPECT_NEAR(placed.get<po::angle>(), now.angle, 1e-9);
}

TEST_F(covering_store, a_refused_creation_moves_no_label) {
  const host::guid s = slab(3, 4);
  host::element_record r = tc::settings();
  r.set<eh::type>(77);  // a type the host refuses
  host::element_record label;
  label.set<eh::type>(host::label::type);
  host::element_memo_record memo, label_memo;
  const coverings::store_request request{r, memo, s, {}, {}, true, false, &label, &label_memo};
  host::guid out;
  // Starts at 9 so that the 0 expected later proves the call resets it on failure. A label and its
  // memo are supplied too, so the absence of a label shows that the step stopped at the refused
  // creation.
  uint32_t index = 9;
  EXPECT_NE(coverings::store_covering(request, out, index), 0);
  EXPECT_TRUE(out.is_null());
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(store().count(host::label::type), 0);
}

// ---------------------------------------------------------------- the parameter refresh

// One 1080-byte record of a real value.
std::vector<unsigned char> real_parameter(const char* name, double value) {
  // The zero fill also ends the name, which is copied without its terminator. The type lies at
  // byte 0, the name at 8 and the value at 568, where value_of reads it back.
  std::vector<unsigned char> r(1080, 0);
  const uint32_t type = 4;
  std::memcpy(r.data(), &type, 4);
  std::memcpy(r.data() + 8, name, std::strlen(name));
  std::memcpy(r.data() + 568, &value, 8);
  return r;
}
double value_of(const std::vector<unsigned char>& parameters) {
  double v = 0;
  std::memcpy(&v, parameters.data() + 568, 8);
  return v;
}

class covering_store_refresh : public covering_store {
 protected:
  // The host computes the object's parameters with one value changed.
  void computed_differs(int32_t answer = 0, bool hand_over = true) {
    // The answer and the handing over of a list are set independently, so a test can pair an error
    // with a list or success with none. The lambda captures by value because it runs after this
    // function has returned.
    host().set_family_handler("utility_call", 'GPAR', [=](void* p1, void*, void*) {
      if (hand_over) {
        const std::vector<unsigned char> computed = real_parameter("ac_thickness", 0.25);
        host::handle list = BMAllocateHandle(int32_t(computed.size()), 0, 0);
        std::memcpy(*list, computed.data(), computed.size());
        host::write<host::parameter_editing::parameters>(p1, list);
      }
      return answer;
    });
  }
  host::guid with_parameters() {
    host::element_record r = tc::settings();
    return store()
        .add(r, {{host::element_memo::parameters::offset, real_parameter("ac_thickness", 0.1)}})
        .guid();
  }
  std::vector<unsigned char> stored_parameters(const host::guid& g) {
    return store().find(g)->memo.at(host::element_memo::parameters::offset);
  }
};

// The stored value goes from 0.1 to the computed 0.25, framed by the change flag like any change
// in place here. The memo is read first because the refresh works on it, and disposed of by the
// test.
TEST_F(covering_store_refresh, the_computed_list_replaces_the_parameters) {
  const host::guid c = with_parameters();
  computed_differs();
  host::element_memo_record memo;
  ASSERT_EQ(host_element_get_memo(c.bytes.data(), memo.data(), host::element_memo::all_parts), 0);
  coverings::refresh_object_parameters(record_of(c), memo);
  EXPECT_EQ(value_of(stored_parameters(c)), 0.25);
  EXPECT_THAT(hostsim::covering_services::change_flags(), ElementsAre(1, 0));
  host_dispose_element_memo(memo.data());
}

// A refresh needs both a zero answer and a list; each row lacks at least one. The memo must keep
// its very handle, the value stays 0.1, and the change flag is never touched, so no change was
// even begun.
TEST_F(covering_store_refresh, without_a_computed_list_nothing_changes) {
  struct row {
    int32_t answer;
    bool hand_over;
  };
  for (const row& r :
       {row{host::err_generic, false}, row{0, false}, row{host::err_generic, true}}) {
    const host::guid c = with_parameters();
    computed_differs(r.answer, r.hand_over);
    host::element_memo_record memo;
    ASSERT_EQ(host_element_get_memo(c.bytes.data(), memo.data(), host::element_memo::all_parts), 0);
    const host::handle kept = memo.get<host::element_memo::parameters>();
    coverings::refresh_object_parameters(record_of(c), memo);
    EXPECT_EQ(memo.get<host::element_memo::parameters>(), kept);
    EXPECT_EQ(value_of(stored_parameters(c)), 0.1);
    EXPECT_THAT(hostsim::covering_services::change_flags(), IsEmpty());
    host_dispose_element_memo(memo.data());
  }
}

}  // namespace
