// A file or folder named by a host file location, with the host file object through which it is
// read and written while it is open. Nothing here throws: every operation answers true or false
// (or an empty value) and leaves the object usable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/memory.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_file {
 public:
  // Without a location.
  Archi_file();
  // Holds a copy of the location; no file is opened.
  explicit Archi_file(const host::file_location_record& location);
  // The location of a path; nothing is checked on disk.
  explicit Archi_file(const std::string& path);
  explicit Archi_file(const std::u16string& path);
  // folder + "\" + name, then the extension (which carries its own ".") unless left out.
  Archi_file(const std::string& folder, const std::string& name, const std::string& extension,
             bool leave_out_extension);
  // Uses none of its arguments: an empty file, as from the default constructor.
  Archi_file(int16_t, int32_t, const std::string&);
  // A copy holds a host file object of its own for the same location, made and not opened,
  // when the other holds one.
  Archi_file(const Archi_file& other);
  Archi_file& operator=(const Archi_file& other);
  // Releases a host file object still held (closing its file).
  virtual ~Archi_file();

  bool has_location() const;
  const host::file_location_record* location() const;

  // Names and paths; without a location false, an empty text or -1.
  std::string path() const;
  // The path, with one "\" added when it names an existing folder.
  bool full_path(std::string& out) const;
  bool name(std::string& out) const;
  bool wide_name(std::u16string& out) const;
  // The last name up to its first ".".
  std::string base_name() const;
  Archi_file parent_folder() const;
  std::string folder_path() const;
  // 0 a file, 1 a folder (other host values passed through); -1 when nothing can be told.
  int32_t entry_type() const;
  bool is_file() const;
  bool is_folder() const;
  // False only when the host reports that nothing is found at the path.
  static bool exists(const std::string& path);

  // Opening, reading and writing. An operation that needs the file open opens it in mode 3.
  bool open(int32_t mode);
  bool close();
  bool is_open() const;
  bool data_size(uint32_t& size) const;
  // Reads count bytes into the handle's block; false when they do not fit it.
  bool read(HostHandle handle, uint32_t count);
  // The next line without its line end; CR LF gives a line and then an empty one.
  std::string read_line();
  // Replaces the whole content with count bytes (0: the block's host pointer size).
  bool write(const char* block, uint32_t count);
  bool write_text(const std::string& text);
  // Writes at the end, then closes the file.
  bool append_text(const std::string& text);
  bool type_info(uint32_t& type, uint32_t& creator) const;
  // Makes the file where nothing of its name exists, then opens it and sets its type codes.
  bool create(uint32_t creator, const std::string& type_text, int32_t mode);
  // The code of the text after the first "." (its last four characters count).
  static uint32_t type_code_of(const std::string& type_text);

  // Folders.
  static bool create_folder(const host::file_location_record& location);
  static bool create_folder_tree(const host::file_location_record& location);
  // Names of the sub-folders, or of the files with the extension (cut before their last ".").
  std::vector<std::string> list(bool folders, const std::string& extension) const;
  Archi_file subfolder(const std::string& name) const;
  bool copy_to(Archi_file destination) const;

 private:
  // The host file object, disposed of; never throws.
  void release_file() noexcept;
  // Makes the host file object for the location.
  bool make_file_object();
  // The name and the folder of the location.
  bool split_location(std::u16string& name, host::file_location_record& folder) const;
  // The file open, opened in mode 3 when none is held.
  bool ensure_open();

  std::optional<host::file_location_record> location_;
  std::optional<int32_t> file_;
  int32_t mode_ = 3;
};

}  // namespace Archi_frame
