// How the simulated dialog manager takes the pictures it is handed: it reads them at the call and
// keeps their size, never a pointer, for the add-on may free them right afterwards.
#pragma once
#include <cstdint>
#include <optional>

namespace hostsim::dg::detail {

// The picture behind the place of a picture record's data handle: the handle's size, when the
// place and the handle's data lie within live host blocks; else none, and an error is noted.
std::optional<uint64_t> picture_at_place(const char* call, intptr_t place);
// The DIB behind a bitmap information header: the bytes of the header, its colour table and its
// rows, when they lie within one live host block; else none, and an error is noted.
std::optional<uint64_t> picture_at_header(const char* call, intptr_t header);

}  // namespace hostsim::dg::detail
