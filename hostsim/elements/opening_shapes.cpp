/*
 * Stores what tests set about openings and wall ends in maps keyed by GUID bytes, and answers a
 * database call from the frames. The setters take any GUID and replace an earlier value; only the
 * installed handler checks that the element exists and is a door or window. reset empties the maps
 * but leaves the handler installed, which then refuses for want of a frame.
 */
#include "hostsim/elements/opening_shapes.h"

#include <array>
#include <map>
#include <utility>

#include "host/codes.h"
#include "host/element_records.h"
#include "host/wall_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::opening_shapes {
namespace {

using key = std::array<unsigned char, 16>;
struct shapes {
  std::map<key, frame> frames;
  std::map<key, arch> arches;
  std::map<std::pair<key, bool>, std::vector<recess_point>> recesses;
};

shapes& state() {
  static shapes s;
  return s;
}

}  // namespace

void set_frame(const host::guid& opening, frame f) { state().frames[opening.bytes] = f; }
std::optional<frame> frame_of(const host::guid& opening) {
  auto it = state().frames.find(opening.bytes);
  if (it == state().frames.end()) return std::nullopt;
  return it->second;
}

void set_arched_head(const host::guid& opening, arch a) { state().arches[opening.bytes] = a; }
std::optional<arch> arch_of(const host::guid& opening) {
  auto it = state().arches.find(opening.bytes);
  if (it == state().arches.end()) return std::nullopt;
  return it->second;
}

void set_end_recess(const host::guid& wall, bool far_end, std::vector<recess_point> points) {
  // An empty list is stored too, so recess_of then returns a pointer to an empty vector and not
  // null.
  state().recesses[{wall.bytes, far_end}] = std::move(points);
}
const std::vector<recess_point>* recess_of(const host::guid& wall, bool far_end) {
  auto it = state().recesses.find({wall.bytes, far_end});
  return it == state().recesses.end() ? nullptr : &it->second;
}

void install(Host& h) {
  element_store& st = h.elements();
  // The handler holds a reference to the host's element store, so the store has to live as long as
  // the handler can be called.
  h.set_family_handler("database_call", 'GFRA', [&st](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    const host::guid g = host::read<hostsim::layout::element_header::guid>(p1);
    const stored_element* o = st.find(g);
    if (!o || (o->type() != host::opening::window_type && o->type() != host::opening::door_type))
      return host::err_bad_parameter;
    const std::optional<frame> f = frame_of(g);
    if (!f) return host::err_bad_parameter;
    namespace fr = hostsim::layout::opening_frame;
    // Written only after the last refusal, so a refused call leaves p2 untouched.
    host::write<fr::left>(p2, f->left);
    host::write<fr::bottom>(p2, f->bottom);
    host::write<fr::right>(p2, f->right);
    host::write<fr::top>(p2, f->top);
    return host::no_error;
  });
}

void reset() { state() = shapes{}; }

}  // namespace hostsim::opening_shapes
