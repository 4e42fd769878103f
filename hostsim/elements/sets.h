// The simulated host's element sets: each set's GUID, its member GUIDs in order and the user
// data it carries (the 24-byte record and a copy of its data bytes), in creation order. The
// operations that reach them are in hostsim/elements/sets.cpp.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/element_records.h"

namespace hostsim::element_sets {

struct stored_set {
  host::guid guid;
  std::vector<host::guid> members;
  // The record as the add-on gave it, its handle field zero, and the bytes its handle held.
  std::optional<host::user_data_record> user_data;
  std::vector<unsigned char> data;
};

// The live sets in creation order.
const std::vector<stored_set>& sets();
const stored_set* find(const host::guid& guid);
// Makes a set as the host would have it, under the given GUID; for tests that start from one.
void put(stored_set set);

void reset();

}  // namespace hostsim::element_sets
