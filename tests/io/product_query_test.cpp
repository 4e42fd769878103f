// Product queries: keywords, the values of records and Vectors, control lists, complex values
// and products looked up in the database, and the form the results are handed on in.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "framework/io/product_database.h"
#include "framework/io/product_query.h"
#include "product_fixture.h"
#include "product_dump.h"

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class product_query : public iotest::host_test {
 protected:
  // The data covers both places a lookup can succeed: Colours sits under ControlLists directly,
  // Sizes under TarnwellFile. The entry cv has a matching record at ComplexValues\CT\cv whose list
  // name is the text to show, while zz has none and so tests the fallback.
  product_query() : db_(std::in_place, 1, true) {
    auto& d = *db_;
    d.add_text("ControlLists\\Colours\\Red", "r", "", "", false, false, 0, false);
    d.add_text("ControlLists\\Colours\\Blue", "b", "", "", false, false, 0, false);
    d.add_text("TarnwellFile\\ControlLists\\Sizes\\Big", "cv", "CT", "", false, false, 2, false);
    d.add_text("TarnwellFile\\ControlLists\\Sizes\\Odd", "zz", "CT", "", false, false, 2, false);
    d.add_text("ComplexValues\\CT\\cv", "", "", "Complex shown", false, false, 0, false);
    d.add_text("TarnwellFile\\Products\\P1", "", "", "Product shown", false, false, 0, false);
  }

  // Each result as text: a number in %g form, a text in quotes read from the texts handle.
  std::vector<std::string> results(const Archi_product_query& q) {
    // The handle filled here belongs to the caller, who has to release it. Its size equals the
    // offset at which the next text would start.
    HostHandle texts = nullptr;
    q.texts_to_handle(texts);
    EXPECT_NE(texts, nullptr);
    EXPECT_EQ(uint32_t(BMGetHandleSize(texts)), q.next_text_offset());
    std::vector<std::string> out;
    for (uint32_t i = 0; i < q.result_count(); ++i) {
      // A positive code is a number's index plus one, a negative one is a text's offset plus one
      // with the sign turned: 1 means number 0, and -5 means the text at offset 4. The shift by
      // one keeps zero free to mean that there is no such result.
      const int32_t code = q.result_code(i);
      if (code > 0) {
        double x = 0;
        q.number(code - 1, x);
        char b[32];
        std::snprintf(b, sizeof b, "%g", x);
        out.push_back(b);
      } else {
        const auto at = static_cast<uint32_t>(-code - 1);
        EXPECT_LT(at, q.next_text_offset());
        out.push_back("'" + std::string(*texts + at) + "'");
      }
    }
    BMKillHandle(&texts);
    return out;
  }

  // Each call makes a new query, so results of one keyword cannot mix with those of the next.
  std::vector<std::string> ask(const Archi_product_record& r, const std::string& keyword,
                               int32_t limit = 0) {
    Archi_product_query q("path", keyword, limit);
    q.evaluate(r, &*db_);
    return results(q);
  }

  // The database goes before the base class tears down, because the fixture expects no block of
  // the add-on's to be left by then. As a plain member it would live until the fixture's
  // destructor, which runs later.
  void TearDown() override {
    db_.reset();
    host_test::TearDown();
  }

  std::optional<Archi_product_database> db_;
};

