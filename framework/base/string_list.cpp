/*
 * Keeps the texts in one vector and tests or clamps an incoming index against count() before it
 * becomes a vector position, so a bad index never reaches the vector itself.
 */
#include "framework/base/string_list.h"

#include <algorithm>

namespace Archi_frame {

Archi_string_list::Archi_string_list() = default;
Archi_string_list::~Archi_string_list() = default;

void Archi_string_list::add(const std::string& text, bool unique) {
  // find() compares from the front, so a unique add takes longer as the list grows.
  if (unique && find(text) >= 0) return;
  texts_.push_back(text);
}

void Archi_string_list::insert(const std::string& text, int32_t index) {
  // In a list of 3, index -5 becomes 0 and index 9 becomes 3, which is end() and so appends.
  const int32_t at = std::clamp(index, int32_t{0}, count());
  texts_.insert(texts_.begin() + at, text);
}

void Archi_string_list::set(const std::string& text, int32_t index) {
  if (index >= 0 && index < count()) texts_[static_cast<std::size_t>(index)] = text;
}

std::string Archi_string_list::get(int32_t index) const {
  if (index >= 0 && index < count()) return texts_[static_cast<std::size_t>(index)];
  return {};
}

int32_t Archi_string_list::find(const std::string& text) const {
  const auto it = std::find(texts_.begin(), texts_.end(), text);
  return it == texts_.end() ? -1 : static_cast<int32_t>(it - texts_.begin());
}

int32_t Archi_string_list::count() const { return static_cast<int32_t>(texts_.size()); }

std::string Archi_string_list::text() const {
  std::string all;
  for (const auto& t : texts_) all += t + "\r\n";
  return all;
}

}  // namespace Archi_frame
