// The element factory hands out the drafting classes: one row per host element type, each over
// an element in the simulated store read back through a drawing.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "framework/construction/line.h"
#include "framework/drafting/cut_plane.h"
#include "framework/drafting/placed_drawing.h"
#include "framework/drafting/section_element.h"
#include "framework/drafting/worksheet_detail.h"
#include "framework/drafting/dimension.h"
#include "framework/drafting/label.h"
#include "framework/drafting/text.h"
#include "framework/elements/element_factory.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;

// Ties a host type number to the test for its class. A base_type of 0 means that no other row's
// class accepts the element.
struct factory_row {
  uint32_t type;
  const char* class_name;
  std::function<bool(Archi_element*)> is_class;
  uint32_t base_type = 0;  // the type of a row whose class this one derives from
};

// Relies on from_element() as a checked cast: it gives null for an element of another class, so
// the predicate needs no type numbers.
template <class T>
std::function<bool(Archi_element*)> of_class() {
  return [](Archi_element* e) { return T::from_element(e) != nullptr; };
}

// Archi_elevation names 25 as its base because Archi_cut_plane::from_element also accepts an
// elevation; a new row for a derived class needs the same entry.
const factory_row factory_rows[] = {
    {19, "Archi_line", of_class<Archi_line>()},
    {11, "Archi_dimension", of_class<Archi_dimension>()},
    {12, "Archi_dimension_radial", of_class<Archi_dimension_radial>()},
    {13, "Archi_dimension_level", of_class<Archi_dimension_level>()},
    {14, "Archi_dimension_angle", of_class<Archi_dimension_angle>()},
    {15, "Archi_text", of_class<Archi_text>()},
    {16, "Archi_label", of_class<Archi_label>()},
    {25, "Archi_cut_plane", of_class<Archi_cut_plane>()},
    {33, "Archi_elevation", of_class<Archi_elevation>(), 25},
    {29, "Archi_section_element", of_class<Archi_section_element>()},
    {30, "Archi_placed_drawing", of_class<Archi_placed_drawing>()},
    {32, "Archi_detail", of_class<Archi_detail>()},
    {35, "Archi_worksheet", of_class<Archi_worksheet>()},
};

class element_pattern_factory : public testkit::element_fixture {};

TEST_F(element_pattern_factory, stored_elements_come_back_as_their_classes) {
  for (const factory_row& row : factory_rows) {
    SCOPED_TRACE(row.class_name);
    const host::guid g = seed(row.type).guid();
    // The plan is declared before the element so that it outlives it, as the element points back
    // to its drawing.
    Archi_plan plan(nullptr, 0, false);
    const std::unique_ptr<Archi_element> e = plan.get_element(g, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(row.is_class(e.get()));
    EXPECT_EQ(e->get_type(), row.type);
    EXPECT_EQ(e->get_guid(), g);
    EXPECT_EQ(e->get_drawing(), &plan);
    // Every class is tried on every element. An elevation skips the cut plane's test, but the
    // reverse is not excused: a cut plane must still be refused as an elevation.
    for (const factory_row& other : factory_rows)
      if (other.type != row.type && other.type != row.base_type) {
        EXPECT_FALSE(other.is_class(e.get())) << other.class_name;
      }
  }
}

TEST_F(element_pattern_factory, a_creator_whose_allocation_fails_answers_null) {
  for (const factory_row& row : factory_rows) {
    SCOPED_TRACE(row.class_name);
    host::element_record r;
    r.set<host::element_header::type>(row.type);
    // The creators are looked up in a table that has to be filled first; the call repeats for each
    // row, so filling again must be harmless.
    element_factory::fill();
    element_creator make = element_factory::creator(row.type);
    ASSERT_NE(make, nullptr);
    // Armed only after the look-up, so the allocation that fails is the creator's own, and the
    // answer has to be null instead of an exception.
    hostsim::memory::fail_allocation(1);
    EXPECT_EQ(std::unique_ptr<Archi_element>(make(r, nullptr, nullptr)), nullptr);
  }
}

}  // namespace
