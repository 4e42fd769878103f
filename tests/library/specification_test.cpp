// The specification: its cursor over the host's attribute tables, the lookups by index and by
// name, storing, and the layer operations.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "attribute_fixture.h"
#include "framework/library/attribute.h"
#include "framework/library/layer.h"

namespace {

using namespace Archi_frame;
namespace ah = host::attribute_header;
using ::testing::ElementsAreArray;

using position = std::pair<uint32_t, int32_t>;  // type, index

// The two helpers reach the same sequence by different roads: host_order reads the simulated
// tables directly, while walk goes through the cursor alone, so a cursor fault cannot slip into
// the expected list.
class specification : public attribute_test::attribute_fixture {
 protected:
  // Every attribute the host has, in the cursor's order: the oracle of the walks.
  std::vector<position> host_order(bool backward = false) {
    std::vector<position> all;
    // Indices run from 1 up to the count, and a removed one is passed over because find answers
    // null: with pen 2 gone the list begins (1,1), (1,3).
    for (uint32_t type = 1; type <= host::last_attribute_type; ++type)
      for (int32_t i = 1; i <= tables().count(type); ++i)
        if (tables().find(type, i)) all.emplace_back(type, i);
    // Turning the whole list round makes both the types and the indices fall, which is the order
    // previous() has to follow.
    if (backward) std::reverse(all.begin(), all.end());
    return all;
  }
  std::vector<position> walk(Archi_specification& s) {
    std::vector<position> seen;
    // A position may be read once first() has succeeded; with nothing to stand on, the result is
    // empty. After the loop the cursor still stands on the last attribute, because a failed next()
    // does not move it, and the backward walk starts from there.
    if (!s.first()) return seen;
    do seen.emplace_back(s.current_type(), s.current_index());
    while (s.next());
    return seen;
  }
  // Stands on the first attribute of the type without fixing it.
  void walk_to(Archi_specification& s, uint32_t type) {
    // Type 0 lifts a fixed type and returns to the first attribute. Each step is asserted, so a
    // type that is not there ends the helper instead of looping for ever; the assertion leaves
    // this helper, not the test that called it.
    ASSERT_TRUE(s.set_type(0));
    while (s.current_type() != type) ASSERT_TRUE(s.next());
  }
};

TEST_F(specification, the_walk_over_all_types_skips_holes_and_empty_types) {
  const struct {
    const char* name;
    std::function<void(hostsim::attribute_tables&)> change;
  } projects[] = {
      {"default", [](auto&) {}},
      {"holes inside and at the end",
       [](auto& t) {
         // The changes add up, since the tables are not restored between the rows: the next
         // project starts with these holes, pen 2 among them.
         t.remove(1, 2);
         t.remove(3, 3);
         t.remove(10, 1);
         t.remove(12, 1);
       }},
      {"no pens: the walk starts at the layers",
       [](auto& t) {
         for (int i = 1; i <= 4; ++i) t.remove(1, i);
       }},
      {"only the types without kinds",
       [](auto& t) {
         // The count is read once per type and the indices fall, so a count that shrinks with the
         // removals does not cut the loop short.
         for (uint32_t type = 1; type <= 10; ++type)
           for (int i = t.count(type); i > 0; --i) t.remove(type, i);
       }},
  };
  for (const auto& p : projects) {
    SCOPED_TRACE(p.name);
    p.change(tables());
    Archi_specification s(&project());
    EXPECT_THAT(walk(s), ElementsAreArray(host_order())) << "forward";
    // Backward from where the forward walk ended: the very last attribute.
    std::vector<position> back{{s.current_type(), s.current_index()}};
    while (s.previous()) back.emplace_back(s.current_type(), s.current_index());
    EXPECT_THAT(back, ElementsAreArray(host_order(true))) << "backward";
  }
}

TEST_F(specification, current_passes_over_types_without_kinds_and_ends_null) {
  Archi_specification& s = spec();
  std::vector<std::string> names;
  for (bool more = s.first(); more; more = s.next()) {
    std::unique_ptr<Archi_attribute> a(s.current());
    // Here current() does more than read: finding no kind for a type above 10, it runs the cursor
    // to the end and answers null. The type is therefore read again below, after the call.
    if (s.current_type() > 10) {
      EXPECT_EQ(a, nullptr) << "type " << s.current_type();
      EXPECT_EQ(s.current_type(), 14u) << "the cursor ran to the last record";
      break;
    }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type(), s.current_type());
    EXPECT_EQ(a->index(), s.current_index());
    EXPECT_EQ(a->owner(), &s);
  }
  EXPECT_EQ(s.current_index(), 1);
  EXPECT_FALSE(s.next()) << "nothing follows type 14";
}

