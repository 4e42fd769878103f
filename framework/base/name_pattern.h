// A name pattern with a wildcard ("*"), split once into prefix, middle and suffix. With more than
// two wildcards only what lies before the first, between the first two and after the last counts.
#pragma once
#include <string>

namespace Archi_frame {

class Archi_name_pattern {
 public:
  // Inactive, with four empty texts: matches every name.
  Archi_name_pattern();
  Archi_name_pattern(const std::string& pattern, const std::string& joiner);
  ~Archi_name_pattern();

  bool matches(const std::string& name) const;
  // The pattern rebuilt from its parts.
  std::string text() const;

 private:
  std::string joiner_;
  std::string prefix_;
  std::string middle_;
  std::string suffix_;
  bool active_;
  bool wildcard_;
};

}  // namespace Archi_frame
