/*
 * Loads and writes the parameters and gables of placed library parts, answers questions about the
 * part's definition, and creates new elements by library-part kind. An element with index 0 is new
 * and takes its parameters from the library part's defaults, while a stored one reads them from
 * the host. For creation, the handed-over tables fill a registry, a part is classified against the
 * standard subtypes, and the creator registered for that kind is called. Tables, registry and
 * found IDs are shared by the whole process.
 */
#include "framework/library/lib_part.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "framework/base/text_slice.h"
#include "framework/elements/drawing.h"
#include "framework/elements/memo_release.h"
#include "framework/library/lib_cache.h"
#include "framework/library/libpart_definition.h"
#include "framework/library/library.h"
#include "framework/library/project.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

std::map<int32_t, libpart_default_creator>& kind_registry() {
  static std::map<int32_t, libpart_default_creator> registry;
  return registry;
}

// The spans refer to the callers' arrays and copy nothing, so those arrays must live as long as
// the factory is used.
std::vector<std::span<const libpart_kind>>& handed_over_kinds() {
  static std::vector<std::span<const libpart_kind>> tables;
  return tables;
}

// The standard subtype IDs by kind; empty until found.
struct standard_ids {
  std::string light, door, window, zone;
};
standard_ids& found_ids() {
  static standard_ids ids;
  return ids;
}

// The standard parts by document name, English before German (Windows-1252 texts).
struct standard_name {
  const char* name;
  int32_t kind;
};
// The escape \xfc ends before the "r" because r is not a hex digit; a following letter from a to f
// would be taken into it.
constexpr standard_name standard_names[] = {
    {"Door (Wall)", Archi_lib_part::door_kind},   {"Window (Wall)", Archi_lib_part::window_kind},
    {"Light", Archi_lib_part::light_kind},        {"Zone Stamp", Archi_lib_part::zone_kind},
    {"T\xfcr (Wand)", Archi_lib_part::door_kind}, {"Fenster (Wand)", Archi_lib_part::window_kind},
    {"Lichtquelle", Archi_lib_part::light_kind},  {"Raumstempel", Archi_lib_part::zone_kind},
};

// Null for a kind without a standard subtype, such as object_kind.
std::string* id_of_kind(int32_t kind) {
  standard_ids& ids = found_ids();
  switch (kind) {
    case Archi_lib_part::light_kind:
      return &ids.light;
    case Archi_lib_part::door_kind:
      return &ids.door;
    case Archi_lib_part::window_kind:
      return &ids.window;
    case Archi_lib_part::zone_kind:
      return &ids.zone;
    default:
      return nullptr;
  }
}

// The order in which a part is tested against the standard subtypes.
constexpr int32_t classification_order[] = {Archi_lib_part::light_kind, Archi_lib_part::door_kind,
                                            Archi_lib_part::window_kind, Archi_lib_part::zone_kind};

// The leading braced GUID of a unique ID.
constexpr std::size_t leading_guid = 38;

}  // namespace

Archi_lib_part::Archi_lib_part(uint32_t type, int32_t library_index)
    : Archi_element(type), library_index_(library_index) {}

Archi_lib_part::Archi_lib_part(const host::element_header_record& header, int32_t library_index,
                               Archi_drawing* drawing, const host::neig_record* neig)
    : Archi_element(header, drawing, neig), library_index_(library_index) {}

Archi_lib_part::Archi_lib_part(const Archi_lib_part& other)
    : Archi_element(other),
      Archi_parameter_memo(other),
      Archi_gable_memo(),
      library_index_(other.library_index_) {}

Archi_lib_part& Archi_lib_part::operator=(const Archi_lib_part& other) {
  if (this == &other) return *this;
  Archi_element::operator=(other);
  Archi_parameter_memo::operator=(other);
  Archi_gable_memo::operator=(other);
  library_index_ = other.library_index_;
  return *this;
}

Archi_lib_part::~Archi_lib_part() = default;

// ---- Memo

