// The project's fonts grouped into families, each with the charsets it is offered in, for the
// font pop-ups. Families and charsets are kept in text order (bytes compared unsigned), the
// order std::string compares in.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Archi_frame {

class Archi_font_family {
 public:
  Archi_font_family(std::string name, std::string charset);

  const std::string& name() const { return name_; }
  // Nothing happens when the family has the charset already.
  void add_charset(const std::string& charset) { charsets_.insert(charset); }
  std::set<std::string> charsets() const { return charsets_; }

 private:
  std::string name_;
  std::set<std::string> charsets_;
};

class Archi_font_list {
 public:
  // Reads the host's fonts.
  Archi_font_list();
  Archi_font_list(const Archi_font_list&) = delete;
  Archi_font_list& operator=(const Archi_font_list&) = delete;

  // Reads the host's fonts 1 to n once each, leaves out the "@" fonts and files each name under
  // its family.
  void build();
  // Splits a name into family and charset by the words it shares with the next name in text
  // order; answers the words it shared.
  int16_t add_font(const std::string& name, const std::string& next, int16_t words_before);
  void reset();
  // The next family name, or with charsets the next "family charset" text; false at the end.
  bool next(std::string& text, bool with_charsets);
  // The charsets of the family of exactly that name; empty for none.
  std::set<std::string> charsets_of(const std::string& name) const;
  // Files a font under the family its name gives without the charset word at its end.
  void add_font_by_charset_word(const std::string& name);
  // Takes the charset word off the end of the name ("Other" when it ends in none); true.
  static bool split_charset(std::string& name, std::string& charset);

  const std::map<std::string, Archi_font_family>& families() const { return families_; }

 private:
  void file(const std::string& family, const std::string& charset);

  std::map<std::string, Archi_font_family> families_;
  std::set<std::string> charsets_;  // a copy of the current family's
  std::map<std::string, Archi_font_family>::const_iterator family_cursor_;
  std::set<std::string>::const_iterator charset_cursor_;
};

}  // namespace Archi_frame
