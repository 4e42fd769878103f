/*
 * Loads part files into the project library and places objects of library parts with given values.
 * A part is found by comparing its document name with the widened attribute text across the whole
 * library, so its file must have been added before the object's step plays. The placed object's
 * guid goes into the name table for later steps.
 */
#include "hostsim/scenario_upgrade.h"

#include <sstream>
#include <stdexcept>

#include "hostsim/host.h"
#include "hostsim/library.h"
#include "hostsim/project_parts.h"
#include "hostsim/scenario_attributes.h"

namespace hostsim::scenario::upgrade {

namespace {

namespace eh = host::element_header;

// Makes one UTF-16 unit of each byte without decoding. Reading bytes as unsigned keeps 0xE9 at
// 0x00E9 instead of sign-extending it to 0xFFE9.
std::u16string widen(const std::string& text) {
  std::u16string out;
  for (unsigned char c : text) out.push_back(char16_t(c));
  return out;
}

// "name=1 other=0.0254,0,0": each value's cells.
project_parts::values values_of(const step& s) {
  project_parts::values out;
  std::istringstream words(attr(s, "values", ""));
  std::string word;
  while (words >> word) {
    // Position 0 is refused too, since "=5" would have an empty name. Only the first '=' splits
    // the word.
    const auto equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
      throw std::runtime_error(where(s) + ": not a value: " + word);
    std::vector<double> cells;
    std::istringstream parts(word.substr(equals + 1));
    std::string cell;
    while (std::getline(parts, cell, ',')) cells.push_back(to_real(s, cell));
    out[word.substr(0, equals)] = cells;
  }
  return out;
}

}  // namespace

std::string project_part(Host&, model::names&, const step& s) {
  std::string error;
  if (!project_parts::add_file(attr(s, "file"), error))
    throw std::runtime_error(where(s) + ": " + error);
  return {};
}

std::string old_object(Host& h, model::names& named, const step& s) {
  const std::u16string part = widen(attr(s, "part"));
  int32_t index = 0;
  // Library indices run from 1 to count() inclusive, which leaves 0 free for "not found". The loop
  // ends at the first match, so of two parts with the same name the lower index is used; indices
  // without a part are skipped.
  for (int32_t i = 1; i <= library::count() && !index; ++i)
    if (const library::part* p = library::find(i); p && p->document_name() == part) index = i;
  if (!index) throw std::runtime_error(where(s) + ": no part " + attr(s, "part"));
  project_parts::placement at;
  at.x = real(s, "x");
  at.y = real(s, "y");
  // The attribute is in degrees and the placement in radians: 180 becomes about 3.14159.
  at.angle = real(s, "angle") * 3.141592653589793 / 180;
  at.layer = int16_t(real(s, "layer", "1"));
  named[attr(s, "name")] = project_parts::place(h.elements(), index, at, values_of(s)).guid();
  return {};
}

}  // namespace hostsim::scenario::upgrade
