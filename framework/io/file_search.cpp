/*
 * Walks a folder tree and hands the matching files to an inspector. search keeps the inspector and
 * the filter in two pointers that search_folder uses at every depth of its recursion, so both
 * objects must outlive the walk. The names of a folder's files are gathered in full before the
 * first one is offered. A stop travels back up as the return value of each level.
 */
#include "framework/io/file_search.h"

#include <vector>

#include "framework/base/charset.h"
#include "framework/base/text_helpers.h"
#include "host/lib/files.h"

namespace Archi_frame {
namespace {

const std::string joiner = "*";

std::string unless_unknown(std::string text) { return text == "????" ? std::string() : text; }

// The full names of the folder's files, in listing order.
std::vector<std::string> files_of(const Archi_file& folder) {
  std::vector<std::string> names;
  const auto* location = folder.location();
  if (!location || IOFolderGetStatus(location->data()) != host::no_error) return names;
  IOFolderEnumerate(
      location->data(),
      [](const char16_t* name, int32_t type, void* user) {
        if (type == host::entry_file)
          static_cast<std::vector<std::string>*>(user)->push_back(narrow(name));
        return true;
      },
      &names);
  return names;
}

}  // namespace

bool Archi_file_inspector::inspect_folder(const Archi_file&) { return true; }

// At most three characters may follow the last dot: "a.b.txt" gives "a.b" and "txt", while
// "page.html" has four after it and stays whole as the base, with an empty extension.
void extension_dot(const std::string& name, std::string& base, std::string& extension) {
  auto dot = name.rfind('.');
  if (dot == std::string::npos || name.size() - dot - 1 > 3) {
    base = name;
    extension.clear();
    return;
  }
  base = name.substr(0, dot);
  extension = name.substr(dot + 1);
}

Archi_file_filter::Archi_file_filter(std::string base_name, std::string extension,
                                     std::string third, std::string fourth)
    : base_name_(lower_copy(base_name), joiner),
      extension_(lower_copy(extension), joiner),
      third_(unless_unknown(std::move(third)), joiner),
      fourth_(unless_unknown(std::move(fourth)), joiner) {}

bool Archi_file_filter::matches(const Archi_file& file) const {
  std::string name;
  if (!file.name(name)) return false;
  std::string base, extension;
  extension_dot(name, base, extension);
  // The names are lower-cased here because the constructor lower-cased the patterns; without both,
  // case would decide a match.
  return base_name_.matches(lower_copy(base)) && extension_.matches(lower_copy(extension));
}

std::string Archi_file_filter::text() const { return base_name_.text() + "." + extension_.text(); }

bool Archi_file_search::search(const Archi_file& start, Archi_file_inspector& inspector,
                               const Archi_file_filter& filter) {
  inspector_ = &inspector;
  filter_ = &filter;
  if (!start.is_file()) return search_folder(start);
  std::string path;
  if (!start.full_path(path)) return false;
  // For "D:\in\a.txt" the last backslash is at index 5, so six characters stay: "D:\in\".
  return search_folder(Archi_file(path.substr(0, path.rfind('\\') + 1)));
}

bool Archi_file_search::search_folder(const Archi_file& folder) {
  bool go_on = true;
  const std::string path = folder.path();
  // Every file of the folder, under its real path.
  for (const std::string& name : files_of(folder)) {
    if (!go_on) break;
    Archi_file file(path + "\\" + name);
    if (filter_->matches(file)) go_on = inspector_->inspect_file(file);
  }
  for (const std::string& name : folder.list(true, "")) {
    if (!go_on) break;
    Archi_file sub(path + "\\" + name);
    // A refused folder is just skipped and go_on stays true; a false from inside an entered one
    // ends the loops above it too.
    if (inspector_->inspect_folder(sub)) go_on = search_folder(sub);
  }
  return go_on;
}

}  // namespace Archi_frame
