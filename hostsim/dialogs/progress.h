// The simulated host's process window: the interface codes 'IPWD' (open), 'SPRP' (start a phase),
// 'IPRV' (advance), 'CPWD' (close) and 'CANC' (has the user cancelled?). Installed as family
// handlers of every fresh host; each call reaches the transcript (kind "progress").
#pragma once
#include <cstdint>
#include <string>

namespace hostsim {
class Host;
}

namespace hostsim::progress {

struct state {
  bool open = false;
  std::string title;  // UTF-8
  int16_t phases = 0;
  int32_t phase = 0;  // phases started since the window opened
  std::string phase_text;
  int32_t maximum = 0;
  int32_t position = 0;  // the bar within the phase
  bool cancel_requested = false;
  int32_t opens = 0, closes = 0;
};

const state& current();
// The user presses "Cancel": from now on 'CANC' answers 0x81060003 until the window closes.
void request_cancel();
void install(Host& host);
void reset();

}  // namespace hostsim::progress
