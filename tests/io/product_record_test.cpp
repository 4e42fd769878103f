// Product records: value changes by type, copying values, assignment and numbers as integers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "product_dump.h"

using namespace Archi_frame;
using namespace iotest;

namespace {

// A kind not named here falls through to a Vector with one child, so a misspelt kind in a table
// would test a Vector without any error.
std::unique_ptr<Archi_product_record> start_record(const std::string& kind) {
  if (kind == "String") return text_record("R", "s");
  if (kind == "Complex") return text_record("R", "s", product_type::complex);
  if (kind == "Number") return number_record("R", 3);
  if (kind == "Decimal") return decimal_record("R", 2.5);
  if (kind == "Type9") return text_record("R", "s", 9);
  return vector_record("R", list_of(text_record("C", "c")));
}

// One row of the table: the kind of record to start from, the change to make and the dump expected
// afterwards. The change text is only a label for the test output.
struct change_case {
  const char* start;
  const char* change;
  std::function<bool(Archi_product_record&)> apply;
  const char* after;
};

// GoogleTest finds this by its name and the type's namespace and uses it to show the row;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const change_case& c, std::ostream* out) { *out << c.start << " " << c.change; }

// The lambda keeps only the pointer, so the text must outlive the table; string literals do.
auto text(const char* t) {
  return [t](Archi_product_record& r) { return r.set_text(t); };
}
auto decimal(double x) {
  return [x](Archi_product_record& r) { return r.set_decimal(x); };
}
auto integer(int32_t n) {
  return [n](Archi_product_record& r) { return r.set_integer(n); };
}

// A setter may change the type. Text keeps a Complex but turns a Number or Decimal into a String;
// a decimal leaves a Number a Number; an integer makes each kind but Type9 a Number. On a Vector
// an empty text or the word Empty clears the children and keeps the type, while other text
// replaces them.
const change_case change_cases[] = {
    {"String", "set_text t", text("t"), "R:String(t)"},
    {"Complex", "set_text t", text("t"), "R:Complex(t)"},
    {"Number", "set_text t", text("t"), "R:String(t)"},
    {"Decimal", "set_text t", text("t"), "R:String(t)"},
    {"Vector", "set_text x", text("x"), "R:String(x)"},
    {"Vector", "set_text Empty", text("Empty"), "R:Vector[]"},
    {"Vector", "set_text empty", text(""), "R:Vector[]"},
    {"String", "set_decimal", decimal(1.5), "R:Decimal(1.5)"},
    {"Number", "set_decimal", decimal(1.5), "R:Number(1.5)"},
    {"Decimal", "set_decimal", decimal(1.5), "R:Decimal(1.5)"},
    {"Vector", "set_decimal", decimal(1.5), "R:Decimal(1.5)"},
    {"Complex", "set_integer", integer(4), "R:Number(4)"},
    {"Number", "set_integer", integer(4), "R:Number(4)"},
    {"Decimal", "set_integer", integer(4), "R:Number(4)"},
    {"Vector", "set_integer", integer(4), "R:Number(4)"},
    {"Type9", "set_text", text("t"), "R:Type9"},
    {"Type9", "set_decimal", decimal(1.5), "R:Type9"},
    {"Type9", "set_integer", integer(4), "R:Type9"},
};

class product_record_change : public ::testing::TestWithParam<change_case> {};

TEST_P(product_record_change, gives_the_type_and_value_of_the_table) {
  const auto& c = GetParam();
  auto r = start_record(c.start);
  // True is expected for Type9 too, although the setters leave its type alone, so the answer does
  // not show that a value was taken.
  EXPECT_TRUE(c.apply(*r));
  EXPECT_EQ(dump(*r), c.after);
}

INSTANTIATE_TEST_SUITE_P(table, product_record_change, ::testing::ValuesIn(change_cases));

// The target keeps its name, and its type where the source holds a text or a number: a Number
// given 2.5 stays a Number. A Vector is the exception and makes the String target a Vector with
// the same children. A Vector without a child list and a record of type 9 have nothing to give, so
// the answer is false and the target stays.
TEST(product_record_copy_value, answers_whether_the_value_changed_and_keeps_the_type) {
  struct copy_case {
    std::function<std::unique_ptr<Archi_product_record>()> target, source;
    bool changed;
    const char* after;
  };
  const copy_case cases[] = {
      {[] { return text_record("T", "a"); }, [] { return text_record("S", "b"); }, true,
       "T:String(b)"},
      {[] { return text_record("T", "a"); }, [] { return text_record("S", "a", 3); }, false,
       "T:String(a)"},
      {[] { return number_record("T", 7); }, [] { return number_record("S", 7); }, false,
       "T:Number(7)"},
      {[] { return number_record("T", 7); }, [] { return decimal_record("S", 2.5); }, true,
       "T:Number(2.5)"},
      {[] { return text_record("T", "a"); },
       [] { return vector_record("S", list_of(number_record("C", 1))); }, true,
       "T:Vector[C:Number(1)]"},
      {[] { return text_record("T", "a"); }, [] { return vector_record("S", nullptr); }, false,
       "T:String(a)"},
      {[] { return text_record("T", "a"); }, [] { return text_record("S", "b", 9); }, false,
       "T:String(a)"},
  };
  for (const auto& c : cases) {
    auto target = c.target();
    auto source = c.source();
    SCOPED_TRACE(dump(*target) + " from " + dump(*source));
    EXPECT_EQ(target->copy_value(*source), c.changed);
    EXPECT_EQ(dump(*target), c.after);
  }
}

// Assignment takes over name, value, flags, unit and range, but an empty type name or list name in
// the source does not erase the target's: TT and TL survive here, and ST and SL replace them
// further down.
TEST(product_record_assign, keeps_the_targets_texts_where_the_sources_are_empty) {
  Archi_product_record target("T", "t", "TT", "TL", false, false, 0, false);
  Archi_product_record plain("S", 5, "", "", true, true, "mm", "1", "9", true);
  target = plain;
  EXPECT_EQ(dump(target), "S:Number(5)");
  EXPECT_EQ(target.type_name(), "TT");
  EXPECT_EQ(target.list_name(), "TL");
  EXPECT_TRUE(target.limit_to_list() && target.is_locked() && target.is_null());
  // Joining the three texts checks them in one go: mm, 1 and 9 give mm19.
  EXPECT_EQ(target.unit_of_measure() + target.minimum() + target.maximum(), "mm19");

  Archi_product_record named("S", "v", "ST", "SL", false, false, 0, false);
  target = named;
  EXPECT_EQ(target.type_name(), "ST");
  EXPECT_EQ(target.list_name(), "SL");
  // The copy constructor copies plainly: an empty text stays empty.
  Archi_product_record copy(plain);
  EXPECT_EQ(copy.type_name(), "");
}

TEST(product_record_assign, from_a_record_of_its_own_subtree) {
  auto r = vector_record("R", list_of(vector_record("V", list_of(text_record("X", "x")))));
  Archi_product_list* children = nullptr;
  // The source of the assignment below lies inside the record it is assigned to. The old child
  // list may go only once the source's content has been taken, or it would be read after its
  // release. R then becomes V, with X as its child.
  ASSERT_TRUE(r->get_vector(children));
  *r = *children->at(0);
  EXPECT_EQ(dump(*r), "V:Vector[X:String(x)]");
  // The pointer is fetched again because the assignment replaced the child list it pointed to.
  ASSERT_TRUE(r->get_vector(children));
  EXPECT_TRUE(r->make_vector(*children));  // its own child list: no change
  EXPECT_EQ(dump(*r), "V:Vector[X:String(x)]");
  *r = *r;
  EXPECT_EQ(dump(*r), "V:Vector[X:String(x)]");
}

// The fraction is cut off, not rounded, so -7.9 gives -7. Values beyond the range stop at its
// ends, 1e12 at the largest integer, and a NaN gives 0. In C++ a plain cast of such values is
// undefined, so they have to be handled apart.
TEST(product_record_integer, truncates_toward_zero_within_the_range) {
  const struct {
    double value;
    int32_t integer;
  } cases[] = {{7.9, 7},
               {-7.9, -7},
               {2147483647.5, 2147483647},
               {1e12, std::numeric_limits<int32_t>::max()},
               {-1e12, std::numeric_limits<int32_t>::min()},
               {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
               {std::nan(""), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(truncated_integer(c.value), c.integer);
    Archi_product_record r("N", 0, "", "", false, false, "", "", "", false);
    r.set_decimal(c.value);  // a Number keeps its type
    // The start value -1 is none of the expected results, so a call that left it unset would show.
    int32_t out = -1;
    EXPECT_TRUE(r.get_integer(out));
    EXPECT_EQ(out, c.integer);
  }
  int32_t out = -1;
  // Only the value is a matter of truncation, not the type: a Decimal of 2.5 is refused rather
  // than read as 2, and the output variable is left untouched.
  EXPECT_FALSE(decimal_record("D", 2.5)->get_integer(out));
  EXPECT_EQ(out, -1);
}

// Only a Vector answers a child list; a Vector made a Number answers none.
TEST(product_record_vector, only_a_vector_answers_its_children) {
  for (const char* kind : {"String", "Complex", "Number", "Decimal"}) {
    SCOPED_TRACE(kind);
    auto r = start_record(kind);
    Archi_product_list* out = nullptr;
    EXPECT_FALSE(r->get_vector(out));
  }
  auto v = start_record("Vector");
  Archi_product_list* children = nullptr;
  ASSERT_TRUE(v->get_vector(children));
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->size(), 1u);
  // The number takes the place of the children, so the pointer obtained above must not be followed
  // after this line.
  v->set_integer(4);
  EXPECT_FALSE(v->get_vector(children));
}

}  // namespace
