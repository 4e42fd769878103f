/*
 * Keeps the settings as one XML tree in memory, which read fills and write saves. The getters look
 * up children of the root on each call and fall back when one is missing. The setters change the
 * tree alone, so a change reaches the disk only when write is called. They answer false while no
 * tree is held, so read has to come first.
 */
#include "framework/io/config_file.h"

#include "framework/base/charset.h"
#include "framework/base/text_convert.h"
#include "framework/io/addon_folder.h"
#include "framework/io/file.h"
#include "framework/io/xml_reader.h"
#include "framework/io/xml_text.h"
#include "host/lib/files.h"
#include "host/records.h"

namespace Archi_frame {
namespace {

const std::u16string base_hotspots = u"BaseHotspots";
const std::u16string zone_category = u"ZoneCategory";

// Digits, with a "-" first; an empty text counts as a number.
bool is_integer_text(const std::u16string& text) {
  // "-12" passes; "1-2" fails because its "-" stands at index 1. A lone "-" passes too.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] >= u'0' && text[i] <= u'9') && !(text[i] == u'-' && i == 0)) return false;
  return true;
}

}  // namespace

// A name that could not be appended would name another file: the path is then empty.
std::string user_settings_path(const std::string& file_name) {
  host::file_location_record location;
  IOFileSystemGetSpecialLocation(host::special_user_folder, location.data());
  for (const char* name : {host_maker_folder_name, family_folder_name, host_version_folder_name})
    if (IOLocationAppendOne(location.data(), name) != host::no_error) return {};
  // The folders are made before the file name is appended; afterwards the location would name the
  // file, and the tree call would make a folder of that name.
  Archi_file::create_folder_tree(location);
  if (IOLocationAppendOne(location.data(), file_name.c_str()) != host::no_error) return {};
  return Archi_file(location).path();
}

Archi_config_file::Archi_config_file() = default;
Archi_config_file::~Archi_config_file() = default;

std::string Archi_config_file::addon_side_path() {
  host::file_location_record location;
  if (IOLocationFromPath(location.data(), addon_folder_path().c_str()) != host::no_error ||
      IOLocationAppendOne(location.data(), family_folder_name) != host::no_error ||
      IOLocationAppendOne(location.data(), config_file_name) != host::no_error)
    return {};
  return Archi_file(location).path();
}

std::string Archi_config_file::user_path() { return user_settings_path(config_file_name); }

bool Archi_config_file::read(std::string& error) {
  const std::string addon_side = addon_side_path();
  const std::string user = user_path();
  // The first copy that exists decides. When the user copy exists but does not load, the add-on
  // copy is not tried, and the user is told of the failure instead.
  for (const std::string& path : {user, addon_side}) {
    if (path.empty() || !Archi_file::exists(path)) continue;
    auto loaded = Archi_xml_reader().load_file(widen(path));
    if (!loaded) {
      error = "An error has occurred while reading the configuration file '" + path + "'.";
      return false;
    }
    // The held tree is replaced only after a whole load, so a failure leaves the earlier settings
    // usable.
    document_ = std::move(loaded);
    return true;
  }
  auto root = std::make_unique<Archi_xml_element>("Veltrane");
  root->set_kind(1);
  document_ = std::move(root);
  return true;
}

bool Archi_config_file::write(std::string& error) {
  const std::string path = user_path();
  if (!document_) return true;
  if (document_->save(widen(path))) return true;
  error = "An error occurred while writing configuration settings to '" + path +
          "'. Please check that the file is not marked as read-only. \r\n";
  return false;
}

int32_t Archi_config_file::get_base_hotspots() const {
  const Archi_xml_element* child = document_ ? document_->find_child(base_hotspots) : nullptr;
  if (!child) return 1;
  const std::u16string text = child->text();
  // The emptiness test is needed beside is_integer_text, which accepts an empty text. The digits
  // are tested untrimmed, so " 12" with its space gives the default 1.
  if (trim_wide(text, false).empty() || !is_integer_text(text)) return 1;
  return wide_to_long(text);
}

bool Archi_config_file::set_base_hotspots(int32_t n) {
  if (!document_) return false;
  document_->set_child_text("BaseHotspots", int32_to_string(n), true);
  return true;
}

bool Archi_config_file::get_zone_category(const std::string& name, std::string& value) const {
  const Archi_xml_element* zones = document_ ? document_->find_child(zone_category) : nullptr;
  const Archi_xml_element* category = zones ? zones->find_child(widen(name)) : nullptr;
  if (!category) return false;
  // value is written only on success; a caller's default survives a missing category.
  value = narrow(trim_wide(category->text(), false));
  return true;
}

bool Archi_config_file::set_zone_category(const std::u16string& name, const std::u16string& value) {
  if (!document_) return false;
  // The name is written in the code page; as an element name it must read again.
  const std::string narrow_name = narrow(name);
  // Tested after the round trip through the code page, since narrowing may change characters and
  // the narrowed name is the one stored.
  if (!is_xml_name(widen(narrow_name))) return false;
  Archi_xml_element* zones = document_->find_child(zone_category);
  if (!zones) {
    auto made = std::make_unique<Archi_xml_element>("ZoneCategory");
    made->set_kind(1);
    made->set_parent(document_.get());
    zones = made.get();
    // The tree takes over the element here; zones was taken from made beforehand because release
    // leaves made null.
    document_->add_child(made.release());
  }
  zones->set_child_text(narrow_name, narrow(value), true);
  return true;
}

}  // namespace Archi_frame
