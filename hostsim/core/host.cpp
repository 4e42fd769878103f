/*
 * Builds and tears down the one simulated host that may live at a time. The host's libraries keep
 * their state outside the Host object, so one shared reset runs at both ends of its life. The
 * constructor resets first, then lets each part install itself into the new host, and publishes
 * the host as current last. The destructor goes the other way: it unloads the add-on, resets the
 * libraries and then withdraws the pointer.
 */
#include "hostsim/core/host.h"

#include <stdexcept>

#include "hostsim/project/attributes.h"
#include "hostsim/elements/covering_services.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/dispatch.h"
#include "hostsim/elements/components.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/sets.h"
#include "hostsim/core/environment.h"
#include "hostsim/core/faults.h"
#include "hostsim/elements/elements.h"
#include "hostsim/files/files.h"
#include "hostsim/geometry/geometry_lib.h"
#include "hostsim/system/gdi.h"
#include "hostsim/library/library.h"
#include "hostsim/system/pictures.h"
#include "hostsim/elements/placed_parts.h"
#include "hostsim/dialogs/uc.h"
#include "hostsim/core/memory.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/project/module_data.h"
#include "hostsim/elements/object_hotspots.h"
#include "hostsim/dialogs/object_settings.h"
#include "hostsim/elements/opening_shapes.h"
#include "hostsim/library/parameter_exchange.h"
#include "hostsim/geometry/polygon2d.h"
#include "hostsim/dialogs/progress.h"
#include "hostsim/core/resources.h"
#include "hostsim/elements/walls.h"
#include "hostsim/project/stories.h"
#include "hostsim/core/root_memory.h"
#include "hostsim/project/teamwork.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "hostsim/library/builtin_library.h"
#include "hostsim/project/workspace.h"
#include "hostsim/elements/solid_links.h"
#include "hostsim/elements/user_actions.h"
#include "hostsim/elements/grouping.h"
#include "hostsim/scenario/model.h"
#include "hostsim/elements/wall_joins.h"
#include "hostsim/elements/opening_index.h"
#include "hostsim/system/windows.h"

namespace hostsim {
namespace {

// Does not own the host: the constructor sets it, the destructor clears it.
Host* g_current = nullptr;

}  // namespace

// A fresh host forgets what the one before left in its libraries; one that goes takes it along.
void Host::reset_libraries() {
  memory::reset();
  resources::reset();
  files::reset();
  windows::reset();
  environment::reset();
  dg::reset();
  gdi::reset();
  progress::reset();
  polygon2d::reset();
  // After the files: the library's parts name file locations.
  library::reset();
  placed_parts::reset();
  stories::reset();
  module_data::reset();
  root_memory::reset();
  geometry::reset();
  element_links::reset();
  solid_links::reset();
  user_actions::reset();
  covering_services::reset();
  // Drops the call log and its switch too, so calls() is empty after a reset and logging has to be
  // turned on again.
  faults::reset();
  teamwork::reset();
  parameter_exchange::reset();
  model3d::reset();
  wall_joins::reset();
  opening_index::reset();
  grouping::reset();
  // Element sets, components, object hotspots and the object settings dialog.
  element_sets::reset();
  components::reset();
  object_hotspots::reset();
  object_settings::reset();
  opening_shapes::reset();
  scenario::model::forget_input();
}

Host::Host(options opts) : opts_(opts) {
  // Thrown before the reset, so the living host keeps its libraries' state. The destructor does
  // not run for a refused host, so g_current still points to the first one.
  if (g_current) throw std::logic_error("hostsim::Host: another host is alive");
  reset_libraries();
  // Has to follow the reset, which forgets the switch: with call_log true, the opposite order
  // would leave the log off.
  faults::set_call_log(opts.call_log);
  install_stubs(table_);
  environment::install(*this);
  progress::install(*this);
  elements_ = std::make_unique<element_store>();
  install_element_families(*this);
  install_view_elements(*this);
  install_walls(*this);
  opening_shapes::install(*this);
  attributes_ = std::make_unique<attribute_tables>();
  library::install(*this);
  stories::install(*this);
  grouping::install(*this);
  teamwork::install(*this);
  parameter_exchange::install(*this);
  covering_services::install(*this);
  pictures::install(*this);
  uc::install(*this);
  settings_dialog::install(*this);
  builtin_library::install(*this);
  workspace::install(*this);
  object_settings::install(*this);
  // Set last: during the installs current() is still null, which is why they are handed *this, and
  // an install that throws leaves no dangling pointer.
  g_current = this;
}

// The host's memory goes with it: blocks still live (leaks already reported) are freed.
Host::~Host() {
  // Comes first because free_data and the leak check still need the libraries' state and a current
  // host.
  unload();
  reset_libraries();
  // The element store and attribute tables are members, so they are destroyed after this, when
  // current() is already null.
  g_current = nullptr;
}

Host* Host::current() { return g_current; }

}  // namespace hostsim
