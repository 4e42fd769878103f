#include "framework/io/product_file.h"

#include <expat.h>

#include <array>
#include <optional>
#include <vector>

#include "framework/base/charset.h"
#include "framework/io/file.h"
#include "host/lib/files.h"
#include "host/records.h"

namespace Archi_frame {
namespace {

// A product file holds five short texts; anything larger is no product file and is refused
// unread, so no length the host reports can make a huge allocation or outgrow the parser's int.
constexpr uint64_t largest_file = 16u << 20;

// The file's bytes through the host's file library, or nothing.
std::optional<std::string> read_file(const std::string& path) {
  host::file_location_record location;
  if (IOLocationFromPath(location.data(), path.c_str()) != host::no_error) return std::nullopt;
  int32_t file = 0;
  if (IOFileOpen(location.data(), host::file_read, &file) != host::no_error) return std::nullopt;
  std::optional<std::string> out;
  uint64_t length = 0, got = 0;
  if (IOFileGetDataLength(file, &length) == host::no_error && length <= largest_file) {
    std::string bytes(std::size_t(length), '\0');
    if (IOFileReadBin(file, bytes.data(), length, &got) == host::no_error && got == length)
      out = std::move(bytes);
  }
  IOFileClose(file);
  return out;
}

// Expat hands out UTF-8; the texts are kept in the host's narrow code page.
std::string narrow_from_utf8(const std::string& utf8) {
  std::u16string wide;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      wide += char16_t(0xD800 + (cp >> 10));
      wide += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      wide += char16_t(cp);
    }
  }
  return narrow(wide);
}

// The five fields, in the order they are read.
constexpr std::array<const char*, 5> field_names = {"ProductName", "Version", "MDID", "ReleaseID",
                                                    "Type"};

// Collects the texts of the root's children by lower-case name; the first of a name counts.
struct collector {
  int depth = 0;
  std::string current;
  bool in_child = false;
  std::vector<std::pair<std::string, std::string>> children;

  static void start(void* user, const XML_Char* name, const XML_Char**) {
    auto* c = static_cast<collector*>(user);
    if (++c->depth == 2) {
      c->children.push_back({to_lower(name), {}});
      c->in_child = true;
    }
  }
  static void end(void* user, const XML_Char*) {
    auto* c = static_cast<collector*>(user);
    if (c->depth-- == 2) c->in_child = false;
  }
  static void text(void* user, const XML_Char* s, int len) {
    auto* c = static_cast<collector*>(user);
    if (c->in_child && c->depth == 2) c->children.back().second.append(s, len);
  }
  const std::string* find(const std::string& name) const {
    for (auto& [n, t] : children)
      if (n == to_lower(name)) return &t;
    return nullptr;
  }
};

}  // namespace

Archi_product_file::Archi_product_file() = default;

void Archi_product_file::clear() {
  product_name_.clear();
  version_.clear();
  mdid_.clear();
  release_id_ = "0";
  type_.clear();
}

bool Archi_product_file::load(const std::string& path, std::string& error) {
  if (!Archi_file::exists(path)) {
    error = "Missing configuration file '" + path + "'. " +
            "Error reported by Archi_product_file::load.";
    return false;
  }
  collector c;
  bool parsed = false;
  if (auto bytes = read_file(path)) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &c);
    XML_SetElementHandler(parser, &collector::start, &collector::end);
    XML_SetCharacterDataHandler(parser, &collector::text);
    parsed = XML_Parse(parser, bytes->data(), static_cast<int>(bytes->size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
  }
  if (!parsed) {
    error = "An error occurred while reading configuration " + std::string("file '") + path + "'.";
    return false;
  }
  clear();
  std::string* targets[] = {&product_name_, &version_, &mdid_, &release_id_, &type_};
  for (std::size_t i = 0; i < field_names.size(); ++i) {
    const std::string* text = c.find(field_names[i]);
    if (!text) {
      error = "Invalid configuration file '" + path + "'." + "\n\n" + "Missing element '" +
              field_names[i] + "'.";
      return false;
    }
    *targets[i] = narrow_from_utf8(*text);
  }
  return true;
}

}  // namespace Archi_frame
