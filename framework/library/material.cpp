/*
 * Converts the fields of a material's own part into plain values: the host's colour components
 * into bytes and the texture's host location into path text.
 */
#include "framework/library/material.h"

#include <array>
#include <cmath>
#include <cstring>

#include "host/lib/files.h"

namespace Archi_frame {

namespace am = host::attribute::material;

namespace {

// A component of 0.5 gives 127.5 and so 127. The two range tests come before the cast because
// casting an out-of-range double is undefined.
uint8_t colour_byte(double component) {
  const double scaled = component * 255.0;
  if (!(scaled > 0)) return 0;  // also NaN
  if (scaled >= 255) return 255;
  return static_cast<uint8_t>(std::trunc(scaled));
}

}  // namespace

Archi_material::Archi_material() {
  own().set<host::attribute_header::type>(attribute_type::material);
}

std::string Archi_material::texture_path() const {
  const void* location = own_part().get<am::texture>();
  if (!location) return {};
  std::array<char, host::path_text_size> path{};
  if (IOLocationToPath(location, path.data()) != host::no_error) return {};
  // The length is bounded by the buffer, so a path that fills it without a closing zero is not
  // read past its end.
  return std::string(path.data(), strnlen(path.data(), path.size()));
}

void Archi_material::get_colour(uint8_t& red, uint8_t& green, uint8_t& blue) const {
  red = colour_byte(own_part().get<am::red>());
  green = colour_byte(own_part().get<am::green>());
  blue = colour_byte(own_part().get<am::blue>());
}

int32_t Archi_material::record_index() const {
  return own_part().get<host::attribute_header::index>();
}

std::string Archi_material::record_name() const { return header_name(own_part().data()); }

}  // namespace Archi_frame
