/*
 * Splits a pattern at its wildcards once, then tests names against the parts. The constructor
 * settles one of three cases that matches and text both follow: an inactive pattern accepts every
 * name, one without a wildcard asks for equality with middle_, and otherwise start, end and the
 * stretch between them are tested.
 */
#include "framework/base/name_pattern.h"

namespace Archi_frame {

Archi_name_pattern::Archi_name_pattern() : Archi_name_pattern("", "") {}

Archi_name_pattern::Archi_name_pattern(const std::string& pattern, const std::string& joiner)
    : joiner_(joiner), active_(pattern != joiner && !pattern.empty()), wildcard_(true) {
  if (!active_) {
    middle_ = joiner;
    return;
  }
  const auto p = pattern.find(joiner);
  wildcard_ = p != std::string::npos;
  if (!wildcard_) {
    middle_ = pattern;
    return;
  }
  const std::size_t step = joiner.size();
  prefix_ = pattern.substr(0, p);
  const auto q = pattern.find(joiner, p + step);
  if (q != std::string::npos) middle_ = pattern.substr(p + step, q - (p + step));
  // The suffix starts after the last wildcard: with joiner *, a*b*c*d gives prefix a, middle b and
  // suffix d, while a*d leaves the middle empty.
  const std::size_t r = pattern.rfind(joiner) + step;
  if (r < pattern.size()) suffix_ = pattern.substr(r);
}

Archi_name_pattern::~Archi_name_pattern() = default;

bool Archi_name_pattern::matches(const std::string& name) const {
  if (!active_) return true;
  if (!wildcard_) return name == middle_;
  if (!prefix_.empty() && name.compare(0, prefix_.size(), prefix_) != 0) return false;
  // Prefix and suffix may not overlap.
  const auto tail =
      static_cast<std::ptrdiff_t>(name.size()) - static_cast<std::ptrdiff_t>(suffix_.size());
  // ab*ba refuses aba: 3 - 2 = 1 lies before the prefix's end at 2. The difference is signed
  // because a suffix longer than the name makes it negative.
  if (tail < static_cast<std::ptrdiff_t>(prefix_.size())) return false;
  const auto t = static_cast<std::size_t>(tail);
  if (!suffix_.empty() && name.compare(t, std::string::npos, suffix_) != 0) return false;
  if (middle_.empty()) return true;
  if (t == prefix_.size()) return false;
  return name.substr(prefix_.size(), t - prefix_.size()).find(middle_) != std::string::npos;
}

std::string Archi_name_pattern::text() const {
  if (!active_) return joiner_;
  if (!wildcard_) return middle_;
  // The wildcard after the prefix is written even when the prefix is empty, so that the text
  // builds the same pattern again.
  std::string t = prefix_ + joiner_ + middle_;
  // Without this second wildcard *x* would come back as *x, turning the middle into a suffix.
  if (!middle_.empty()) t += joiner_;
  return t + suffix_;
}

}  // namespace Archi_frame
