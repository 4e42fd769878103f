/*
 * Builds and tears down the one simulated host a process may have at a time. The constructor turns
 * down a second host, clears the state the libraries keep outside the host object, and then
 * installs one subsystem after another into the new host. The destructor unloads first, clears the
 * same state and gives up the place. In between, current() hands the live host to code that is not
 * given one, such as the built-in library's search by object type.
 */
#include "hostsim/host.h"

#include <stdexcept>

#include "hostsim/attributes.h"
#include "hostsim/covering_services.h"
#include "hostsim/dg.h"
#include "hostsim/dispatch.h"
#include "hostsim/components.h"
#include "hostsim/element_links.h"
#include "hostsim/element_sets.h"
#include "hostsim/environment.h"
#include "hostsim/faults.h"
#include "hostsim/elements.h"
#include "hostsim/files.h"
#include "hostsim/geometry_lib.h"
#include "hostsim/gdi.h"
#include "hostsim/library.h"
#include "hostsim/pictures.h"
#include "hostsim/placed_parts.h"
#include "hostsim/uc.h"
#include "hostsim/memory.h"
#include "hostsim/model3d.h"
#include "hostsim/module_data.h"
#include "hostsim/object_hotspots.h"
#include "hostsim/object_settings.h"
#include "hostsim/opening_shapes.h"
#include "hostsim/parameter_exchange.h"
#include "hostsim/polygon2d.h"
#include "hostsim/progress.h"
#include "hostsim/resources.h"
#include "hostsim/walls.h"
#include "hostsim/stories.h"
#include "hostsim/root_memory.h"
#include "hostsim/teamwork.h"
#include "hostsim/settings_dialog.h"
#include "hostsim/builtin_library.h"
#include "hostsim/workspace.h"
#include "hostsim/solid_links.h"
#include "hostsim/user_actions.h"
#include "hostsim/grouping.h"
#include "hostsim/scenario_model.h"
#include "hostsim/wall_joins.h"
#include "hostsim/windows.h"

namespace hostsim {
namespace {

// Not an owner: whoever made the host destroys it. Null while a constructor is still running.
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
  faults::reset();
  teamwork::reset();
  parameter_exchange::reset();
  model3d::reset();
  wall_joins::reset();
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
  // Must come before the resets, which would otherwise wipe the library state of the host that is
  // still alive.
  if (g_current) throw std::logic_error("hostsim::Host: another host is alive");
  reset_libraries();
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
  // reset_libraries has already filled in the standard parts; this adds the 'COMP' and 'CLST'
  // handlers.
  library::install(*this);
  stories::install(*this);
  grouping::install(*this);
  teamwork::install(*this);
  parameter_exchange::install(*this);
  covering_services::install(*this);
  pictures::install(*this);
  uc::install(*this);
  settings_dialog::install(*this);
  // Also empties the list of built-in files, which reset_libraries does not touch.
  builtin_library::install(*this);
  workspace::install(*this);
  object_settings::install(*this);
  // Comes last, so that a constructor that throws leaves no pointer to a half-built host and
  // another can be made.
  g_current = this;
}

// The host's memory goes with it: blocks still live (leaks already reported) are freed.
Host::~Host() {
  // Runs while g_current is still set and the library state still stands, so that whatever
  // unloading calls can use both.
  unload();
  reset_libraries();
  g_current = nullptr;
}

Host* Host::current() { return g_current; }

}  // namespace hostsim
