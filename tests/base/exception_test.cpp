/*
 * Throws each framework exception through a table of small functions, catches it by reference to
 * the common base and compares its details exactly. Summary and code must stay at their empty and
 * zero defaults for every row. Separate tests cover the wrapping of standard exceptions, copying,
 * and use and deletion through a base pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/base/exception.h"
#include "host/lib/memory.h"

using namespace Archi_frame;

namespace {

struct raise_case {
  const char* label;
  // A function rather than a stored exception object: the throw waits until the test body runs,
  // and the static type at the throw is the derived class itself.
  std::function<void()> raise;
  const char* details;
};
void PrintTo(const raise_case& c, std::ostream* out) { *out << c.label; }

// The texts are matched to the last blank and line break. A class name follows after two blanks in
// most rows but after one in the OLEDB cast, which also adds the field name.
const raise_case raise_cases[] = {
    {"base_default", [] { throw Archi_exception(); }, ""},
    {"base_two_texts", [] { throw Archi_exception("", "Error retrieving composite memo data."); },
     "Error retrieving composite memo data."},
    {"badindex", [] { throw Archi_except_badindex(); }, "Attempt to use invalid array index."},
    {"badindex_named", [] { throw Archi_except_badindex("Polygon"); },
     "Attempt to use invalid array index.  Error rasied by class Polygon."},
    {"geo", [] { throw Archi_except_geo(); }, "Invalid geometry operation."},
    {"geo_named", [] { throw Archi_except_geo("Archi_path::normal_vector"); },
     "Invalid geometry operation.  Error rasied by class Archi_path::normal_vector."},
    {"missing_attribute", [] { throw Archi_missing_attribute(); }, "Missing attribute."},
    {"missing_attribute_named", [] { throw Archi_missing_attribute("Archi_wall::centre_vector"); },
     "Missing attribute.  Error rasied by class Archi_wall::centre_vector."},
    {"bad_cast", [] { throw Archi_bad_cast(); }, "Bad Cast."},
    {"bad_cast_named", [] { throw Archi_bad_cast("Archi_value"); },
     "Bad Cast.  Error rasied by class Archi_value."},
    {"bad_oledb_cast", [] { throw Archi_bad_oledb_cast(); }, "Bad OLEDB Cast."},
    {"bad_oledb_cast_named", [] { throw Archi_bad_oledb_cast("Archi_row", "Width"); },
     "Bad OLEDB Cast. Error rasied by class Archi_row, in field 'Width'."},
    {"std_default", [] { throw Archi_except_std(); },
     "Error reported in standard template library."},
    {"param_default", [] { throw Archi_except_param(); }, ""},
    {"param_named", [] { throw Archi_except_param("ac_thickness", "length", "Wall Covering"); },
     "Attempt to access missing parameter in library part 'Wall Covering'.\n"
     "The missing parameter is 'ac_thickness', of type length."},
};

class exception_text_test : public ::testing::TestWithParam<raise_case> {};

TEST_P(exception_text_test, caught_as_the_base_with_its_exact_details) {
  try {
    GetParam().raise();
    // FAIL records the failure and returns from the function; it throws nothing, so the handler
    // below cannot swallow it.
    FAIL() << "nothing thrown";
  } catch (const Archi_exception& e) {
    EXPECT_EQ(e.details(), GetParam().details);
    // In the two-text row the first argument is this summary, passed as empty, and the second is
    // the details.
    EXPECT_EQ(e.summary(), "");
    EXPECT_EQ(e.code(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(constructors, exception_text_test, ::testing::ValuesIn(raise_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// A message follows a colon and three blanks. An empty message drops that part, and the sentence
// ends with a full stop instead. The host's out-of-memory error is wrapped by the same rule, using
// its own text.
TEST(except_std, wraps_the_message_or_says_there_is_none) {
  EXPECT_EQ(Archi_except_std(std::runtime_error("vector::_M_range_check")).details(),
            "Error reported in standard template library:   vector::_M_range_check");
  EXPECT_EQ(Archi_except_std(std::runtime_error("")).details(),
            "Error reported in standard template library.");
  EXPECT_EQ(Archi_except_std(host::out_of_memory()).details(),
            "Error reported in standard template library:   Host memory manager: out of memory.");
}

// All three values must survive, including the negative code.
TEST(exception_values, a_copy_keeps_code_summary_and_details) {
  const Archi_exception original("summary text", "details text", -5);
  const Archi_exception copy(original);
  EXPECT_EQ(copy.code(), -5);
  EXPECT_EQ(copy.summary(), "summary text");
  EXPECT_EQ(copy.details(), "details text");

  // Deleting a derived object through a base pointer is defined only if the base has a virtual
  // destructor, so this test depends on the base keeping one.
  Archi_exception* through_base = new Archi_except_geo("Archi_path::tangent_vector");
  EXPECT_EQ(through_base->details(),
            "Invalid geometry operation.  Error rasied by class Archi_path::tangent_vector.");
  delete through_base;
}

}  // namespace
