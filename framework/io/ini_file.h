// A small text file of key=value lines, kept as its lines so that comments, blank lines and their
// order survive a change and a write. A line is an entry when, trimmed, it is not empty and does
// not begin with ";"; keys compare without case; there are no sections ("[s]" is a key).
#pragma once
#include <cstdint>
#include <string>

#include "framework/base/string_list.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_ini_file {
 public:
  Archi_ini_file();
  // Reads the file of that name in the host's "Add-Ons" folder.
  explicit Archi_ini_file(const std::string& file_name);
  explicit Archi_ini_file(const host::file_location_record& location);

  std::string file_name() const { return path_; }
  const Archi_string_list& lines() const { return lines_; }

  int32_t entry_count() const;
  // The key and value of the entry line of that index (0 the first entry line).
  bool entry(int32_t index, std::string& key, std::string& value) const;
  // The key asked for is trimmed first.
  bool has_key(const std::string& key) const;
  // From the line at position on, the first entry of the key (not trimmed): its value, with the
  // position left on its line; else the default, with the position at the line count.
  void get(std::string& value, uint32_t& position, const std::string& key,
           const std::string& default_value) const;
  void get_text(std::string& value, const std::string& key, const std::string& default_value) const;
  double get_real(uint32_t& position, const std::string& key, double default_value) const;
  int32_t get_integer(uint32_t& position, const std::string& key, int32_t default_value) const;
  // Replaces the first entry of the key by key=value, or appends that line.
  void set(const std::string& key, const std::string& value);

  // Reading appends the file's lines to those held; a file that cannot be read changes nothing.
  bool read_from_add_ons(const std::string& file_name);
  bool read(const host::file_location_record& location);
  // Every line followed by CR LF; false unless the file holds exactly that afterwards.
  bool write() const;
  bool write_to(const host::file_location_record& location) const;

  // The key and value of a line; false for a line that is no entry.
  static bool split_entry(const std::string& line, std::string& key, std::string& value);

 private:
  // The index of the first entry line of the key from the line at position on, or -1.
  int32_t find(uint32_t position, const std::string& key) const;

  Archi_string_list lines_;
  std::string path_;
};

}  // namespace Archi_frame
