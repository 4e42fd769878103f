// The name index of product lists against the plain search it replaces: the first record of a
// name in list order, after seeded runs of adds, renames, removals and copies.
#include <gtest/gtest.h>

#include <random>

#include "framework/io/product_name_index.h"
#include "product_dump.h"

using namespace Archi_frame;
using namespace iotest;

namespace {

// The plain form: the first record of the name in list order.
const Archi_product_record* first_by_scan(const Archi_product_list& list, const std::string& name) {
  for (uint32_t i = 0; i < list.size(); ++i)
    if (list.at(i)->name() == name) return list.at(i);
  return nullptr;
}

TEST(product_list_index, finds_what_the_plain_search_finds) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto name = [&] { return "n" + std::to_string(random() % 60); };
    Archi_product_list list;
    for (int step = 0; step < 600; ++step) {
      switch (random() % 6) {
        case 0:
        case 1:
          list.set(name(), product_type::string, "", "", false, false, "v", 0, "", "", "", false);
          break;
        case 2:  // renames the record at the path, which may give a name twice
          list.put(name(), text_record(name(), "r").get());
          break;
        case 3:
          list.remove(name());
          break;
        case 4:
          list.merge(number_record(name(), int32_t(random() % 3)).get());
          break;
        default:
          if (random() % 20 == 0) list = Archi_product_list(list);
          break;
      }
      for (int n = 0; n < 60; ++n) {
        const std::string each = "n" + std::to_string(n);
        ASSERT_EQ(list.find(each), first_by_scan(list, each)) << each << " at step " << step;
      }
    }
  }
}

TEST(product_list_index, erasing_keeps_every_other_name_findable) {
  // The index views the names it is given: they live as long as it does.
  std::vector<std::string> names;
  std::vector<std::unique_ptr<Archi_product_record>> records;
  for (int i = 0; i < 3000; ++i) names.push_back("k" + std::to_string(i));
  product_name_index index;
  for (int i = 0; i < 3000; ++i) {
    records.push_back(number_record(names[i], i));
    ASSERT_TRUE(index.insert(names[i], records.back().get()));
  }
  EXPECT_FALSE(index.insert("k7", records[8].get())) << "the first record of a name stays";
  std::mt19937 random(7);
  std::vector<bool> erased(records.size());
  for (int i = 0; i < 2000; ++i) {
    const auto k = random() % records.size();
    index.erase("k" + std::to_string(k));
    erased[k] = true;
  }
  for (std::size_t k = 0; k < records.size(); ++k)
    ASSERT_EQ(index.find("k" + std::to_string(k)), erased[k] ? nullptr : records[k].get()) << k;
}

}  // namespace
