// The product value lookup: the path and keyword it builds, the answer in new host handles, and
// its refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/app/application.h"
#include "framework/app/product_lookup.h"
#include "framework/io/product_query.h"
#include "framework/library/project.h"
#include "hostsim/core/memory.h"
#include "product_context_fixture.h"
#include "project_host_fixture.h"

using namespace Archi_frame;
using strings = std::vector<std::string>;

namespace {

// What a lookup handed back, read out of its handles.
struct answer {
  uint16_t code = 0;
  int32_t count = -1;
  // One entry per result: a positive entry is the 1-based position of its number in doubles, a
  // negative one is minus the byte offset of its text minus one.
  std::vector<int32_t> values;
  std::vector<double> doubles;
  std::string text;
  bool operator==(const answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const answer& a) {
  out << "code " << a.code << " count " << a.count << " values";
  for (int32_t v : a.values) out << ' ' << v;
  out << " doubles";
  for (double d : a.doubles) out << ' ' << d;
  std::string shown = a.text;
  // Zero bytes are shown as bars, so the answer for oak prints as oak||.
  for (char& c : shown)
    if (!c) c = '|';
  return out << " text '" << shown << "'";
}

class product_value_test : public project_host_test {
 protected:
  void SetUp() override {
    project_host_test::SetUp();
    store_products(2, doors_and_frames);
  }
  void TearDown() override {
    // The application is shared between tests: its project has to end before the base TearDown
    // counts live memory, and its pointer to context_ must not outlast the fixture.
    the_application().close_project();
    the_application().set_product_context(nullptr);
    project_host_test::TearDown();
  }
  // Sets the context and has the project's database loaded.
  void load_database() {
    the_application().set_product_context(&context_);
    Archi_product_ref ref = the_application().get_project(0).get_product_database();
    ref->set_write_suppressed(true);
    ref.release();
    // Taken after the release, with the database still loaded, so that left() shows just what a
    // lookup leaves behind.
    held_by_project_ = held();
  }
  // The blocks taken since the database was loaded and still live.
  std::size_t left() const { return held() - held_by_project_; }

  // Looks up and frees the handles after reading them.
  answer lookup(const char* name, const char* folder, const char* sub_folder, int32_t index = 0) {
    answer a;
    HostHandle values = nullptr, doubles = nullptr, text = nullptr;
    a.code = lookup_product_value(name, 77, folder, sub_folder, index, &a.count, &values, &doubles,
                                  &text);
    if (a.code == 0) {
      EXPECT_EQ(BMGetHandleSize(values), 4 * a.count);
      a.values.resize(std::size_t(a.count));
      // With a count of 0 the vector may have no storage, so the copy is skipped.
      if (a.count) std::memcpy(a.values.data(), *values, 4 * std::size_t(a.count));
      a.doubles.resize(std::size_t(BMGetHandleSize(doubles)) / 8);
      if (!a.doubles.empty()) std::memcpy(a.doubles.data(), *doubles, 8 * a.doubles.size());
      // The handle's size sets the length, so closing zero bytes and empty texts are compared too.
      a.text.assign(*text, std::size_t(BMGetHandleSize(text)));
      BMKillHandle(&values);
      BMKillHandle(&doubles);
      BMKillHandle(&text);
    } else {
      EXPECT_EQ(values, nullptr);
      EXPECT_EQ(doubles, nullptr);
      EXPECT_EQ(text, nullptr);
    }
    return a;
  }

