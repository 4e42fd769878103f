// The attribute cache: one object per key as asked, read once, handed out as copies through the
// inherited lookups, dropped on request.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "attribute_fixture.h"
#include "framework/library/layer.h"

namespace {

using namespace Archi_frame;

// The tests count attribute_get calls since the last mark to tell an answer from the cache from a
// fresh reading, and compare pointers to tell a cached object from a copy.
class spec_cache : public attribute_test::attribute_fixture {};

TEST_F(spec_cache, one_key_answers_one_object_read_once) {
  Archi_spec_cache& c = cache();
  mark();
  // The index comes first and the type second; the two together form the key.
  Archi_attribute* layer = c.cached_attribute(2, 2);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name(), "Walls");
  EXPECT_EQ(c.cached_attribute(2, 2), layer);
  EXPECT_EQ(calls_of("attribute_get"), 1);
  EXPECT_NE(c.cached_attribute(2, 1), layer) << "another type is another key";

  // Index 9 lies past the end of the layers, so both calls reach the host and find nothing.
  EXPECT_EQ(c.cached_attribute(9, 2), nullptr);
  EXPECT_EQ(c.cached_attribute(9, 2), nullptr);
  // One reading for the layer, one for type 1 and one for each of the two null answers.
  EXPECT_EQ(calls_of("attribute_get"), 4) << "a null answer is not cached";
  while (tables().count(2) < 9) tables().add(2, "Layer " + std::to_string(tables().count(2) + 1));
  // The table now reaches index 9. Had the null been cached, this would still answer null.
  ASSERT_NE(c.cached_attribute(9, 2), nullptr) << "asked again";
}

TEST_F(spec_cache, type_zero_is_cached_under_zero) {
  Archi_spec_cache& c = cache();
  ASSERT_EQ(c.current_type(), 1u);
  Archi_attribute* as_zero = c.cached_attribute(2, 0);
  ASSERT_NE(as_zero, nullptr);
  EXPECT_EQ(as_zero->type(), 1u) << "answered for the current type";
  ASSERT_TRUE(c.set_type(2));
  // A fresh lookup with type 0 would now mean type 2, but the entry made under zero is found
  // first.
  EXPECT_EQ(c.cached_attribute(2, 0), as_zero) << "the cursor moved, the key did not";
  Archi_attribute* explicit_pen = c.cached_attribute(2, 1);
  EXPECT_NE(explicit_pen, as_zero);
  EXPECT_EQ(explicit_pen->name(), as_zero->name());
  // The attribute's own type is 1, so this drops the entry for type 1 and leaves the one under
  // zero.
  c.drop(*as_zero);
  EXPECT_EQ(c.cached_attribute(2, 0), as_zero) << "drop by attribute takes its own type";
}

TEST_F(spec_cache, inherited_lookups_answer_copies) {
  Archi_spec_cache& c = cache();
  Archi_attribute* cached = c.cached_attribute(1, 3);
  // The caller owns each copy, hence the unique_ptr. Pointers from cached_attribute stay with the
  // cache and must not be deleted.
  std::unique_ptr<Archi_attribute> a(c.attribute(1, 3)), b(c.attribute(1, 3));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(a.get(), cached);
  EXPECT_EQ(a->name(), cached->name());
  EXPECT_EQ(c.attribute(1, 7), nullptr);

  ASSERT_TRUE(c.select_by_name("Walls", 2));
  std::unique_ptr<Archi_attribute> current(c.current());
  ASSERT_NE(current, nullptr);
  EXPECT_NE(current.get(), c.cached_current());
  // Selecting by name moved the cursor to layer 2, so the cached current object is the one under
  // that key.
  EXPECT_EQ(c.cached_current(), c.cached_attribute(2, 2));
  EXPECT_EQ(current->name(), "Walls");
}

TEST_F(spec_cache, drop_reads_again_and_the_cache_keeps_its_first_reading) {
  Archi_spec_cache& c = cache();
  // Set before the first lookup, so that the cached object is read with flag 1.
  tables().set_layer_flags(3, 1);
  Archi_attribute* layer = c.cached_attribute(3, 2);
  ASSERT_EQ(layer->flags(), 1);
  // Changes the stored layer through a copy, so the host and the cached object disagree until the
  // entry is dropped.
  c.show_layer_at(3);
  EXPECT_EQ(tables().layer_flags_of(3), 0) << "the copy was shown and stored";
  EXPECT_EQ(c.cached_attribute(3, 2)->flags(), 1) << "the cached object keeps its state";
  c.drop(9, 2);  // not cached: nothing happens
  EXPECT_EQ(c.cached_count(), 1u);
  mark();
  c.drop(3, 2);
  EXPECT_EQ(c.cached_count(), 0u);
  EXPECT_EQ(c.cached_attribute(3, 2)->flags(), 0);
  EXPECT_EQ(calls_of("attribute_get"), 1);
  c.clear();
  EXPECT_EQ(c.cached_count(), 0u);
  // Counts come from the project's tables, so emptying the cache does not affect them.
  EXPECT_EQ(c.count_of_type(2), 3);
  EXPECT_EQ(c.count_of_type(7), 0);
  EXPECT_EQ(c.count_of_type(99), 0) << "a failing count";
}

TEST_F(spec_cache, cached_current_stands_on_the_first_and_answers_null_without_a_kind) {
  empty_project();
  Archi_spec_cache& c = cache();
  EXPECT_EQ(c.current_index(), 0) << "the cursor stands nowhere";
  EXPECT_EQ(c.cached_current(), nullptr);
  tables().add(12, "Profile");
  tables().add(4, "Solid Fill");
  // The fill answers although the profile was added first: the cursor takes types in ascending
  // order, 4 before 12.
  Archi_attribute* fill = c.cached_current();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->name(), "Solid Fill");
  ASSERT_TRUE(c.next());
  ASSERT_EQ(c.current_type(), 12u);
  EXPECT_EQ(c.cached_current(), nullptr) << "type 12 has no kind";
  EXPECT_EQ(c.current(), nullptr) << "nothing with a kind follows";
}

}  // namespace
