// Settings files replaced whole, never cut. The new content is written to a file of its own
// beside the old one (the old one's name with ".new" appended) and takes the old one's place in
// one step of the host only once every byte of it is written and the file is closed: a write
// that fails anywhere, or a host that will not put the new file in place, leaves the old file as
// it was, and the new one is taken away again.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/records.h"

namespace Archi_frame {

// The name the new content is written under until it is whole.
inline constexpr char16_t replacement_suffix[] = u".new";
// The name a file is kept under before defaults are written over it.
inline constexpr const char* backup_suffix = ".bak";

// Writes the pieces one after the other (an INI file's lines, a document's text) as the whole
// content of the file at the location, made when missing; the new file takes the type and
// creator codes when either is set. True when the file now holds exactly the pieces.
bool replace_file(const host::file_location_record& target,
                  const std::vector<std::string_view>& pieces, uint32_t type = 0,
                  uint32_t creator = 0);

// The text line by line, each with its line end, as the pieces of replace_file.
std::vector<std::string_view> lines_of(std::string_view text);

// Keeps a copy of the file at the path beside it, under its name with ".bak" appended, in place
// of an older copy of that name. The path of the copy, or empty when it could not be made.
std::string keep_as_backup(const std::string& path);

}  // namespace Archi_frame
