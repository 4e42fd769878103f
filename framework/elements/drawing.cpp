#include "framework/elements/drawing.h"

#include "host/forwarders.h"

namespace Archi_frame {

Archi_drawing::Archi_drawing(Archi_project* project, uint32_t kind, bool)
    : Archi_database(project), kind_(kind) {}

Archi_drawing::~Archi_drawing() { Archi_drawing::leave_list(); }

void Archi_drawing::leave_list() {
  if (!list_mode_) return;
  neigs_.clear();
  list_mode_ = false;
}

// No element class is known yet, so no element can be wrapped.
std::unique_ptr<Archi_element> Archi_drawing::get_element(const host::guid&, uint32_t) {
  return nullptr;
}

int32_t Archi_drawing::rebuild_database() {
  return host_database_call('RBDB', nullptr, nullptr, nullptr);
}

void Archi_drawing::regenerate() {
  unsigned char regenerate_views = 1;
  host_action_call('RBLD', &regenerate_views, nullptr, nullptr);
}

}  // namespace Archi_frame
