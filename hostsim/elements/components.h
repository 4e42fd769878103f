// The components the simulated host lists for elements: per element the references a test set
// (kinds 0 listed, 1 not listed, 2 the element's own data), the listing database's records by
// (set index, listing index), and the texts of an element's own components. The operations that
// reach them are in hostsim/elements/components.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/element_records.h"

namespace hostsim::components {

using texts = std::array<std::string, 5>;

struct component {
  uint32_t own_index = 0;
  uint32_t set_index = 0;
  uint32_t listing_index = 0;
  uint32_t kind = 0;
  double quantity = 0.0;
  texts own_texts;  // what listing_get_local_data answers for a component of kind 2
};

void set_components(const host::guid& element, std::vector<component> list);
// A record of the listing database; a text longer than its field fills it without terminator.
void set_listing(uint32_t set_index, uint32_t listing_index, texts record_texts);

void reset();

}  // namespace hostsim::components
