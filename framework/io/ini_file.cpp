/*
 * Reads, queries and rewrites key=value text. Reading cuts the bytes into lines_, and nothing
 * parsed is stored: the queries run split_entry over the lines again, so a change made by set
 * shows at once. The lookups by key go through find and share its way of comparing keys. A
 * successful read also sets path_, which write needs; write_to takes its own location and leaves
 * path_ alone.
 */
#include "framework/io/ini_file.h"

#include <limits>
#include <string_view>

#include "framework/base/text_convert.h"
#include "framework/base/text_helpers.h"
#include "framework/base/trim.h"
#include "framework/io/file.h"
#include "host/lib/files.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// The next line from position on, the position moved past its line end; false at the end.
bool next_line(std::string_view bytes, std::size_t& position, std::string& line) {
  if (position >= bytes.size()) return false;
  // For "a", CR LF, LF, "b" the calls give "a" (position 3), an empty line (4) and "b" (5); a line
  // end that closes the text adds no further empty line.
  std::size_t end = position;
  while (end < bytes.size() && !is_line_end(bytes[end])) ++end;
  line.assign(bytes.substr(position, end - position));
  // One carriage return when there is one, then one line feed when there is one.
  if (end < bytes.size() && bytes[end] == '\r') ++end;
  if (end < bytes.size() && bytes[end] == '\n') ++end;
  position = end;
  return true;
}

// A file object released on every way out.
class file_object {
 public:
  file_object(const host::file_location_record& location, int32_t not_found) {
    made_ = IOFileMake(location.data(), not_found, &file_) == host::no_error;
  }
  file_object(const file_object&) = delete;
  file_object& operator=(const file_object&) = delete;
  ~file_object() {
    if (made_) IOFileDispose(file_);
  }
  bool made() const { return made_; }
  int32_t get() const { return file_; }

 private:
  int32_t file_ = 0;
  bool made_ = false;
};

}  // namespace

Archi_ini_file::Archi_ini_file() = default;

// The answer of the read is dropped: after a failure there are no lines and path_ is empty, so
// write answers false.
Archi_ini_file::Archi_ini_file(const std::string& file_name) { read_from_add_ons(file_name); }

Archi_ini_file::Archi_ini_file(const host::file_location_record& location) { read(location); }

bool Archi_ini_file::split_entry(const std::string& line, std::string& key, std::string& value) {
  const std::string trimmed = trim(line, false);
  if (trimmed.empty() || trimmed[0] == ';') return false;
  // Only the first "=" divides: "a=b=c" gives the key "a" and the value "b=c". Without one the
  // whole trimmed line is the key and the value is empty.
  const auto equals = trimmed.find('=');
  if (equals == std::string::npos) {
    key = trimmed;
    value.clear();
  } else {
    key = trim(trimmed.substr(0, equals), false);
    value = trim(trimmed.substr(equals + 1), false);
  }
  return true;
}

int32_t Archi_ini_file::entry_count() const {
  int32_t n = 0;
  std::string key, value;
  for (int32_t i = 0; i < lines_.count(); ++i) n += split_entry(lines_.get(i), key, value);
  return n;
}

bool Archi_ini_file::entry(int32_t index, std::string& key, std::string& value) const {
  if (index < 0) return false;
  // index falls only on entry lines: index 1 over ";c", "a=1", "b=2" is still 1 at "a=1" and 0 at
  // "b=2", which is the answer. With an index too high, key and value keep the last entry passed,
  // so they count only after true.
  for (int32_t i = 0; i < lines_.count(); ++i)
    if (split_entry(lines_.get(i), key, value) && index-- == 0) return true;
  return false;
}

int32_t Archi_ini_file::find(uint32_t position, const std::string& key) const {
  const std::string wanted = lower_copy(key);
  std::string k, v;
  // The 64-bit counter keeps a position above the int32_t range from turning negative; such a
  // position fails the comparison and the answer is -1.
  for (int64_t i = position; i < lines_.count(); ++i)
    if (split_entry(lines_.get(int32_t(i)), k, v) && lower_copy(k) == wanted) return int32_t(i);
  return -1;
}

bool Archi_ini_file::has_key(const std::string& key) const {
  return find(0, trim(key, false)) >= 0;
}

