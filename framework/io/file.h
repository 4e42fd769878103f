// A file or folder named by a host file location.
#pragma once
#include <optional>
#include <string>

#include "host/records.h"

namespace Archi_frame {

class Archi_file {
 public:
  // Without a location.
  Archi_file();
  // Holds a copy of the location; no file is opened.
  explicit Archi_file(const host::file_location_record& location);

  bool has_location() const;
  // The full path as narrow text; empty without a location.
  std::string path() const;
  // The last name of the location without its extension.
  std::string base_name() const;

  // True unless the host reports nothing found at the path.
  static bool exists(const std::string& path);

 private:
  std::optional<host::file_location_record> location_;
};

}  // namespace Archi_frame
