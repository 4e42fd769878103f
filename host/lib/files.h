// The host's file library: file locations, the file system's folders and special locations, and
// plain reading of files. Declared here under the names the add-on uses; the host (here: hostsim)
// implements them.
//
// A file location is a host::file_location_record (host/records.h), opaque to the add-on: it names
// a full path in the host's form ("X:\Host\Add-Ons\VeltraneTools\Tool.apx", narrow text with "\"
// as separator), is copied byte for byte and needs no release. A cleared record is the empty
// location.
#pragma once
#include <cstdint>

#include "host/codes.h"
#include "host/lib/memory.h"

namespace host {

constexpr int32_t err_file_not_found = code(0x81010100);
constexpr int32_t err_folder_exists = code(0x81010206);
constexpr int32_t err_bad_path = code(0x81010001);  // simulator-only: a path the host cannot take

// The host's fixed path text: 255 characters and the terminator.
constexpr int32_t path_text_size = 256;

// Special locations of the file system.
constexpr int32_t special_application_folder = 2;  // the parent of the "Add-Ons" folder
constexpr int32_t special_user_folder = 16;        // a folder the user can write

// Open modes of IOFileOpen.
constexpr int32_t file_read = 0;

}  // namespace host

// A location from a full path; the empty location and err_bad_path when the path is not one.
HOST_LIB GSErrCode IOLocationFromPath(void* location, const char* path);
// The path into a buffer of path_text_size bytes; an empty text and an error when the location is
// empty or its path does not fit.
HOST_LIB GSErrCode IOLocationToPath(const void* location, char* path);
// Removes the last name ("X:\A\B" -> "X:\A", "X:\A" -> "X:\"); an error at the drive.
HOST_LIB GSErrCode IOLocationDeleteLastLocalName(void* location);
// Appends one name; an error for an empty name or one holding a separator.
HOST_LIB GSErrCode IOLocationAppendOne(void* location, const char* name);

// Creates the folder the location names: 0, err_folder_exists when it exists already,
// err_file_not_found when its parent folder is missing.
HOST_LIB GSErrCode IOFileSystemCreateFolder(const void* location);
HOST_LIB GSErrCode IOFileSystemGetSpecialLocation(int32_t which, void* location);

// 0 when a file or folder exists at the location, err_file_not_found otherwise.
HOST_LIB GSErrCode IOFileStatus(const void* location);
// Opens an existing file; *file receives the host's file number.
HOST_LIB GSErrCode IOFileOpen(const void* location, int32_t mode, int32_t* file);
HOST_LIB GSErrCode IOFileGetDataLength(int32_t file, uint64_t* length);
HOST_LIB GSErrCode IOFileReadBin(int32_t file, char* buffer, uint64_t count, uint64_t* read);
HOST_LIB GSErrCode IOFileClose(int32_t file);
