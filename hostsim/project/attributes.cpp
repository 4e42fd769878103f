// The attribute tables and the attribute operations of the operation table.
#include "hostsim/project/attributes.h"

#include <algorithm>
#include <cstring>

#include "host/lib/memory.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim {

namespace ah = hostsim::layout::attribute_header;
namespace ad = hostsim::layout::attribute_definitions;

namespace {

// Copies at most one byte less than the field holds into a zeroed field, so the stored name stays
// terminated. A longer name is cut where host_name cuts it, which keeps later comparisons in
// agreement.
void put_name(host::attribute_record& record, std::string_view name) {
  ah::name::type field{};
  name.copy(reinterpret_cast<char*>(field.data()), field.size() - 1);
  record.set<ah::name>(field);
}

// Passes the whole field on and lets host_name find the end, so a record whose name has no
// terminator is still read within its bounds.
std::string read_name(const void* record) {
  const auto field = host::read<ah::name>(record);
  return attribute_tables::host_name(
      std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
}

// Hands a list out in the add-on's name, short by the bytes a test asked for; null when the
// allocation fails.
template <std::size_t Size>
HostHandle hand_out_list(const std::vector<host::record<Size>>& list, int32_t short_by) {
  std::vector<unsigned char> bytes(list.size() * Size);
  for (std::size_t i = 0; i < list.size(); ++i)
    std::memcpy(bytes.data() + i * Size, list[i].data(), Size);
  return hand_out_handle(bytes.data(), bytes.size(), short_by);
}

}  // namespace

std::string stored_attribute::name() const { return read_name(record.data()); }

std::string attribute_tables::host_name(std::string_view name) {
  // Without a NUL, find gives npos and the minimum falls to the field size less one, the longest
  // name put_name can store.
  name = name.substr(0, std::min(name.find('\0'), sizeof(ah::name::type) - 1));
  return std::string(name);
}

attribute_tables::attribute_tables() {
  // Indexes follow the order of these calls within each type, so "Walls" becomes layer 2 and
  // "Solid Line" line type 1. Reordering them renumbers the default project.
  for (const char* pen : {"Pen 1", "Pen 2", "Pen 3", "Pen 4"}) add(1, pen);
  add(2, "HostCAD Layer");
  add(2, "Walls");
  add(2, "Coverings");
  for (const char* line : {"Solid Line", "Dashed Line", "Dotted Line"}) add(3, line);
  for (const char* fill : {"Empty Fill", "Solid Fill", "Brick Fill"}) add(4, fill);
  // The core of the first is its second and third skins.
  add_composite("Cavity Wall", {{0.1, false}, {0.2, true}, {0.3, true}, {0.05, false}});
  add_composite("Plaster Board", {{0.0125, false}, {0.05, false}});
  add_material("Paint - White", 1.0, 1.0, 1.0, "");
  // The only default material with a texture path, so the only one for which hand_out builds a
  // file location.
  add_material("Brick - Red", 0.5, 0.25, 0.0, "X:\\Host\\Textures\\Brick Red.jpg");
  // Three states, one for each of the three layers added above.
  add_layer_combination("All Visible", 3);
  add(9, "Living");
  add(9, "Circulation");
  // Listed as a host would list them, not in text order.
  for (const char* font : {"Symbol", "Courier New Greek", "Arial Western", "@Arial Unicode MS",
                           "Courier New Western", "Arial Cyrillic"})
    add(10, font);
  for (uint32_t type = 11; type <= host::last_attribute_type; ++type)
    add(type, "Attribute of type " + std::to_string(type));
}

// Walks back from the end past holes. With slots 1 and 3 filled and 2 empty the count is 3; once 3
// is removed as well it drops to 1. The count is thus an upper bound for indexes, not the number
// of attributes.
int32_t attribute_tables::count(uint32_t type) const {
  if (!known_type(type)) return 0;
  const auto& table = tables_[type];
  for (std::size_t i = table.size(); i > 0; --i)
    if (table[i - 1]) return int32_t(i);
  return 0;
}

// Null for an unknown type, an index out of range or a hole. The pointer leads into the type's
// vector, so a later add of the same type may invalidate it.
stored_attribute* attribute_tables::find(uint32_t type, int32_t index) {
  if (!known_type(type) || index < 1 || index > int32_t(tables_[type].size())) return nullptr;
  auto& slot = tables_[type][std::size_t(index - 1)];
  return slot ? &*slot : nullptr;
}

int32_t attribute_tables::find_name(uint32_t type, std::string_view name) const {
  if (!known_type(type)) return 0;
  // The wanted name is cut like the stored ones, so an overlong name still finds the attribute
  // that was created with it.
  const std::string wanted = host_name(name);
  const auto& table = tables_[type];
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] && table[i]->name() == wanted) return int32_t(i + 1);
  return 0;
}

