// The host's file library: file locations, the file system's folders and special locations, host
// file objects and folders. Declared here under the names the add-on uses; the host (here:
// hostsim) implements them.
//
// A file location is a host::file_location_record (host/records.h), opaque to the add-on: it names
// a full path in the host's form ("X:\Host\Add-Ons\VeltraneTools\Tool.apx", narrow text with "\"
// as separator), is copied byte for byte and needs no release. A cleared record is the empty
// location. Local names the host hands out are UTF-16; narrow texts are the host's code page.
#pragma once
#include <cstdint>

#include "host/codes.h"
#include "host/lib/memory.h"

namespace host {

constexpr int32_t err_file_not_found = code(0x81010100);
constexpr int32_t err_folder_exists = code(0x81010206);  // something of that name exists
constexpr int32_t err_bad_path = code(0x81010001);  // simulator-only: a path the host cannot take
constexpr int32_t err_access_denied =
    code(0x81010203);  // simulator-only: write-protected or in use
// Simulator-only: a read that reached the end of the file. Only its low 16 bits (0x100) are the
// host's, and those are what a reader accepts as a complete read.
constexpr int32_t err_end_of_file = code(0x81020100);

// The host's fixed path text: 255 characters and the terminator.
constexpr int32_t path_text_size = 256;

// Special locations of the file system.
constexpr int32_t special_application_folder = 2;  // the parent of the "Add-Ons" folder
constexpr int32_t special_user_folder = 16;        // a folder the user can write

// What a file object does when its file is missing: fail, or create it when opened for writing.
constexpr int32_t file_fail_if_missing = 0;
constexpr int32_t file_create_if_missing = 1;

// Open modes: 0 reads; 1, 2 and 4 write; 3 does both.
constexpr int32_t file_read = 0;
constexpr int32_t file_read_write = 3;
constexpr int32_t file_write = 2;
constexpr bool mode_reads(int32_t mode) { return mode == 0 || mode == 3; }
constexpr bool mode_writes(int32_t mode) { return mode >= 1 && mode <= 4; }

// Seek origins.
constexpr int32_t seek_from_start = 0;
constexpr int32_t seek_from_position = 1;
constexpr int32_t seek_from_end = 2;

// Entry types of a name inside a folder.
constexpr int32_t entry_file = 0;
constexpr int32_t entry_folder = 1;

}  // namespace host

// ---------------------------------------------------------------- locations

// A location from a full path; the empty location and err_bad_path when the path is not one.
HOST_LIB HostErrCode IOLocationFromPath(void* location, const char* path);
// The same from a UTF-16 path.
HOST_LIB HostErrCode IOLocationFromWidePath(void* location, const char16_t* path);
// The path into a buffer of path_text_size bytes; an empty text and an error when the location is
// empty or its path does not fit.
HOST_LIB HostErrCode IOLocationToPath(const void* location, char* path);
// The last local name as UTF-16 into a buffer of path_text_size units; an empty text and an error
// at a drive or for the empty location.
HOST_LIB HostErrCode IOLocationGetLastLocalName(const void* location, char16_t* name);
// Removes the last name ("X:\A\B" -> "X:\A", "X:\A" -> "X:\"); an error at the drive.
HOST_LIB HostErrCode IOLocationDeleteLastLocalName(void* location);
// Appends one name; an error for an empty name or one holding a separator.
HOST_LIB HostErrCode IOLocationAppendOne(void* location, const char* name);

// A location object the host allocated for the caller (a placed drawing's link holds one):
// released as its destructor would; null releases nothing.
HOST_LIB void IOLocationRelease(void* location);

// ---------------------------------------------------------------- the file system

// Creates the folder the location names: 0, err_folder_exists when it exists already,
// err_file_not_found when its parent folder is missing.
HOST_LIB HostErrCode IOFileSystemCreateFolder(const void* location);
// Creates the folder and every missing folder above it; 0 when the folder stands afterwards.
HOST_LIB HostErrCode IOFileSystemCreateFolderTree(const void* location);
HOST_LIB HostErrCode IOFileSystemGetSpecialLocation(int32_t which, void* location);

// ---------------------------------------------------------------- file objects

// Makes a file object for the location; *file receives its number. The object lives until
// IOFileDispose, whatever its status.
HOST_LIB HostErrCode IOFileMake(const void* location, int32_t not_found, int32_t* file);
// 0 when the object can name a file: an entry exists at its location, or the object creates a
// missing file and its folder exists; err_file_not_found otherwise.
HOST_LIB HostErrCode IOFileGetStatus(int32_t file);
HOST_LIB HostErrCode IOFileOpen(int32_t file, int32_t mode);
HOST_LIB HostErrCode IOFileClose(int32_t file);
// Closes the file when it is open and releases the object.
HOST_LIB void IOFileDispose(int32_t file);
HOST_LIB HostErrCode IOFileGetDataLength(int32_t file, uint64_t* length);
HOST_LIB HostErrCode IOFileSetDataLength(int32_t file, uint64_t length);
HOST_LIB HostErrCode IOFileGetPosition(int32_t file, uint64_t* position);
HOST_LIB HostErrCode IOFileSeek(int32_t file, int32_t origin, int64_t offset);
// Reads from the position; past the end it copies what there is and answers err_end_of_file.
HOST_LIB HostErrCode IOFileReadBin(int32_t file, char* buffer, uint64_t count, uint64_t* read);
HOST_LIB HostErrCode IOFileWriteBin(int32_t file, const char* buffer, uint64_t count);
HOST_LIB HostErrCode IOFileGetTypeInfo(int32_t file, uint32_t* type, uint32_t* creator);
HOST_LIB HostErrCode IOFileSetTypeInfo(int32_t file, uint32_t type, uint32_t creator);

// ---------------------------------------------------------------- folders

// Asked once per entry with its local name and its entry type; false stops the enumeration.
using IOFolderEnumerator = bool (*)(const char16_t* name, int32_t type, void* user);

// 0 when a folder exists at the location, err_file_not_found otherwise.
HOST_LIB HostErrCode IOFolderGetStatus(const void* folder);
HOST_LIB HostErrCode IOFolderGetEntryType(const void* folder, const char16_t* name, int32_t* type);
HOST_LIB HostErrCode IOFolderEnumerate(const void* folder, IOFolderEnumerator each, void* user);
// Creates an empty file; err_folder_exists when the name is taken.
HOST_LIB HostErrCode IOFolderCreateFile(const void* folder, const char16_t* name);
HOST_LIB HostErrCode IOFolderDelete(const void* folder, const char16_t* name);
// Copies a file to another folder under a new name; err_folder_exists when that name is taken.
HOST_LIB HostErrCode IOFolderCopy(const void* from, const char16_t* name, const void* to,
                                  const char16_t* new_name);
// Moves a file to another folder under a new name in one step, taking the place of a file of
// that name: afterwards the name holds either the old file whole or the moved one whole.
// err_access_denied when either file is in use or the one replaced is write-protected.
HOST_LIB HostErrCode IOFolderMove(const void* from, const char16_t* name, const void* to,
                                  const char16_t* new_name);