TEST_F(specification, a_fixed_type_stops_the_walk_at_its_ends) {
  Archi_specification& s = spec();
  ASSERT_TRUE(s.set_type(2));
  EXPECT_EQ(s.current_index(), 1);
  // With the type fixed, types 1 and 3 are out of reach: a step beyond either end answers false
  // and leaves the cursor where it was.
  EXPECT_FALSE(s.previous());
  ASSERT_TRUE(s.last());
  EXPECT_EQ(s.current_index(), 3);
  EXPECT_FALSE(s.next()) << "past the last layer";
  EXPECT_EQ(s.current_index(), 3);
  EXPECT_EQ(header_name(s.current_record().data()), "Coverings");
  EXPECT_EQ(s.current_type(), 2u);
}

TEST_F(specification, previous_from_the_first_line_type_stands_on_the_last_layer) {
  // The removals pile up over the passes: nothing missing gives index 3, then layer 3 missing
  // gives 2, then layers 3 and 2 missing give 1.
  for (int32_t removed : {0, 3, 2}) {
    SCOPED_TRACE(removed);
    if (removed) tables().remove(2, removed);
    Archi_specification s(&project());
    walk_to(s, 3);
    ASSERT_TRUE(s.previous());
    EXPECT_EQ(s.current_type(), 2u);
    EXPECT_EQ(s.current_index(), removed == 3 ? 2 : removed == 2 ? 1 : 3);
  }
}

TEST_F(specification, select_by_name_fixes_the_type) {
  Archi_specification& s = spec();
  ASSERT_TRUE(s.select_by_name("Walls", 2));
  EXPECT_EQ(s.current_index(), 2);
  EXPECT_EQ(s.fixed_type(), 2u);
  // One step goes from layer 2 to layer 3, the last one; the next would enter type 3, which the
  // type fixed by the select forbids.
  ASSERT_TRUE(s.next());
  EXPECT_FALSE(s.next()) << "the walk stays in the layers";
  EXPECT_EQ(s.current_type(), 2u);
  EXPECT_FALSE(s.select_by_name("walls", 2)) << "the host compares names exactly";
  EXPECT_EQ(s.current_index(), 3) << "a failed select leaves the cursor";
}

TEST_F(specification, a_long_name_is_searched_by_its_first_255_characters) {
  // The name has 300 characters, of which the table keeps the 255 letters a. The lookup has to cut
  // its argument in the same way, so a name that differs after character 255 finds the same
  // attribute.
  const std::string long_name = std::string(255, 'a') + std::string(45, 'b');
  tables().add(4, long_name);
  host::attribute_record record;
  ASSERT_TRUE(spec().get_by_name(long_name, 4, record));
  EXPECT_EQ(record.get<ah::index>(), tables().count(4));
  EXPECT_EQ(header_name(record.data()), std::string(255, 'a'));
  EXPECT_TRUE(spec().select_by_name(std::string(255, 'a') + "zzz", 4));
}

TEST_F(specification, type_zero_without_a_fixed_type) {
  Archi_specification& s = spec();
  ASSERT_EQ(s.current_type(), 1u);
  ASSERT_EQ(s.fixed_type(), 0u);
  host::attribute_record record;
  // Type 0 is resolved differently by the two kinds of lookup: by index it means the fixed type or
  // else the current one, by name the fixed type alone.
  EXPECT_FALSE(s.select_by_name("Pen 2", 0)) << "no fallback to the current type by name";
  EXPECT_FALSE(s.get_by_name("Pen 2", 0, record));
  std::unique_ptr<Archi_attribute> pen(s.attribute(2, 0));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->name(), "Pen 2");
  EXPECT_EQ(s.current_index(), 1) << "attribute does not move the cursor";
  // Selecting by index also fixes the type that 0 was resolved to, here the pens, and that is what
  // lets the same name lookup succeed below.
  ASSERT_TRUE(s.select_by_index(3, 0));
  EXPECT_EQ(s.current_index(), 3);
  EXPECT_EQ(s.fixed_type(), 1u);
  EXPECT_TRUE(s.select_by_name("Pen 2", 0)) << "now the fixed type answers";

  Archi_specification nowhere;
  EXPECT_FALSE(nowhere.select_by_index(1, 0));
  EXPECT_EQ(nowhere.attribute(1, 0), nullptr);
}

