// The file system's folder creation and special locations.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/lib/files.h"
#include "host/records.h"
#include "hostsim/files/files.h"
#include "hostsim/files/state.h"
#include "hostsim/core/library_call.h"
#include "hostsim/records/layouts.h"

namespace files = hostsim::files;
namespace detail = hostsim::files::detail;
namespace fs = std::filesystem;

// Makes a single folder. Its parent must already be a folder unless the parent is the drive
// itself, which is handed to make_folders first.
HostErrCode IOFileSystemCreateFolder(const void* location) {
  hostsim::library_call call("IOFileSystemCreateFolder", location);
  // Counted before the failure check, so a call that is made to fail still shows in the counts.
  detail::count_call("IOFileSystemCreateFolder");
  if (call.failed()) return call.code();
  if (!location) return host::err_bad_parameter;
  std::string p = detail::location_path(location);
  // Three characters or fewer is a bare drive such as X:\, which answers as an existing folder.
  if (p.size() <= 3) return p.empty() ? host::err_bad_path : host::err_folder_exists;
  // A file of that name gets this same answer, since exists does not ask which kind it is.
  if (files::exists(p)) return host::err_folder_exists;
  std::string parent = detail::parent_of(p);
  if (parent.size() > 3 && !files::is_folder(parent)) return host::err_file_not_found;
  if (parent.size() <= 3) files::make_folders(parent);
  std::error_code ec;
  fs::create_directory(*files::local(p), ec);
  return ec ? host::err_bad_path : host::no_error;
}

HostErrCode IOFileSystemCreateFolderTree(const void* location) {
  hostsim::library_call call("IOFileSystemCreateFolderTree", location);
  detail::count_call("IOFileSystemCreateFolderTree");
  if (call.failed()) return call.code();
  if (!location) return host::err_bad_parameter;
  std::string p = detail::location_path(location);
  if (p.empty()) return host::err_bad_path;
  std::string cur = p.substr(0, 3);
  files::make_folders(cur);
  for (auto& name : detail::split(p)) {
    cur = detail::joined(cur, name);
    // Folders already there are passed over, so a call for a complete tree succeeds where
    // IOFileSystemCreateFolder would report that it exists.
    if (files::is_folder(cur)) continue;
    if (files::exists(cur)) return host::err_folder_exists;  // a file stands in the way
    std::error_code ec;
    fs::create_directory(*files::local(cur), ec);
    // Folders made by earlier rounds stay in place when a later one fails.
    if (ec) return host::err_bad_path;
  }
  return host::no_error;
}

HostErrCode IOFileSystemGetSpecialLocation(int32_t which, void* location) {
  hostsim::library_call call("IOFileSystemGetSpecialLocation", which, location);
  detail::count_call("IOFileSystemGetSpecialLocation");
  if (call.failed()) return call.code();
  if (!location) return host::err_bad_parameter;
  auto p = files::special_location(which);
  auto n = p ? files::normal(*p) : std::nullopt;
  if (!n) {
    // The caller's whole record is zeroed on failure, so that no earlier location is left in it.
    std::memset(location, 0, hostsim::layout::file_location::size);
    return host::err_bad_parameter;
  }
  files::make_folders(*n);
  detail::store_path(location, *n);
  return host::no_error;
}
