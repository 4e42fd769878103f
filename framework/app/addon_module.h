// The add-on's own name, places on disk and version. The add-on file lies in the tools folder
// "VeltraneTools" inside the host's "Add-Ons" folder; the tools folder also holds a product file
// per add-on ("<file name without extension>.Version"). None of these raises: every failure ends
// in a defined text.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_application;

// The tools folder shared by the maker's tools.
inline constexpr const char* tools_folder_name = "VeltraneTools";

// The add-on's own string list: item 1 its name, item 2 its description.
inline constexpr int16_t addon_strings = 32000;

// String 1 of string list addon_strings; empty when it cannot be read.
std::string addon_name(const Archi_application& app);
// The folder that holds the tools folder ("X:\Host\Add-Ons"); empty when the host cannot say.
std::string addon_location(const Archi_application& app);
// addon_location \ VeltraneTools \ the stored file name.
std::string module_path(const Archi_application& app);
// The file version of the file at module_path as "a.b.c.d"; empty without version information.
std::string file_version(const Archi_application& app);
// The product file's version, else file_version.
std::string product_version(const Archi_application& app);

}  // namespace Archi_frame
