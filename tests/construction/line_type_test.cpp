// The line's line type from the project's attribute cache.
#include <gmock/gmock.h>

#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "library/attribute_fixture.h"

namespace {

using namespace Archi_frame;

// Checks that a line finds its line type by index in the project's attribute cache, and that an
// index with no entry gives null and an empty name.
class spec_cache_line_type : public attribute_test::attribute_fixture {
 protected:
  Archi_line line_of_type(int16_t index) {
    host::element_record r;
    r.set<host::line::line_type>(index);
    r.set<host::element_header::layer>(1);
    return Archi_line(seed(host::line::type, r).record.full(), &plan_, nullptr);
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(spec_cache_line_type, the_line_type_comes_from_the_cache) {
  Archi_line dashed = line_of_type(2);
  Archi_attribute* type = dashed.line_type();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->type(), 3u);
  EXPECT_EQ(dashed.line_type_name(), "Dashed Line");
  // Set after the first lookup, so the count of zero below covers the second line alone, which
  // must be served from the cache.
  mark();
  Archi_line again = line_of_type(2);
  EXPECT_EQ(again.line_type(), type) << "the cache keeps one object";
  EXPECT_EQ(calls_of("attribute_get"), 0);
  EXPECT_EQ(the_application().get_project().get_spec_cache().cached_attribute(2, 3), type)
      << "the application's project's cache";
}

TEST_F(spec_cache_line_type, an_index_without_a_line_type_has_an_empty_name) {
  // Index 2 is the one the other test finds; once removed it must behave like 9, 0 and the
  // negative index.
  tables().remove(3, 2);
  for (int16_t index : {int16_t(2), int16_t(9), int16_t(0), int16_t(-2)}) {
    Archi_line l = line_of_type(index);
    EXPECT_EQ(l.line_type(), nullptr) << index;
    EXPECT_EQ(l.line_type_name(), "") << index;
  }
}

}  // namespace
