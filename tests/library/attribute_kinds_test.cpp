// The attribute kinds: composite skins, layer flags, layer-combination states and materials.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "attribute_fixture.h"
#include "framework/base/exception.h"
#include "framework/library/attribute_kinds.h"
#include "framework/library/comp_wall.h"
#include "framework/library/layer.h"
#include "framework/library/layer_combo.h"
#include "framework/library/material.h"

namespace {

using namespace Archi_frame;
namespace ah = host::attribute_header;

// Checks how the attribute kinds read, change and store records held by the simulated host. Tests
// usually edit an entry through tables(), fetch a typed object with read(), act on it, and compare
// the object with the entry. An entry must be edited before read(), because the object works on
// its own copy of the record. Composite skins and layer-combination states need a further host
// call, made on first use, so their tests also count that call and make it fail.
class attribute_kinds : public attribute_test::attribute_fixture {
 protected:
  template <class Kind>
  std::unique_ptr<Kind> read(uint32_t type, int16_t index) {
    // attribute() takes the index first and the type second, the reverse of read(); both are
    // integers, so a swapped pair would still compile.
    std::unique_ptr<Archi_attribute> a(spec().attribute(index, type));
    auto* kind = dynamic_cast<Kind*>(a.get());
    // Ownership moves only after the cast succeeds. On a kind mismatch the first pointer still
    // deletes the attribute and the caller gets null.
    if (kind) a.release();
    return std::unique_ptr<Kind>(kind);
  }
};

TEST_F(attribute_kinds, every_kind_keeps_its_own_part_of_the_record) {
  // Here own is the offset from the start of the record at which the kind's part ends, so own - 1
  // is its last byte.
  const struct {
    uint32_t type;
    std::size_t own;
  } kinds[] = {{1, 456}, {2, 304}, {3, 328}, {4, 968}, {5, 312},
               {6, 968}, {8, 304}, {9, 368}, {10, 312}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.type);
    hostsim::stored_attribute* stored = tables().find(k.type, 1);
    ASSERT_NE(stored, nullptr);
    // Each byte gets the low eight bits of its position, so byte 455 holds 199. At every own
    // offset below 952 in the table the pattern is nonzero (456 gives 200), so a zero found there
    // later must come from the store.
    for (std::size_t at = 296; at < 952; ++at) stored->record.data()[at] = uint8_t(at);
    std::unique_ptr<Archi_attribute> a(spec().attribute(1, k.type));
    ASSERT_NE(a, nullptr);
    a->set_name("Renamed " + std::to_string(k.type));
    ASSERT_TRUE(a->store(spec()));
    const auto& back = tables().find(k.type, 1)->record;
    EXPECT_EQ(stored->name(), "Renamed " + std::to_string(k.type)) << "the base header goes over";
    // The pattern stops at byte 951, so the two kinds of size 968 are capped and checked at byte
    // 950, which holds 182.
    EXPECT_EQ(back.data()[std::min<std::size_t>(k.own, 951) - 1],
              uint8_t(std::min<std::size_t>(k.own, 951) - 1))
        << "the own part's last byte";
    if (k.own < 952) {
      EXPECT_EQ(back.data()[k.own], 0) << "bytes past the own part are zero";
    }
  }
}

// A kind built without a host record has record index 0, yet its own part may carry preset fields:
// a layer starts with initial at 1 and a material with type 6.
TEST_F(attribute_kinds, new_kinds_start_from_a_zero_own_part) {
  Archi_layer layer;
  EXPECT_EQ(layer.own_part().get<host::attribute::layer::initial>(), 1u);
  Archi_material material;
  EXPECT_EQ(material.own_part().get<ah::type>(), 6u);
  EXPECT_EQ(material.record_index(), 0);
  EXPECT_EQ(Archi_comp_wall().own_part(), Archi_comp_wall::own_record());
}

