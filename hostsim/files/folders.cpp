// Folders named by their location: status, the entry type of a name, the listing, and creating,
// deleting and copying files inside them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "host/lib/files.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/files/files.h"
#include "hostsim/files/state.h"
#include "hostsim/core/library_call.h"

namespace files = hostsim::files;
namespace detail = hostsim::files::detail;
namespace fs = std::filesystem;

namespace {

// The folder's normal path when a folder stands at the location.
std::optional<std::string> folder_at(const void* folder) {
  // A null pointer, a location without a valid path and a path where no folder stands all end in
  // nothing, which the calls below answer with err_file_not_found.
  if (!folder) return std::nullopt;
  std::string p = detail::location_path(folder);
  if (p.empty() || !files::is_folder(p)) return std::nullopt;
  return p;
}

// The normal path of a name inside a folder; nothing for a name the host cannot take.
std::optional<std::string> entry_path(const std::string& folder, const char16_t* name) {
  auto n = detail::narrow_name(name);
  // Refusing separators, "." and ".." keeps the result directly inside the folder: "a\b" is no
  // entry of it, even when that file exists.
  if (!n || !detail::valid_name(*n)) return std::nullopt;
  return detail::joined(folder, *n);
}

bool in_use(const std::string& normal_path) {
  // Objects that are made but closed do not count. An object open only for reading does, because
  // the mode is not looked at.
  return std::any_of(detail::st().objects.begin(), detail::st().objects.end(), [&](auto& o) {
    return o.second.open && detail::folded(o.second.host_path) == detail::folded(normal_path);
  });
}

std::u16string wide(const std::string& narrow) {
  std::u16string out;
  // Each byte becomes one UTF-16 unit. The loop variable is unsigned so that bytes from 0x80 up
  // reach the table as 128 to 255 and not as negative numbers.
  for (unsigned char c : narrow) out += char16_t(hostsim::cp1252::to_unicode(c));
  return out;
}

}  // namespace

HostErrCode IOFolderGetStatus(const void* folder) {
  hostsim::library_call call("IOFolderGetStatus", folder);
  // Counting comes before the failure check, so a call that is made to fail is counted as well.
  // The other calls here keep the same order.
  detail::count_call("IOFolderGetStatus");
  if (call.failed()) return call.code();
  // Only this call tells a null folder apart; the others pass it to folder_at and answer
  // err_file_not_found.
  if (!folder) return host::err_bad_parameter;
  return folder_at(folder) ? host::no_error : host::err_file_not_found;
}

HostErrCode IOFolderGetEntryType(const void* folder, const char16_t* name, int32_t* type) {
  hostsim::library_call call("IOFolderGetEntryType", folder, name, type);
  detail::count_call("IOFolderGetEntryType");
  if (call.failed()) return call.code();
  // The result is written only on success; on an error the caller's variable keeps its old value.
  if (!type) return host::err_bad_parameter;
  auto dir = folder_at(folder);
  if (!dir) return host::err_file_not_found;
  auto p = entry_path(*dir, name);
  if (!p) return host::err_bad_path;
  if (!files::exists(*p)) return host::err_file_not_found;
  *type = files::is_folder(*p) ? host::entry_folder : host::entry_file;
  return host::no_error;
}

HostErrCode IOFolderEnumerate(const void* folder, IOFolderEnumerator each, void* user) {
  hostsim::library_call call("IOFolderEnumerate", folder, each, user);
  detail::count_call("IOFolderEnumerate");
  if (call.failed()) return call.code();
  if (!each) return host::err_bad_parameter;
  auto dir = folder_at(folder);
  if (!dir) return host::err_file_not_found;
  struct entry {
    std::string name;
    int32_t type;
  };
  // The list is complete before the first callback runs, so a callback may create or delete
  // entries without disturbing the walk. It still gets the names as they stood at the start.
  std::vector<entry> entries;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(*files::local(*dir), ec))
    entries.push_back(
        {e.path().filename().string(), e.is_directory(ec) ? host::entry_folder : host::entry_file});
  // Plain byte order would put "B" (0x42) before "a" (0x61); folded, "a" comes first.
  std::sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) {
    return detail::folded(a.name) < detail::folded(b.name);
  });
  // A callback that returns false ends the listing early, and the call still succeeds. The name it
  // gets is a temporary string, so it must copy what it wants to keep.
  for (auto& e : entries)
    if (!each(wide(e.name).c_str(), e.type, user)) break;
  return host::no_error;
}

