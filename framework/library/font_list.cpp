/*
 * Groups the host's font names into families with their charsets and steps through the result. The
 * names first go into a sorted set, which drops duplicates and puts names with the same opening
 * words side by side; the split into family and charset depends on that order, because it compares
 * a name with its successor. Two cursors then walk the families and a copy of the current family's
 * charsets.
 */
#include "framework/library/font_list.h"

#include <utility>

#include "framework/base/text_helpers.h"
#include "framework/base/text_slice.h"
#include "framework/library/attribute.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"

namespace Archi_frame {

Archi_font_family::Archi_font_family(std::string name, std::string charset)
    : name_(std::move(name)), charsets_{std::move(charset)} {}

// Both cursors start at the end because build returns early when the host fails or has no usable
// font; next then answers false.
Archi_font_list::Archi_font_list()
    : family_cursor_(families_.end()), charset_cursor_(charsets_.end()) {
  build();
}

void Archi_font_list::build() {
  int32_t n = 0;
  if (host_attribute_count(int32_t(attribute_type::font), &n) != host::no_error) return;
  std::set<std::string> names;
  // The record's index is an int16_t, so the loop stops at 32767 even if the host counts more
  // fonts.
  for (int32_t i = 1; i <= n && i <= INT16_MAX; ++i) {
    host::attribute_record record;
    record.set<host::attribute_header::type>(attribute_type::font);
    record.set<host::attribute_header::index>(static_cast<int16_t>(i));
    if (host_attribute_get(record.data()) != host::no_error) continue;
    std::string name = header_name(record.data());
    if (!starts_with(name, "@", true)) names.insert(std::move(name));
  }
  if (names.empty()) return;
  int16_t words = 0;
  for (auto it = names.begin(); it != names.end(); ++it) {
    auto after = std::next(it);
    words = add_font(*it, after == names.end() ? std::string() : *after, words);
  }
  reset();
}

int16_t Archi_font_list::add_font(const std::string& name, const std::string& next,
                                  int16_t words_before) {
  std::string head = text_before_first(name, ' ', true);
  std::string rest = text_from_first(name, ' ', true);
  std::string family = head, charset = rest;
  int16_t words = 0;
  // Moves one word at a time from rest to head while the next name still begins with head. "Arial
  // Greek" before "Arial Narrow" matches on "Arial" but not on "Arial Greek", which gives family
  // "Arial", charset "Greek" and 1 shared word.
  while (starts_with(next, head, true)) {
    family = head;
    charset = rest;
    ++words;
    if (rest.empty()) break;
    head += " " + text_before_first(rest, ' ', true);
    rest = text_from_first(rest, ' ', true);
  }
  // A name keeps at least as many words in its family as its predecessor shared with it.
  for (int16_t k = words ? words : 1; k < words_before && !charset.empty(); ++k) {
    // With "Times New Greek", "Times New Turkish" and "Times Ten", the second name shares only
    // "Times" with the third, but 2 words with the first, so "New" moves over and both land in
    // "Times New".
    family += " " + text_before_first(charset, ' ', true);
    charset = text_from_first(charset, ' ', true);
  }
  file(family, charset);
  return words;
}

void Archi_font_list::file(const std::string& family, const std::string& charset) {
  auto it = families_.find(family);
  if (it == families_.end())
    families_.emplace(family, Archi_font_family(family, charset));
  else
    it->second.add_charset(charset);
}

void Archi_font_list::reset() {
  family_cursor_ = families_.begin();
  charsets_.clear();
  // charset_cursor_ points into this copy, so it must be set again after each assignment to
  // charsets_.
  if (family_cursor_ != families_.end()) charsets_ = family_cursor_->second.charsets();
  charset_cursor_ = charsets_.begin();
}

bool Archi_font_list::next(std::string& text, bool with_charsets) {
  if (family_cursor_ == families_.end()) return false;
  // Names alone move only the family cursor and leave the charset copy as it was; call reset
  // before switching to the other mode.
  if (!with_charsets) {
    text = family_cursor_->second.name();
    ++family_cursor_;
    return true;
  }
  if (charset_cursor_ == charsets_.end()) {
    if (++family_cursor_ == families_.end()) return false;
    charsets_ = family_cursor_->second.charsets();
    charset_cursor_ = charsets_.begin();
  }
  if (charset_cursor_ == charsets_.end()) return false;
  text = family_cursor_->second.name() + " " + *charset_cursor_;
  ++charset_cursor_;
  return true;
}

std::set<std::string> Archi_font_list::charsets_of(const std::string& name) const {
  auto it = families_.find(name);
  return it == families_.end() ? std::set<std::string>() : it->second.charsets();
}

bool Archi_font_list::split_charset(std::string& name, std::string& charset) {
  static const char* const words[] = {
      "Western",
      "Hebrew",
      "Arabic",
      "Greek",
      "Turkish",
      "Baltic",
      "Central European",
      "Cyrillic",
      "Thai",
      "Japanese",
      "Traditional Chinese",
      "Chinese",
      "Korean",
  };
  // The first match wins, so "Traditional Chinese" has to stand before "Chinese" in the list.
  for (const char* word : words) {
    const std::string w = word;
    if (!ends_with(name, w, true)) continue;
    charset = w;
    // The word and the blank before it; a name that is the word alone stays.
    if (name.size() > w.size()) name.erase(name.size() - w.size() - 1);
    return true;
  }
  charset = "Other";
  return true;
}

void Archi_font_list::add_font_by_charset_word(const std::string& name) {
  std::string family = name, charset;
  split_charset(family, charset);
  file(family, charset);
}

}  // namespace Archi_frame
