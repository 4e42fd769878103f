// What a folder search does with what it finds: each file that passes its filter is offered to
// inspect_file, each sub-folder to inspect_folder before it is entered.
#pragma once

namespace Archi_frame {

class Archi_file;

class Archi_file_inspector {
 public:
  virtual ~Archi_file_inspector() = default;
  // True to go on with the search.
  virtual bool inspect_file(const Archi_file& file) = 0;
  // True to enter the folder.
  virtual bool inspect_folder(const Archi_file& folder);
};

}  // namespace Archi_frame
