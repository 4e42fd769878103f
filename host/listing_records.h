// The components the host lists for an element: the references element_get_components hands
// out, and the listing record listing_get_data and listing_get_local_data fill.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

namespace component_reference {
constexpr std::size_t size = 56;
using own_index = field<uint32_t, 0>;  // passed for the element's own data
using set_index = field<uint32_t, 4>;
using listing_index = field<uint32_t, 8>;
using kind = field<uint32_t, 12>;
using quantity = field<double, 16>;
// The kinds: from the listing database, not listed, the element's own data.
constexpr uint32_t listed = 0, not_listed = 1, own_data = 2;
}  // namespace component_reference
using component_reference_record = record<component_reference::size>;

namespace listing {
constexpr std::size_t size = 312;
using kind = field<uint32_t, 0>;
using set_index = field<uint32_t, 4>;
using listing_index = field<uint32_t, 8>;
constexpr uint32_t component_kind = 3;
// The five zero-terminated texts: where each starts and how many bytes it may take.
constexpr std::size_t text_offsets[5] = {16, 48, 80, 208, 240};
constexpr std::size_t text_sizes[5] = {32, 32, 128, 32, 72};
}  // namespace listing
using listing_record = record<listing::size>;
static_assert(listing::text_offsets[4] + listing::text_sizes[4] == listing::size);

}  // namespace host
