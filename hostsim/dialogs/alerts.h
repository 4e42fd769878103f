// The add-on's resource alerts ('GALR'): read from the active resource module and answered like
// any alert (hostsim/dialogs/dg.h script_alert scripts the button pressed).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/resources.h"

namespace hostsim::alerts {

struct resource_alert {
  int16_t kind = 0;
  std::string title;  // Windows-1252, as the resource holds them
  std::string text;
  std::vector<std::string> buttons;
};

// The alert a resource holds; none when its bytes are not a whole alert (a kind, a title and a
// text, then at most three buttons, each ended by a zero byte).
std::optional<resource_alert> read(const host::resource_entry& entry);

// The text with every "%s" replaced by the parameter.
std::string with_parameter(const std::string& text, const std::string& parameter);

}  // namespace hostsim::alerts
