// Copying values by name between parameter lists, and the name index against the plain
// first-match scan.
#include <gmock/gmock.h>

#include <random>

#include "framework/library/parameter_matching.h"
#include "parameter_kit.h"
#include "parameter_scan.h"

using namespace Archi_frame;
using namespace param_kit;
using ::testing::ElementsAre;

namespace {

// Names are compared lower-cased throughout, and the first match in list order wins. The copying
// tests run copy_matching_parameters on two small lists and read the cells back. The index test
// holds parameter_name_index against scan_first on random lists.
class parameter_matching : public memory_test {};

// The start value of -1 keeps a cell that get leaves unwritten from passing for a zero. The
// parameter must be a real one or derived from it, as a length is; for another class the cast
// gives null.
double real_at(const Archi_parameter* p, int32_t row = 0, int32_t column = 0) {
  double v = -1;
  dynamic_cast<const Archi_real_parameter*>(p)->get(v, row, column);
  return v;
}

int32_t int_at(const Archi_parameter* p) {
  int32_t v = -1;
  dynamic_cast<const Archi_int_parameter*>(p)->get(v, 0, 0);
  return v;
}

TEST_F(parameter_matching, a_receiver_takes_its_same_named_partner_of_the_same_class) {
  owned receiving, source;
  receiving.add(new Archi_length_parameter(number(2, "A", 1.0)));
  receiving.add(new Archi_int_parameter(number(1, "B", 4)));
  receiving.add(new Archi_real_parameter(number(4, "C", 7)));  // no partner
  source.add(new Archi_length_parameter(number(2, "a", 2.5)));
  source.add(new Archi_real_parameter(number(4, "B", 9)));  // another class
  source.add(new Archi_real_parameter(number(4, "D", 9)));  // no receiver
  // Only A and a agree in both name and class. B is an integer facing a real, C has no partner and
  // D no receiver, so one value moves and the receiver still holds three parameters.
  copy_matching_parameters(receiving.items, source.items, false);
  ASSERT_EQ(receiving.items.size(), 3u);
  // The partner's spelling comes over along with its value.
  EXPECT_EQ(receiving.items[0]->name(), "a");
  EXPECT_EQ(real_at(receiving.items[0]), 2.5);
  EXPECT_EQ(receiving.items[1]->name(), "B");
  EXPECT_EQ(int_at(receiving.items[1]), 4);
  EXPECT_EQ(real_at(receiving.items[2]), 7);
  EXPECT_EQ(source.items[0]->name(), "a");
  EXPECT_EQ(source.items.size(), 3u);
}

TEST_F(parameter_matching, the_first_of_case_twins_is_every_receivers_partner) {
  owned receiving, source;
  receiving.add(new Archi_real_parameter(number(4, "Width", 0)));
  receiving.add(new Archi_real_parameter(number(4, "WIDTH", 0)));
  receiving.add(new Archi_real_parameter(number(4, "width", 0)));
  source.add(new Archi_real_parameter(number(4, "wIdth", 1)));
  source.add(new Archi_real_parameter(number(4, "Width", 2)));
  // All three receivers lower-case to "width", and the first source entry with that name holds 1.
  // The value 2 must not appear anywhere: an exact spelling further down is not preferred, and a
  // partner is not used up by its first receiver.
  copy_matching_parameters(receiving.items, source.items, false);
  for (auto* p : receiving.items) {
    EXPECT_EQ(real_at(p), 1);
    EXPECT_EQ(p->name(), "wIdth");
  }
}

TEST_F(parameter_matching, with_the_keep_larger_flag_a_smaller_partner_fills_cells_only) {
  handles hs;
  auto receiving_record = array(4, "List", 3, 2, hs.doubles({1, 2, 3, 4, 5, 6}));
  auto source_record = array(4, "list", 2, 2, hs.doubles({10, 20, 30, 40}));
  // The copy changes the receiver, so each pass builds both lists anew from the records.
  for (bool keep_larger : {true, false}) {
    SCOPED_TRACE(keep_larger);
    owned receiving, source;
    receiving.add(new Archi_real_parameter(receiving_record));
    source.add(new Archi_real_parameter(source_record));
    copy_matching_parameters(receiving.items, source.items, keep_larger);
    const auto* p = receiving.items[0];
    if (keep_larger) {
      EXPECT_EQ(p->rows(), 3);
      EXPECT_EQ(p->name(), "List");
      // The source's four cells cover rows 0 and 1. Row 2 has no counterpart and keeps 5 and 6.
      EXPECT_THAT((std::vector{real_at(p, 0, 0), real_at(p, 0, 1), real_at(p, 1, 0),
                               real_at(p, 1, 1), real_at(p, 2, 0), real_at(p, 2, 1)}),
                  ElementsAre(10, 20, 30, 40, 5, 6));
    } else {
      // Without the flag the shape follows the partner too, so three rows become two.
      EXPECT_EQ(p->rows(), 2);
      EXPECT_EQ(p->name(), "list");
      EXPECT_TRUE(p->equals(*source.items[0]));
    }
  }
}

// Seeded lists of names that differ only in letter case: after every step the index answers
// what the plain scan answers for every name asked, and it knows when a rename made it stale.
TEST_F(parameter_matching, the_name_index_answers_what_the_plain_scan_answers) {
  std::mt19937 random(19);
  const std::vector<std::string> stems = {"ac_a", "ac_b", "ac_width", "AC_Special_2D", "x"};
  auto spelling = [&](const std::string& stem) { return random_spelling(random, stem); };
  for (int round = 0; round < 20; ++round) {
    owned list;
    // With 1 to 12 names drawn from five stems, any list longer than five must hold names that
    // differ at most in case, which is where first-match order matters.
    const int n = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < n; ++i)
      list.add(new Archi_real_parameter(number(4, spelling(stems[random() % stems.size()]), i)));
    parameter_name_index index;
    for (int step = 0; step < 6; ++step) {
      // The rename that ended the previous step may have left the index stale, so it is refreshed
      // before it is asked.
      index.refresh(list.items);
      ASSERT_TRUE(index.current(list.items));
      for (const auto& stem : stems)
        for (int k = 0; k < 3; ++k) {
          const std::string asked = spelling(stem);
          // The index expects a key that is already lower-cased, while scan_first lowers both
          // sides itself.
          EXPECT_EQ(index.first(to_lower(asked)), scan_first(list.items, asked))
              << "round " << round << " step " << step << " " << asked;
        }
      EXPECT_EQ(index.first(to_lower("missing")), -1);
      // A rename through assign, behind the index's back.
      auto* renamed = list.items[random() % list.items.size()];
      const std::string before = renamed->name();
      renamed->assign(Archi_real_parameter(number(4, spelling(stems[random() % stems.size()]), 0)),
                      false);
      // The random name can equal the old one, and then nothing is claimed. A change of letter
      // case alone does count as a rename.
      if (renamed->name() != before) {
        EXPECT_FALSE(index.current(list.items));
      }
    }
  }
}

}  // namespace
