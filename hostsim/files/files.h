// The simulated file system: host paths ("X:\Host\Add-Ons\...") over a sandbox folder of this
// host, names compared without case, the add-on's own file, special locations, file objects,
// write protection and faults. A folder lists its entries by name without case (byte order of
// the folded names), files and folders mixed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "host/lib/files.h"

namespace hostsim::files {

// The default layout.
inline const std::string default_own_file =
    "X:\\Host\\Add-Ons\\VeltraneTools\\VeltraneCoverings.apx";
inline const std::string default_application_folder = "X:\\Host";
inline const std::string default_user_folder = "X:\\Users\\User\\AppData";

// The sandbox folder on this machine; made on first use, removed with the host.
std::string sandbox();

// A host path in its normal form ("x:/a\B\" -> "X:\a\B"), or nothing when it is not a full path
// with a drive or a name is "." or "..".
std::optional<std::string> normal(const std::string& host_path);
// The local path a host path maps to (existing names matched without case), or nothing.
std::optional<std::string> local(const std::string& host_path);
// Whether two host paths name the same place.
bool same(const std::string& a, const std::string& b);

bool exists(const std::string& host_path);
bool is_folder(const std::string& host_path);
// Creates the folders on the way and the file with these bytes.
void put_file(const std::string& host_path, const std::string& bytes = {});
// Creates the folder and the folders on the way.
void make_folders(const std::string& host_path);
// The file's bytes, or nothing.
std::optional<std::string> read(const std::string& host_path);

// The location get_own_file_location answers. The file is made (empty) when missing; an empty
// path makes the location invalid.
void set_own_file(const std::string& host_path);
const std::string& own_file();
void set_special_location(int32_t which, const std::string& host_path);
std::optional<std::string> special_location(int32_t which);

// A write-protected file refuses to be opened for writing and to be deleted.
void set_write_protected(const std::string& host_path, bool protect);
// The type and creator codes kept for a file (both 0 until set).
std::pair<uint32_t, uint32_t> type_info(const std::string& host_path);

// Host file objects the add-on holds, open or not, and those of them open.
int32_t open_files();
int32_t open_for_access();

// A faulted call of the file library answers `answer` and does nothing else. function is the
// library function's name ("IOFileOpen" ...), empty for every one; nth counts the matching calls
// from the injection on (0: every one). Every live fault counts each call it matches; the first
// that fires answers. IOFileDispose, which answers nothing, is never faulted. These are faults
// of the host's one registry (hostsim/core/faults.h), where the file library's functions together
// are named "files".
struct fault {
  std::string function;
  uint64_t nth = 0;
  int32_t answer = host::err_access_denied;
};
void inject(fault f);
void clear_faults();
// Calls of one library function since the last reset (empty name: every call a fault can
// match, IOFileDispose left out).
uint64_t calls(const std::string& function = {});

// Forgets everything and removes the sandbox (a fresh host).
void reset();

}  // namespace hostsim::files
