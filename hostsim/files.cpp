/*
 * Simulates a file tree with drive letters inside a temporary folder, and answers the host's file
 * calls from it. Host paths go through normal, which gives them one spelling, and then through
 * local, which finds the real file under the sandbox. The location calls work on small records
 * that hold only a key into a table of paths, while an opened file is read whole into memory and
 * served from there. All of this sits in one shared state that reset replaces, after which older
 * locations no longer resolve.
 */
#include "hostsim/files.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "host/lib/files.h"
#include "host/records.h"

namespace fs = std::filesystem;

namespace hostsim::files {
namespace {

// A snapshot taken at opening: later changes on disk do not show in it. position never passes the
// size of bytes, which the subtraction in IOFileReadBin relies on.
struct open_file {
  std::string host_path;
  std::string bytes;
  uint64_t position = 0;
};

struct state {
  std::string sandbox;
  std::string own_file = default_own_file;
  std::map<int32_t, std::string> special = {
      {host::special_application_folder, default_application_folder},
      {host::special_user_folder, default_user_folder}};
  std::map<int32_t, open_file> open;
  // Numbers start at 1, so the 0 that a failed IOFileOpen leaves behind names no open file.
  int32_t next_file = 1;
  // The paths locations name: a location holds the key of its path here, so a byte copy of it
  // names the same path and nothing is released.
  std::vector<std::string> paths;
  // The reverse of paths: a path's key is its index there plus one, so the two must grow together.
  std::map<std::string, uint64_t> keys;
};

state& st() {
  static state s;
  return s;
}

// The layout of a location, the simulator's own: a mark, the host it belongs to, the key of its
// path (from 1). A cleared record is the empty location.
namespace location_layout {
using mark = host::field<uint32_t, 0>;
using generation = host::field<uint32_t, 4>;
using key = host::field<uint64_t, 8>;
constexpr uint32_t mark_value = 0x434f4c48;  // "HLOC"
}  // namespace location_layout

// Counts the hosts: a location kept from an earlier host names nothing in this one.
uint32_t& generation() {
  // Kept outside state, because reset replaces state whole and this count has to go on rising.
  static uint32_t g = 1;
  return g;
}

// Names compare without case in the ASCII letters; other bytes compare as they are.
std::string folded(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::vector<std::string> split(const std::string& normal_path) {
  std::vector<std::string> names;
  std::string cur;
  for (std::size_t i = 3; i <= normal_path.size(); ++i) {
    if (i == normal_path.size() || normal_path[i] == '\\') {
      if (!cur.empty()) names.push_back(cur);
      cur.clear();
    } else {
      cur += normal_path[i];
    }
  }
  return names;
}

bool valid_name(const std::string& name) {
  // Dot names are refused, so a path such as C:\a\..\b has no normal form and cannot climb out of
  // its drive folder.
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and names with
    // non-ASCII letters would be refused as control characters.
    return c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

// The path a location names; empty for the empty location and for bytes no host of this run
// wrote.
std::string location_path(const void* location) {
  namespace L = location_layout;
  auto& s = st();
  // A cleared record has mark 0 and fails here, which is how the empty location reads as an empty
  // path.
  if (host::read<L::mark>(location) != L::mark_value ||
      host::read<L::generation>(location) != generation())
    return {};
  uint64_t key = host::read<L::key>(location);
  return key >= 1 && key <= s.paths.size() ? s.paths[key - 1] : std::string();
}

// Writes the location of a path, its key made on first use.
void store_path(void* location, const std::string& path) {
  namespace L = location_layout;
  std::memset(location, 0, host::file_location::size);
  auto& s = st();
  // A known path keeps its first key; a new one gets the next, so the first path stored has key 1
  // and sits at paths[0]. Spellings that differ in case get keys of their own.
  auto [it, added] = s.keys.try_emplace(path, s.paths.size() + 1);
  if (added) s.paths.push_back(path);
  host::write<L::mark>(location, L::mark_value);
  host::write<L::generation>(location, generation());
  host::write<L::key>(location, it->second);
}

}  // namespace

std::string sandbox() {
  auto& s = st();
  if (s.sandbox.empty()) {
    std::string pattern = (fs::temp_directory_path() / "hostsim-files-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) throw std::runtime_error("hostsim: cannot make the sandbox folder");
    // Must be set before put_file, which comes back here through local and would otherwise make
    // folder after folder without end.
    s.sandbox = buf.data();
    if (!s.own_file.empty()) put_file(s.own_file);
  }
  return s.sandbox;
}

std::optional<std::string> normal(const std::string& host_path) {
  if (host_path.size() < 2 || host_path[1] != ':') return std::nullopt;
  char drive = host_path[0];
  if (drive >= 'a' && drive <= 'z') drive = char(drive - 'a' + 'A');
  if (drive < 'A' || drive > 'Z') return std::nullopt;
  std::string out = std::string(1, drive) + ":\\";
  std::string cur;
  bool first = true;
  // The step past the end acts as a closing separator, so the last name is handled like the
  // others. Repeated and trailing separators vanish: c:/a//b/ becomes C:\a\b. A bare drive becomes
  // C:\, the only normal form of 3 characters, and the size tests against 3 elsewhere depend on
  // that.
  for (std::size_t i = 2; i <= host_path.size(); ++i) {
    char c = i < host_path.size() ? host_path[i] : '\\';
    if (c == '\\' || c == '/') {
      if (cur.empty()) continue;
      if (!valid_name(cur)) return std::nullopt;
      out += (first ? "" : "\\") + cur;
      first = false;
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

std::optional<std::string> local(const std::string& host_path) {
  auto n = normal(host_path);
  if (!n) return std::nullopt;
  // Each drive is a folder in the sandbox named by its capital letter.
  fs::path p = fs::path(sandbox()) / std::string(1, (*n)[0]);
  for (auto& name : split(*n)) {
    fs::path next = p / name;
    std::error_code ec;
    // The exact spelling wins; only when it is absent is the folder searched for a name that
    // differs in case. If nothing matches, the name is kept as given, so the result can also be a
    // file yet to be created.
    if (!fs::exists(next, ec) && fs::is_directory(p, ec)) {
      for (auto& e : fs::directory_iterator(p, ec))
        if (folded(e.path().filename().string()) == folded(name)) {
          next = e.path();
          break;
        }
    }
    p = next;
  }
  return p.string();
}

bool same(const std::string& a, const std::string& b) {
  // A path without a normal form equals nothing, not even itself.
  auto na = normal(a), nb = normal(b);
  return na && nb && folded(*na) == folded(*nb);
}

bool exists(const std::string& host_path) {
  auto l = local(host_path);
  std::error_code ec;
  return l && fs::exists(*l, ec);
}

bool is_folder(const std::string& host_path) {
  auto l = local(host_path);
  std::error_code ec;
  return l && fs::is_directory(*l, ec);
}

void make_folders(const std::string& host_path) {
  auto n = normal(host_path);
  if (!n) throw std::invalid_argument("hostsim: not a host path: " + host_path);
  std::string cur = n->substr(0, 3);
  for (auto& name : split(*n)) {
    cur += (cur.size() > 3 ? "\\" : "") + name;
    // Each level is resolved after the one above it exists, so a folder already there under
    // another case is reused and not doubled.
    fs::create_directories(*local(cur));
  }
  // Matters for a bare drive, where the loop has no names and the drive folder would not be made.
  fs::create_directories(*local(*n));
}

void put_file(const std::string& host_path, const std::string& bytes) {
  auto n = normal(host_path);
  if (!n || n->size() <= 3) throw std::invalid_argument("hostsim: not a file path: " + host_path);
  // The parent keeps the root's backslash: C:\a.txt gives C:\, while C:\d\a.txt gives C:\d.
  make_folders(n->substr(0, n->rfind('\\') < 3 ? 3 : n->rfind('\\')));
  std::ofstream out(*local(*n), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("hostsim: cannot write " + host_path);
}

std::optional<std::string> read(const std::string& host_path) {
  auto l = local(host_path);
  std::error_code ec;
  // A missing file or a folder gives no value, which differs from the empty string of an empty
  // file.
  if (!l || !fs::is_regular_file(*l, ec)) return std::nullopt;
  std::ifstream in(*l, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void set_own_file(const std::string& host_path) {
  st().own_file = host_path;
  // A file already there keeps its contents, and an empty path makes no file.
  if (!host_path.empty() && !exists(host_path)) put_file(host_path);
}
const std::string& own_file() { return st().own_file; }

void set_special_location(int32_t which, const std::string& host_path) {
  st().special[which] = host_path;
}
std::optional<std::string> special_location(int32_t which) {
  auto it = st().special.find(which);
  if (it == st().special.end()) return std::nullopt;
  return it->second;
}

int32_t open_files() { return int32_t(st().open.size()); }

void reset() {
  auto& s = st();
  if (!s.sandbox.empty()) {
    // With the error code, a folder that cannot be removed does not throw, and the state is still
    // renewed.
    std::error_code ec;
    fs::remove_all(s.sandbox, ec);
  }
  s = state{};
  ++generation();
}

}  // namespace hostsim::files

// ---------------------------------------------------------------- the host's file library

namespace files = hostsim::files;

GSErrCode IOLocationFromPath(void* location, const char* path) {
  if (!location) return host::err_bad_parameter;
  auto n = path ? files::normal(path) : std::nullopt;
  if (!n) {
    // A null or malformed path leaves the empty location behind, not the earlier one.
    std::memset(location, 0, host::file_location::size);
    return host::err_bad_path;
  }
  files::store_path(location, *n);
  return host::no_error;
}

GSErrCode IOLocationToPath(const void* location, char* path) {
  if (!path) return host::err_bad_parameter;
  // Emptied before the other checks, so a failing call leaves an empty text and not stale bytes.
  path[0] = 0;
  if (!location) return host::err_bad_parameter;
  std::string p = files::location_path(location);
  // The text needs one byte more for its closing zero, so a path as long as the buffer is already
  // refused.
  if (p.empty() || p.size() >= std::size_t(host::path_text_size)) return host::err_bad_path;
  std::memcpy(path, p.c_str(), p.size() + 1);
  return host::no_error;
}

GSErrCode IOLocationDeleteLastLocalName(void* location) {
  if (!location) return host::err_bad_parameter;
  std::string p = files::location_path(location);
  // Covers the empty location as well as a drive root, which has no name to drop.
  if (p.size() <= 3) return host::err_bad_path;
  auto cut = p.rfind('\\');
  files::store_path(location, cut <= 2 ? p.substr(0, 3) : p.substr(0, cut));
  return host::no_error;
}

GSErrCode IOLocationAppendOne(void* location, const char* name) {
  if (!location || !name) return host::err_bad_parameter;
  std::string p = files::location_path(location);
  if (p.empty() || !files::valid_name(name)) return host::err_bad_path;
  // A root already ends in a backslash, so one is added only below it. On the failures above, the
  // location is left as it was.
  files::store_path(location, p + (p.size() > 3 ? "\\" : "") + name);
  return host::no_error;
}

GSErrCode IOFileSystemCreateFolder(const void* location) {
  if (!location) return host::err_bad_parameter;
  std::string p = files::location_path(location);
  if (p.size() <= 3) return p.empty() ? host::err_bad_path : host::err_folder_exists;
  // A plain file of that name gives the same answer as a folder.
  if (files::exists(p)) return host::err_folder_exists;
  std::string parent = p.substr(0, std::max<std::size_t>(p.rfind('\\'), 3));
  // Only the last level is created here: a missing parent is an error unless it is the drive root,
  // which is made on demand.
  if (parent.size() > 3 && !files::is_folder(parent)) return host::err_file_not_found;
  if (parent.size() <= 3) files::make_folders(parent);
  std::error_code ec;
  fs::create_directory(*files::local(p), ec);
  return ec ? host::err_bad_path : host::no_error;
}

GSErrCode IOFileSystemGetSpecialLocation(int32_t which, void* location) {
  if (!location) return host::err_bad_parameter;
  auto p = files::special_location(which);
  if (!p) {
    std::memset(location, 0, host::file_location::size);
    return host::err_bad_parameter;
  }
  // The folder is made first, so the location handed out names one that exists.
  files::make_folders(*p);
  return IOLocationFromPath(location, p->c_str());
}

GSErrCode IOFileStatus(const void* location) {
  if (!location) return host::err_bad_parameter;
  std::string p = files::location_path(location);
  return !p.empty() && files::exists(p) ? host::no_error : host::err_file_not_found;
}

GSErrCode IOFileOpen(const void* location, int32_t mode, int32_t* file) {
  if (!location || !file) return host::err_bad_parameter;
  *file = 0;
  if (mode != host::file_read) return host::err_bad_parameter;
  std::string p = files::location_path(location);
  auto bytes = p.empty() ? std::nullopt : files::read(p);
  if (!bytes) return host::err_file_not_found;
  auto& s = files::st();
  *file = s.next_file++;
  // The number just taken is not given out again before reset, even after the file is closed.
  s.open[*file] = {p, std::move(*bytes), 0};
  return host::no_error;
}

GSErrCode IOFileGetDataLength(int32_t file, uint64_t* length) {
  auto& s = files::st();
  auto it = s.open.find(file);
  if (it == s.open.end() || !length) return host::err_bad_parameter;
  *length = it->second.bytes.size();
  return host::no_error;
}

GSErrCode IOFileReadBin(int32_t file, char* buffer, uint64_t count, uint64_t* read) {
  auto& s = files::st();
  auto it = s.open.find(file);
  if (it == s.open.end() || (!buffer && count)) return host::err_bad_parameter;
  auto& f = it->second;
  // Reads no more than is left: at position 8 of 10 bytes, a request for 5 gives 2. At the end it
  // gives 0 and still reports no error, so callers must look at the count.
  uint64_t n = std::min<uint64_t>(count, f.bytes.size() - f.position);
  std::memcpy(buffer, f.bytes.data() + f.position, n);
  f.position += n;
  if (read) *read = n;
  return host::no_error;
}

GSErrCode IOFileClose(int32_t file) {
  // erase returns 0 for an unknown number, so closing a file twice is reported as a bad parameter.
  return hostsim::files::st().open.erase(file) ? host::no_error : host::err_bad_parameter;
}