bool Archi_lib_part::memo_load() {
  if (loaded()) return true;
  // memo_read and memo_load call each other, but on opposite conditions: this way for a nonzero
  // index, the other way for 0, so they cannot loop.
  if (get_index() != 0) return memo_read();
  // Parameters already held by a new element are kept, where memo_reload would replace them with
  // the defaults.
  if (has_parameters()) {
    set_loaded(true);
  } else {
    set_loaded(load_default_parameters());
  }
  return loaded();
}

bool Archi_lib_part::memo_reload() {
  if (get_index() != 0) return memo_read();
  set_loaded(load_default_parameters());
  return loaded();
}

bool Archi_lib_part::memo_read() {
  if (get_index() == 0) return memo_load();
  // Cleared first, so a failed fetch leaves the element marked as not loaded.
  set_loaded(false);
  host::element_memo_record memo;
  if (!fetch_memo(memo)) {
    // The memo is released on the failure path too, in case the host filled part of it.
    release_memo(memo);
    return false;
  }
  bool ok = read_parameters(memo, 0);
  // One flag covers both halves: if the parameters fail, the gables are not read, and if either
  // fails the element counts as not loaded.
  if (ok) ok = read_gables(memo);
  set_loaded(ok);
  release_memo(memo);
  return loaded();
}

bool Archi_lib_part::memo_fill(host::element_memo_record& memo) {
  // Loading comes before the memo is cleared and filled, so a failed load leaves the caller's memo
  // untouched.
  if (!memo_load()) return false;
  memo.clear();
  if (!write_parameters(memo)) return false;
  return write_gables(memo);
}

// ---- The part's definition

Archi_libpart_definition* Archi_lib_part::definition() const {
  // Tested before the cast below, which would turn -1 into 4294967295.
  if (library_index_ <= 0) return nullptr;
  return project_of(*this).get_lib_cache().cached_definition(uint32_t(library_index_));
}

double Archi_lib_part::default_a() const {
  Archi_libpart_definition* d = definition();
  return d ? d->default_a() : 1.0;
}

double Archi_lib_part::default_b() const {
  Archi_libpart_definition* d = definition();
  return d ? d->default_b() : 0.0;
}

std::string Archi_lib_part::name() const {
  std::string out;
  if (Archi_libpart_definition* d = definition()) assign_narrow(out, d->document_name());
  return out;
}

std::string Archi_lib_part::unique_id() const {
  Archi_libpart_definition* d = definition();
  return d ? d->unique_id() : std::string();
}

std::string Archi_lib_part::parent_id() const {
  Archi_libpart_definition* d = definition();
  return d ? d->parent_id() : std::string();
}

int32_t Archi_lib_part::record_library_index() {
  int32_t index;
  // The field is a run of raw bytes inside a record, so it is copied out rather than read through
  // an int32_t pointer, which would need alignment. This value is separate from library_index_.
  std::memcpy(&index, library_index_field(), sizeof index);
  return index;
}

// ---- Parameters

bool Archi_lib_part::load_parameters() {
  Archi_drawing* drawing = get_drawing();
  if (get_index() != 0 && drawing) {
    const host::element_header_record header = get_head();
    host::parameter_editing_record editing;
    if (drawing->get_parameters(header, editing)) {
      HostHandle list = editing.get<host::parameter_editing::parameters>();
      if (list) {
        host::element_memo_record memo;
        // The memo only carries the handle to read_parameters; the list itself is released below,
        // whether or not it could be read.
        memo.set<host::element_memo::parameters>(list);
        const bool read = read_parameters(memo, 0);
        release_parameter_list(list);
        set_loaded(read);
        if (read) return true;
      }
    }
  }
  // A list the host did not give, or one that cannot be read, counts as a failed query.
  set_loaded(load_default_parameters());
  return loaded();
}

bool Archi_lib_part::load_default_parameters() {
  clear();
  set_loaded(false);
  double a = 0.0, b = 0.0;
  int32_t count = 0;
  // Starts as null so that the release at the end has a defined value even when the host call
  // fails without setting it.
  HostHandle list = nullptr;
  const int32_t answer = host_libpart_get_parameters(library_index_, &a, &b, &count, &list);
  if (answer == host::no_error) {
    host::element_memo_record memo;
    memo.set<host::element_memo::parameters>(list);
    set_loaded(read_parameters(memo, count));
  }
  release_parameter_list(list);
  return loaded();
}

