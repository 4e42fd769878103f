// Parameter exchanges on a library part's default parameters: 'OPAR' with a library index opens
// one, 'GPAR' hands out the part's parameters as they stand, 'CHGP' changes one of them by name,
// 'CPAR' closes it and keeps the changes as the part's defaults (`library::part::parameters`). One
// exchange at a time, shared with the element store's editing session.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/library/parameters.h"

namespace hostsim {
class Host;
}

namespace hostsim::parameter_exchange {

// One 'CHGP' as the host took it, accepted or not.
struct change {
  std::string name;
  uint32_t kind = 0;  // host::parameter_change: 1 a number, 2 a text
  double number = 0.0;
  std::u16string text;
  int32_t answer = 0;
};

struct state {
  std::optional<int32_t> open;    // the library index of the open exchange
  parameter_list working;         // its parameters with the changes taken so far
  std::vector<change> changes;    // every 'CHGP', in order
  int32_t closed = 0;             // exchanges closed
  bool hand_out_no_list = false;  // 'GPAR' answers 0 and puts no list at 16
};

state& current();

// The library part "velt_edit_mode" with its six parameters: EditModeName, EditModeType and
// EditModeStrVal (texts), EditModeIntVal (integer), EditModeRealVal (real) and EditModeSet
// (boolean), all empty or 0. Answers its library index.
int32_t add_edit_mode_part();

// The element store's handlers pass these on while an exchange is open, or for an 'OPAR' record
// that names a library part.
bool is_open();
int32_t open(int32_t library_index, uint32_t type);
int32_t read(void* record, int32_t short_by);
int32_t close();

// Installs 'CHGP' on a fresh host.
void install(Host& host);
void reset();

}  // namespace hostsim::parameter_exchange
