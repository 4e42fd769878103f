// Parts of a project's own library, given to a host as part files (the built-in library's
// format, hostsim/CONTRACT.md) and placed as objects with chosen values: the old accessory parts
// that an upgrade reads are such parts, never shipped with the add-on.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/elements/elements.h"

namespace hostsim::project_parts {

// Adds the part to the loaded library; its library index, or 0 with the reason in error.
int32_t add_text(std::string_view text, std::string& error);
int32_t add_file(const std::string& path, std::string& error);

// The library index of the first part of that document name (Windows-1252); 0 when none.
int32_t part_named(const std::string& document_name);

// Where and how an object is placed.
struct placement {
  double x = 0, y = 0, level = 0, angle = 0;
  bool mirrored = false;
  int16_t layer = 1, story = 0;
};
// Values by parameter name: one number for a single value, the cells of an array row by row
// (its rows follow from the part's column count). A name the part lacks is dropped.
using values = std::map<std::string, std::vector<double>>;
// What a damaged old object carries: parameters left out altogether, parameters of another
// kind (type code), arrays that claim more rows than their values hold.
struct damage {
  std::vector<std::string> missing;
  std::map<std::string, uint32_t> kinds;
  std::map<std::string, int32_t> rows;
};

// A placed object of the loaded part with the part's default parameters and the given values.
stored_element& place(element_store& store, int32_t library_index, const placement& at,
                      const values& given, const damage& damaged = {});

}  // namespace hostsim::project_parts
