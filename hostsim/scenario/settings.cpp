/*
 * Puts the user's side of a session in place before a command runs. The selection changes in the
 * element store at once, while answers for the settings dialog and alerts are only queued as
 * scripts for a later command to meet. A step that can't be carried out throws std::runtime_error,
 * its text starting with where(s).
 */
#include "hostsim/scenario/settings.h"

#include <sstream>
#include <stdexcept>

#include "host/element_records.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"
#include "hostsim/scenario/attributes.h"
#include "hostsim/dialogs/settings_dialog.h"

namespace hostsim::scenario::model {
namespace {

// Null means the attribute is absent, which differs from present but empty. The pointer refers
// into the step's own map, so it is valid only while the step lives.
const std::string* value(const step& s, const char* name) {
  auto it = s.attributes.find(name);
  return it == s.attributes.end() ? nullptr : &it->second;
}

}  // namespace

std::string select(Host& h, names& named, const step& s) {
  element_store& store = h.elements();
  // Cleared before the names are resolved, so a name that fails to resolve leaves no earlier
  // selection behind. The elements attribute must be present, as its pointer is dereferenced
  // directly.
  store.clear_selection();
  for (const host::guid& g : resolve_all(h, named, s, *value(s, "elements"))) {
    const stored_element* e = store.find(g);
    if (!e) throw std::runtime_error(where(s) + ": an element named is gone");
    host::neig_record neig;
    neig.set<hostsim::layout::neig::type>(neig_type_of_element(e->type()));
    neig.set<hostsim::layout::neig::guid>(g);
    neig.set<hostsim::layout::neig::point>(1);
    store.select(neig, true);
  }
  return {};
}

std::string settings_dialog(Host&, names&, const step& s) {
  // Lookup before :: ignores functions, so this function doesn't hide the dialog's scope of the
  // same name.
  settings_dialog::answer a;
  const std::string& answer = *value(s, "answer");
  if (answer == "ok")
    a.what = settings_dialog::answer::kind::ok;
  else if (answer == "cancel")
    a.what = settings_dialog::answer::kind::cancel;
  else if (answer == "error")
    a.what = settings_dialog::answer::kind::error;
  else
    throw std::runtime_error(where(s) + ": answer: neither ok, cancel nor error: " + answer);
  if (const std::string* layer = value(s, "layer")) a.layer = int16_t(to_real(s, *layer));
  if (const std::string* list = value(s, "set-param")) {
    std::istringstream in(*list);
    for (std::string w; in >> w;) {
      // Splits at the first '=': "ac_core_depth=0.25" has it at 13, giving the name before it and
      // 0.25 after. Position 0 would mean an empty name.
      const auto eq = w.find('=');
      if (eq == std::string::npos || eq == 0)
        throw std::runtime_error(where(s) + ": set-param: not name=number: " + w);
      a.parameters.emplace_back(w.substr(0, eq), to_real(s, w.substr(eq + 1)));
    }
  }
  // Scripted last, so a malformed step throws without leaving a half-filled answer.
  settings_dialog::script(std::move(a));
  return {};
}

std::string alert_answer(Host&, names&, const step& s) {
  // A text wins when both attributes are given.
  if (const std::string* text = value(s, "text")) {
    dg::script_alert(*text);
  } else if (const std::string* button = value(s, "button")) {
    dg::script_alert(int16_t(to_real(s, *button)));
  } else {
    throw std::runtime_error(where(s) + ": either button or text");
  }
  return {};
}

}  // namespace hostsim::scenario::model
