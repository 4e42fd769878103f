// The simulated host's attribute tables: types 1 to 14, each a table of 968-byte records indexed
// from 1 with holes, the skins of composites, the layer states of layer combinations and the
// texture files of materials. Owned by the Host; the operations that reach it are in
// hostsim/project/attributes.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/attribute_records.h"
#include "host/lib/files.h"
#include "host/records.h"
#include "hostsim/records/layouts.h"

namespace hostsim {

struct stored_attribute {
  host::attribute_record record;  // as the host hands it out, but the texture location
  std::vector<host::composite_skin_record> skins;  // composites
  std::vector<host::layer_state_record> states;    // layer combinations
  std::string texture;                             // materials: the texture file's path or empty
  std::unique_ptr<host::file_location_record> texture_location;  // made on first hand-out

  uint32_t type() const { return record.get<hostsim::layout::attribute_header::type>(); }
  int32_t index() const { return record.get<hostsim::layout::attribute_header::index>(); }
  std::string name() const;
  int16_t flags() const { return record.get<hostsim::layout::attribute_header::flags>(); }
};

// Layer flags as the element tests read them.
namespace layer_flags {
constexpr int16_t hidden = 1, locked = 2, outside_workspace = 4;
}  // namespace layer_flags

class attribute_tables {
 public:
  // The default project: layer 1 and a few more, pens, line types, fills, two materials (one
  // with a texture), composites with skins, a layer combination with states, fonts with and
  // without charset words and an "@" font, and one record of each of the types 11 to 14. No
  // cities.
  attribute_tables();
  attribute_tables(const attribute_tables&) = delete;
  attribute_tables& operator=(const attribute_tables&) = delete;

  static bool known_type(uint32_t type) { return type >= 1 && type <= host::last_attribute_type; }
  // Names as the host compares them: exactly, at most 255 characters.
  static std::string host_name(std::string_view name);

  // The highest index in use; 0 for an empty or unknown type.
  int32_t count(uint32_t type) const;
  stored_attribute* find(uint32_t type, int32_t index);
  // The index of the attribute of that name (compared as the host does), 0 for none.
  int32_t find_name(uint32_t type, std::string_view name) const;
  // Adds under the next index, written with a fresh unique id into its record; the record's
  // type and name are set from the arguments.
  stored_attribute& add(uint32_t type, std::string_view name,
                        const host::attribute_record& from = {});
  // Leaves a hole; the count falls back when it was the highest index.
  void remove(uint32_t type, int32_t index);

  // Composites and layer combinations: their lists and the count the record claims.
  stored_attribute& add_composite(std::string_view name,
                                  const std::vector<std::pair<double, bool>>& skins);
  stored_attribute& add_layer_combination(std::string_view name, int32_t states);
  stored_attribute& add_material(std::string_view name, double red, double green, double blue,
                                 std::string texture);
  // A layer's flags by index; 0 for a layer the host lacks (a hole reads as an ordinary layer).
  int16_t layer_flags_of(int32_t index) const;
  void set_layer_flags(int32_t index, int16_t flags);

  // Hands the record out as the host does: the texture location of a material filled in.
  void hand_out(stored_attribute& attribute, void* record);

  // Extended definitions come back without a skin handle.
  bool withhold_skins = false;

  // Every layer attribute_modify wrote, in order: the layer's index and the flags it took.
  struct layer_write {
    int32_t index;
    int16_t flags;
  };
  std::vector<layer_write> layer_writes;

 private:
  std::array<std::vector<std::optional<stored_attribute>>, host::last_attribute_type + 1> tables_;
  uint64_t unique_ids_ = 1;
};

}  // namespace hostsim
