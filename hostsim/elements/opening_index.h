// The simulated host's doors and windows by the wall that owns them: kept as openings are stored
// (walls' `wall_stored`), openings a test adds to the store directly joining at the next question,
// so that asking for one wall's openings does not read every opening of the project. Every answer
// is checked against the store: a question gives what a scan of the store would.
#pragma once
#include <cstdint>
#include <vector>

#include "host/record.h"

namespace hostsim {
class element_store;
struct stored_element;
}  // namespace hostsim

namespace hostsim::opening_index {

// The live openings of the type (4 windows, 5 doors) the wall owns, in store order.
std::vector<stored_element*> owned_by(element_store& store, const host::guid& wall, uint32_t type);
// An opening was stored, changed or deleted: it is listed under its owner now.
void opening_stored(const stored_element& opening);
void reset();

}  // namespace hostsim::opening_index
