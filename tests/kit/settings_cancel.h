// The slab, roof and wall commands ask their settings first. Tests about the commands' undo steps
// and routing, not about their coverings, answer those dialogs with a cancel.
#pragma once
#include "hostsim/dialogs/settings_dialog.h"

namespace testkit {

// Queues n cancels for the next settings dialogs; answers never asked for are no problem.
inline void cancel_settings_dialogs(int n) {
  for (int i = 0; i < n; ++i) {
    hostsim::settings_dialog::answer a;
    a.what = hostsim::settings_dialog::answer::kind::cancel;
    hostsim::settings_dialog::script(a);
  }
}

}  // namespace testkit
