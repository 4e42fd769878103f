// The drawing's rewrite of the project's second line type.
#include <gmock/gmock.h>

#include "framework/elements/plan.h"
#include "framework/library/project.h"
#include "library/attribute_fixture.h"

namespace {

using namespace Archi_frame;

class specification_drawing : public attribute_test::attribute_fixture {};

TEST_F(specification_drawing, the_second_line_type_is_written_back_unchanged) {
  // The record is copied, because a reference into the tables would show the state after the
  // rewrite and compare equal to itself.
  const host::attribute_record before = tables().find(3, 2)->record;
  Archi_plan& plan = project().get_plan();
  // The mark comes after get_plan, so the count below starts with the rewrite.
  mark();
  ASSERT_TRUE(plan.rewrite_second_line_type());
  EXPECT_EQ(calls_of("attribute_modify"), 1);
  EXPECT_EQ(tables().find(3, 2)->record, before) << "the host's record is unchanged";
  EXPECT_EQ(project().get_specification().fixed_type(), 3u);
}

TEST_F(specification_drawing, fails_without_a_second_line_type_or_a_project) {
  // Line types are removed from the highest index down, leaving first one and then none. Both
  // cases must fail before the host is asked to store.
  tables().remove(3, 3);
  tables().remove(3, 2);
  Archi_plan& plan = project().get_plan();
  mark();
  EXPECT_FALSE(plan.rewrite_second_line_type()) << "one line type only";
  EXPECT_EQ(calls_of("attribute_modify"), 0);
  tables().remove(3, 1);
  EXPECT_FALSE(plan.rewrite_second_line_type()) << "none";

  Archi_plan alone(nullptr, 0, true);
  EXPECT_FALSE(alone.rewrite_second_line_type());

  // Two line types are put back so that the refused store is the one remaining reason to fail.
  tables().add(3, "Solid Line");
  tables().add(3, "Dashed Line");
  host().inject({"attribute_modify", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(plan.rewrite_second_line_type()) << "the host refuses the store";
}

}  // namespace
