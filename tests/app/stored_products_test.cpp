// Product data stored in the project that does not read is never written back: the user hears of
// it once, the database is read-only for the session (its edits stay in memory), and the stored
// bytes stay as they were. Data that reads, none stored and data of another version go on as
// before.
#include <gmock/gmock.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/library/project.h"
#include "hostsim/project/module_data.h"
#include "product_context_fixture.h"
#include "project_host_fixture.h"

using namespace Archi_frame;
namespace md = hostsim::module_data;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string told =
    "alert warning \"Warning\": \"The product data stored in this project could not "
    "be read. It is left in the project as it was, and changes to the product data in this "
    "session will not be saved.\" [OK] -> 1";

// The bytes a database of version 5 stores for the doors and frames.
std::string whole_data() {
  md::reset();
  store_products(5, doors_and_frames);
  const std::string bytes = md::get(u"")->bytes;
  md::reset();
  return bytes;
}

std::string with_count(std::string bytes, uint32_t count) {
  std::memcpy(bytes.data(), &count, sizeof count);
  return bytes;
}
uint32_t count_of(const std::string& bytes) {
  uint32_t n = 0;
  std::memcpy(&n, bytes.data(), sizeof n);
  return n;
}

struct damaged_case {
  const char* label;
  std::string (*damage)(const std::string&);
};
void PrintTo(const damaged_case& c, std::ostream* out) { *out << c.label; }

const damaged_case damaged_forms[] = {
    {"cut_by_one_byte", [](const std::string& b) { return b.substr(0, b.size() - 1); }},
    {"cut_in_half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    {"a_count_of_2_to_the_32_less_one",
     [](const std::string& b) { return with_count(b, 0xFFFFFFFFu); }},
    {"texts_without_their_end",
     [](const std::string& b) {
       std::string cut = b.substr(0, 4);
       for (char c : b.substr(4))
         if (c != '\0') cut += c;
       return cut;
     }},
    {"one_record_more_than_stored",
     [](const std::string& b) { return with_count(b, count_of(b) + 1); }},
};

class stored_products : public project_host_test {
 protected:
  void SetUp() override {
    project_host_test::SetUp();
    load_addon();
  }
  void TearDown() override {
    project_.reset();
    project_host_test::TearDown();
  }
  Archi_project& project(Archi_product_context* context) {
    project_.emplace(0, context);
    return *project_;
  }
  std::vector<std::string> alerts() {
    std::vector<std::string> seen;
    for (auto& e : host().transcript())
      if (e.kind == "alert") seen.push_back(e.text);
    return seen;
  }
  std::optional<Archi_project> project_;
};

class stored_products_damaged : public stored_products,
                                public ::testing::WithParamInterface<damaged_case> {};

TEST_P(stored_products_damaged, are_told_once_and_never_written_back) {
  const std::string damaged = GetParam().damage(whole_data());
  md::set(u"", {5, 'WW', damaged});
  recording_context context(5, true);
  context.fill = [](Archi_product_database& db) {
    db.add_text("Default", "d", "", "", false, false, 0, false);
  };
  Archi_project& p = project(&context);

  Archi_product_ref ref = p.get_product_database();
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->read_only());
  // Nothing of the damaged data is taken for read; the session still has the defaults.
  EXPECT_THAT(context.said, ElementsAre("populate 0 with 0 records, count 1"));
  EXPECT_NE(product_db_find_child(*ref, "Default"), nullptr);
  ref->add_text("Edited", "e", "", "", false, false, 0, false);
  ref.release();
  p.get_product_database().release();

  EXPECT_THAT(alerts(), ElementsAre(told));
  EXPECT_THAT(md::stores(), IsEmpty());
  EXPECT_EQ(md::get(u"")->bytes, damaged);
}

INSTANTIATE_TEST_SUITE_P(forms, stored_products_damaged, ::testing::ValuesIn(damaged_forms),
                         [](const auto& info) { return std::string(info.param.label); });

// Data the host will not hand over is as unread as damaged data.
TEST_F(stored_products, stored_data_the_host_will_not_hand_over_is_kept_too) {
  store_products(5, doors_and_frames);
  const std::string stored = md::get(u"")->bytes;
  recording_context context(5, true);
  context.fill = [](Archi_product_database& db) {
    db.add_text("Default", "d", "", "", false, false, 0, false);
  };
  Archi_project& p = project(&context);
  host().inject({"module_data_get", std::nullopt, 1, host::err_generic});
  Archi_product_ref ref = p.get_product_database();
  host().clear_faults();
  EXPECT_TRUE(ref->read_only());
  ref.release();
  EXPECT_THAT(alerts(), ElementsAre(told));
  EXPECT_THAT(md::stores(), ElementsAre(u"")) << "the one store that made the data";
  EXPECT_EQ(md::get(u"")->bytes, stored);
}

// Whole data, none at all and data of another version are no damage: nothing is said, and the
// last release writes the database as before.
TEST_F(stored_products, data_that_reads_or_is_absent_is_written_back_as_before) {
  const struct {
    const char* label;
    std::optional<uint32_t> stored_version;
  } cases[] = {{"whole", 5}, {"none", std::nullopt}, {"another_version", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    md::reset();
    if (c.stored_version) store_products(*c.stored_version, doors_and_frames);
    const std::size_t stores = md::stores().size();
    recording_context context(5, true);
    Archi_project& p = project(&context);
    Archi_product_ref ref = p.get_product_database();
    EXPECT_FALSE(ref->read_only());
    ref->add_text("Edited", "e", "", "", false, false, 0, false);
    ref.release();
    EXPECT_EQ(md::stores().size(), stores + 1);
    project_.reset();
  }
  EXPECT_THAT(alerts(), IsEmpty());
}

}  // namespace
