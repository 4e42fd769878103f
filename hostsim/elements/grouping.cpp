/*
 * Keeps one grouping state for the whole process, which the two handlers read or count in and
 * which reset puts back to its defaults.
 */
#include "hostsim/elements/grouping.h"

#include "host/arc_group_records.h"
#include "host/codes.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::grouping {
namespace {

state& st() {
  static state s;
  return s;
}

}  // namespace

state& current() { return st(); }

void element_created(stored_element& e) {
  if (e.type() == host::group_element::type)
    e.record.set<hostsim::layout::element_header::group_guid>(e.guid());
}

// Assigns into the same object, so references obtained from current() stay valid and see the
// cleared values.
void reset() { st() = state{}; }

void install(Host& h) {
  h.set_family_handler("environment_call", 'ISAG', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    *static_cast<unsigned char*>(p1) = st().automatic ? 1 : 0;
    return host::no_error;
  });
  h.set_family_handler("database_call", 'DRDB', [&h](void*, void*, void*) {
    ++st().redraws;
    h.add_to_transcript("view", "redrawn");
    return host::no_error;
  });
}

}  // namespace hostsim::grouping
