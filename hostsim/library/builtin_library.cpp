/*
 * Reads the add-on's built-in library from its module's resources and turns the part files in it
 * into parts of the loaded library. load checks the folder resource, fetches each file it lists
 * and passes those named as parts to parse, which works line by line through split, parameter and
 * number. A parsed part goes to library::add, and the index it gets is kept with the file in a
 * static list. The lookups by resource and by object type, and the handler that install registers,
 * answer from that list, so they find nothing until load has run.
 */
#include "hostsim/library/builtin_library.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "host/codes.h"
#include "host/library_records.h"
#include "host/settings_records.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/core/host.h"
#include "hostsim/library/library.h"
#include "hostsim/core/resources.h"
#include "hostsim/records/layouts.h"

namespace hostsim::builtin_library {
namespace {

namespace hp = hostsim::layout::parameter;

constexpr host::fourcc folder_type = 'FLDR', file_type = 'FILE';
constexpr int16_t folder_id = 128;
// An entry is a name field of 262 bytes followed by the two bytes of a resource number, 264 in
// all.
constexpr std::size_t folder_entry = 264, folder_name = 262;
constexpr uint32_t string_type = 12, title_type = 15;

// Windows-1252 to UTF-16: every byte of the code page is one unit.
std::u16string wide(std::string_view narrow) {
  std::u16string out;
  // The unsigned type matters: where char is signed, byte 0xE9 would arrive as -23 instead of 233.
  for (unsigned char c : narrow) out.push_back(char16_t(cp1252::to_unicode(c)));
  return out;
}

// Lives as long as the process, not the host, so both install and load empty it.
std::vector<file>& st() {
  static std::vector<file> files;
  return files;
}

// The words of a line: quoted texts (without their quotes) and bare words.
bool split(const std::string& line, std::vector<std::string>& out) {
  // Quotes count only at the start of a word: "a"b gives the two words a and b, while a"b" stays
  // one word with its quotes. An empty pair of quotes gives an empty word. False means a quote was
  // left open.
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == '"') {
      const auto end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      auto end = line.find_first_of(" \t", i);
      if (end == std::string::npos) end = line.size();
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

bool number(const std::string& word, double& v) {
  try {
    std::size_t used = 0;
    v = std::stod(word, &used);
    // The whole word must be used up, so 12mm is no number. An empty word or a value out of range
    // makes stod throw, which also ends in false.
    return used == word.size();
  } catch (...) {
    return false;
  }
}

// parameter "<name>" <type> [single <value> | array <rows> <columns> <values>...]
bool parameter(const std::vector<std::string>& w, stored_parameter& p, std::string& why) {
  // On failure the comma expressions below set the reason in why and yield false; p may then be
  // partly filled, and the caller drops it.
  double type = 0;
  if (w.size() < 3 || !number(w[2], type) || type < 1 || type > 15)
    return why = "a parameter needs a name and a type from 1 to 15", false;
  // A name as long as the field is turned down too, so at least one byte after it stays unwritten.
  if (w[1].empty() || w[1].size() >= sizeof(hp::name::type))
    return why = "a parameter's name", false;
  std::memcpy(p.record.data() + hp::name::offset, w[1].data(), w[1].size());
  p.record.set<hp::type_code>(uint32_t(type));
  if (w.size() == 3) {
    if (uint32_t(type) != title_type) return why = "only a title has no value", false;
    return true;
  }
  if (w[3] == "single" && w.size() == 5) {
    if (uint32_t(type) == string_type) {
      const std::u16string text = wide(w[4]);
      // The limit is counted in UTF-16 units and leaves room for one more after the text.
      if (text.size() >= (sizeof(hp::value::type) / 2))
        return why = "a text value is too long", false;
      std::memcpy(p.record.data() + hp::value::offset, text.data(), 2 * text.size());
      return true;
    }
    double v = 0;
    if (!number(w[4], v)) return why = "a value is a number", false;
    p.record.set<hp::number>(v);
    return true;
  }
  double rows = 0, columns = 0;
  // Six words come before the values, so array 2 3 needs exactly twelve words. Text has no array
  // form.
  if (w[3] != "array" || w.size() < 6 || !number(w[4], rows) || !number(w[5], columns) ||
      rows < 1 || columns < 1 || w.size() - 6 != std::size_t(rows * columns) ||
      uint32_t(type) == string_type)
    return why = "single <value> or array <rows> <columns> and rows x columns numbers", false;
  p.record.set<hp::type_modifier>(host::parameter::array_modifier);
  p.record.set<hp::rows>(int32_t(rows));
  p.record.set<hp::columns>(int32_t(columns));
  for (std::size_t i = 6; i < w.size(); ++i) {
    double v = 0;
    if (!number(w[i], v)) return why = "an array value is a number", false;
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    // Each number is appended as its raw bytes in the order written: six numbers give 48 bytes.
    p.array_data.insert(p.array_data.end(), b, b + sizeof v);
  }
  p.has_array = true;
  return true;
}

}  // namespace

// Expects library-part 1 first and end last; between them the lines may come in any order. A
// repeated document, identifier or subtype line replaces the earlier one, while parameters and
// hide rules add up. The first error ends the parse with its line number, and no partial part is
// returned.
std::optional<part_text> parse(std::string_view text, std::string& error) {
  part_text part;
  std::istringstream in{std::string(text)};
  std::string line, why;
  std::vector<std::string> w;
  int n = 0;
  bool begun = false, ended = false;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    // Lines skipped here are still counted in n, so the reported numbers match the file. Whatever
    // passes has at least one word, which is why w[0] can be read below. A # later in a line
    // starts no comment.
    if (first == std::string::npos || line[first] == '#') continue;
    const std::string at = "line " + std::to_string(n) + ": ";
    if (ended) return error = at + "text after the end", std::nullopt;
    if (!split(line, w)) return error = at + "a quote without its end", std::nullopt;
    if (!begun) {
      if (w.size() != 2 || w[0] != "library-part" || w[1] != "1")
        return error = at + "expected: library-part 1", std::nullopt;
      begun = true;
    } else if (w[0] == "document" && w.size() == 2) {
      part.document = w[1];
    } else if (w[0] == "identifier" && w.size() == 2) {
      part.identifier = w[1];
    } else if (w[0] == "subtype" && w.size() == 2) {
      part.subtype = w[1];
    } else if (w[0] == "parameter") {
      stored_parameter p;
      if (!parameter(w, p, why)) return error = at + why, std::nullopt;
      part.parameters.push_back(std::move(p));
    } else if (w[0] == "hide" && w.size() == 5 && w[2] == "while") {
      hide_rule rule{w[1], w[3], 0};
      if (!number(w[4], rule.value))
        return error = at + "a rule compares with a number", std::nullopt;
      part.hides.push_back(rule);
    } else if (w[0] == "end" && w.size() == 1) {
      ended = true;
    } else {
      return error = at + "unknown line", std::nullopt;
    }
  }
  if (!ended) return error = "the part has no end", std::nullopt;
  // A missing subtype is accepted and stays empty.
  if (part.document.empty() || part.identifier.empty())
    return error = "a part needs its document name and identifier", std::nullopt;
  return part;
}

const std::vector<file>& files() { return st(); }

// 0 covers two cases: no listed file has this resource number, or the file that has it is not a
// part.
int32_t part_of_resource(int16_t resource) {
  for (const file& f : st())
    if (f.resource == resource) return f.library_index;
  return 0;
}

// Goes from the signature to the resource number registered with the object type, and from there
// to the part. Without a live host no types are registered, so the answer is 0.
int32_t part_of_object_type(uint32_t signature) {
  const Host* h = Host::current();
  if (!h) return 0;
  for (const auto& t : h->object_types())
    if (t.signature == signature) return part_of_resource(t.libpart_resource);
  return 0;
}

void load(Host& host, int32_t module) {
  // Emptied before anything can fail, so a missing or broken folder leaves no files of an earlier
  // load behind.
  st().clear();
  const host::resource_entry* folder = resources::find(module, folder_type, folder_id);
  // A library without a folder is an empty one.
  if (!folder) return host.add_to_transcript("library", "built-in library: no folder 128");
  uint32_t bytes = 0;
  uint16_t count = 0;
  // The two counts take six bytes, which must be there before they are copied out.
  if (folder->size < 6) return host.report_problem("built-in library: folder 128 is too short");
  std::memcpy(&bytes, folder->data, 4);
  std::memcpy(&count, folder->data + 4, 2);
  // The first count covers everything after itself, the second the entries. One entry makes 264 +
  // 2 = 266 bytes and a resource of 270. The sums are done in 64 bits so that a huge count cannot
  // wrap round and seem to fit.
  if (uint64_t(bytes) + 4 != folder->size || uint64_t(count) * folder_entry + 2 != bytes)
    return host.report_problem("built-in library: folder 128 does not hold its entries");
  for (uint16_t i = 0; i < count; ++i) {
    const unsigned char* e = folder->data + 6 + std::size_t(i) * folder_entry;
    file f;
    // A name that fills its field has no closing zero, so the search for one stops at the field's
    // end.
    f.name.assign(reinterpret_cast<const char*>(e),
                  strnlen(reinterpret_cast<const char*>(e), folder_name));
    std::memcpy(&f.resource, e + folder_name, 2);
    const host::resource_entry* content = resources::find(module, file_type, f.resource);
    if (!content) {
      host.report_problem("built-in library: no FILE " + std::to_string(f.resource));
      // One missing file costs only itself; the rest of the folder is still read.
      continue;
    }
    f.bytes.assign(reinterpret_cast<const char*>(content->data), content->size);
    // The ending is compared with its letter case, and something must stand before it. Other files
    // are kept with their bytes and library index 0.
    const bool is_part = f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".lpo") == 0;
    if (is_part) {
      std::string error;
      auto part = parse(f.bytes, error);
      if (!part) {
        host.report_problem("built-in library: " + f.name + ": " + error);
        // A part that does not parse enters neither the library nor the list.
        continue;
      }
      library::part_spec spec;
      spec.type = 4;
      spec.document_name = wide(part->document);
      spec.file_name = wide(f.name);
      spec.own_id = part->identifier;
      spec.parent_id = part->subtype;
      // The part is added first because only then does it have an index; the reference stays good
      // for filling in its parameters.
      library::part& added = library::add(spec);
      added.parameters = part->parameters;
      f.library_index = added.index();
      f.hides = part->hides;
    }
    st().push_back(std::move(f));
  }
  host.add_to_transcript(
      "library", "built-in library: " + std::to_string(st().size()) + " files from folder 128");
}

void install(Host& host) {
  st().clear();
  host.set_family_handler(
      "utility_call", host::builtin_part_id_code, [](void* p1, void* p2, void*) {
        if (!p1 || !p2) return host::err_bad_parameter;
        int32_t resource;
        std::memcpy(&resource, p1, sizeof resource);
        const library::part* p = library::find(part_of_resource(int16_t(resource)));
        // The range test catches numbers that the narrowing above changed: 65664 becomes 128 and
        // could find that resource's part.
        if (resource < INT16_MIN || resource > INT16_MAX || !p) return host::err_bad_parameter;
        const std::string id = p->own_id();
        // The caller's buffer must hold builtin_part_id_size bytes, all of which are written.
        // Copying at most one byte less keeps a closing zero after a long identifier.
        std::memset(p2, 0, host::builtin_part_id_size);
        std::memcpy(p2, id.data(), std::min(id.size(), host::builtin_part_id_size - 1));
        return host::no_error;
      });
}

}  // namespace hostsim::builtin_library
