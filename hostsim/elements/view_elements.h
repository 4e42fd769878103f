// The view elements in the simulated element store: section, elevation, worksheet and detail
// markers with the view databases they open, the element list by type in the current database,
// and the links of placed drawings that 'PDLN' answers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/record.h"

namespace hostsim {

class Host;
class element_store;
struct stored_element;

// A placed drawing's link to its source, as a test seeds it.
struct drawing_link {
  uint32_t type = 0;
  host::guid source;
  std::string location;  // a normal path; empty: no location
  // Up to 256 bytes each; a text of 256 bytes has no zero in the record.
  std::string text_1, text_2;
  uint32_t value = 0;
  unsigned char flag = 0;
  std::vector<unsigned char> block;  // empty: no block
  // Non-zero: the host fills the record all the same, then answers this code.
  int32_t refuse_with = 0;
};

// After every create and change: a marker of types 25, 33, 32 and 35 without a view reference is
// given a fresh one, and the view database of its reference exists; placed drawings, worksheets
// and details get their boundary counts (792, 1216) from their polygon parts.
void view_element_stored(element_store& store, stored_element& element);

// 'PDLN' and the other codes of the view elements.
void install_view_elements(Host& host);

}  // namespace hostsim
