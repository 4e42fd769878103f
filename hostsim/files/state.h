// The inner state of the simulated file library, shared by its parts (paths and sandbox,
// locations, the file system, file objects, folders, faults). Not for tests: they use files.h.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/codes.h"

namespace hostsim::files::detail {

// A host file object: made for a location, then opened, closed and finally disposed of.
struct file_object {
  std::string host_path;  // normal form; empty for the empty location
  int32_t not_found = 0;  // 0: a missing file is an error; 1: opening for writing creates it
  bool open = false;
  int32_t mode = 0;
  uint64_t position = 0;
};

struct type_info {
  uint32_t type = 0;
  uint32_t creator = 0;
};

struct state {
  std::string sandbox;
  std::string own_file;
  std::map<int32_t, std::string> special;
  std::map<int32_t, file_object> objects;
  int32_t next_object = 1;
  // Per file, by folded normal path.
  std::set<std::string> write_protected;
  std::map<std::string, type_info> types;
};

state& st();

// Names compare without case in the ASCII letters; other bytes compare as they are.
std::string folded(std::string s);
// The names of a normal path after its drive.
std::vector<std::string> split(const std::string& normal_path);
bool valid_name(const std::string& name);
// The folder part of a normal path ("X:\A\b" -> "X:\A", "X:\a" -> "X:\").
std::string parent_of(const std::string& normal_path);
std::string joined(const std::string& normal_folder, const std::string& name);

// The path a location names; empty for the empty location and for bytes no host of this run
// wrote.
std::string location_path(const void* location);
// Writes the location of a normal path, its key made on first use.
void store_path(void* location, const std::string& normal_path);
// Forgets every path: the locations of this host name nothing afterwards.
void forget_locations();

// UTF-16 names and paths in the code page; nothing when a character has no byte there.
std::optional<std::string> narrow_name(const char16_t* text);

bool is_file(const std::string& normal_path);
bool is_write_protected(const std::string& normal_path);
// Forgets what is kept per file (after a delete).
void forget_file(const std::string& normal_path);

// Counts one call of a library function (its faults are the host's registry's).
void count_call(const char* function);
void reset_faults();

}  // namespace hostsim::files::detail
