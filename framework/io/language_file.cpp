/*
 * Keeps the language choice in a small XML file. load works out the add-on's path and the user's,
 * parse reads the user's file when it exists and the add-on's otherwise, and read_element spreads
 * the tree over the fields. Changes go to the user's path alone, as a whole document put together
 * by the write_ methods. failure_ carries a message from parse or set_current_language and is
 * cleared when the next load or change begins.
 */
#include "framework/io/language_file.h"

#include "framework/base/charset.h"
#include "framework/io/config_file.h"
#include "framework/io/file.h"
#include "framework/io/xml_reader.h"
#include "framework/io/xml_text.h"
#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/records.h"

namespace Archi_frame {
namespace {

constexpr uint32_t xml_creator = 0x20584D4C;  // ' XML'

void line(std::u16string& out, const std::u16string& text) {
  out += text;
  out += u"\r\n";
}

std::u16string escaped(const std::u16string& text) { return xml_escaped(text, true); }

}  // namespace

Archi_language_file::Archi_language_file() { load(); }

std::u16string Archi_language_file::addon_file_path() {
  host::file_location_record location;
  // A step that fails would name another file, the add-on's own among them.
  if (host_get_own_file_location(location.data()) != host::no_error ||
      IOLocationDeleteLastLocalName(location.data()) != host::no_error ||
      IOLocationAppendOne(location.data(), language_file_name) != host::no_error)
    return {};
  return widen(Archi_file(location).path());
}

std::u16string Archi_language_file::user_file_path() {
  return widen(user_settings_path(language_file_name));
}

bool Archi_language_file::load() {
  failure_.clear();
  // A successful load is not repeated; after a failed one loaded_ is still false, so the next call
  // reads again.
  if (loaded_) return true;
  addon_path_ = addon_file_path();
  user_path_ = user_file_path();
  if (addon_path_.empty()) return false;
  loaded_ = parse();
  return loaded_;
}

bool Archi_language_file::parse() {
  failure_.clear();
  const std::u16string& path =
      !user_path_.empty() && Archi_file::exists(narrow(user_path_)) ? user_path_ : addon_path_;
  auto root = Archi_xml_reader().load_file(path);
  if (!root) {
    failure_ = "Error Parsing Language File. Language will Default to English.";
    // The defaults are also written to the user's path, which parse prefers, so a later load can
    // find a readable file there. The answer stays false even so.
    set_defaults();
    return false;
  }
  if (root->name() != u"Language_File") {
    failure_ = "Invalid Language File. Language will Default to English.";
    return false;
  }
  return read_element(*root);
}

bool Archi_language_file::read_element(const Archi_xml_element& element) {
  const std::u16string name = element.name();
  if (name == u"Avaliable_Languages") return read_available_languages(element);
  if (name == u"Default_Language") return read_default_language(element);
  if (name == u"Current_Language") return read_current_language(element);
  if (name == u"Show_on_Startup") return read_show_on_startup(element);
  // Any other element, the root among them, is just searched deeper, so the settings may stand in
  // any order and inside further elements. The children's answers are dropped, and a setting
  // absent from the file leaves its field untouched.
  for (int32_t i = 0; i < element.child_count(); ++i) read_element(*element.child(i));
  return true;
}

bool Archi_language_file::read_available_languages(const Archi_xml_element& element) {
  // Cleared so that the file's list replaces the one held. The names of the child elements are not
  // looked at: each child counts as one language.
  available_.clear();
  for (int32_t i = 0; i < element.child_count(); ++i)
    available_.push_back(widen(narrow(element.child(i)->text())));
  return true;
}

bool Archi_language_file::read_current_language(const Archi_xml_element& element) {
  current_ = element.text();
  return true;
}

bool Archi_language_file::read_default_language(const Archi_xml_element& element) {
  default_ = element.text();
  return true;
}

bool Archi_language_file::read_show_on_startup(const Archi_xml_element& element) {
  // Only the exact text "true" switches it on; "True", "1" or an empty element switch it off.
  show_on_startup_ = element.text() == u"true";
  return true;
}

void Archi_language_file::set_defaults() {
  show_on_startup_ = true;
  current_ = u"English";
  default_ = u"English";
  available_.push_back(u"English");
  write();
}

bool Archi_language_file::set_current_language(const std::u16string& language) {
  failure_.clear();
  // Both sides are trimmed for the comparison, so blanks around a name do not matter, but case
  // does. current_ later takes the text as given, untrimmed.
  const std::u16string wanted = trim_wide(language, false);
  bool offered = false;
  for (const auto& l : available_)
    if (trim_wide(l, false) == wanted) {
      offered = true;
      break;
    }
  if (!offered) {
    failure_ = "The Given language is not avaliable, the language could not be changed.";
    return false;
  }
  current_ = language;
  if (!write()) {
    failure_ = "Failed to update the language file, the language could not be changed.";
    return false;
  }
  return true;
}

bool Archi_language_file::write() {
  Archi_file file(user_path_);
  if (!file.open(3) && !file.create(xml_creator, ".xml", 3)) {
    file.close();
    return false;
  }
  // The text is finished before the one write_text call, which replaces the old content; header
  // first and footer last keep the root element's tags paired.
  std::u16string text;
  write_header(text);
  write_available_languages(text);
  write_default_language(text);
  write_current_language(text);
  write_show_on_startup(text);
  write_footer(text);
  bool written = file.write_text(narrow_copy(text));
  // A failed close may leave the file short of the text.
  bool closed = file.close();
  return written && closed;
}

void Archi_language_file::write_header(std::u16string& out) const {
  line(out, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  line(out, u"<Language_File>");
}

void Archi_language_file::write_available_languages(std::u16string& out) const {
  // The tag is spelled as read_element compares it; changing the spelling on one side alone would
  // leave the list unread.
  line(out, u"  <Avaliable_Languages>");
  for (const auto& l : available_) write_available_language(out, l);
  line(out, u"  </Avaliable_Languages>");
}

void Archi_language_file::write_available_language(std::u16string& out,
                                                   const std::u16string& language) const {
  // Escaped because XML reserves characters such as "&" and "<", which a name may hold.
  line(out, u"    <Avaliable_Language>" + escaped(language) + u"</Avaliable_Language>");
}

void Archi_language_file::write_default_language(std::u16string& out) const {
  line(out, u"  <Default_Language>" + escaped(default_) + u"</Default_Language>");
}

void Archi_language_file::write_current_language(std::u16string& out) const {
  line(out, u"  <Current_Language>" + escaped(current_) + u"</Current_Language>");
}

void Archi_language_file::write_show_on_startup(std::u16string& out) const {
  // The first literal is made a std::u16string because + cannot join two character pointers. The
  // two words fit the test in read_show_on_startup.
  line(out, std::u16string(u"  <Show_on_Startup>") + (show_on_startup_ ? u"true" : u"false") +
                u"</Show_on_Startup>");
}

void Archi_language_file::write_footer(std::u16string& out) const {
  line(out, u"</Language_File>");
}

}  // namespace Archi_frame
