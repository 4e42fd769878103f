// The first record of each name in a product list, found in constant time on average: open
// addressing with linear probing over one array of (hash, name, record) slots, at most half full,
// so a look-up touches one slot most of the time. The names are views of the records' own names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Archi_frame {

class Archi_product_record;

class product_name_index {
 public:
  Archi_product_record* find(std::string_view name) const;
  // Keeps the record first met under a name: false, with nothing changed, when the name is there.
  bool insert(std::string_view name, Archi_product_record* record);
  void erase(std::string_view name);
  void clear();
  std::size_t size() const { return used_; }

 private:
  struct slot {
    uint64_t hash = 0;
    std::string_view name;
    Archi_product_record* record = nullptr;
  };
  // The slot that holds the name, or the empty slot where it would go.
  std::size_t position(std::string_view name, uint64_t hash) const;
  void grow();

  std::vector<slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace Archi_frame
