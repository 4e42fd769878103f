// The tools configuration "VRNTools.xml", shared by the maker's tools: the number of base hotspots
// and a table of zone categories in a small XML document. Reading prefers the user copy (under the
// user's special folder, made when missing); every write goes to the user copy, so the add-on copy
// beside the add-on serves as the shipped default.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/io/xml_element.h"

namespace Archi_frame {

inline constexpr const char* config_file_name = "VRNTools.xml";
inline constexpr const char* family_folder_name = "VeltraneTools";
inline constexpr const char* host_maker_folder_name = "HostCAD";
inline constexpr const char* host_version_folder_name = "HostCAD 14";

// special location 16 \ HostCAD \ VeltraneTools \ HostCAD 14 \ the file, its folders made on
// the way; empty when the host cannot give the path.
std::string user_settings_path(const std::string& file_name);

class Archi_config_file {
 public:
  Archi_config_file();
  ~Archi_config_file();
  Archi_config_file(const Archi_config_file&) = delete;
  Archi_config_file& operator=(const Archi_config_file&) = delete;

  static std::string addon_side_path();
  // Asking for it makes the user copy's folders.
  static std::string user_path();

  // The user copy when it exists, else the add-on copy, else a new document with the root
  // "Veltrane". A copy that does not read answers false, leaves the document held before and
  // puts the failure's text, as the user is to be told it, into error.
  bool read(std::string& error);
  // Saves the document to the user copy; true without a document (nothing to write). A failed
  // write answers false with its text in error.
  bool write(std::string& error);

  // 1 when there is no document or no integer text in the child "BaseHotspots".
  int32_t get_base_hotspots() const;
  bool set_base_hotspots(int32_t n);
  bool get_zone_category(const std::string& name, std::string& value) const;
  // Categories are element names: a name that is not an XML name is refused.
  bool set_zone_category(const std::u16string& name, const std::u16string& value);

  const Archi_xml_element* document() const { return document_.get(); }

 private:
  std::unique_ptr<Archi_xml_element> document_;
};

}  // namespace Archi_frame
