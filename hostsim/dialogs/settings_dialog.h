// The host's settings dialog of a tool ('SETD', interface family), scripted per call: the user's
// answer, the layer chosen and the parameters changed. What the dialog accepts becomes the
// tool's defaults (type and variation), as the host's own dialog leaves them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hostsim {
class Host;
}

namespace hostsim::settings_dialog {

struct answer {
  enum class kind { ok, cancel, error };
  kind what = kind::ok;
  int32_t code = 0;  // error: the code the dialog answers (0: 0x81060068)
  std::optional<int16_t> layer;
  std::vector<std::pair<std::string, double>> parameters;  // name (letter case aside), number
};

// One opened dialog: the tool it named and what it answered.
struct opened {
  uint32_t type = 0;
  uint32_t variation = 0;
  int32_t answer = 0;
};

// Queues the answer of the next dialog; answers are taken in order.
void script(answer a);
std::size_t pending();
const std::vector<opened>& history();

// Installs 'SETD' on a fresh host and forgets every script.
void install(Host& host);

}  // namespace hostsim::settings_dialog
