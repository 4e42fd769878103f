// The host's object settings dialog ('OBJS', interface family) as tests script it: each request
// plays the next scripted answer, in order. OK fills the 5808-byte settings record's element
// record from the object tool's defaults of the record's variation with the answer's edits and
// puts a parameter list in the add-on's name at 5536; cancel answers 0x81060003, a scripted code
// that code; with nothing scripted the dialog is cancelled. Each request reaches the transcript
// with its outcome.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hostsim {

class Host;

namespace object_settings {

struct answer {
  int32_t code = 0;  // 0: OK
  std::optional<int16_t> layer;
  std::optional<int32_t> library_index;
  std::vector<std::pair<std::string, double>> parameters;  // values by name
  bool without_parameters = false;                         // OK without a parameter list
};
inline answer ok() { return {}; }
answer cancel();

void script(answer a);
std::size_t pending();

void install(Host& host);
void reset();

}  // namespace object_settings
}  // namespace hostsim