TEST_F(attribute_kinds, composite_skins_give_core_and_outer_thickness) {
  // The bool marks a core skin. Core thickness sums the marked skins, 0.2 + 0.3 = 0.5 in the first
  // case. Outer thickness sums the skins before the first marked one, so the 0.05 behind the core
  // is left out; with no core it sums them all.
  const struct {
    const char* name;
    std::vector<std::pair<double, bool>> skins;
    double core, outer;
  } cases[] = {
      {"two core skins inside", {{0.1, false}, {0.2, true}, {0.3, true}, {0.05, false}}, 0.5, 0.1},
      {"no core", {{0.1, false}, {0.2, false}}, 0.0, 0.1 + 0.2},
      {"core first", {{0.25, true}, {0.1, false}}, 0.25, 0.0},
      {"no skins", {}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t index = tables().add_composite(c.name, c.skins).index();
    auto wall = read<Archi_comp_wall>(5, int16_t(index));
    ASSERT_NE(wall, nullptr);
    EXPECT_DOUBLE_EQ(wall->core_thickness(), c.core);
    EXPECT_DOUBLE_EQ(wall->outer_thickness(), c.outer);
    const auto n = int32_t(c.skins.size());
    // Valid skin indexes run from 0 to n - 1. With no skins both -1 and 0 must throw, and the
    // guard below keeps back() off an empty vector.
    EXPECT_THROW(wall->fill(-1), Archi_except_badindex);
    EXPECT_THROW(wall->fill(n), Archi_except_badindex);
    if (n) {
      EXPECT_DOUBLE_EQ(wall->fill(n - 1).thickness(), c.skins.back().first);
    }
  }
  auto wall = read<Archi_comp_wall>(5, 1);
  try {
    // Composite 1 has four skins, so 4 is the first index past the end.
    wall->fill(4);
    FAIL() << "no exception";
  } catch (const Archi_except_badindex& e) {
    EXPECT_THAT(e.details(), ::testing::HasSubstr("Error rasied by class Archi_comp_wall::fill."));
  }
}

TEST_F(attribute_kinds, skins_are_read_once_and_asked_again_after_a_failure) {
  auto wall = read<Archi_comp_wall>(5, 1);
  tables().withhold_skins = true;
  mark();
  for (int i = 0; i < 2; ++i) {
    try {
      wall->core_thickness();
      FAIL() << "no exception";
    } catch (const Archi_exception& e) {
      EXPECT_EQ(e.details(), "Error retrieving composite memo data.");
      EXPECT_EQ(e.summary(), "");
    }
  }
  EXPECT_THROW(wall->fill(0), Archi_exception);
  EXPECT_THROW(wall->outer_thickness(), Archi_exception);
  // Two core_thickness calls, one fill and one outer_thickness make four. A failure is not
  // remembered as an answer, so each call goes back to the host.
  EXPECT_EQ(calls_of("attribute_get_extended_definitions"), 4) << "each call asks again";
  EXPECT_FALSE(wall->memo_loaded());
  tables().withhold_skins = false;
  // This is the fifth and last host read. The second read_memo, both thicknesses and the clone are
  // served from the skins now held.
  EXPECT_TRUE(wall->read_memo());
  EXPECT_TRUE(wall->read_memo()) << "already read";
  EXPECT_DOUBLE_EQ(wall->core_thickness(), 0.5);
  EXPECT_DOUBLE_EQ(wall->outer_thickness(), 0.1);
  EXPECT_EQ(calls_of("attribute_get_extended_definitions"), 5) << "then read once";
  std::unique_ptr<Archi_attribute> copy(wall->clone());
  EXPECT_DOUBLE_EQ(dynamic_cast<Archi_comp_wall&>(*copy).core_thickness(), 0.5);
  EXPECT_EQ(calls_of("attribute_get_extended_definitions"), 5) << "a copy carries the skins";
}

TEST_F(attribute_kinds, the_skin_count_claimed_never_reads_past_the_handle) {
  // The claimed count is clamped to what the handle really holds, four skins here: 10 gives 4 and
  // -3 gives 0.
  for (int16_t claimed : {int16_t(2), int16_t(4), int16_t(10), int16_t(-3)}) {
    SCOPED_TRACE(claimed);
    tables().find(5, 1)->record.set<host::attribute::composite::skin_count>(claimed);
    auto wall = read<Archi_comp_wall>(5, 1);
    wall->read_memo();
    EXPECT_EQ(wall->skins().size(), std::size_t(std::clamp<int16_t>(claimed, 0, 4)));
  }
  // A handle the host hands out short holds two whole skins and part of a third.
  tables().find(5, 1)->record.set<host::attribute::composite::skin_count>(4);
  // Only whole skins count, so 30 bytes yield two. The core drops from 0.5 to 0.2 because the
  // other 0.3 lies in the skins cut off.
  host().short_answer("attribute_get_extended_definitions", 30);
  auto wall = read<Archi_comp_wall>(5, 1);
  EXPECT_DOUBLE_EQ(wall->core_thickness(), 0.2);
  EXPECT_EQ(wall->skins().size(), 2u);
}

TEST_F(attribute_kinds, layer_operations_change_and_store_only_their_bit) {
  enum op { show, hide, lock, unlock };
  // Bit 1 means hidden and bit 2 locked. The last two rows carry other bits as well, which must
  // survive: showing 0x45 clears only the lowest bit and leaves 0x44.
  const struct {
    int16_t flags;
    op what;
    bool answer;
    int16_t after;
  } cases[] = {
      {0, show, false, 0},      {0, hide, true, 1},          {1, hide, false, 1},
      {1, show, true, 0},       {0, lock, true, 2},          {2, lock, false, 2},
      {2, unlock, true, 0},     {0, unlock, false, 0},       {3, unlock, true, 1},
      {3, show, true, 2},       {1, lock, true, 3},          {2, hide, true, 3},
      {0x45, show, true, 0x44}, {0x44, unlock, false, 0x44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " op " << int(c.what));
    tables().set_layer_flags(2, c.flags);
    auto layer = read<Archi_layer>(2, 2);
    mark();
    bool answer = false;
    switch (c.what) {
      case show:
        answer = layer->show(spec());
        break;
      case hide:
        answer = layer->hide(spec());
        break;
      case lock:
        answer = layer->lock(spec());
        break;
      case unlock:
        answer = layer->unlock(spec());
        break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(layer->flags(), c.after);
    EXPECT_EQ(tables().layer_flags_of(2), c.after);
    // An operation that finds its bit already as wanted answers false and sends nothing; a real
    // change costs exactly one modify call.
    EXPECT_EQ(calls_of("attribute_modify"), c.answer ? 1 : 0);
  }
  // A failed store answers false with the flag changed in the object.
  tables().set_layer_flags(2, 0);
  auto layer = read<Archi_layer>(2, 2);
  // The object is changed before the store, so after a refused modify it holds 1 while the table
  // still holds 0. False therefore means either that nothing needed changing or that the store
  // failed.
  host().inject({"attribute_modify", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(layer->hide(spec()));
  EXPECT_EQ(layer->flags(), 1);
  EXPECT_EQ(tables().layer_flags_of(2), 0);
}

TEST_F(attribute_kinds, a_layer_is_created_from_a_name_the_project_lacks) {
  host::attribute_record record;
  // The failed lookup is part of the creation: it leaves the wanted type and name in the record,
  // and create() works from that.
  ASSERT_FALSE(spec().get_by_name("Coverings 2", 2, record));
  std::unique_ptr<Archi_layer> layer(Archi_layer::create(record, &spec()));
  ASSERT_NE(layer, nullptr);
  // create() already adds the layer to the host, at the end of the table; the later store() only
  // modifies that entry.
  EXPECT_EQ(layer->index(), tables().count(2));
  EXPECT_EQ(layer->name(), "Coverings 2");
  EXPECT_EQ(layer->owner(), &spec());
  // Unlike a default-built layer, whose initial field starts at 1, a layer created from a record
  // takes the zero found there.
  EXPECT_EQ(tables().find(2, layer->index())->record.get<host::attribute::layer::initial>(), 0u)
      << "all other layer data zero";
  ASSERT_TRUE(layer->store(spec()));
  host::attribute_record again;
  again.set<ah::type>(2);
  EXPECT_EQ(Archi_layer::create(again, &spec()), nullptr) << "a layer without a name";
}

TEST_F(attribute_kinds, layer_combination_states_are_read_once_and_copied) {
  auto combo = read<Archi_layer_combo>(8, 1);
  ASSERT_NE(combo, nullptr);
  mark();
  // The first layer() call fetches all states. The two bad indexes, the clone and the later
  // lookups add no host call, so the count below stays at one.
  EXPECT_EQ(combo->layer(2).record(), tables().find(8, 1)->states[2]);
  EXPECT_THROW(combo->layer(3), Archi_except_badindex);
  EXPECT_THROW(combo->layer(-1), Archi_except_badindex);
  std::unique_ptr<Archi_attribute> copy(combo->clone());
  EXPECT_EQ(dynamic_cast<Archi_layer_combo&>(*copy).layer(0).record(), combo->layer(0).record());
  EXPECT_EQ(calls_of("attribute_get_extended_definitions"), 1);

  // A second object is needed, since combo already holds its states and would not ask the host
  // again.
  auto failing = read<Archi_layer_combo>(8, 1);
  host().inject({"attribute_get_extended_definitions", std::nullopt, 1, host::err_generic});
  try {
    failing->layer(0);
    FAIL() << "no exception";
  } catch (const Archi_exception& e) {
    EXPECT_EQ(e.details(), "Error retrieving layer combination memo data.");
  }
  // The injected fault covers one call only, so the same object succeeds on its next try.
  EXPECT_EQ(failing->layer(0).record(), combo->layer(0).record()) << "asked again";
}

TEST_F(attribute_kinds, material_colour_and_texture_path) {
  // A component is limited to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
  // and so 127, 0.25 gives 63.75 and so 63. NaN gives 0.
  const struct {
    double component;
    uint8_t byte;
  } colours[] = {{0.5, 127},
                 {1.0, 255},
                 {0.0, 0},
                 {0.25, 63},
                 {1.5, 255},
                 {-0.2, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : colours) {
    hostsim::stored_attribute* stored = tables().find(6, 1);
    stored->record.set<host::attribute::material::red>(c.component);
    stored->record.set<host::attribute::material::green>(0.5);
    stored->record.set<host::attribute::material::blue>(1.0);
    auto material = read<Archi_material>(6, 1);
    // The bytes start at 1, a value no case expects, so a component that was never written would
    // show.
    uint8_t r = 1, g = 1, b = 1;
    material->get_colour(r, g, b);
    EXPECT_EQ(r, c.byte) << c.component;
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 255);
  }
  EXPECT_EQ(read<Archi_material>(6, 1)->texture_path(), "");
  auto brick = read<Archi_material>(6, 2);
  EXPECT_EQ(brick->texture_path(), "X:\\Host\\Textures\\Brick Red.jpg");
  EXPECT_EQ(brick->record_index(), 2);
  EXPECT_EQ(brick->record_name(), "Brick - Red");
  host::file_location_record unnamed;
  // The entry takes ownership of a blank location. This differs from material 1 above: a location
  // is there but its path is empty, and both must give an empty string.
  tables().find(6, 2)->texture_location = std::make_unique<host::file_location_record>(unnamed);
  EXPECT_EQ(read<Archi_material>(6, 2)->texture_path(), "") << "a location without a path";
}

}  // namespace
