// The language file "Veltrane_Language.xml": the languages offered, the current and the default
// one, and whether the choice is shown at start-up. The user-side file (under the user's special
// folder) is preferred for reading and is the only one written; the add-on-side file beside the
// add-on is the shipped default. The application makes the object on first request; it reads the
// file when made. A failure is not shown here: the text the user is to be told waits in failure()
// for the caller.
#pragma once
#include <string>
#include <vector>

#include "framework/io/xml_element.h"
#include "host/lib/memory.h"

namespace Archi_frame {

inline constexpr const char* language_file_name = "Veltrane_Language.xml";

class Archi_language_file : public host::host_allocated {
 public:
  Archi_language_file();
  Archi_language_file(const Archi_language_file&) = delete;
  Archi_language_file& operator=(const Archi_language_file&) = delete;

  // Reads once; false while nothing could be read (the add-on's place unknown, no document, a
  // document of another root). A document that does not read, or one of another root, leaves
  // its failure's text.
  bool load();
  bool parse();
  // Takes the settings from an element and, for other names, from its children; always true.
  bool read_element(const Archi_xml_element& element);
  bool read_available_languages(const Archi_xml_element& element);
  bool read_current_language(const Archi_xml_element& element);
  bool read_default_language(const Archi_xml_element& element);
  bool read_show_on_startup(const Archi_xml_element& element);

  // Only a language offered (both trimmed, compared with case) becomes current; the file is
  // then written. A language not offered, or a failed write, leaves its failure's text.
  bool set_current_language(const std::u16string& language);
  // English, shown at start-up, written to the user-side file.
  void set_defaults();
  bool write();
  void write_header(std::u16string& out) const;
  void write_available_languages(std::u16string& out) const;
  void write_available_language(std::u16string& out, const std::u16string& language) const;
  void write_default_language(std::u16string& out) const;
  void write_current_language(std::u16string& out) const;
  void write_show_on_startup(std::u16string& out) const;
  void write_footer(std::u16string& out) const;

  static std::u16string addon_file_path();
  static std::u16string user_file_path();

  const std::vector<std::u16string>& available_languages() const { return available_; }
  const std::u16string& current_language() const { return current_; }
  const std::u16string& default_language() const { return default_; }
  bool show_on_startup() const { return show_on_startup_; }
  bool loaded() const { return loaded_; }
  // The failure of the last load, parse or change of language, as the user is to be told it;
  // empty when it met none.
  const std::string& failure() const { return failure_; }

 private:
  std::vector<std::u16string> available_;
  std::u16string current_;
  std::u16string default_;
  std::u16string user_path_;
  std::u16string addon_path_;
  std::string failure_;
  bool show_on_startup_ = true;
  bool loaded_ = false;
};

}  // namespace Archi_frame