stored_attribute& attribute_tables::add(uint32_t type, std::string_view name,
                                        const host::attribute_record& from) {
  auto& table = tables_.at(type);
  // Drops trailing holes so that the new index is the count plus one. After removing 3 of 1 to 3
  // the next attribute takes 3 again; after removing 2 it takes 4, as holes in the middle are not
  // refilled.
  table.resize(std::size_t(count(type)));
  stored_attribute a;
  a.record = from;
  a.record.set<ah::type>(type);
  a.record.set<ah::index>(int16_t(table.size() + 1));
  put_name(a.record, name);
  host::guid id;
  // One counter serves all types and only goes up, so an attribute that takes over a freed index
  // still gets a new id.
  const uint64_t n = unique_ids_++;
  std::memcpy(id.bytes.data(), &n, sizeof n);
  id.bytes[15] = 0xA7;  // attribute ids never equal an element's
  a.record.set<ah::unique_id>(id);
  // The given record may carry a caller's pointer here. The stored record keeps null, and hand_out
  // fills in the location in the caller's copy.
  a.record.set<hostsim::layout::attribute::texture>(nullptr);
  table.emplace_back(std::move(a));
  return *table.back();
}

void attribute_tables::remove(uint32_t type, int32_t index) {
  // Empties the slot without erasing it, so the attributes behind it keep their indexes. Unknown
  // types and unused indexes are ignored.
  if (find(type, index)) tables_[type][std::size_t(index - 1)].reset();
}

stored_attribute& attribute_tables::add_composite(
    std::string_view name, const std::vector<std::pair<double, bool>>& skins) {
  stored_attribute& a = add(5, name);
  for (const auto& [thickness, core] : skins) {
    host::composite_skin_record skin;
    skin.set<hostsim::layout::composite_skin::flags>(core ? host::composite_skin::core_flag
                                                          : int16_t(0));
    skin.set<hostsim::layout::composite_skin::thickness>(thickness);
    a.skins.push_back(skin);
  }
  a.record.set<hostsim::layout::attribute::skin_count>(int16_t(skins.size()));
  return a;
}

stored_attribute& attribute_tables::add_layer_combination(std::string_view name, int32_t states) {
  stored_attribute& a = add(8, name);
  for (int32_t i = 0; i < states; ++i) {
    host::layer_state_record state;
    const int16_t layer = int16_t(i + 1);  // the simulator's own layout: layer index, then flags
    std::memcpy(state.data(), &layer, sizeof layer);
    a.states.push_back(state);
  }
  a.record.set<hostsim::layout::attribute::layer_state_count>(int16_t(states));
  return a;
}

stored_attribute& attribute_tables::add_material(std::string_view name, double red, double green,
                                                 double blue, std::string texture) {
  stored_attribute& a = add(6, name);
  a.record.set<hostsim::layout::attribute::red>(red);
  a.record.set<hostsim::layout::attribute::green>(green);
  a.record.set<hostsim::layout::attribute::blue>(blue);
  // The path lives beside the record, whose own texture field stays null.
  a.texture = std::move(texture);
  return a;
}

int16_t attribute_tables::layer_flags_of(int32_t index) const {
  if (index < 1 || index > int32_t(tables_[2].size()) || !tables_[2][std::size_t(index - 1)])
    return 0;
  return tables_[2][std::size_t(index - 1)]->flags();
}

void attribute_tables::set_layer_flags(int32_t index, int16_t flags) {
  if (auto* layer = find(2, index)) layer->record.set<ah::flags>(flags);
}

// Copies the whole record first, then overwrites the texture field for materials; in the other
// order the copy would wipe the pointer out.
void attribute_tables::hand_out(stored_attribute& a, void* record) {
  std::memcpy(record, a.record.data(), hostsim::layout::attribute::size);
  if (a.type() != 6) return;
  if (!a.texture.empty() && !a.texture_location) {
    // Built once and owned by the attribute. The location sits on the heap, so the pointer handed
    // out survives the table's growth but not the attribute's removal.
    a.texture_location = std::make_unique<host::file_location_record>();
    IOLocationFromPath(a.texture_location->data(), a.texture.c_str());
  }
  host::write<hostsim::layout::attribute::texture>(
      record, a.texture_location ? a.texture_location->data() : nullptr);
}

// ---- The operations.

attribute_tables& Host::attributes() { return *attributes_; }

int32_t Host::op_attribute_count(int32_t type, int32_t* count) {
  if (!count) return host::err_bad_parameter;
  *count = 0;
  // A negative type turns into a huge unsigned number and is refused here, with the count already
  // zero.
  if (!attribute_tables::known_type(uint32_t(type))) return host::err_bad_parameter;
  *count = attributes_->count(uint32_t(type));
  return host::no_error;
}