HostErrCode IOFolderCreateFile(const void* folder, const char16_t* name) {
  hostsim::library_call call("IOFolderCreateFile", folder, name);
  detail::count_call("IOFolderCreateFile");
  if (call.failed()) return call.code();
  auto dir = folder_at(folder);
  if (!dir) return host::err_file_not_found;
  auto p = entry_path(*dir, name);
  if (!p) return host::err_bad_path;
  // A file or a folder of that name, in any ASCII case, stops the call. Without this check,
  // opening the stream below would empty an existing file.
  if (files::exists(*p)) return host::err_folder_exists;
  std::ofstream made(*files::local(*p), std::ios::binary);
  return made ? host::no_error : host::err_access_denied;
}

HostErrCode IOFolderDelete(const void* folder, const char16_t* name) {
  hostsim::library_call call("IOFolderDelete", folder, name);
  detail::count_call("IOFolderDelete");
  if (call.failed()) return call.code();
  auto dir = folder_at(folder);
  if (!dir) return host::err_file_not_found;
  auto p = entry_path(*dir, name);
  if (!p) return host::err_bad_path;
  if (!files::exists(*p)) return host::err_file_not_found;
  if (!detail::is_file(*p)) return host::err_bad_parameter;  // folders are not deleted here
  // An open object blocks the deletion, so no object is left open on a file removed through this
  // call.
  if (detail::is_write_protected(*p) || in_use(*p)) return host::err_access_denied;
  std::error_code ec;
  fs::remove(*files::local(*p), ec);
  if (ec) return host::err_access_denied;
  // Runs only after a successful removal; a file that could not be deleted keeps its protection
  // and codes.
  detail::forget_file(*p);
  return host::no_error;
}

HostErrCode IOFolderCopy(const void* from, const char16_t* name, const void* to,
                         const char16_t* new_name) {
  hostsim::library_call call("IOFolderCopy", from, name, to, new_name);
  detail::count_call("IOFolderCopy");
  if (call.failed()) return call.code();
  auto source_dir = folder_at(from), target_dir = folder_at(to);
  if (!source_dir || !target_dir) return host::err_file_not_found;
  auto source = entry_path(*source_dir, name), target = entry_path(*target_dir, new_name);
  if (!source || !target) return host::err_bad_path;
  if (!files::exists(*source)) return host::err_file_not_found;
  if (!detail::is_file(*source)) return host::err_bad_parameter;  // files only
  // Unlike a move, a copy does not replace an existing target.
  if (files::exists(*target)) return host::err_folder_exists;
  std::error_code ec;
  fs::copy_file(*files::local(*source), *files::local(*target), ec);
  if (ec) return host::err_access_denied;
  // The type and creator codes go along with the copy, write protection does not: the copy of a
  // protected file can be written. A source without codes leaves the target without any.
  auto types = detail::st().types.find(detail::folded(*source));
  if (types != detail::st().types.end())
    detail::st().types[detail::folded(*target)] = types->second;
  return host::no_error;
}

HostErrCode IOFolderMove(const void* from, const char16_t* name, const void* to,
                         const char16_t* new_name) {
  hostsim::library_call call("IOFolderMove", from, name, to, new_name);
  detail::count_call("IOFolderMove");
  if (call.failed()) return call.code();
  auto source_dir = folder_at(from), target_dir = folder_at(to);
  if (!source_dir || !target_dir) return host::err_file_not_found;
  auto source = entry_path(*source_dir, name), target = entry_path(*target_dir, new_name);
  if (!source || !target) return host::err_bad_path;
  if (!files::exists(*source)) return host::err_file_not_found;
  if (!detail::is_file(*source)) return host::err_bad_parameter;  // files only
  // An existing file may be replaced, a folder may not.
  if (files::exists(*target) && !detail::is_file(*target)) return host::err_bad_parameter;
  // Both ends must be closed, but only the target's protection counts: a protected source can be
  // moved.
  if (in_use(*source) ||
      (files::exists(*target) && (in_use(*target) || detail::is_write_protected(*target))))
    return host::err_access_denied;
  // A rename within the sandbox replaces the target in one step.
  std::error_code ec;
  fs::rename(*files::local(*source), *files::local(*target), ec);
  if (ec) return host::err_access_denied;
  // Drops what was kept for the replaced file before the source's codes are entered. Otherwise a
  // source without codes would leave the old target's codes on the new file.
  detail::forget_file(*target);
  auto types = detail::st().types.find(detail::folded(*source));
  if (types != detail::st().types.end()) {
    detail::st().types[detail::folded(*target)] = types->second;
    detail::st().types.erase(types);
  }
  // Protection does not follow the file to its new name, and the old name is free of it for a
  // later file.
  detail::st().write_protected.erase(detail::folded(*source));
  return host::no_error;
}