bool Archi_lib_part::read_parameters_from_handle(HostHandle list) {
  set_loaded(read_parameters_from(list));
  return loaded();
}

// ---- The factory

void Archi_lib_part::add_kinds(std::span<const libpart_kind> kinds) {
  auto& tables = handed_over_kinds();
  // A table is recognised by its address and length, not its contents; an equal table at another
  // address is added as well.
  const bool known = std::any_of(tables.begin(), tables.end(), [&](const auto& t) {
    return t.data() == kinds.data() && t.size() == kinds.size();
  });
  if (!known) tables.push_back(kinds);
}

void Archi_lib_part::register_kinds() {
  auto& registry = kind_registry();
  // The registry is filled once. Tables handed over after that have no effect, so all add_kinds
  // calls must come before the first creation. If two tables name the same kind, the later one
  // wins.
  if (!registry.empty()) return;
  for (const auto& table : handed_over_kinds())
    for (const libpart_kind& k : table) registry[k.kind] = k.creator;
}

void Archi_lib_part::find_standard_subtypes() {
  Archi_library& library = current_project().get_library();
  for (const standard_name& s : standard_names) {
    auto found = library.definition_by_file(wide_from_c_string(s.name));
    // Later rows overwrite earlier ones, so the German part decides when a library has both. The
    // pointer is used unchecked: each kind in standard_names must be one that id_of_kind knows.
    if (found) *id_of_kind(s.kind) = found->unique_id();
  }
}

// The reference is to shared storage that a new search or forget_standard_subtypes changes; copy
// the text to keep it.
const std::string& Archi_lib_part::standard_id(int32_t kind) {
  static const std::string none;
  const std::string* id = id_of_kind(kind);
  return id ? *id : none;
}

void Archi_lib_part::forget_standard_subtypes() { found_ids() = standard_ids(); }

int32_t Archi_lib_part::kind_of(const host::libpart_record& part) {
  // The light ID alone tells whether a search has been done. While it is empty, each call searches
  // again; once it is set, the other IDs stay as found until they are forgotten.
  if (found_ids().light.empty()) find_standard_subtypes();
  const std::string own = host::libpart::id_at(part, host::libpart::own_id_offset);
  const std::string parent = host::libpart::id_at(part, host::libpart::parent_id_offset);
  // An ID never found is empty: it names no subtype, and is never sent.
  for (int32_t kind : classification_order) {
    const std::string& id = *id_of_kind(kind);
    if (!id.empty() && Archi_library::is_subtype(id, own)) return kind;
  }
  for (int32_t kind : classification_order) {
    const std::string& id = *id_of_kind(kind);
    // The second pass compares only the first 38 characters of the parent ID, the 36 of a GUID and
    // its two braces, so IDs that differ after that still match.
    if (!id.empty() && id.compare(0, leading_guid, parent, 0, leading_guid) == 0) return kind;
  }
  return object_kind;
}

int32_t Archi_lib_part::find_part_index(const std::u16string& name, Archi_library* library) {
  Archi_library& used = library ? *library : current_project().get_library();
  return used.find_file_index(name, 0);
}

Archi_element* Archi_lib_part::create_by_index(int32_t index, uint32_t variation) {
  host::libpart_record part;
  // The library index selects the part; kind_of then reads the IDs from the record the host has
  // filled.
  part.set<host::libpart::library_index>(index);
  register_kinds();
  if (host_libpart_get(part.data()) != host::no_error) return nullptr;
  const auto& registry = kind_registry();
  const auto it = registry.find(kind_of(part));
  // Null as well when no creator is registered for the kind, for instance when its table was never
  // handed over.
  return it != registry.end() && it->second ? it->second(part, variation) : nullptr;
}

Archi_element* Archi_lib_part::create_by_name(const std::string& name, Archi_library* library,
                                              uint32_t variation) {
  const int32_t index = find_part_index(wide_from_string(name), library);
  // Index 0 means the name was not found, so the host is not asked.
  return index ? create_by_index(index, variation) : nullptr;
}

}  // namespace Archi_frame
