// Whether an element's layer can take it: the layer still exists, is in the user's workspace,
// is neither locked nor hidden. The user is asked in host alerts of fixed texts.
#include <string>

#include "framework/app/notify.h"
#include "framework/elements/element.h"
#include "framework/library/attribute.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace ah = host::attribute_header;

constexpr int16_t layer_type = 2;
constexpr int16_t hidden = 1, locked = 2, not_in_workspace = 4;
constexpr int16_t third_button = 3;

int16_t layer_alert(const std::string& message, const char* third) {
  Archi_message notice("Information");
  return int16_t(notice.show_alert(-2, "Editing...", message, "Choose Layer", "Cancel", third));
}

std::string named(const std::string& name, const char* after) {
  return "The layer named \"" + name + after;
}

}  // namespace

int16_t Archi_element::alert_layer_cleared() {
  return layer_alert("The former layer of this tool has been cleared. Please choose another layer.",
                     "");
}

int16_t Archi_element::alert_layer_not_in_workspace(const std::string& layer_name) {
  return layer_alert(named(layer_name, "\" is not in you workspace. Please choose another layer."),
                     "");
}

int16_t Archi_element::alert_layer_locked(const std::string& layer_name) {
  return layer_alert(
      named(layer_name, "\" is locked. Please unlock it or choose another layer for this tool."),
      "Unlock Layer");
}

int16_t Archi_element::alert_layer_hidden(const std::string& layer_name) {
  return layer_alert(
      named(layer_name, "\" is hidden. Please show it or choose another layer for this tool."),
      "Show Layer");
}

int16_t Archi_element::check_layer() {
  host::attribute_record layer;
  layer.set<ah::type>(layer_type);
  layer.set<ah::index>(header_.get<host::element_header::layer>());
  if (host_attribute_get(layer.data()) != host::no_error) return alert_layer_cleared();
  const int16_t flags = layer.get<ah::flags>();
  const std::string name = header_name(layer.data());
  if (flags & not_in_workspace) return alert_layer_not_in_workspace(name);
  // Each alert the user answers with its third button clears the one flag it asked about; any
  // other answer ends the check with nothing changed.
  int16_t cleared = 0;
  if (flags & locked) {
    if (const int16_t answer = alert_layer_locked(name); answer != third_button) return answer;
    cleared |= locked;
  }
  if (flags & hidden) {
    if (const int16_t answer = alert_layer_hidden(name); answer != third_button) return answer;
    cleared |= hidden;
  }
  if (cleared) {
    layer.set<ah::flags>(int16_t(flags & ~cleared));
    host_attribute_modify(layer.data(), nullptr);  // a failed write goes unnoticed
  }
  return third_button;
}

}  // namespace Archi_frame
