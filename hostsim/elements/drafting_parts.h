// The drafting elements' memo parts in the simulated element store: a section or elevation
// marker's cut line, handed out as a plain block of coordinates.
#pragma once
#include <cstdint>

#include "hostsim/elements/elements.h"

namespace hostsim {

// The memo-part bits of the drafting elements' parts: a text, a cut line (the coordinates the
// add-on writes and the block it reads) and dimension points.
namespace drafting_bits {
constexpr uint32_t text = memo_bits::text;
constexpr uint32_t cut_line = memo_bits::coords | memo_bits::cut_line;
constexpr uint32_t dimension_points = memo_bits::dimension_points;
}  // namespace drafting_bits

// Texts, labels and dimensions (types 11 to 16) keep the has-memo byte as written and take
// memo parts only when it is 1.
bool keeps_written_memo_byte(uint32_t type);

// The default records of texts, labels and dimensions: every field their classes read, and a
// symbol label of the standard label part with that part's parameters.
void drafting_defaults(host::element_record& record, memo_parts& memo);

// A linear dimension's point count at 472: the whole 344-byte records of its stored part.
void derive_dimension_count(stored_element& element);

// A cut plane's or elevation's written cut line (the coordinates from element 0) becomes the
// block the memo's cut-line pointer hands out. Other types are left as they are.
void take_cut_line(stored_element& element);

}  // namespace hostsim
