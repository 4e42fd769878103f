// The attribute base: its header accessors, the type-name table, storing through the
// specification and reading back from the host.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "attribute_fixture.h"
#include "framework/library/attribute_kinds.h"
#include "framework/library/comp_wall.h"
#include "framework/library/layer.h"
#include "framework/library/layer_combo.h"
#include "framework/library/material.h"

namespace {

using namespace Archi_frame;
namespace ah = host::attribute_header;

// The whole name has to match: "Layer 2" and "Pens" begin with a known name and "Line Type"
// differs by a space, yet all three give 0, the answer for no type.
TEST(attribute_base, type_names_compare_without_case_and_otherwise_exactly) {
  const struct {
    const char* text;
    uint32_t type;
  } cases[] = {
      {"zone", 9},  {"FILLTYPE", 4},  {"LineType", 3}, {"layercombo", 8},
      {"Font", 10}, {"", 0},          {"Layer 2", 0},  {"Line Type", 0},
      {"Pens", 0},  {"Composite", 5}, {"city", 7},     {"MATERIAL", 6},
  };
  for (const auto& c : cases) EXPECT_EQ(Archi_attribute::type_by_name(c.text), c.type) << c.text;
  Archi_layer layer;
  EXPECT_TRUE(layer.is_type_named("LAYER"));
  EXPECT_FALSE(layer.is_type_named("Layers"));
  EXPECT_FALSE(Archi_pen().is_type_named("")) << "0 is no attribute's type";
}

TEST(attribute_base, setters_mark_the_attribute_modified_but_set_index) {
  Archi_pen pen;
  EXPECT_EQ(pen.type(), 1u);
  EXPECT_EQ(pen.index(), 0);
  pen.set_index(7);
  EXPECT_EQ(pen.index(), 7);
  // Checked before set_flags, because the mark stays once a setter has made it.
  EXPECT_FALSE(pen.is_modified());
  pen.set_flags(0x8001);
  // 0x8001 sets the top bit of a 16-bit value, so it reads back as -32767; the cast gives the
  // expected side the same sign.
  EXPECT_EQ(pen.flags(), int16_t(0x8001));
  EXPECT_TRUE(pen.is_modified());

  // A fresh pen, since the first one is already marked and could not show that set_name marks too.
  Archi_pen named;
  named.set_name(std::string(40, 'x'));
  EXPECT_EQ(named.name(), std::string(31, 'x')) << "the header keeps 31 characters";
  EXPECT_TRUE(named.is_modified());
}

// The kinds stand in the order of their type numbers, 1 to 10, each on its own line so that a
// failure names the kind.
TEST(attribute_base, only_the_composite_negates_its_index) {
  EXPECT_EQ(Archi_pen().index_sign(), 1);
  EXPECT_EQ(Archi_layer().index_sign(), 1);
  EXPECT_EQ(Archi_line_type().index_sign(), 1);
  EXPECT_EQ(Archi_fill_type().index_sign(), 1);
  EXPECT_EQ(Archi_comp_wall().index_sign(), -1);
  EXPECT_EQ(Archi_material().index_sign(), 1);
  EXPECT_EQ(Archi_city().index_sign(), 1);
  EXPECT_EQ(Archi_layer_combo().index_sign(), 1);
  EXPECT_EQ(Archi_zone_cat().index_sign(), 1);
  EXPECT_EQ(Archi_font().index_sign(), 1);
}

TEST(attribute_base, a_name_without_terminator_is_read_within_its_field) {
  host::attribute_record record;
  record.set<ah::type>(1);
  // Fills the whole field and leaves no terminating zero. A read that ran on would pick up the Z
  // behind it and give a longer string.
  std::memset(record.data() + 8, 'q', ah::name_size);
  record.data()[264] = 'Z';  // the unique id follows the name
  Archi_pen pen(record, nullptr);
  EXPECT_EQ(pen.name(), std::string(ah::name_size, 'q'));
}

class attribute_base_host : public attribute_test::attribute_fixture {};

TEST_F(attribute_base_host, a_copy_keeps_owner_and_memo_state) {
  // The specification takes the index and then the type, here composite 1, while tables().find
  // takes the type first. The caller owns the returned object.
  std::unique_ptr<Archi_attribute> composite(spec().attribute(1, 5));
  ASSERT_NE(composite, nullptr);
  auto& wall = dynamic_cast<Archi_comp_wall&>(*composite);
  EXPECT_EQ(wall.owner(), &spec());
  EXPECT_FALSE(wall.memo_loaded());
  // Loaded before cloning, so that the copy's true can only come from the source and not from the
  // unloaded state a composite starts in.
  wall.read_memo();
  std::unique_ptr<Archi_attribute> copy(wall.clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->owner(), &spec());
  EXPECT_TRUE(copy->memo_loaded());
  EXPECT_EQ(Archi_pen().owner(), nullptr);
}

TEST_F(attribute_base_host, store_creates_then_changes_the_same_host_attribute) {
  Archi_pen pen;
  pen.set_name("Pen 9");
  // Counted before the store, so the test does not depend on how many pens the fixture starts
  // with.
  const int32_t pens = tables().count(1);
  ASSERT_TRUE(pen.store(spec()));
  EXPECT_EQ(pen.index(), pens + 1) << "the host's index comes back";
  EXPECT_FALSE(pen.is_modified());
  EXPECT_FALSE(pen.unique_id().is_null());
  pen.set_name("Pen 10");
  ASSERT_TRUE(pen.store(spec()));
  EXPECT_EQ(tables().count(1), pens + 1) << "the second store changes it";
  EXPECT_EQ(tables().find(1, pens + 1)->name(), "Pen 10");

  // The host refuses a second pen of the same name. The index stays 0, yet the mark left by
  // set_name is gone, so an unmodified attribute is not proof of a successful store.
  Archi_pen clash;
  clash.set_name("Pen 10");
  EXPECT_FALSE(clash.store(spec()));
  EXPECT_EQ(clash.index(), 0);
  EXPECT_FALSE(clash.is_modified()) << "a failed store still takes the header back";
}

TEST_F(attribute_base_host, create_in_host_reads_and_writes_only_the_record) {
  Archi_layer any;
  host::attribute_record record;
  record.set<ah::type>(2);
  // Six bytes: the five letters and the terminating zero.
  std::memcpy(record.data() + 8, "Roofs", 6);
  record.data()[500] = 7;  // own data the host must not see
  mark();
  ASSERT_TRUE(any.create_in_host(record));
  EXPECT_EQ(record.get<ah::index>(), tables().count(2));
  // The new index goes into the record passed in; the layer object the call is made on stays as it
  // was.
  EXPECT_EQ(any.index(), 0);
  EXPECT_EQ(tables().find(2, tables().count(2))->record.data()[500], 0);
  EXPECT_EQ(calls_of("dispose_attribute_definitions"), 1);

  // Set after the successful create, so it answers the next one. The dispose count runs on from
  // the first call, hence 2 below.
  host().inject({"attribute_create", std::nullopt, 1, host::err_bad_parameter});
  EXPECT_FALSE(any.create_in_host(record));
  EXPECT_EQ(calls_of("dispose_attribute_definitions"), 2) << "disposed whatever the answer";
}

// Reload reads the host's current record (mended: as written it could never succeed).
TEST_F(attribute_base_host, reload_reads_header_and_own_part_or_leaves_the_object) {
  std::unique_ptr<Archi_attribute> attribute(spec().attribute(2, 2));
  auto& layer = dynamic_cast<Archi_layer&>(*attribute);
  hostsim::stored_attribute* stored = tables().find(2, 2);
  // Changes the host's record behind the object's back; 12 bytes are the 11 characters and the
  // terminating zero.
  std::memcpy(stored->record.data() + 8, "Outer Walls", 12);
  stored->record.set<ah::flags>(3);
  stored->record.data()[300] = 9;
  // Makes the object differ from the host and marks it modified, so the reload has to bring back 3
  // and also clear the mark.
  layer.set_flags(0);
  ASSERT_TRUE(layer.reload());
  EXPECT_EQ(layer.name(), "Outer Walls");
  EXPECT_EQ(layer.flags(), 3);
  EXPECT_FALSE(layer.is_modified());
  EXPECT_EQ(layer.own_part().data()[300], 9);
  // The own part carries a header of its own, so the name must be refreshed there as well as in
  // the object.
  EXPECT_EQ(header_name(layer.own_part().data()), "Outer Walls");

  // With the host's attribute gone the reload fails and must change nothing: the new name, its
  // modified mark and the own byte read earlier all remain.
  tables().remove(2, 2);
  layer.set_name("Kept");
  EXPECT_FALSE(layer.reload());
  EXPECT_EQ(layer.name(), "Kept");
  EXPECT_EQ(layer.index(), 2);
  EXPECT_EQ(layer.type(), 2u);
  EXPECT_TRUE(layer.is_modified());
  EXPECT_EQ(layer.own_part().data()[300], 9);
}

}  // namespace