int32_t Host::op_attribute_get(void* record) {
  if (!record) return host::err_bad_parameter;
  const auto type = host::read<ah::type>(record);
  if (!attribute_tables::known_type(type)) return host::err_bad_parameter;
  int32_t index = host::read<ah::index>(record);
  // Index 0 asks for a lookup by name. If that fails too, the index stays 0, find returns null and
  // the caller gets err_deleted.
  if (index == 0) index = attributes_->find_name(type, read_name(record));
  stored_attribute* a = attributes_->find(type, index);
  if (!a) return host::err_deleted;
  attributes_->hand_out(*a, record);
  return host::no_error;
}

int32_t Host::op_attribute_create(void* record, void*) {
  if (!record) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  const auto type = host::read<ah::type>(record);
  const std::string name = read_name(record);
  // Names must be unique within a type, though two types may share one. The count must stay below
  // 32767 because the next index has to fit the record's 16-bit field.
  if (!attribute_tables::known_type(type) || name.empty() || attributes_->find_name(type, name) ||
      attributes_->count(type) >= INT16_MAX)
    return host::err_bad_parameter;
  const host::attribute_record from(record);
  stored_attribute& a = attributes_->add(type, name, from);
  // Only the new index and unique id go back to the caller; the rest of its record is left as it
  // was.
  host::write<ah::index>(record, int16_t(a.index()));
  host::write<ah::unique_id>(record, a.record.get<ah::unique_id>());
  return host::no_error;
}

int32_t Host::op_attribute_modify(void* record, void*) {
  if (!record) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  const auto type = host::read<ah::type>(record);
  if (!attribute_tables::known_type(type)) return host::err_bad_parameter;
  stored_attribute* a = attributes_->find(type, host::read<ah::index>(record));
  if (!a) return host::err_deleted;
  const std::string name = read_name(record);
  const int32_t named = attributes_->find_name(type, name);
  // Finding the attribute itself under the name is fine, so a change that keeps the name passes,
  // while taking the name of another attribute of the type is refused.
  if (name.empty() || (named && named != a->index())) return host::err_bad_parameter;
  // Flags, name and the own part; type, index, unique id and a material's texture stay.
  const host::attribute_record kept = a->record;
  // Overwrites everything at once, which is why the fields that must survive are restored from the
  // copy afterwards.
  std::memcpy(a->record.data(), record, hostsim::layout::attribute::size);
  a->record.set<ah::type>(kept.get<ah::type>());
  a->record.set<ah::index>(kept.get<ah::index>());
  a->record.set<ah::unique_id>(kept.get<ah::unique_id>());
  a->record.set<ah::reserved>(kept.get<ah::reserved>());
  a->record.set<hostsim::layout::attribute::texture>(nullptr);
  put_name(a->record, name);
  // Reached only after every check has passed, so refused changes leave no entry.
  if (type == 2) attributes_->layer_writes.push_back({a->index(), a->flags()});
  return host::no_error;
}

int32_t Host::op_attribute_get_extended_definitions(int32_t type, int32_t index,
                                                    void* definitions) {
  if (!definitions) return host::err_bad_parameter;
  // Cleared before the checks, so even a failed call leaves null handles that
  // op_dispose_attribute_definitions can skip. Types other than 5 and 8 succeed with both null.
  std::memset(definitions, 0, hostsim::layout::attribute_extended_definitions::size);
  if (!attribute_tables::known_type(uint32_t(type))) return host::err_bad_parameter;
  stored_attribute* a = attributes_->find(uint32_t(type), index);
  if (!a) return host::err_deleted;
  const int32_t short_by = elements_->short_by("attribute_get_extended_definitions");
  if (type == 5 && !attributes_->withhold_skins) {
    HostHandle skins = hand_out_list(a->skins, short_by);
    if (!skins) return BMError();
    host::write<ad::skins>(definitions, skins);
  }
  if (type == 8) {
    HostHandle states = hand_out_list(a->states, short_by);
    if (!states) return BMError();
    host::write<ad::layer_states>(definitions, states);
  }
  return host::no_error;
}

int32_t Host::op_dispose_attribute_definitions(void* definitions) {
  if (!definitions) return host::err_bad_parameter;
  for (HostHandle h :
       {host::read<ad::skins>(definitions), host::read<ad::layer_states>(definitions)})
    if (h) BMKillHandle(&h);
  // The loop works on copies of the handles, so the fields are cleared here; a second call then
  // finds nothing to release.
  host::write<ad::skins>(definitions, nullptr);
  host::write<ad::layer_states>(definitions, nullptr);
  return host::no_error;
}

}  // namespace hostsim
