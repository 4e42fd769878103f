// The project's solid-element operations as the simulated host keeps them: one per pair of
// elements, with its operation code and flags, made as (element, partner). A pair is found
// either way round; an element lists its partners in either role, in the order the operations
// were made. Deleting an element takes its operations along.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/codes.h"
#include "host/record.h"

namespace hostsim::solid_links {

struct operation {
  host::guid element, partner;
  host::fourcc code;
  uint32_t flags;
};

// Makes the operation, replacing the pair's code and flags when it exists.
void make(const host::guid& element, const host::guid& partner, host::fourcc code, uint32_t flags);
// False when the pair has no operation.
bool remove(const host::guid& element, const host::guid& partner);
const operation* find(const host::guid& element, const host::guid& partner);
std::vector<host::guid> partners(const host::guid& element);
const std::vector<operation>& all();
void element_deleted(const host::guid& element);
void reset();

}  // namespace hostsim::solid_links
