// A walk through a folder and its sub-folders, depth first, files before sub-folders at every
// level, in the host's listing order. Each file whose name passes the filter is offered to the
// inspector; once the inspector answers false nothing more is offered.
#pragma once
#include <string>

#include "framework/base/name_pattern.h"
#include "framework/io/file.h"
#include "framework/io/file_inspector.h"

namespace Archi_frame {

// The base name and the extension of a file name: the extension follows the last "." only when
// at most three characters follow it.
void extension_dot(const std::string& name, std::string& base, std::string& extension);

// Which file names pass: the base name and the extension, both in lower case, against the
// patterns of the first two texts (lower-cased, "*" the wildcard). The third and fourth texts
// are kept ("????" stands for the empty text) and take no part in matching.
class Archi_file_filter {
 public:
  Archi_file_filter(std::string base_name, std::string extension, std::string third,
                    std::string fourth);

  bool matches(const Archi_file& file) const;
  std::string text() const;

 private:
  Archi_name_pattern base_name_;
  Archi_name_pattern extension_;
  Archi_name_pattern third_;
  Archi_name_pattern fourth_;
};

class Archi_file_search {
 public:
  // A start that names a file searches the folder that holds it. False when the walk was
  // stopped or the start's folder could not be named.
  bool search(const Archi_file& start, Archi_file_inspector& inspector,
              const Archi_file_filter& filter);
  bool search_folder(const Archi_file& folder);

 private:
  Archi_file_inspector* inspector_ = nullptr;
  const Archi_file_filter* filter_ = nullptr;
};

}  // namespace Archi_frame