  recording_context context_{2, true};
  std::size_t held_by_project_ = 0;
};

// A text answer: one entry naming the text at byte 0, which ends with two zero bytes.
answer text_answer(const std::string& text) {
  // The text oak gives 5 bytes: three letters and two zeros.
  return {0, 1, {-1}, {}, text + std::string(2, '\0')};
}

TEST_F(product_value_test, the_path_is_joined_and_a_bracketed_keyword_split_off) {
  load_database();
  // Null and empty parts are skipped when the path is joined, so a null name with Frames gives
  // just Frames. A bracketed keyword at the end asks for a property of the record: Frames[Type]
  // answers String instead of oak. A closing bracket that isn't last finds nothing, which still
  // answers code 0 with a count of 0.
  const struct {
    const char* name;
    const char* folder;
    const char* sub_folder;
    answer expected;
  } cases[] = {
      {"Doors", "Frames", nullptr, text_answer("oak")},
      {"", "Frames", nullptr, text_answer("pine")},
      {nullptr, "Frames", "", text_answer("pine")},
      {"Frames", "", "", text_answer("pine")},
      {"Windows", "Sills", "Stone", text_answer("granite")},
      {"Doors", "Frames[Type]", nullptr, text_answer("String")},
      {"Doors\\Frames[TypeName]", nullptr, nullptr, text_answer("")},
      {"Doors[x", nullptr, nullptr, text_answer("bracketed")},
      {"Doors[x]y", nullptr, nullptr, {0, 0, {}, {}, ""}},
      {"Sizes", "Width", nullptr, {0, 1, {1}, {600.0}, ""}},
      {"Doors", "Handles", nullptr, {0, 0, {}, {}, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + " / " + (c.folder ? c.folder : "") +
                 " / " + (c.sub_folder ? c.sub_folder : ""));
    EXPECT_EQ(lookup(c.name, c.folder, c.sub_folder), c.expected);
    EXPECT_EQ(left(), 0u) << "the caller freed all";
  }
}

TEST_F(product_value_test, a_vectors_values_come_with_one_double_per_number) {
  load_database();
  Archi_product_ref ref = the_application().get_project(0).get_product_database();
  ref->add_number("Grid\\A", 5, "", "", false, false, "", "", "", false);
  ref->add_text("Grid\\B", "bee", "", "", false, false, 0, false);
  ref->add_decimal("Grid\\C", 2.5, "", "", false, false, "", "", "", false);
  ref->set_write_suppressed(true);
  ref.release();
  const answer a = lookup("Grid", nullptr, nullptr);
  EXPECT_EQ(a.count, 3);
  // A is the first number and gets 1, B is text at offset 0 and gets -1, C is the second number
  // and gets 2; the text takes no place in doubles.
  EXPECT_EQ(a.values, (std::vector<int32_t>{1, -1, 2}));
  EXPECT_EQ(a.doubles, (std::vector<double>{5.0, 2.5}));
  // The explicit length keeps the two zeros; built from the literal alone the string would end
  // after bee.
  EXPECT_EQ(a.text, std::string("bee\0\0", 5));
  EXPECT_EQ(lookup("Grid", nullptr, nullptr, 1).count, 1) << "the index limits the children";
}

TEST_F(product_value_test, refusals_touch_nothing_or_clear_the_answer) {
  // A non-null address that is compared and never followed, to show whether a refusal wrote to the
  // handles.
  HostHandle sentinel = reinterpret_cast<HostHandle>(&context_);
  int32_t count = 99;
  HostHandle values = sentinel, doubles = sentinel, text = sentinel;

  EXPECT_EQ(
      lookup_product_value("Doors", 0, "Frames", nullptr, 0, &count, &values, &doubles, &text),
      0xFFFF)
      << "no product context";
  EXPECT_EQ(count, 99);
  EXPECT_EQ(values, sentinel);

  the_application().set_product_context(&context_);
  mark();
  EXPECT_EQ(
      lookup_product_value("Doors", 0, "Frames", nullptr, 0, nullptr, &values, &doubles, &text),
      0xFFFF);
  EXPECT_EQ(lookup_product_value("Doors", 0, "Frames", nullptr, 0, &count, &values, nullptr, &text),
            0xFFFF);
  EXPECT_EQ(count, 99);
  EXPECT_EQ(values, sentinel);
  EXPECT_EQ(text, sentinel);
  EXPECT_EQ(calls(), strings{}) << "a missing out argument is refused before anything runs";

  // The arguments pass the first checks here, so the out values are cleared before the lookup
  // fails, unlike in the refusals above.
  EXPECT_EQ(
      lookup_product_value("Doors", 0, "Frames", nullptr, 0, &count, &values, &doubles, &text),
      0xFFFF)
      << "the database was never loaded";
  EXPECT_EQ(count, 0);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(doubles, nullptr);
  EXPECT_EQ(text, nullptr);
}

TEST_F(product_value_test, a_failed_allocation_answers_cleared_and_leaves_nothing) {
  load_database();
  // An unfaulted lookup measures how many allocations there are to fail; at least three are
  // expected, one for each handle handed back.
  const uint64_t before = hostsim::memory::allocation_count();
  ASSERT_EQ(lookup("Sizes", "Width", nullptr).code, 0);
  const uint64_t allocations = hostsim::memory::allocation_count() - before;
  ASSERT_GE(allocations, 3u);
  for (uint64_t n = 1; n <= allocations; ++n) {
    SCOPED_TRACE(n);
    hostsim::memory::fail_allocation(n);
    const answer a = lookup("Sizes", "Width", nullptr);
    // Switches the failure off again, so that it can't hit an allocation outside the lookup.
    hostsim::memory::fail_allocation(0);
    // A failed allocation may be absorbed, but then the answer has to be complete; a partial one
    // fails the test. The extra parentheses keep the commas in the braces from splitting the
    // macro's argument.
    EXPECT_TRUE(a.code == 0xFFFF || a == (answer{0, 1, {1}, {600.0}, ""}));
    if (a.code == 0xFFFF) {
      EXPECT_EQ(a.count, 0);
    }
    EXPECT_EQ(left(), 0u);
  }
}

}  // namespace
