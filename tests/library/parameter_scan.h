// The first-match scan by lower-cased name as the lookups are specified: the oracle of the
// name index.
#pragma once
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "framework/base/charset.h"
#include "framework/library/parameter.h"

namespace param_kit {

// The position of the first parameter whose name equals the asked name once both are
// lower-cased; -1 when none does.
inline int32_t scan_first(const std::vector<Archi_frame::Archi_parameter*>& list,
                          const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (Archi_frame::to_lower(list[i]->name()) == Archi_frame::to_lower(name))
      return static_cast<int32_t>(i);
  return -1;
}

// The stem with each letter's case flipped at random: names that differ only in letter case.
inline std::string random_spelling(std::mt19937& random, const std::string& stem) {
  std::string s = stem;
  for (char& c : s)
    if (random() % 2) c = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
  return s;
}

}  // namespace param_kit
