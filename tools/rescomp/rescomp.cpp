// The resource compiler: text sources (format in resources/README.md) to a C++ source holding the
// add-on's resource module, registered with the host when the library loads.
//   rescomp --name MODULE -o OUT.cpp [--header OUT.h] IN.res...
// The header gives the add-on's code the numbers of its id record, which the add-on's identity
// repeats: one source for both.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/lib/resources.h"
#include "hostsim/core/cp1252.h"

namespace {

constexpr std::size_t string_max = host::resource_string_max;
// A folder entry's name field.
constexpr std::size_t folder_name_size = 262;

struct resource {
  std::string type;  // four characters
  int32_t id;
  std::vector<unsigned char> bytes;
  std::string where;
  int32_t items = 0;                // texts of a string list or an alert, rows of an icon
  int32_t width = 0, height = 0;    // an icon's
  std::vector<std::string> rows{};  // an icon's, top row first
};

// The colours an icon's rows are drawn in, one character a pixel.
struct ink {
  char name;
  unsigned char r, g, b;
};
constexpr ink icon_inks[] = {{'.', 255, 255, 255}, {'#', 0, 0, 0},      {'+', 128, 128, 128},
                             {'o', 192, 192, 192}, {'b', 166, 101, 43}, {'w', 222, 184, 135},
                             {'g', 46, 125, 50},   {'r', 198, 40, 40}};
constexpr int32_t icon_side_max = 256;

void put_u16(std::vector<unsigned char>& bytes, uint32_t v) {
  bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(v >> 8));
}
void put_u32(std::vector<unsigned char>& bytes, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
}

// An icon as a bitmap file: the 14-byte file header, the 40-byte information header, then the
// rows bottom-up, three bytes (blue, green, red) a pixel, each row padded to four bytes.
std::vector<unsigned char> bitmap_file(const resource& icon) {
  const uint32_t stride = (uint32_t(icon.width) * 3 + 3) / 4 * 4;
  const uint32_t pixels = stride * uint32_t(icon.height);
  std::vector<unsigned char> b;
  b.push_back('B'), b.push_back('M');
  put_u32(b, 54 + pixels);
  put_u32(b, 0);
  put_u32(b, 54);
  put_u32(b, 40);
  put_u32(b, uint32_t(icon.width));
  put_u32(b, uint32_t(icon.height));
  put_u16(b, 1);
  put_u16(b, 24);
  put_u32(b, 0);
  put_u32(b, pixels);
  put_u32(b, 2835), put_u32(b, 2835);  // 72 dots an inch
  put_u32(b, 0), put_u32(b, 0);
  for (auto row = icon.rows.rbegin(); row != icon.rows.rend(); ++row) {
    for (char c : *row)
      for (const ink& i : icon_inks)
        if (i.name == c) b.push_back(i.b), b.push_back(i.g), b.push_back(i.r);
    b.resize(b.size() + stride - uint32_t(icon.width) * 3, 0);
  }
  return b;
}

