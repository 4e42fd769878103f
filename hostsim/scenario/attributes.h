// Reading a scenario step's attributes, with errors that name the step's line.
#pragma once
#include <cmath>
#include <stdexcept>
#include <string>

#include "hostsim/scenario/scenario.h"

namespace hostsim::scenario {

inline std::string where(const step& s) {
  return "line " + std::to_string(s.line) + " <" + s.name + ">";
}

// The attribute's text, else the fallback; without either the step is malformed.
inline std::string attr(const step& s, const char* name, const char* fallback = nullptr) {
  auto it = s.attributes.find(name);
  if (it != s.attributes.end()) return it->second;
  if (fallback) return fallback;
  throw std::runtime_error(where(s) + ": missing attribute " + name);
}

// A whole text read as one finite number.
inline double to_real(const step& s, const std::string& text) {
  try {
    std::size_t used = 0;
    const double v = std::stod(text, &used);
    if (used == text.size() && std::isfinite(v)) return v;
  } catch (...) {
  }
  throw std::runtime_error(where(s) + ": not a number: " + text);
}

inline double real(const step& s, const char* name, const char* fallback = "0") {
  return to_real(s, attr(s, name, fallback));
}

}  // namespace hostsim::scenario
