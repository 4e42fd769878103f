/*
 * Wraps a host file location and, while the file is in use, the number of a host file object.
 * Questions about names and paths need just the location; data, size and type info need the
 * object. Reads and writes open the file on demand through ensure_open, and open checks that the
 * entry is a file before it makes the object and opens it. The destructor, close, assignment and a
 * failed open all give the object back through release_file, which leaves the location in place
 * for a later open.
 */
#include "framework/io/file.h"

#include <array>
#include <limits>

#include "framework/base/charset.h"
#include "framework/base/host_handle.h"
#include "framework/base/text_slice.h"
#include "framework/io/file_object.h"
#include "host/lib/files.h"

namespace Archi_frame {
namespace {

using location_record = host::file_location_record;

location_record location_of(const std::string& path) {
  location_record location;
  IOLocationFromPath(location.data(), path.c_str());
  return location;
}

// ok tells a failed look-up from a name; the text is empty on failure.
std::u16string last_name_of(const location_record& location, bool& ok) {
  std::array<char16_t, host::path_text_size> name{};
  ok = IOLocationGetLastLocalName(location.data(), name.data()) == host::no_error;
  name.back() = 0;
  return ok ? std::u16string(name.data()) : std::u16string();
}

// The request the folder listing hands to each entry.
struct folder_list_request {
  // Borrowed from list, which outlives the enumeration.
  std::vector<std::string>* names;
  // Starts with a dot, as list sees to; read only when files are wanted.
  std::string extension;
  bool folders;
};

// Called by the host once an entry, with user pointing at list's request. Folder names are kept
// whole. File names lose everything from the last dot, so "plan.v2.txt" listed for ".txt" becomes
// "plan.v2".
bool folder_list_entry(const char16_t* wide, int32_t type, void* user) {
  auto& request = *static_cast<folder_list_request*>(user);
  std::string entry = narrow(wide);
  if (request.folders) {
    if (type == host::entry_folder) request.names->push_back(entry);
  } else if (type == host::entry_file && ends_with(entry, request.extension, true)) {
    request.names->push_back(entry.substr(0, entry.rfind('.')));
  }
  return true;
}

}  // namespace

Archi_file::Archi_file() = default;

Archi_file::Archi_file(const location_record& location) : location_(location) {}

Archi_file::Archi_file(const std::string& path) : location_(location_of(path)) {}

Archi_file::Archi_file(const std::u16string& path) : location_(location_record()) {
  IOLocationFromWidePath(location_->data(), path.c_str());
}

// The extension is joined as given, with no dot put in: "plan" needs ".txt", not "txt".
Archi_file::Archi_file(const std::string& folder, const std::string& name,
                       const std::string& extension, bool leave_out_extension)
    : location_(location_of(folder + "\\" + name + (leave_out_extension ? "" : extension))) {}

Archi_file::Archi_file(int16_t, int32_t, const std::string&) {}

Archi_file::Archi_file(const Archi_file& other) : location_(other.location_), mode_(other.mode_) {
  // The copy gets a file object of its own; sharing the number would have both destructors dispose
  // of it.
  if (other.file_) make_file_object();
}

Archi_file& Archi_file::operator=(const Archi_file& other) {
  // Without this, release_file would drop the very file that is about to be copied.
  if (this == &other) return *this;
  release_file();
  location_ = other.location_;
  mode_ = other.mode_;
  if (other.location_ && other.file_) make_file_object();
  return *this;
}

Archi_file::~Archi_file() { release_file(); }

// Empties file_ after the disposal, so a second call does nothing and no number is disposed of
// twice.
void Archi_file::release_file() noexcept {
  if (!file_) return;
  const int32_t file = *file_;
  host::release_quietly([file] { IOFileDispose(file); });  // closes the file when it is open
  file_.reset();
}

// file_ is set only on success. Callers come here with it empty, since a number still held would
// be overwritten without being disposed of.
bool Archi_file::make_file_object() {
  int32_t file = 0;
  if (!location_ ||
      IOFileMake(location_->data(), host::file_fail_if_missing, &file) != host::no_error)
    return false;
  file_ = file;
  return true;
}

bool Archi_file::has_location() const { return location_.has_value(); }

const location_record* Archi_file::location() const { return location_ ? &*location_ : nullptr; }

// ---------------------------------------------------------------- names and paths

std::string Archi_file::path() const {
  if (!location_) return {};
  std::array<char, host::path_text_size> text{};
  if (IOLocationToPath(location_->data(), text.data()) != host::no_error) return {};
  text.back() = 0;
  return text.data();
}

bool Archi_file::full_path(std::string& out) const {
  if (!location_) return false;
  std::array<char, host::path_text_size> text{};
  if (IOLocationToPath(location_->data(), text.data()) != host::no_error) return false;
  text.back() = 0;
  out = text.data();
  // A folder's path ends in a backslash here, "C:\Data\" for "C:\Data", whereas path() gives the
  // text as the host does. The type is asked of the host, so a folder that does not exist gets
  // none.
  if (is_folder() && !ends_with(out, "\\", false)) out += "\\";
  return true;
}

bool Archi_file::wide_name(std::u16string& out) const {
  if (!location_) return false;
  bool ok = false;
  std::u16string name = last_name_of(*location_, ok);
  if (ok) out = name;
  return ok;
}

bool Archi_file::name(std::string& out) const {
  std::u16string wide;
  if (!wide_name(wide)) return false;
  out = narrow(wide);
  return true;
}

std::string Archi_file::base_name() const {
  std::string whole;
  if (!name(whole)) return {};
  // Cut at the first dot, so "plan.v2.txt" gives "plan"; list cuts at the last one. A name without
  // a dot is returned whole.
  return whole.substr(0, whole.find('.'));
}

// Only the location is carried over; the result has no file object, and no location when this one
// has none.
Archi_file Archi_file::parent_folder() const {
  Archi_file parent;
  parent.location_ = location_;
  if (parent.location_) IOLocationDeleteLastLocalName(parent.location_->data());
  return parent;
}

std::string Archi_file::folder_path() const { return parent_folder().path(); }

// Parts the location into its last name and the folder above, the form in which the folder calls
// take an entry. The deletion works on a copy, so location_ stays whole. name may be filled even
// when the answer is false.
bool Archi_file::split_location(std::u16string& name, location_record& folder) const {
  if (!location_) return false;
  bool ok = false;
  name = last_name_of(*location_, ok);
  if (!ok) return false;
  folder = *location_;
  return IOLocationDeleteLastLocalName(folder.data()) == host::no_error;
}

// -1 stands for no location, an unreachable folder and a missing entry alike. create and copy_to
// take it as a free name and then check the folder themselves.
int32_t Archi_file::entry_type() const {
  std::u16string name;
  location_record folder;
  if (!split_location(name, folder)) return -1;
  if (IOFolderGetStatus(folder.data()) != host::no_error) return -1;
  int32_t type = 0;
  if (IOFolderGetEntryType(folder.data(), name.c_str(), &type) != host::no_error) return -1;
  return type;
}

bool Archi_file::is_file() const { return entry_type() == host::entry_file; }
bool Archi_file::is_folder() const { return entry_type() == host::entry_folder; }

// Only the host's "not found" counts as absence. A file that cannot be made or queried for another
// reason is still reported as existing.
bool Archi_file::exists(const std::string& path) {
  location_record location = location_of(path);
  const file_object file(location, host::file_fail_if_missing);
  if (!file.made()) return file.answer() != host::err_file_not_found;
  return IOFileGetStatus(file.get()) != host::err_file_not_found;
}

// ---------------------------------------------------------------- opening, reading, writing

bool Archi_file::open(int32_t mode) {
  // An open file is kept when the mode is the same, along with its position; another mode means
  // giving the object up and opening anew.
  if (file_) {
    if (mode_ == mode) return true;
    release_file();
  }
  if (location_ && is_file() && make_file_object()) {
    if (IOFileOpen(*file_, mode) == host::no_error) {
      mode_ = mode;
      return true;
    }
  }
  // Disposes of an object that was made but would not open, so is_open does not answer true for
  // it.
  release_file();
  return false;
}

bool Archi_file::close() {
  if (!file_) return true;
  bool closed = IOFileClose(*file_) == host::no_error;
  // The object is given up even when the close fails; the answer still reports that failure.
  release_file();
  return closed;
}

bool Archi_file::is_open() const { return file_.has_value(); }

// A file already held keeps its mode, so read and write test mode_ after this call.
bool Archi_file::ensure_open() { return file_ || open(host::file_read_write); }

bool Archi_file::data_size(uint32_t& size) const {
  uint64_t length = 0;
  if (!file_ || IOFileGetDataLength(*file_, &length) != host::no_error ||
      length > std::numeric_limits<uint32_t>::max())
    return false;
  size = uint32_t(length);
  return true;
}

bool Archi_file::read(HostHandle handle, uint32_t count) {
  // The handle must already have room for count bytes; it is not grown here.
  if (!handle || int64_t(count) > int64_t(BMGetHandleSize(handle))) return false;
  if (!ensure_open()) return false;
  BMModifyHandleState(handle, 1, 0);
  if (!host::mode_reads(mode_)) {
    // The handle's state is set back on this way out as well as after the read.
    BMModifyHandleState(handle, 3, 0);
    return false;
  }
  uint64_t got = 0;
  int32_t result = IOFileReadBin(*file_, *handle, count, &got);
  BMModifyHandleState(handle, 3, 0);
  // Only the low 16 bits of the result decide: 0x10100 has the low part 0x100 and counts as
  // success.
  uint32_t low = uint32_t(result) & 0xffffu;
  return low == 0 || low == 0x100;
}

// Reads byte by byte from the current position and uses up the ending it stops at. "ab\r\ncd"
// therefore gives "ab", then an empty line between the two ending characters, then "cd". An empty
// answer may also mean the end of the data or a failure.
std::string Archi_file::read_line() {
  std::string line;
  if (!ensure_open()) return line;
  // The end comes from the data length, so a read at the end is never asked for.
  uint64_t length = 0, position = 0;
  if (IOFileGetDataLength(*file_, &length) != host::no_error ||
      IOFileGetPosition(*file_, &position) != host::no_error)
    return line;
  const host_handle byte(1);
  if (!byte.ok()) return line;
  for (; position < length; ++position) {
    if (!read(byte.get(), 1)) break;
    char c = **byte.get();
    if (c == '\r' || c == '\n') break;
    // Zero bytes are left out of the line.
    if (c != 0) line += c;
  }
  return line;
}

bool Archi_file::write(const char* block, uint32_t count) {
  int64_t bytes = count;
  // A count of 0 asks for the block's whole size, which the host can tell only for a block it
  // allocated itself.
  if (bytes == 0 && block) bytes = BMGetPtrSize(const_cast<HostPtr>(block));
  if (bytes < 1) return false;
  if (!ensure_open()) return false;
  if (!host::mode_writes(mode_)) return false;
  // The file is emptied first, so a write replaces the old contents instead of adding to them.
  // They are gone even when the write that follows fails.
  return IOFileSetDataLength(*file_, 0) == host::no_error &&
         IOFileWriteBin(*file_, block, uint64_t(bytes)) == host::no_error;
}

bool Archi_file::write_text(const std::string& text) {
  // An empty text must stop here: its count of 0 would make write ask the host for the size of a
  // string's buffer.
  if (text.empty()) return true;
  // A longer text would wrap in the cast and be written in part.
  if (text.size() > std::numeric_limits<uint32_t>::max()) return false;
  return write(text.data(), uint32_t(text.size()));
}

bool Archi_file::append_text(const std::string& text) {
  if (!ensure_open()) return false;
  bool done = IOFileSeek(*file_, host::seek_from_end, 0) == host::no_error &&
              host::mode_writes(mode_) &&
              IOFileWriteBin(*file_, text.data(), text.size()) == host::no_error;
  // Closes the file even when the caller had opened it before, so each append starts from a fresh
  // open.
  close();
  return done;
}

bool Archi_file::type_info(uint32_t& type, uint32_t& creator) const {
  return file_ && IOFileGetTypeInfo(*file_, &type, &creator) == host::no_error;
}

uint32_t Archi_file::type_code_of(const std::string& type_text) {
  auto dot = type_text.find('.');
  if (dot == std::string::npos) return 0;
  uint32_t code = 0;
  // Takes up to five characters after the first dot, while code holds four bytes: ".txt" gives
  // 0x747874, and with ".ABCDE" the "A" is shifted out, leaving 0x42434445.
  std::string tail = type_text.substr(dot + 1, 5);
  // Characters from 0x80 up are added as negative numbers and borrow from the byte before: 0x61
  // followed by 0xE9 gives 0x6100 - 23 = 0x60E9.
  for (char c : tail) code = (code << 8) + uint32_t(int32_t(static_cast<signed char>(c)));
  return code;
}

bool Archi_file::create(uint32_t creator, const std::string& type_text, int32_t mode) {
  // A new file is made only where no entry was found. An existing one is opened with its contents,
  // and a folder of that name fails in open.
  if (location_ && !file_ && entry_type() == -1) {
    std::u16string name;
    location_record folder;
    if (!split_location(name, folder) || IOFolderGetStatus(folder.data()) != host::no_error ||
        IOFolderCreateFile(folder.data(), name.c_str()) != host::no_error)
      return false;
  }
  if (!open(mode)) return false;
  // The result does not affect the answer: a file whose type could not be set still counts as
  // created.
  IOFileSetTypeInfo(*file_, type_code_of(type_text), creator);
  return true;
}

// ---------------------------------------------------------------- folders

bool Archi_file::create_folder(const location_record& location) {
  return IOFileSystemCreateFolder(location.data()) == host::no_error;
}

bool Archi_file::create_folder_tree(const location_record& location) {
  return IOFileSystemCreateFolderTree(location.data()) == host::no_error;
}

std::vector<std::string> Archi_file::list(bool folders, const std::string& extension) const {
  std::vector<std::string> names;
  if (!location_ || IOFolderGetStatus(location_->data()) != host::no_error) return names;
  folder_list_request request{&names, extension, folders};
  // Makes "txt" and ".txt" ask for the same files, and keeps "mytxt" from matching.
  if (request.extension.empty() || request.extension[0] != '.') request.extension.insert(0, ".");
  IOFolderEnumerate(location_->data(), &folder_list_entry, &request);
  return names;
}

Archi_file Archi_file::subfolder(const std::string& name) const {
  if (!is_folder()) return Archi_file();
  // The name must equal a listed folder exactly, letter case included, even where the file system
  // would accept another case.
  for (const std::string& sub : list(true, ""))
    if (sub == name) return Archi_file(path() + "\\" + name);
  return Archi_file();
}

bool Archi_file::copy_to(Archi_file destination) const {
  if (!is_file()) return false;
  int32_t target_type = destination.entry_type();
  // Refuses a folder as the target. -1 passes as a free name; a missing target folder, which also
  // gives -1, is caught by the status check below.
  if (target_type != host::entry_file && target_type != -1) return false;
  std::u16string name, target_name;
  location_record folder, target_folder;
  if (!split_location(name, folder) || !destination.split_location(target_name, target_folder) ||
      IOFolderGetStatus(folder.data()) != host::no_error ||
      IOFolderGetStatus(target_folder.data()) != host::no_error)
    return false;
  // The copy refuses an existing target, so a delete that fails loses nothing.
  if (target_type == host::entry_file) IOFolderDelete(target_folder.data(), target_name.c_str());
  return IOFolderCopy(folder.data(), name.c_str(), target_folder.data(), target_name.c_str()) ==
         host::no_error;
}

}  // namespace Archi_frame