TEST_F(specification, set_type_without_attributes_keeps_the_record_it_stood_on) {
  Archi_specification& s = spec();
  ASSERT_TRUE(s.select_by_name("Walls", 2));
  EXPECT_FALSE(s.set_type(7)) << "the project has no cities";
  // The type is fixed even though the call failed, so after a false answer fixed_type() and the
  // type of the current record may differ, here 7 and 2.
  EXPECT_EQ(s.fixed_type(), 7u);
  EXPECT_EQ(header_name(s.current_record().data()), "Walls");
  EXPECT_EQ(s.current_record().get<ah::type>(), 2u);
  host().inject({"attribute_count", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(s.set_type(2)) << "a failing count";
  ASSERT_TRUE(s.set_type(0));
  EXPECT_EQ(s.current_type(), 1u);
}

TEST_F(specification, store_creates_or_changes_and_contains_reads_into_the_record) {
  Archi_specification& s = spec();
  host::attribute_record record;
  record.set<ah::type>(9);
  // The name is written straight into the record at byte 8; seven bytes are the six letters and
  // their terminator.
  std::memcpy(record.data() + 8, "Office", 7);
  ASSERT_TRUE(s.store(record, nullptr));
  const int16_t index = record.get<ah::index>();
  EXPECT_EQ(index, tables().count(9));
  // The first store wrote the new index into the record, so this one changes that attribute
  // instead of creating a second, and the count stays the same.
  record.set<ah::flags>(5);
  ASSERT_TRUE(s.store(record, nullptr));
  EXPECT_EQ(tables().find(9, index)->flags(), 5);
  EXPECT_EQ(tables().count(9), index);

  host::attribute_record probe;
  probe.set<ah::type>(9);
  probe.set<ah::index>(index);
  // A mark far behind the name shows whether the whole record is overwritten. The type and index
  // are the key of the question and survive a failed one.
  probe.data()[900] = 1;
  EXPECT_TRUE(s.contains(probe));
  EXPECT_EQ(header_name(probe.data()), "Office");
  tables().remove(9, index);
  probe.data()[900] = 1;
  EXPECT_FALSE(s.contains(probe));
  EXPECT_EQ(probe.data()[900], 0) << "cleared before the host was asked";
  EXPECT_EQ(probe.get<ah::index>(), index);
}

TEST_F(specification, layer_operations_show_unlock_and_clear_flags_in_the_host) {
  // Showing takes away bit 1 and unlocking bit 2: layer 1 goes from 3 to 2, layer 2 from 2 to 0.
  // Layer 3 also carries 0x40, which only the clearing of all flags removes here.
  tables().set_layer_flags(1, 3);
  tables().set_layer_flags(2, 2);
  tables().set_layer_flags(3, 0x41);
  Archi_specification& s = spec();
  s.show_layer_at(1);
  EXPECT_EQ(tables().layer_flags_of(1), 2);
  s.show_and_unlock_layer_at(2);
  EXPECT_EQ(tables().layer_flags_of(2), 0);
  s.show_layer_at(9);  // no such layer: nothing happens
  std::unique_ptr<Archi_attribute> pen(s.attribute(1, 1));
  EXPECT_FALSE(s.show_layer(*pen)) << "a pen is no layer";

  ASSERT_TRUE(s.clear_all_layer_flags());
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(tables().layer_flags_of(i), 0) << i;
  // Clearing leaves the layers as the fixed type, so a caller who wants to walk all types
  // afterwards has to call set_type(0) first.
  EXPECT_EQ(s.fixed_type(), 2u);

  empty_project();
  Archi_specification bare(&project());
  EXPECT_FALSE(bare.clear_all_layer_flags()) << "no layers";
}

}  // namespace
