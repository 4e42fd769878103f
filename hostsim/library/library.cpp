/*
 * Keeps the loaded library as a list of part records in static state and answers searches and
 * identifier questions from it. add builds a record from a spec, numbers it by its place and gives
 * it a file location; find and search lead back to it by index or by a query record. Parents are
 * stored as identifiers, not pointers, so check_subtype looks up each step of a chain anew. reset
 * must run before a host uses the library, since it drops the old parts and puts in the standard
 * ones.
 */
#include "hostsim/library/library.h"

#include <algorithm>
#include <cstring>

#include "host/lib/charset.h"
#include "host/lib/files.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::library {
namespace {

namespace standard_id = host::standard_subtype;

struct state {
  // A deque, because add and find hand out references and pointers to parts: growing at the end
  // leaves them valid, where a vector might move the parts. clear and reset end them all.
  std::deque<part> parts;  // index - 1
  host::libpart_record last_query;
};

state& st() {
  static state s;
  return s;
}

constexpr const char* library_folder = "X:\\Host\\Libraries\\Project Library\\";

namespace lp = hostsim::layout::libpart;
// Both sizes count the closing zero, so a stored name or ID can be one shorter at most.
constexpr std::size_t name_units = sizeof(lp::document_name::type) / 2;
constexpr std::size_t id_size = sizeof(lp::own_id::type);

// A name field read within its units and a unique ID within its bytes, whether or not they are
// terminated.
std::u16string name_at(const host::libpart_record& r, std::size_t offset) {
  std::u16string text;
  for (std::size_t i = 0; i < name_units; ++i) {
    char16_t unit;
    // Copied out instead of read through a cast pointer, as the offset in the record need not suit
    // a char16_t.
    std::memcpy(&unit, r.data() + offset + 2 * i, sizeof unit);
    if (!unit) break;
    text.push_back(unit);
  }
  return text;
}
std::string id_at(const host::libpart_record& r, std::size_t offset) {
  const char* at = reinterpret_cast<const char*>(r.data() + offset);
  return std::string(at, strnlen(at, id_size));
}

// The host compares names over at most 255 units, letter case aside.
bool same_name(std::u16string_view a, std::u16string_view b) {
  // Both names are cut before their lengths are compared, so two that differ only past the limit
  // count as the same.
  a = a.substr(0, name_units - 1);
  b = b.substr(0, name_units - 1);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (HostRoot::toulower(a[i]) != HostRoot::toulower(b[i])) return false;
  return true;
}

part* find_by_id(std::string_view id) {
  for (auto& p : st().parts)
    if (p.own_id() == id) return &p;
  return nullptr;
}

// The narrow form of a file name for its location; characters the code page lacks become '_'.
std::string narrow_file_name(const std::u16string& name) {
  // Each unit gives exactly one character. Control characters and the colon, which separates a
  // drive in a path, become '_' as well: a:b turns into a_b.
  std::string out;
  for (char16_t unit : name) {
    auto byte = cp1252::from_unicode(unit);
    out.push_back(byte && *byte >= 0x20 && *byte != ':' ? char(*byte) : '_');
  }
  return out;
}

}  // namespace

std::u16string part::document_name() const { return name_at(record, lp::document_name::offset); }
std::u16string part::file_name() const { return name_at(record, lp::file_name::offset); }
std::string part::own_id() const { return id_at(record, lp::own_id::offset); }
std::string part::parent_id() const { return id_at(record, lp::parent_id::offset); }

void put_wide(host::libpart_record& record, std::size_t offset, std::u16string_view text) {
  const std::size_t n = std::min(text.size(), name_units - 1);
  // The whole field is cleared first, so a shorter name leaves no tail of a longer one and a cut
  // name still ends in a zero.
  std::memset(record.data() + offset, 0, 2 * name_units);
  std::memcpy(record.data() + offset, text.data(), 2 * n);
}

// Works as put_wide does, in bytes: an ID that is too long is cut without notice, and then no
// longer equals the full one in a search.
void put_id(host::libpart_record& record, std::size_t offset, std::string_view id) {
  const std::size_t n = std::min(id.size(), id_size - 1);
  std::memset(record.data() + offset, 0, id_size);
  std::memcpy(record.data() + offset, id.data(), n);
}