struct failure {
  std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw failure{where + ": error: " + what};
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::optional<int64_t> number(const std::string& word) {
  if (word.empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    int64_t v = std::stoll(word, &used, 0);
    if (used != word.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

int32_t resource_id(const std::string& word, const std::string& where) {
  auto v = number(word);
  if (!v || *v < -32768 || *v > 32767) fail(where, "resource id must be a 16-bit number: " + word);
  return int32_t(*v);
}

uint32_t u32(const std::string& word, const std::string& where) {
  auto v = number(word);
  if (!v || *v < 0 || *v > 0xFFFFFFFFll) fail(where, "expected a 32-bit unsigned number: " + word);
  return uint32_t(*v);
}

// One quoted item, escapes resolved, converted to the host's code page.
std::string quoted(const std::string& line, const std::string& where) {
  if (line.size() < 2 || line.front() != '"' || line.back() != '"')
    fail(where, "expected one quoted string");
  std::string utf8;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (c == '"') fail(where, "unescaped quote inside a string");
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    if (i + 2 >= line.size()) fail(where, "escape at the end of a string");
    switch (char e = line[++i]) {
      case 'n':
        utf8 += '\n';
        break;
      case 'r':
        utf8 += '\r';
        break;
      case 't':
        utf8 += '\t';
        break;
      case '\\':
        utf8 += '\\';
        break;
      case '"':
        utf8 += '"';
        break;
      default:
        fail(where, std::string("unknown escape \\") + e);
    }
  }
  auto narrow = hostsim::cp1252::from_utf8(utf8);
  if (!narrow) fail(where, "text is not UTF-8 or has a character Windows-1252 cannot show");
  if (narrow->size() > string_max)
    fail(where, "string item of " + std::to_string(narrow->size()) + " characters; at most " +
                    std::to_string(string_max) + " are allowed");
  return *narrow;
}

void put_i16(std::vector<unsigned char>& bytes, const std::string& word, const std::string& where) {
  auto v = number(word);
  if (!v || *v < -32768 || *v > 32767) fail(where, "expected a 16-bit number: " + word);
  const auto value = int16_t(*v);
  unsigned char b[2];
  std::memcpy(b, &value, 2);
  bytes.insert(bytes.end(), b, b + 2);
}

// A line of numbers followed by one quoted text: the numbers, then the text.
std::pair<std::vector<std::string>, std::string> numbers_and_text(const std::string& line,
                                                                  const std::string& where) {
  auto q = line.find('"');
  if (q == std::string::npos) fail(where, "expected a quoted text at the end of the line");
  std::vector<std::string> w;
  std::istringstream in(line.substr(0, q));
  for (std::string word; in >> word;) w.push_back(word);
  return {w, quoted(trim(line.substr(q)), where)};
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

void parse(const std::string& file, std::vector<resource>& out) {
  std::ifstream in(file);
  if (!in) throw failure{file + ": error: cannot read"};
  std::string line;
  int n = 0;
  resource* open = nullptr;
  std::string open_where;
  while (std::getline(in, line)) {
    ++n;
    std::string where = file + ":" + std::to_string(n);
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (open) {
      if (t == "end") {
        if (open->type == "GALR" && (open->items < 2 || open->items > 5))
          fail(open_where, "an alert holds a title, a text and at most three buttons");
        if (open->type == "ICON") {
          if (open->items != open->height)
            fail(open_where, "the icon has " + std::to_string(open->items) + " rows, not " +
                                 std::to_string(open->height));
          open->bytes = bitmap_file(*open);
        }
        if (open->type == "FLDR" || open->type == "ACP0") {
          // Led by the byte count of what follows (and a folder by its entry count).
          std::vector<unsigned char> head;
          if (open->type == "FLDR") {
            const auto entries = uint16_t(open->items);
            head.resize(2);
            std::memcpy(head.data(), &entries, 2);
          }
          const uint32_t bytes = uint32_t(head.size() + open->bytes.size());
          unsigned char b[4];
          std::memcpy(b, &bytes, 4);
          open->bytes.insert(open->bytes.begin(), head.begin(), head.end());
          open->bytes.insert(open->bytes.begin(), b, b + 4);
        }
        open = nullptr;
        continue;
      }
      if (open->type == "DLOG") {
        auto [w, text] = numbers_and_text(t, where);
        if (w.size() != 7)
          fail(where, "expected: <type> <subtype> <code> <x> <y> <width> <height> \"<text>\"");
        for (const auto& word : w) put_i16(open->bytes, word, where);
        open->bytes.insert(open->bytes.end(), text.begin(), text.end());
        open->bytes.push_back(0);
        continue;
      }
      if (open->type == "ICON") {
        // One quoted row of the icon's width, a character a pixel.
        if (t.size() < 2 || t.front() != '"' || t.back() != '"')
          fail(where, "expected one quoted row of the icon");
        const std::string row = t.substr(1, t.size() - 2);
        if (int32_t(row.size()) != open->width)
          fail(where, "a row of " + std::to_string(row.size()) + " pixels in an icon " +
                          std::to_string(open->width) + " wide");
        for (char c : row) {
          bool known = false;
          for (const ink& i : icon_inks) known = known || i.name == c;
          if (!known) fail(where, std::string("no ink is named '") + c + "'");
        }
        open->rows.push_back(row);
        ++open->items;
        continue;
      }
      if (open->type == "FLDR") {
        // "<file name>" <FILE id>: the name (at most 255 bytes) NUL-padded to 262, then the id.
        auto q = t.rfind('"');
        if (q == std::string::npos) fail(where, "expected: \"<file name>\" <FILE id>");
        std::string name = quoted(trim(t.substr(0, q + 1)), where);
        auto w = words(t.substr(q + 1));
        if (w.size() != 1) fail(where, "expected: \"<file name>\" <FILE id>");
        name.resize(folder_name_size, '\0');
        open->bytes.insert(open->bytes.end(), name.begin(), name.end());
        put_i16(open->bytes, w[0], where);
        ++open->items;
        continue;
      }
      std::string item = quoted(t, where);
      open->bytes.insert(open->bytes.end(), item.begin(), item.end());
      open->bytes.push_back(0);
      ++open->items;
      continue;
    }
    auto w = words(t);
    if (w[0] == "STR#") {
      if (w.size() != 2) fail(where, "expected: STR# <id>");
      out.push_back({"STR#", resource_id(w[1], where), {}, where});
      open = &out.back();
      open_where = where;
    } else if (w[0] == "DLOG") {
      auto [head, title] = numbers_and_text(t.substr(4), where);
      if (head.size() != 3) fail(where, "expected: DLOG <id> <width> <height> \"<title>\"");
      resource r{"DLOG", resource_id(head[0], where), {}, where};
      r.bytes.insert(r.bytes.end(), title.begin(), title.end());
      r.bytes.push_back(0);
      put_i16(r.bytes, head[1], where);
      put_i16(r.bytes, head[2], where);
      out.push_back(std::move(r));
      open = &out.back();
      open_where = where;
    } else if (w[0] == "GALR") {
      if (w.size() != 3) fail(where, "expected: GALR <id> <kind>");
      resource r{"GALR", resource_id(w[1], where), {}, where};
      put_i16(r.bytes, w[2], where);
      out.push_back(std::move(r));
      open = &out.back();
      open_where = where;
    } else if (w[0] == "ICON") {
      if (w.size() != 4) fail(where, "expected: ICON <id> <width> <height>");
      resource r{"ICON", resource_id(w[1], where), {}, where};
      const auto width = number(w[2]), height = number(w[3]);
      if (!width || !height || *width < 1 || *height < 1 || *width > icon_side_max ||
          *height > icon_side_max)
        fail(where, "an icon is 1 to " + std::to_string(icon_side_max) + " pixels a side");
      r.width = int32_t(*width), r.height = int32_t(*height);
      out.push_back(std::move(r));
      open = &out.back();
      open_where = where;
    } else if (w[0] == "FLDR" || w[0] == "ACP0") {
      if (w.size() != 2) fail(where, "expected: " + w[0] + " <id>");
      out.push_back({w[0], resource_id(w[1], where), {}, where});
      open = &out.back();
      open_where = where;
    } else if (w[0] == "FILE") {
      // FILE <id> "<path>": the bytes of a file beside the source, as they are.
      auto [head, path] = numbers_and_text(t.substr(4), where);
      if (head.size() != 1) fail(where, "expected: FILE <id> \"<path>\"");
      const auto slash = file.rfind('/');
      const std::string full =
          (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + path;
      std::ifstream content(full, std::ios::binary);
      if (!content) fail(where, "cannot read " + full);
      resource r{"FILE", resource_id(head[0], where), {}, where};
      r.bytes.assign(std::istreambuf_iterator<char>(content), std::istreambuf_iterator<char>());
      out.push_back(std::move(r));
    } else if (w[0] == "MDID") {
      if (w.size() != 4) fail(where, "expected: MDID <id> <developer id> <local id>");
      resource r{"MDID", resource_id(w[1], where), {}, where};
      for (uint32_t v : {u32(w[2], where), u32(w[3], where)}) {
        unsigned char b[4];
        std::memcpy(b, &v, 4);
        r.bytes.insert(r.bytes.end(), b, b + 4);
      }
      out.push_back(std::move(r));
    } else if (w[0] == "VERS") {
      if (w.size() != 6) fail(where, "expected: VERS <id> <major> <minor> <build> <revision>");
      resource r{"VERS", resource_id(w[1], where), {}, where};
      uint32_t part[4];
      for (int i = 0; i < 4; ++i) {
        part[i] = u32(w[2 + i], where);
        if (part[i] > 0xFFFF) fail(where, "a version part is a 16-bit number");
      }
      for (uint32_t v : {part[0] << 16 | part[1], part[2] << 16 | part[3]}) {
        unsigned char b[4];
        std::memcpy(b, &v, 4);
        r.bytes.insert(r.bytes.end(), b, b + 4);
      }
      out.push_back(std::move(r));
    } else {
      fail(where, "unknown resource type: " + w[0]);
    }
  }
  if (open) fail(open_where, open->type + " block without its end");
}

std::string emit(const std::string& name, const std::vector<resource>& res,
                 const std::vector<std::string>& sources) {
  std::ostringstream o;
  o << "// Generated by rescomp from";
  for (auto& s : sources) o << ' ' << s.substr(s.rfind('/') + 1);
  o << "; do not edit.\n#include \"host/lib/resources.h\"\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < res.size(); ++i) {
    if (res[i].bytes.empty()) continue;
    o << "const unsigned char data_" << i << "[] = {";
    for (std::size_t k = 0; k < res[i].bytes.size(); ++k)
      o << (k % 16 ? " " : "\n    ") << int(res[i].bytes[k]) << ',';
    o << "\n};\n";
  }
  o << "\nconst host::resource_entry entries[] = {\n";
  for (std::size_t i = 0; i < res.size(); ++i) {
    o << "    {'" << res[i].type << "', " << res[i].id << ", ";
    if (res[i].bytes.empty())
      o << "nullptr, 0},\n";
    else
      o << "data_" << i << ", " << res[i].bytes.size() << "},\n";
  }
  if (res.empty()) o << "    {0, 0, nullptr, 0},\n";
  o << "};\n\nconst host::resource_module module_table = {\"" << name << "\", entries, "
    << res.size() << "};\n\n"
    << "// Registered while the library is loaded.\n"
       "struct registrar {\n"
       "  registrar() { RSRegisterModule(&module_table); }\n"
       "  ~registrar() { RSUnregisterModule(&module_table); }\n"
       "} registration;\n\n}  // namespace\n";
  return o.str();
}

// The add-on has one id record; its numbers as constants.
std::string emit_header(const std::vector<resource>& res) {
  const resource* id = nullptr;
  for (auto& r : res) {
    if (r.type != "MDID") continue;
    if (id)
      fail(r.where, "a second MDID; the add-on has one id record (first at " + id->where + ")");
    id = &r;
  }
  if (!id) throw failure{"error: the header needs an MDID resource"};
  uint32_t developer, local;
  std::memcpy(&developer, id->bytes.data(), 4);
  std::memcpy(&local, id->bytes.data() + 4, 4);
  std::ostringstream o;
  o << "// Generated by rescomp; do not edit.\n#pragma once\n#include <cstdint>\n\n"
    << "namespace addon_resources {\n"
    << "inline constexpr int16_t mdid_resource = " << id->id << ";\n"
    << "inline constexpr uint32_t developer_id = " << developer << "u;\n"
    << "inline constexpr uint32_t local_id = " << local << "u;\n"
    << "}  // namespace addon_resources\n";
  return o.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  if (!out) throw failure{path + ": error: cannot write"};
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = "addon", output, header;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--name" && i + 1 < argc)
      name = argv[++i];
    else if (a == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (a == "--header" && i + 1 < argc)
      header = argv[++i];
    else
      inputs.push_back(a);
  }
  if (output.empty() || inputs.empty()) {
    std::cerr << "usage: rescomp --name MODULE -o OUT.cpp [--header OUT.h] IN.res...\n";
    return 2;
  }
  try {
    std::vector<resource> res;
    for (auto& f : inputs) parse(f, res);
    std::map<std::pair<std::string, int32_t>, std::string> seen;
    for (auto& r : res) {
      auto [it, fresh] = seen.insert({{r.type, r.id}, r.where});
      if (!fresh)
        fail(r.where, r.type + " " + std::to_string(r.id) + " is defined already at " + it->second);
    }
    std::string text = emit(name, res, inputs);
    std::string header_text = header.empty() ? "" : emit_header(res);
    write_file(output, text);
    if (!header.empty()) write_file(header, header_text);
  } catch (const failure& f) {
    std::cerr << f.message << '\n';
    std::remove(output.c_str());
    if (!header.empty()) std::remove(header.c_str());
    return 1;
  }
  return 0;
}
