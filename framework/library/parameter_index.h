// An index of a parameter list by lower-cased name: the first position in list order for each
// name, so a lookup lower-cases only the name asked for. It answers exactly what the first-match
// scan answers as long as it is current: its owner invalidates it whenever the list changes, and
// it sees by the parameters' name epoch when a parameter was renamed. Open addressing with linear
// probing over one array of slots, at most half full; the lower-cased names lie end to end in one
// text, so a lookup touches a slot and the name it holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/library/parameter.h"

namespace Archi_frame {

class parameter_name_index {
 public:
  // Built over a list of this size and no parameter renamed since.
  bool current(const std::vector<Archi_parameter*>& list) const;
  void build(const std::vector<Archi_parameter*>& list);
  void refresh(const std::vector<Archi_parameter*>& list) {
    if (!current(list)) build(list);
  }
  void invalidate() { built_ = false; }
  // The position of the first parameter whose lower-cased name is lower_name; -1 when none.
  int32_t first(std::string_view lower_name) const;

 private:
  struct slot {
    uint64_t hash = 0;
    uint32_t offset = 0;  // of the name in names_
    uint32_t length = 0;
    int32_t position = -1;  // -1: empty
  };
  std::size_t probe(std::string_view name, uint64_t hash) const;

  std::vector<slot> slots_;
  std::string names_;
  std::size_t size_ = 0;
  uint64_t epoch_ = 0;
  bool built_ = false;
};

}  // namespace Archi_frame
