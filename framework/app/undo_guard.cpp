#include "framework/app/undo_guard.h"

#include "framework/base/charset.h"
#include "host/forwarders.h"

namespace Archi_frame {

Archi_undo_guard::Archi_undo_guard(std::string_view name)
    : opened_(host_undo_open(widen(std::string(name)).c_str()) == host::no_error) {}

Archi_undo_guard::~Archi_undo_guard() {
  if (opened_) host_undo_close();
}

}  // namespace Archi_frame
