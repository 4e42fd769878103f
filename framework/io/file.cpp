#include "framework/io/file.h"

#include <array>

#include "host/lib/files.h"

namespace Archi_frame {

Archi_file::Archi_file() = default;
Archi_file::Archi_file(const host::file_location_record& location) : location_(location) {}

bool Archi_file::has_location() const { return location_.has_value(); }

std::string Archi_file::path() const {
  if (!location_) return {};
  std::array<char, host::path_text_size> text{};
  IOLocationToPath(location_->data(), text.data());
  text.back() = 0;
  return text.data();
}

std::string Archi_file::base_name() const {
  std::string name = path();
  auto slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

bool Archi_file::exists(const std::string& path) {
  host::file_location_record location;
  IOLocationFromPath(location.data(), path.c_str());
  return IOFileStatus(location.data()) != host::err_file_not_found;
}

}  // namespace Archi_frame
