// The element factory's map and the element type names.
#include <gmock/gmock.h>

#include <set>

#include "framework/construction/beam.h"
#include "framework/construction/column.h"
#include "framework/construction/line.h"
#include "framework/construction/mesh.h"
#include "framework/construction/wall.h"
#include "framework/elements/element_factory.h"
#include "framework/elements/element_types.h"
#include "framework/elements/plan.h"
#include "framework/library/object.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;

// Checks the two lookups that turn an element type into something usable: the factory's map from
// type to creator function, and the table pairing types with names. The map is filled as a side
// effect of constructing a plan, so the first test builds one before asking for creators. The name
// tests need no host and run without this fixture. In both lookups an unknown key is an ordinary
// answer: null, an empty name or 0.
class element_factory_test : public testkit::element_fixture {};

TEST_F(element_factory_test, the_first_drawing_fills_the_map_with_the_built_classes) {
  Archi_plan plan(nullptr, 0, true);
  ASSERT_TRUE(element_factory::filled());
  EXPECT_EQ(element_factory::creator(19), &Archi_line::creator);
  EXPECT_EQ(element_factory::creator(1), &Archi_wall::creator);
  EXPECT_EQ(element_factory::creator(2), &Archi_column::creator);
  EXPECT_EQ(element_factory::creator(6), &Archi_object::creator);
  EXPECT_EQ(element_factory::creator(3), &Archi_beam::creator);
  EXPECT_EQ(element_factory::creator(10), &Archi_mesh::creator);
  // Types without a creator, 0 and a number far outside the range among them, answer null.
  for (uint32_t type : {0u, 27u, 31u, 34u, 36u, 42u, 43u, 100000u})
    EXPECT_EQ(element_factory::creator(type), nullptr) << type;

  host::element_record rec;
  rec.set<eh::type>(19);
  rec.set<eh::index>(4);
  host::neig_record neig;
  neig.set<host::neig::type>(39);
  // The made element must carry all three inputs: the record's index, the plan by address and the
  // neig by value.
  auto made = element_factory::make(rec, &plan, &neig);
  ASSERT_NE(Archi_line::from_element(made.get()), nullptr);
  EXPECT_EQ(made->get_index(), 4);
  EXPECT_EQ(made->get_drawing(), &plan);
  EXPECT_EQ(*made->held_neig(), neig);
  // A type without a creator yields no element at all, not a generic one.
  rec.set<eh::type>(27);
  EXPECT_EQ(element_factory::make(rec, &plan, nullptr), nullptr);
}

TEST_F(element_factory_test, a_creator_answers_null_when_its_allocation_fails) {
  host::element_record rec;
  rec.set<eh::type>(19);
  // Arms the next allocation to fail, which is the one for the line itself.
  hostsim::memory::fail_allocation(1);
  Archi_element* made = Archi_line::creator(rec, nullptr, nullptr);
  EXPECT_EQ(made, nullptr);
  delete made;
}

TEST(element_factory_names, names_by_type_and_types_by_name) {
  EXPECT_EQ(element_type_from_name("wall"), 1u);
  EXPECT_EQ(element_type_from_name("PlacedDrawing"), 30u);
  EXPECT_EQ(element_type_from_name("polyline"), 20u);
  // 0 is the answer for "no such name", so it can't be told from a type 0.
  EXPECT_EQ(element_type_from_name("Beam"), 0u);
  EXPECT_EQ(element_type_from_name(""), 0u);
  EXPECT_EQ(element_type_name(3), "") << "the beam has a class but no name";
  EXPECT_EQ(element_type_name(33), "");
  EXPECT_EQ(element_type_name(19), "Line");
  EXPECT_EQ(element_type_name(0), "");
  // The table has no stored length: an entry of type 0 ends it, and that entry must keep an empty
  // name.
  int entries = 0;
  while (element_type_names[entries].type) ++entries;
  EXPECT_EQ(entries, 30);
  EXPECT_STREQ(element_type_names[entries].name, "");
  EXPECT_EQ(element_type_names[26].type, 29u) << "the host's order: Section after PlacedDrawing";
  std::set<uint32_t> types;
  for (int i = 0; i < entries; ++i) {
    const auto& e = element_type_names[i];
    // Two entries sharing a type could not both pass the round trip below, since a type answers
    // one name.
    EXPECT_TRUE(types.insert(e.type).second) << "type " << e.type << " named twice";
    EXPECT_EQ(element_type_from_name(e.name), e.type) << e.name;
    EXPECT_EQ(element_type_name(e.type), e.name);
  }
}

}  // namespace
