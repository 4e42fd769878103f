/*
 * Maps host paths onto one temporary folder on this machine and does the file work there. A path
 * is first brought to its normal form, then walked name by name on disk to find entries that
 * differ only in case; the tables in memory use the folded normal form as their key instead. The
 * state sits in the single object behind st(), and the temporary folder is made the first time a
 * path has to be mapped to disk. A reset removes that folder and puts the state back to its
 * defaults, so the next mapping starts a new one.
 */
#include "hostsim/files/files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "hostsim/core/cp1252.h"
#include "hostsim/files/state.h"

namespace fs = std::filesystem;

namespace hostsim::files {

namespace detail {

// Built on the first call. reset() assigns the same own file and special locations again, so a
// default changed here has to change there too.
state& st() {
  static state s = [] {
    state fresh;
    fresh.own_file = default_own_file;
    fresh.special = {{host::special_application_folder, default_application_folder},
                     {host::special_user_folder, default_user_folder}};
    return fresh;
  }();
  return s;
}

// Folds ASCII letters only, whatever the locale: "A" and "a" meet, but the bytes 0xC4 and 0xE4
// stay two different names.
std::string folded(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::vector<std::string> split(const std::string& normal_path) {
  std::vector<std::string> names;
  std::string cur;
  // Starts behind "X:\" and runs one step past the end, so the last name is stored too: in
  // "X:\a\b" index 4 stores "a" and index 6, the size, stores "b". A bare drive gives no names.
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
  if (name.empty() || name == "." || name == "..") return false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // refused as control characters.
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

std::string parent_of(const std::string& normal_path) {
  // Index 2 is the drive's own backslash, which has to stay: "X:\a\b" gives "X:\a", "X:\a" gives
  // "X:\", and a bare drive is its own parent.
  auto cut = normal_path.rfind('\\');
  return cut <= 2 ? normal_path.substr(0, 3) : normal_path.substr(0, cut);
}

std::string joined(const std::string& normal_folder, const std::string& name) {
  // A bare drive already ends in a backslash, so only longer folders get one.
  return normal_folder + (normal_folder.size() > 3 ? "\\" : "") + name;
}

// One character without a cp1252 byte refuses the whole text; nothing is replaced or dropped.
// Empty text gives an empty string, which valid_name refuses later.
std::optional<std::string> narrow_name(const char16_t* text) {
  if (!text) return std::nullopt;
  std::string out;
  for (; *text; ++text) {
    auto byte = cp1252::from_unicode(*text);
    if (!byte || (*text >= 0xD800 && *text <= 0xDFFF)) return std::nullopt;
    out += char(*byte);
  }
  return out;
}

bool is_file(const std::string& normal_path) {
  auto l = local(normal_path);
  std::error_code ec;
  return l && fs::is_regular_file(*l, ec);
}

bool is_write_protected(const std::string& normal_path) {
  return st().write_protected.count(folded(normal_path)) > 0;
}

// The tables go by path, not by the file on disk, so without this a later file of the same name
// would inherit the old protection and codes.
void forget_file(const std::string& normal_path) {
  st().write_protected.erase(folded(normal_path));
  st().types.erase(folded(normal_path));
}

}  // namespace detail

using detail::st;

namespace {

// Removes the sandbox that a process leaves behind without a host to take it (a fuzz run).
void remove_sandbox_at_exit() {
  // sandbox() calls st() before it comes here, so the state is constructed first and destroyed
  // last, and the destructor can still read it.
  static const struct remover {
    ~remover() {
      if (st().sandbox.empty()) return;
      std::error_code ec;
      fs::remove_all(st().sandbox, ec);
    }
  } at_exit;
}

}  // namespace

std::string sandbox() {
  auto& s = st();
  if (s.sandbox.empty()) {
    remove_sandbox_at_exit();
    std::string pattern = (fs::temp_directory_path() / "hostsim-files-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) throw std::runtime_error("hostsim: cannot make the sandbox folder");
    // Must be set before put_file, which comes back here through local(); with the path still
    // empty, each round would make another folder.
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
  for (std::size_t i = 2; i <= host_path.size(); ++i) {
    char c = i < host_path.size() ? host_path[i] : '\\';
    if (c == '\\' || c == '/') {
      if (cur.empty()) continue;
      if (!detail::valid_name(cur)) return std::nullopt;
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
  fs::path p = fs::path(sandbox()) / std::string(1, (*n)[0]);
  for (auto& name : detail::split(*n)) {
    fs::path next = p / name;
    std::error_code ec;
    // An exact match wins; the folder is searched only without one. A name found neither way is
    // kept as given, so a file yet to be created has a local path too.
    if (!fs::exists(next, ec) && fs::is_directory(p, ec)) {
      for (auto& e : fs::directory_iterator(p, ec))
        if (detail::folded(e.path().filename().string()) == detail::folded(name)) {
          next = e.path();
          break;
        }
    }
    p = next;
  }
  return p.string();
}

bool same(const std::string& a, const std::string& b) {
  // Two paths without a normal form are not the same, even when their text is equal.
  auto na = normal(a), nb = normal(b);
  return na && nb && detail::folded(*na) == detail::folded(*nb);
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
  for (auto& name : detail::split(*n)) {
    cur = detail::joined(cur, name);
    fs::create_directories(*local(cur));
  }
  // Covers a bare drive, for which the loop has no names to go through.
  fs::create_directories(*local(*n));
}

void put_file(const std::string& host_path, const std::string& bytes) {
  auto n = normal(host_path);
  if (!n || n->size() <= 3) throw std::invalid_argument("hostsim: not a file path: " + host_path);
  make_folders(detail::parent_of(*n));
  std::ofstream out(*local(*n), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("hostsim: cannot write " + host_path);
}

std::optional<std::string> read(const std::string& host_path) {
  auto l = local(host_path);
  std::error_code ec;
  if (!l || !fs::is_regular_file(*l, ec)) return std::nullopt;
  std::ifstream in(*l, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void set_own_file(const std::string& host_path) {
  st().own_file = host_path;
  // When exists() makes the sandbox, that already creates the file from own_file, which is why the
  // path is stored first.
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

void set_write_protected(const std::string& host_path, bool protect) {
  auto n = normal(host_path);
  if (!n) throw std::invalid_argument("hostsim: not a host path: " + host_path);
  // Protection is an entry in a table, not a permission on disk: the file need not exist, and
  // put_file still writes to it.
  if (protect)
    st().write_protected.insert(detail::folded(*n));
  else
    st().write_protected.erase(detail::folded(*n));
}

std::pair<uint32_t, uint32_t> type_info(const std::string& host_path) {
  auto n = normal(host_path);
  if (!n) return {0, 0};
  auto it = st().types.find(detail::folded(*n));
  if (it == st().types.end()) return {0, 0};
  return {it->second.type, it->second.creator};
}

int32_t open_files() { return int32_t(st().objects.size()); }

int32_t open_for_access() {
  return int32_t(std::count_if(st().objects.begin(), st().objects.end(),
                               [](auto& o) { return o.second.open; }));
}

void reset() {
  auto& s = st();
  if (!s.sandbox.empty()) {
    std::error_code ec;
    fs::remove_all(s.sandbox, ec);
  }
  // The table of paths goes with the host; a location kept from it names nothing afterwards.
  detail::forget_locations();
  detail::reset_faults();
  // Cleared after the removal, which needs the path. While it is empty, the next mapping to disk
  // makes a new folder with the default own file in it.
  s.sandbox.clear();
  s.own_file = default_own_file;
  s.special = {{host::special_application_folder, default_application_folder},
               {host::special_user_folder, default_user_folder}};
  s.objects.clear();
  s.next_object = 1;
  s.write_protected.clear();
  s.types.clear();
}

}  // namespace hostsim::files
