// The project's element links, as the simulated host keeps them: directed (from, to) with 32-bit
// flags, listed from an element in the order they were made; linking a pair again replaces its
// flags. Deleting an element takes the links from and to it along, unless a test keeps dangling
// links. A test may also name an element's linked elements outright, and make the host report a
// count other than the list's length; such an answer takes precedence over the project's links.
// A fresh host knows no links.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/record.h"

namespace hostsim::element_links {

// ---- The project's links.
struct link {
  host::guid to;
  uint32_t flags;
};
void make(const host::guid& from, const host::guid& to, uint32_t flags);
// The flags of the link from -> to, or none.
std::optional<uint32_t> flags(const host::guid& from, const host::guid& to);
// The links from an element, in the order they were made; O(answer).
const std::vector<link>& from(const host::guid& element);
// Every link as (from, to, flags), in the order of the elements they start from.
struct stored_link {
  host::guid from, to;
  uint32_t flags;
};
std::vector<stored_link> all();
// An element left the project: its links go, both ways, unless dangling links are kept.
void element_deleted(const host::guid& element);
void keep_dangling_links(bool keep);
bool keeps_dangling_links();
// A copy takes over the source's links (to the same elements, with the same flags).
void copy_links(const host::guid& source, const host::guid& copy);

// ---- Answers a test sets for `element_get_links`.
void set(const host::guid& element, std::vector<host::guid> linked,
         std::optional<int32_t> reported_count = std::nullopt);
struct entry {
  std::vector<host::guid> linked;
  int32_t reported_count;
};
// The answer a test set for an element, or none.
const entry* find(const host::guid& element);
// Every element the add-on asked about, in order.
const std::vector<host::guid>& asked();
void note_asked(const host::guid& element);
void reset();

}  // namespace hostsim::element_links
