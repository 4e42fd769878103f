// The add-on's data kept in the simulated project: per name a data version, the platform sign of
// the bytes and the bytes themselves. Tests set and read it directly; the add-on reaches it
// through module_data_get_info, module_data_get and module_data_store.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim::module_data {

struct entry {
  uint32_t version = 0;
  uint16_t platform = 0x5757;  // 'WW'
  std::string bytes;
  bool operator==(const entry&) const = default;
};

// What is stored under the name (UTF-16, the empty name included).
void set(std::u16string_view name, entry e);
std::optional<entry> get(std::u16string_view name);
void remove(std::u16string_view name);
// The names of the stores taken since the fresh host, in order.
const std::vector<std::u16string>& stores();

// Forgets every name (a fresh host).
void reset();

}  // namespace hostsim::module_data