part& add(const part_spec& spec) {
  auto& parts = st().parts;
  part& p = parts.emplace_back();
  // Taken after the part is in the list, so the first part has index 1 and 0 stays free to mean
  // none. Parts are not removed singly, so an index holds until clear or reset.
  const auto index = int32_t(parts.size());
  p.record.set<lp::type_code>(spec.type);
  p.record.set<lp::library_index>(index);
  put_wide(p.record, lp::document_name::offset, spec.document_name);
  put_wide(p.record, lp::file_name::offset, spec.file_name);
  put_id(p.record, lp::own_id::offset, spec.own_id);
  put_id(p.record, lp::parent_id::offset, spec.parent_id);
  p.location = std::make_unique<host::file_location_record>();
  const std::string path = library_folder + narrow_file_name(spec.file_name);
  IOLocationFromPath(p.location->data(), path.c_str());
  // The record holds a bare pointer into memory the part owns. A copy of the record must not use
  // it once the part is gone.
  p.record.set<lp::location>(p.location->data());
  return p;
}

part* find(int32_t index) {
  auto& parts = st().parts;
  // Turns down 0, negative indexes and those past the end with null, before the subtraction below.
  if (index < 1 || int64_t(index) > int64_t(parts.size())) return nullptr;
  return &parts[std::size_t(index) - 1];
}

int32_t count() { return int32_t(st().parts.size()); }

void clear() { st().parts.clear(); }

namespace {

struct standard_part {
  uint32_t type;
  const char* name;
  const char* id;
};

// The order sets the indexes: after a reset the door is 1, the window 2 and the general object 9.
const standard_part standard_parts[] = {
    {3, "Door (Wall)", standard_id::door},
    {2, "Window (Wall)", standard_id::window},
    {5, "Light", standard_id::light},
    {9, "Label", standard_id::label},
    {6, "Zone Stamp", standard_id::zone_stamp},
    {8, "Plan Sign", standard_id::plan_sign},
    {10, "Macro", standard_id::macro},
    {7, "Property", standard_id::property},
    {4, "General Object", standard_id::general_object},
};

// Widens each character by its value, which is right for ASCII only; other text needs a code page.
std::u16string wide_ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// A single length parameter (type 2).
stored_parameter length_parameter(const char* name, double value) {
  stored_parameter p;
  p.record.set<hostsim::layout::parameter::type_code>(2);
  // Copies without a bound or a closing zero, so the name must be shorter than the record's field.
  std::memcpy(p.record.data() + hostsim::layout::parameter::name::offset, name, std::strlen(name));
  p.record.set<hostsim::layout::parameter::number>(value);
  return p;
}

}  // namespace

void add_standard_parts() {
  for (const auto& s : standard_parts) {
    // The general object heads the tree and has no parent. The others name it as theirs before it
    // is added, which works because the ID is looked up only when a chain is walked.
    const bool root = std::string_view(s.id) == standard_id::general_object;
    part& made = add({s.type, wide_ascii(s.name), wide_ascii(s.name) + u".lpo", s.id,
                      root ? "" : standard_id::general_object});
    // Windows and doors have their width and height as the length parameters "A" and "B".
    if (s.type == 2 || s.type == 3) {
      const bool door = s.type == 3;
      made.parameters = {length_parameter("A", door ? 0.9 : 1.2),
                         length_parameter("B", door ? 2.1 : 1.5)};
    }
  }
}

int32_t add_german_standard_parts() {
  struct german {
    uint32_t type;
    std::u16string name;
    const char* english_id;
  };
  const german parts[] = {
      {3, u"T\u00fcr (Wand)", standard_id::door},
      {2, u"Fenster (Wand)", standard_id::window},
      {5, u"Lichtquelle", standard_id::light},
      {6, u"Raumstempel", standard_id::zone_stamp},
  };
  // Taken before the loop adds anything: 10 when only the nine standard parts are there, and the
  // four German ones then fill 10 to 13.
  const int32_t first = count() + 1;
  for (const auto& g : parts) {
    // Its own main GUID: the English ID with its first digit changed.
    std::string id = g.english_id;
    // Position 0 is the opening brace. A 0 becomes 1 and anything else becomes 0, so the new ID
    // always differs from the English one.
    id[1] = id[1] == '0' ? '1' : '0';
    add({g.type, g.name, g.name + u".lpo", id, standard_id::general_object});
  }
  return first;
}

const host::libpart_record& last_query() { return st().last_query; }

