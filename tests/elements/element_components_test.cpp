// An element's components as the host lists them: listed ones read from the listing database,
// the element's own from its local data, those not listed skipped; a failing read stops the walk.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "elements/element_support.h"
#include "framework/elements/components.h"
#include "hostsim/elements/components.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
namespace hc = hostsim::components;

// Plants listing rows and component lists in the simulated host and checks what get_components
// appends to the caller's vector. SetUp stores one element of type 19, wraps its record without a
// drawing and registers two rows of listing set 1. The tests then file components under that
// element's GUID, so the list must be in place before the call that reads it. Faults and shortened
// answers are armed just before the call they are meant for.
class element_components : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    host::element_record r;
    r.set<host::element_header::type>(19);
    const hostsim::stored_element& stored = store().add(r, {});
    element_.emplace(stored.record.full(), nullptr);
    // The five texts come back in this order as text(1) to text(5), so "m2" is text(4).
    hc::set_listing(1, 10, {"A-1", "Brick", "Facing brick", "m2", "wall"});
    hc::set_listing(1, 11, {"A-2", "Mortar", "", "kg", ""});
  }
  void TearDown() override {
    // Reverse order of SetUp: the element goes while the fixture it was built on still stands.
    element_.reset();
    element_fixture::TearDown();
  }
  // Carries only the key of a listing row; its texts stay empty, so any text read back must come
  // from the listing.
  static hc::component listed(uint32_t set, uint32_t listing, double quantity) {
    return {0, set, listing, 0, quantity, {}};
  }
  // Set and listing are 0 and the texts travel with the component itself.
  static hc::component own(uint32_t index, double quantity, hc::texts texts) {
    return {index, 0, 0, 2, quantity, std::move(texts)};
  }
  element_support::whole_record_element& element() { return *element_; }

 private:
  // Empty until SetUp has a stored record to build from, so element() is valid only between SetUp
  // and TearDown.
  std::optional<element_support::whole_record_element> element_;
};

TEST_F(element_components, listed_and_own_components_are_read_and_unlisted_ones_skipped) {
  // Four go in; the second, with 1 in its fourth field, is the one skipped.
  hc::set_components(element().get_guid(), {listed(1, 10, 12.5),
                                            {0, 5, 5, 1, 1.0, {}},
                                            own(3, 2.0, {"L-1", "Paint", "", "l", "x"}),
                                            listed(1, 11, 0.75)});
  // One entry is there beforehand: 1 held plus 3 read gives the 4 expected below.
  std::vector<Archi_component> out(1);
  ASSERT_TRUE(element().get_components(out));
  ASSERT_EQ(out.size(), 4u) << "appended after what the output held";
  EXPECT_EQ(out[0].type(), 0u);
  const Archi_component& brick = out[1];
  EXPECT_EQ(brick.type(), 19u);
  EXPECT_EQ(brick.guid(), element().get_guid());
  EXPECT_EQ(brick.set_index(), 1u);
  EXPECT_EQ(brick.listing_index(), 10u);
  EXPECT_EQ(brick.quantity(), 12.5);
  EXPECT_EQ(brick.text(1), "A-1");
  EXPECT_EQ(brick.text(2), "Brick");
  EXPECT_EQ(brick.text(3), "Facing brick");
  EXPECT_EQ(brick.text(4), "m2");
  EXPECT_EQ(brick.text(5), "wall");
  EXPECT_EQ(out[2].text(2), "Paint");
  EXPECT_EQ(out[2].quantity(), 2.0);
  EXPECT_EQ(out[3].text(1), "A-2");
  EXPECT_EQ(out[3].quantity(), 0.75);
}

TEST_F(element_components, none_answers_true_and_appends_nothing) {
  std::vector<Archi_component> out;
  EXPECT_TRUE(element().get_components(out));
  EXPECT_TRUE(out.empty());
  // A list holding only a skipped component counts as success, like no list.
  hc::set_components(element().get_guid(), {{0, 5, 5, 1, 1.0, {}}});
  EXPECT_TRUE(element().get_components(out));
  EXPECT_TRUE(out.empty());
}

TEST_F(element_components, a_failing_listing_read_stops_the_walk_and_keeps_the_earlier_ones) {
  // Row 99 was never registered in set 1, so the second read fails and the third is not reached,
  // although row 11 exists.
  hc::set_components(element().get_guid(),
                     {listed(1, 10, 1.0), listed(1, 99, 2.0), listed(1, 11, 3.0)});
  std::vector<Archi_component> out;
  EXPECT_FALSE(element().get_components(out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text(2), "Brick");

  host().inject({"element_get_components", std::nullopt, 0, host::err_generic});
  out.clear();
  EXPECT_FALSE(element().get_components(out));
  EXPECT_TRUE(out.empty());
}

// A short reference handle is read by whole 56-byte entries; texts that fill their fields are
// read within them.
TEST_F(element_components, short_references_and_unterminated_texts_stay_within_their_bounds) {
  const std::string long_code(40, 'c'), long_name(200, 'n');
  hc::set_listing(2, 1, {long_code, "", long_name, "", std::string(100, 'u')});
  hc::set_components(element().get_guid(), {listed(2, 1, 1.0), listed(1, 10, 2.0)});
  // Two entries take 112 bytes; one byte less leaves 111, which holds one whole entry, so the
  // second component is dropped without an error.
  host().short_answer("element_get_components", 1);
  std::vector<Archi_component> out;
  EXPECT_TRUE(element().get_components(out));
  ASSERT_EQ(out.size(), 1u);
  // The texts of 40, 200 and 100 characters are cut to their fields' 32, 128 and 72.
  EXPECT_EQ(out[0].text(1), std::string(32, 'c'));
  EXPECT_EQ(out[0].text(3), std::string(128, 'n'));
  EXPECT_EQ(out[0].text(5), std::string(72, 'u'));
}

}  // namespace