void Archi_ini_file::get(std::string& value, uint32_t& position, const std::string& key,
                         const std::string& default_value) const {
  const int32_t at = find(position, key);
  if (at < 0) {
    value = default_value;
    position = uint32_t(lines_.count());
    return;
  }
  std::string k;
  split_entry(lines_.get(at), k, value);
  // To reach the next entry of the same key the caller passes this position plus 1; the same
  // position would find this line again.
  position = uint32_t(at);
}

void Archi_ini_file::get_text(std::string& value, const std::string& key,
                              const std::string& default_value) const {
  uint32_t position = 0;
  get(value, position, key, default_value);
}

double Archi_ini_file::get_real(uint32_t& position, const std::string& key,
                                double default_value) const {
  std::string text;
  get(text, position, key, "");
  // A missing key arrives here as empty text, so missing, blank and non-numeric values share the
  // default. position has moved all the same.
  if (trim(text, false).empty() || !is_number(text, false)) return default_value;
  return string_to_double(text);
}

int32_t Archi_ini_file::get_integer(uint32_t& position, const std::string& key,
                                    int32_t default_value) const {
  std::string text;
  get(text, position, key, "");
  if (trim(text, false).empty() || !is_number(text, true)) return default_value;
  return string_to_long(text);
}

void Archi_ini_file::set(const std::string& key, const std::string& value) {
  // A replaced line keeps its place but is rebuilt whole, so blanks that stood around the key or
  // the "=" are gone.
  const int32_t at = find(0, key);
  if (at >= 0)
    lines_.set(key + "=" + value, at);
  else
    lines_.add(key + "=" + value, false);
}

bool Archi_ini_file::read_from_add_ons(const std::string& file_name) {
  host::file_location_record location;
  if (IOFileSystemGetSpecialLocation(host::special_application_folder, location.data()) !=
      host::no_error)
    return false;
  IOLocationAppendOne(location.data(), "Add-Ons");
  IOLocationAppendOne(location.data(), file_name.c_str());
  return read(location);
}

bool Archi_ini_file::read(const host::file_location_record& location) {
  file_object file(location, host::file_fail_if_missing);
  if (!file.made() || IOFileGetStatus(file.get()) != host::no_error ||
      IOFileOpen(file.get(), host::file_read) != host::no_error)
    return false;
  bool read = false;
  uint64_t length = 0;
  // BMAllocatePtr is given the size as int32_t, so a longer file is refused before the cast could
  // change its length.
  if (IOFileGetDataLength(file.get(), &length) == host::no_error &&
      length <= uint64_t(std::numeric_limits<int32_t>::max())) {
    HostPtr block = length ? BMAllocatePtr(int32_t(length), 2, 0) : nullptr;
    uint64_t got = 0;
    if (length == 0) {
      read = true;
    } else if (block && IOFileReadBin(file.get(), block, length, &got) == host::no_error &&
               got == length) {
      // Reached only when the full length arrived, so a short read adds no lines. The view points
      // into the block, which must live until the loop ends.
      std::string_view bytes(block, std::size_t(length));
      std::size_t position = 0;
      std::string line;
      while (next_line(bytes, position, line)) lines_.add(line, false);
      read = true;
    }
    if (block) BMKillPtr(&block);
  }
  IOFileClose(file.get());
  // Only a file that was read names the object.
  if (read) path_ = Archi_file(location).path();
  return read;
}

bool Archi_ini_file::write() const {
  if (path_.empty()) return false;
  host::file_location_record location;
  if (IOLocationFromPath(location.data(), path_.c_str()) != host::no_error) return false;
  return write_to(location);
}

bool Archi_ini_file::write_to(const host::file_location_record& location) const {
  // A missing file is made; a write-protected one is the user's to unprotect.
  file_object file(location, host::file_create_if_missing);
  if (!file.made() || IOFileGetStatus(file.get()) != host::no_error ||
      IOFileOpen(file.get(), host::file_write) != host::no_error)
    return false;
  // Emptied first, since shorter content would otherwise leave the tail of the old behind it.
  bool written = IOFileSetDataLength(file.get(), 0) == host::no_error;
  for (int32_t i = 0; written && i < lines_.count(); ++i) {
    const std::string line = lines_.get(i) + "\r\n";
    written = IOFileWriteBin(file.get(), line.data(), line.size()) == host::no_error;
  }
  // Closed in a statement of its own: as the right side of the && below, the call would be skipped
  // after a failed write.
  bool closed = IOFileClose(file.get()) == host::no_error;
  return written && closed;
}

}  // namespace Archi_frame