// Returns the index of the first part that fits, or 0. The fields rank as own ID, document name,
// file name, parent ID, and only the first one set is used: an own ID that fits no part gives 0
// even if the name beside it would. With the standard parts, document name "Door (Wall)" and type
// 3 give 1; "Door (Wall).lpo" with type 4 matches by file name only, fails on the type and gives
// 0.
int32_t search(const host::libpart_record& query) {
  // Kept before the search, so last_query shows the query whether or not it finds a part.
  st().last_query = query;
  const std::string id = id_at(query, lp::own_id::offset);
  const std::u16string document = name_at(query, lp::document_name::offset);
  const std::u16string file = name_at(query, lp::file_name::offset);
  const uint32_t type = query.get<lp::type_code>();
  const std::string identifier = id_at(query, lp::parent_id::offset);
  for (const auto& p : st().parts) {
    // A part marked with a read error cannot be found here, though find still returns it by index.
    if (p.read_error) continue;
    bool hit;
    if (!id.empty())
      hit = p.own_id() == id;
    else if (!document.empty())
      // A document name also finds the part whose file is so named (a name listed from a
      // library folder), of the query's type when it gives one.
      hit = (same_name(p.document_name(), document) &&
             (type != host::libpart::picture_type || p.type() == type)) ||
            (same_name(p.file_name(), document) && (type == 0 || p.type() == type));
    else if (!file.empty())
      hit = same_name(p.file_name(), file);
    else
      // Only the field at 1212 set: the identifier 'GLUI' wrote there names the part.
      hit = !identifier.empty() && p.own_id() == identifier;
    if (hit) return p.index();
  }
  return 0;
}

// Tells three cases apart: equal IDs, IDs that share the first braced group, and all others.
// {A}-{1} against {A}-{2} differs only in the revision; {A}-{1} against {B}-{1} is a bad
// parameter. Letter case counts.
int32_t compare_ids(std::string_view a, std::string_view b) {
  if (a == b) return host::no_error;
  const auto end_a = a.find('}'), end_b = b.find('}');
  if (!a.empty() && a[0] == '{' && end_a != std::string_view::npos && end_a == end_b &&
      a.substr(0, end_a) == b.substr(0, end_b))
    return host::err_id_revision_differs;
  return host::err_bad_parameter;
}

// Climbs from the part through its parents. For the door and the general object, the first step
// compares the door's ID, the second its parent's, and that fits. An ID counts as its own subtype,
// even when no part has it.
int32_t check_subtype(std::string_view part_id, std::string_view subtype_id) {
  std::string id(part_id);
  // A parent chain never has more links than there are parts.
  for (std::size_t steps = 0; steps <= st().parts.size(); ++steps) {
    // The test for an empty ID keeps an empty subtype from matching at the top of the tree, where
    // the parent is empty.
    if (!id.empty() && id == subtype_id) return host::no_error;
    const part* p = find_by_id(id);
    if (!p) break;
    id = p->parent_id();
  }
  return host::err_bad_parameter;
}

// Lays out a, then b, then the parameter bytes, with nothing between them. With bytes 0 the
// pointer is not read and may be null.
std::vector<unsigned char> make_parameter_section(double a, double b, const void* parameters,
                                                  std::size_t bytes) {
  std::vector<unsigned char> data(2 * sizeof(double) + bytes);
  std::memcpy(data.data(), &a, sizeof a);
  std::memcpy(data.data() + sizeof a, &b, sizeof b);
  if (bytes) std::memcpy(data.data() + 2 * sizeof(double), parameters, bytes);
  return data;
}

// The reverse of make_parameter_section. Data shorter than the two numbers gives false and leaves
// out as it was; exactly 16 bytes give an empty parameter list.
bool read_parameter_section(const std::vector<unsigned char>& data, parameter_section_view& out) {
  if (data.size() < 2 * sizeof(double)) return false;
  std::memcpy(&out.a, data.data(), sizeof out.a);
  std::memcpy(&out.b, data.data() + sizeof out.a, sizeof out.b);
  out.parameter_bytes.assign(data.begin() + 2 * sizeof(double), data.end());
  return true;
}

void reset() {
  // Replaces the parts and the last query together, so numbering starts at 1 again.
  st() = state{};
  add_standard_parts();
}

// Both handlers read their arguments as text up to a zero, so the caller must terminate them. They
// keep nothing of the host and work on the static list.
void install(Host& h) {
  h.set_family_handler("utility_call", 'COMP', [](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    return compare_ids(static_cast<const char*>(p1), static_cast<const char*>(p2));
  });
  h.set_family_handler("utility_call", 'CLST', [](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    return check_subtype(static_cast<const char*>(p1), static_cast<const char*>(p2));
  });
}

}  // namespace hostsim::library
