/*
 * Brings part files into the project library and places objects of those parts in the element
 * store, recording each object's guid under its scenario name. The part is looked up when
 * old_object plays, so the step adding its file has to come earlier.
 */
#include "hostsim/scenario/upgrade.h"

#include <sstream>
#include <stdexcept>

#include "hostsim/core/host.h"
#include "hostsim/library/project_parts.h"
#include "hostsim/records/layouts.h"
#include "hostsim/scenario/attributes.h"

namespace hostsim::scenario::upgrade {

namespace {

namespace eh = hostsim::layout::element_header;

// "name=1 other=0.0254,0,0": each value's cells.
project_parts::values values_of(const step& s) {
  // "ac_coords=0.0254,0,0,0.0508,0,0" becomes one entry with six cells in reading order. "name="
  // gives an entry with no cells, and a name given twice keeps its last value.
  project_parts::values out;
  std::istringstream words(attr(s, "values", ""));
  std::string word;
  while (words >> word) {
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
  // Index 0 stands for no such part.
  const int32_t index = project_parts::part_named(attr(s, "part"));
  if (!index) throw std::runtime_error(where(s) + ": no part " + attr(s, "part"));
  project_parts::placement at;
  at.x = real(s, "x");
  at.y = real(s, "y");
  // Degrees become radians here: 90 is stored as about 1.5708.
  at.angle = real(s, "angle") * 3.141592653589793 / 180;
  at.layer = int16_t(real(s, "layer", "1"));
  named[attr(s, "name")] = project_parts::place(h.elements(), index, at, values_of(s)).guid();
  return {};
}

}  // namespace hostsim::scenario::upgrade