// Keywords match in any mix of cases. Flags come back as the numbers 1 and 0, but minimum and
// maximum as texts. An unknown keyword gives the value, like an empty one, and list gives nothing
// here because no control list is called LN.
TEST_F(product_query, keywords_answer_the_records_properties) {
  Archi_product_record n("N", 5, "TN", "LN", true, false, "mm", "1", "9", true);
  const struct {
    const char* keyword;
    std::vector<std::string> results;
  } cases[] = {
      {"TYPE", {"'Number'"}}, {"Typename", {"'TN'"}},
      {"listname", {"'LN'"}}, {"UnitOfMeasure", {"'mm'"}},
      {"minimum", {"'1'"}},   {"maximum", {"'9'"}},
      {"limit2list", {"1"}},  {"islocked", {"0"}},
      {"isnull", {"1"}},      {"", {"5"}},
      {"whatever", {"5"}},    {"list", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(ask(n, c.keyword), c.results);
  }
  // A record of type 9 still answers one result for its type, an empty text, but no result at all
  // for its value.
  Archi_product_record odd("Q", "q", "", "", false, false, 9, false);
  EXPECT_THAT(ask(odd, "type"), ElementsAre("''"));
  EXPECT_THAT(ask(odd, ""), ElementsAre());
}

TEST_F(product_query, type_on_a_decimal_is_one_text_with_two_zero_bytes) {
  Archi_product_record d("D", 2.5, "", "", false, false, "", "", "", false);
  Archi_product_query q("D", "type", 0);
  EXPECT_EQ(q.keyword(), "type");
  q.evaluate(d, &*db_);
  ASSERT_EQ(q.result_count(), 1u);
  EXPECT_EQ(q.result_code(0), -1);
  HostHandle texts = nullptr;
  q.texts_to_handle(texts);
  // The length is passed on both sides since the text contains zero bytes: seven letters and two
  // zeros make 9.
  EXPECT_EQ(std::string(*texts, BMGetHandleSize(texts)), std::string("Decimal\0\0", 9));
  BMKillHandle(&texts);
}

TEST_F(product_query, results_are_coded_in_the_order_they_come) {
  Archi_product_query texts("", "", 0);
  texts.add_text("ab");
  texts.add_text("c");
  EXPECT_EQ(texts.result_code(0), -1);
  // The text ab takes two letters and two zero bytes, so c starts at offset 4 and its code is -5.
  // With c and its own two zeros the block is 7 bytes long.
  EXPECT_EQ(texts.result_code(1), -5);
  EXPECT_EQ(texts.result_code(2), 0) << "no third result";
  HostHandle h = nullptr;
  texts.texts_to_handle(h);
  EXPECT_EQ(std::string(*h, BMGetHandleSize(h)), std::string("ab\0\0c\0\0", 7));
  BMKillHandle(&h);

  Archi_product_query mixed("", "", 0);
  mixed.add_number(2.5);
  mixed.add_text("x");
  // Numbers and texts are counted apart, so the text added second still starts at offset 0 and has
  // the code -1.
  EXPECT_EQ(mixed.result_code(0), 1);
  EXPECT_EQ(mixed.result_code(1), -1);
  EXPECT_EQ(mixed.number_count(), 1);
  // A copy has the same results in texts of its own.
  Archi_product_query copy(mixed);
  mixed.add_text("later");
  EXPECT_EQ(copy.result_count(), 2u);
  EXPECT_THAT(results(copy), ElementsAre("2.5", "'x'"));
}

// The type name Yes/No turns the text into a number. The comparison is exact: Yes gives 1, while
// yes in small letters gives 0 just as No does.
TEST_F(product_query, a_yes_no_text_answers_a_number) {
  for (const auto& [value, number] :
       {std::pair{"Yes", "1"}, std::pair{"yes", "0"}, std::pair{"No", "0"}}) {
    SCOPED_TRACE(value);
    Archi_product_record r("R", value, "Yes/No", "", false, false, 0, false);
    EXPECT_THAT(ask(r, ""), ElementsAre(number));
  }
}

// The results come in child order. A child that is itself a Vector is not opened but named with a
// backslash before it, so W gives \W and its X does not appear. A limit of 3 cuts off after the
// third child, and 0 sets no limit.
TEST_F(product_query, a_vector_gives_its_childrens_values_up_to_the_limit) {
  auto children = std::make_unique<Archi_product_list>();
  for (int i = 1; i <= 4; ++i)
    children->put("C" + std::to_string(i), iotest::number_record("C" + std::to_string(i), i).get());
  children->put("W",
                iotest::vector_record("W", iotest::list_of(iotest::text_record("X", "x"))).get());
  const Archi_product_record v("V", std::move(children), "", "", false, false, false);
  EXPECT_THAT(ask(v, "TYPE"), ElementsAre("'Vector'"));
  EXPECT_THAT(ask(v, "", 3), ElementsAre("1", "2", "3"));
  EXPECT_THAT(ask(v, "", 0), ElementsAre("1", "2", "3", "4", "'\\W'"));
  // A limit far above the children reserves no more than they can give.
  EXPECT_THAT(ask(v, "", std::numeric_limits<int32_t>::max()).size(), 5u);
  // A negative limit also means no limit: after evaluating, it reads 5, the number of children.
  Archi_product_query q("V", "", -2);
  q.evaluate(v, &*db_);
  EXPECT_EQ(q.limit(), 5);
  EXPECT_EQ(q.result_count(), 5u);
  const Archi_product_record no_list("E", nullptr, "", "", false, false, false);
  EXPECT_THAT(ask(no_list, ""), ElementsAre());
}

// The record's list name picks the control list, and the values of its entries are the results;
// the record's own value v is not among them. With complexlist, cv is replaced by the list name of
// its complex value, and zz stays because it has none.
TEST_F(product_query, list_gives_the_values_of_the_records_control_list) {
  const struct {
    const char* list_name;
    const char* keyword;
    std::vector<std::string> results;
  } cases[] = {
      {"Colours", "list", {"'r'", "'b'"}},
      {"Sizes", "list", {"'cv'", "'zz'"}},
      {"Sizes", "complexlist", {"'Complex shown'", "'zz'"}},
      {"None", "list", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list_name) + " " + c.keyword);
    Archi_product_record r("R", "v", "", c.list_name, false, false, 0, false);
    EXPECT_EQ(ask(r, c.keyword), c.results);
  }
  // Without a database nothing is found.
  Archi_product_record r("R", "v", "", "Colours", false, false, 0, false);
  Archi_product_query q("R", "list", 0);
  q.evaluate(r, nullptr);
  EXPECT_EQ(q.result_count(), 0u);
}

// The lookup happens only when the keyword asks for it, and any of ComplexName, complexanything
// and complex does. A complex value is found by its type name and value, a product by its name.
// Without a keyword, or when nothing is found as for P2, the record's own value or name is shown.
TEST_F(product_query, complex_keywords_show_complex_values_and_products_by_their_list_name) {
  Archi_product_record complex("C", "cv", "CT", "", false, false, product_type::complex, false);
  Archi_product_record product("P1", "", "", "", false, false, product_type::product, false);
  Archi_product_record unknown("P2", "", "", "", false, false, product_type::product, false);
  EXPECT_THAT(ask(complex, ""), ElementsAre("'cv'"));
  EXPECT_THAT(ask(complex, "ComplexName"), ElementsAre("'Complex shown'"));
  EXPECT_THAT(ask(product, ""), ElementsAre("'P1'"));
  EXPECT_THAT(ask(product, "complexanything"), ElementsAre("'Product shown'"));
  EXPECT_THAT(ask(unknown, "complex"), ElementsAre("'P2'"));
}

}  // namespace
