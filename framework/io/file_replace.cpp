#include "framework/io/file_replace.h"

#include <array>

#include "framework/base/charset.h"
#include "framework/base/scope_release.h"
#include "framework/io/file.h"
#include "framework/io/file_object.h"
#include "host/lib/files.h"
#include "host/quiet_call.h"

namespace Archi_frame {

bool replace_file(const host::file_location_record& target,
                  const std::vector<std::string_view>& pieces, uint32_t type, uint32_t creator) {
  std::array<char16_t, host::path_text_size> last{};
  if (IOLocationGetLastLocalName(target.data(), last.data()) != host::no_error) return false;
  last.back() = 0;
  const std::u16string name(last.data());
  host::file_location_record folder = target;
  if (name.empty() || IOLocationDeleteLastLocalName(folder.data()) != host::no_error ||
      IOFolderGetStatus(folder.data()) != host::no_error)
    return false;
  const std::u16string new_name = name + replacement_suffix;
  host::file_location_record beside = folder;
  if (IOLocationAppendOne(beside.data(), narrow(new_name).c_str()) != host::no_error) return false;

  // A new file an earlier write could not put in place goes first; its answer is not asked.
  IOFolderDelete(folder.data(), new_name.c_str());
  if (IOFolderCreateFile(folder.data(), new_name.c_str()) != host::no_error) return false;
  // From here the new file goes again on every way out but the one that puts it in place.
  bool placed = false;
  const scope_release taken_away([&]() noexcept {
    if (!placed) host::release_quietly([&] { IOFolderDelete(folder.data(), new_name.c_str()); });
  });
  bool whole = false;
  {
    const file_object file(beside, host::file_fail_if_missing);
    if (!file.made() || IOFileOpen(file.get(), host::file_write) != host::no_error) return false;
    if (type || creator) IOFileSetTypeInfo(file.get(), type, creator);
    whole = true;
    for (const std::string_view piece : pieces)
      if (whole && !piece.empty())
        whole = IOFileWriteBin(file.get(), piece.data(), piece.size()) == host::no_error;
    // A failed close may leave the new file short of its content.
    whole = IOFileClose(file.get()) == host::no_error && whole;
  }
  if (!whole ||
      IOFolderMove(folder.data(), new_name.c_str(), folder.data(), name.c_str()) != host::no_error)
    return false;
  placed = true;
  return true;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

std::string keep_as_backup(const std::string& path) {
  const std::string backup = path + backup_suffix;
  return Archi_file(path).copy_to(Archi_file(backup)) ? backup : std::string();
}

}  // namespace Archi_frame
