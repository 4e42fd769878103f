// A placed object's hotspots as the host reports them, its move by a host drag, and the
// interactive placement through the host's object settings dialog with its layer check.
#include "framework/library/object_placement.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>

#include "framework/app/notify.h"
#include "framework/base/host_handle.h"
#include "framework/elements/memo_release.h"
#include "framework/elements/neig_point.h"
#include "framework/elements/plan.h"
#include "framework/geometry/rounding.h"
#include "framework/library/attribute.h"
#include "framework/library/object.h"
#include "framework/library/project.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"
#include "host/object_settings_records.h"

namespace Archi_frame {
namespace {

namespace ob = host::object;
namespace eh = host::element_header;
namespace ep = host::edit_params;
namespace ah = host::attribute_header;
namespace os = host::object_settings;

constexpr int16_t layer_type = 2;
// Bits of the layer record's flags. The same values serve as the kinds passed to layer_alert,
// where 0 stands for a missing layer.
constexpr int16_t hidden = 1, locked = 2, not_in_workspace = 4;

// Names hotspot n by the object's guid. The number is narrowed to 16 bits, so it has to stay
// within 65535 or it would wrap to another hotspot.
host::neig_record hotspot_neig(const host::guid& object, int32_t n) {
  host::neig_record neig;
  neig.set<host::neig::type>(host::object_hotspot::neig_type);
  neig.set<host::neig::guid>(object);
  neig.set<host::neig::point>(static_cast<uint16_t>(n));
  neig.set<host::neig::point_flags>(0);
  return neig;
}

// One key of a finder: a coordinate, or a distance to a point rounded to 5 digits; the better
// value is the smaller unless `larger`.
struct key {
  enum { x, y, dx, dy, distance } of;
  bool larger = false;
  double value(const host_coord& c, const Archi_point& p) const {
    switch (of) {
      case x:
        return c.x();
      case y:
        return c.y();
      case dx:
        // Rounding makes nearly equal distances tie: 1.000001 and 1.000004 both become 1, and the
        // second key then decides. Plain coordinates are compared unrounded.
        return rounded_to_digits(std::fabs(c.x() - p.x()), 5);
      case dy:
        return rounded_to_digits(std::fabs(c.y() - p.y()), 5);
      case distance:
        break;
    }
    return Archi_point(c.x(), c.y(), 0.0).distance_2d(p);
  }
  // The comparison is strict, so a candidate that equals the best does not replace it and the
  // earlier hotspot stays.
  bool better(double candidate, double best) const {
    return larger ? candidate > best : candidate < best;
  }
};

// The walk of every finder: hotspots 1, 2, ... until the host has no more or the limit is
// passed; a candidate replaces the best by its first key, or by its second on an exactly equal
// first key.
bool find_hotspot(Archi_object& object, Archi_dimension_point& out, int32_t limit, key first,
                  const key* second, const Archi_point& p = {}) {
  bool found = false;
  Archi_dimension_point best;
  for (int32_t n = 1;; ++n) {
    Archi_dimension_point candidate;
    if (!object.get_hotspot(n, candidate)) break;
    // The limit is tested after the read, so with limit 3 the fourth hotspot is fetched and then
    // dropped. A negative limit stops at hotspot 1 and finds nothing.
    if (limit != 0 && n > limit) break;
    // The first hotspot is taken unconditionally, since best holds nothing to compare with yet.
    // With smallest x, then smallest y, the points (0, 5), (0, 2), (1, 0) end at (0, 2): the
    // second wins the tie on x and the third has the larger x.
    if (found) {
      const double c1 = first.value(candidate.position(), p);
      const double b1 = first.value(best.position(), p);
      const bool replaces =
          first.better(c1, b1) || (c1 == b1 && second &&
                                   second->better(second->value(candidate.position(), p),
                                                  second->value(best.position(), p)));
      if (!replaces) continue;
    }
    best = candidate;
    found = true;
  }
  if (found) out = best;
  return found;
}

bool extreme(Archi_object& o, Archi_dimension_point& out, int32_t limit, key first, key second) {
  return find_hotspot(o, out, limit, first, &second);
}

constexpr key smallest_x{key::x, false}, largest_x{key::x, true};
constexpr key smallest_y{key::y, false}, largest_y{key::y, true};

// What edit_settings holds across the dialog: the settings record with the parameter list the
// host puts into it, and the tool's defaults found before.
struct settings_session {
  host::object_settings_record settings;
  bool keep = false;
  bool saved = false;
  host::element_record defaults;
  host::element_memo_record defaults_memo;

  void release_parameters() {
    HostHandle list = settings.get<os::parameters>();
    release_parameter_list(list);
    // Cleared so that the next round of the dialog, or finish, does not release the same list
    // again.
    settings.set<os::parameters>(nullptr);
  }
  // Puts the defaults back when they were saved; the memo is released in every case.
  void finish() {
    // The defaults go back before their memo is released, because the restore still needs it. The
    // two flags differ when the host refused to give the defaults: keep alone releases the memo
    // without restoring. Resetting both makes a second call harmless to the defaults.
    release_parameters();
    if (saved) Archi_object::restore_tool_defaults(defaults, defaults_memo);
    if (keep) release_memo(defaults_memo);
    keep = saved = false;
  }
};

// The dialog, again while the user chooses another layer; the host's code at the end (0: the
// settings were accepted).
int32_t run_dialog(settings_session& s, bool check) {
  int32_t code = host::no_error;
  bool settled = false;
  // A round ends settled, with an error code, or with neither; the last shows the dialog again on
  // the same settings record, so the user's other choices carry over.
  while (code == host::no_error && !settled) {
    s.release_parameters();  // a list of an earlier round
    code = host_interface_call('OBJS', s.settings.data(), nullptr, nullptr);
    if (code != host::no_error) break;
    if (!check) {
      settled = true;
      break;
    }
    host::attribute_record layer;
    layer.set<ah::type>(layer_type);
    layer.set<ah::index>(s.settings.get<eh::layer>());
    if (host_attribute_get(layer.data()) != host::no_error) {
      // The answer is not needed, as a missing layer has no third button to accept. Cancel sets
      // the code and so ends the loop, while choosing another layer leaves it at no_error and
      // starts a new round.
      Archi_object::layer_alert(code, 0, header_name(layer.data()));
      continue;
    }
    const int16_t flags = layer.get<ah::flags>();
    const std::string name = header_name(layer.data());
    // Tested before the other bits because showing or unlocking the layer would not bring it into
    // the workspace.
    if (flags & not_in_workspace) {
      Archi_object::layer_alert(code, 4, name);
      continue;
    }
    // Locked goes before hidden: flags of 3 give kind 2, and the user gets one question instead of
    // two. Here 0 means that neither bit is set, and it is not passed on as a kind.
    const int32_t kind = (flags & locked) ? 2 : (flags & hidden) ? 1 : 0;
    if (kind == 0) {
      settled = true;
      continue;
    }
    settled = Archi_object::layer_alert(code, kind, name);
    if (settled) {
      // Unlocked and, were it hidden too, shown.
      layer.set<ah::flags>(0);
      // The host's answer becomes the result, so a refused change makes run_dialog report failure
      // although the user agreed.
      code = host_attribute_modify(layer.data(), nullptr);
    }
  }
  return code;
}

// The new object of the accepted settings; null when the part chosen places no object.
Archi_object* object_of(const host::object_settings_record& settings) {
  // The unique_ptr deletes the element when it is no object or when a later step throws; release
  // hands it to the caller once everything is set.
  std::unique_ptr<Archi_element> made(
      Archi_lib_part::create_by_index(settings.get<ob::library_index>(), 0));
  Archi_object* object = Archi_object::cast(made.get());
  if (!object) return nullptr;
  object->take_record(Archi_object::part_record(settings.data() + os::record_offset));
  if (HostHandle list = settings.get<os::parameters>()) object->take_parameters(list);
  // Set after take_record, which replaces record and header and would overwrite a layer put in
  // earlier.
  object->put_layer_index(settings.get<eh::layer>());
  made.release();
  return object;
}

}  // namespace

// ---- Hotspots

bool Archi_object::get_hotspot(int32_t n, Archi_dimension_point& out) {
  return neig_point(host::object_hotspot::neig_type, get_guid(), ob::type, get_index(), uint32_t(n),
                    out);
}

// In these eight finders the first word of the name is the deciding key and the second breaks
// ties, so left_bottom and bottom_left can differ: of (0, 3) and (2, 0), the former gives (0, 3)
// and the latter (2, 0).
bool Archi_object::hotspot_left_bottom(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, smallest_x, smallest_y);
}
bool Archi_object::hotspot_left_top(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, smallest_x, largest_y);
}
bool Archi_object::hotspot_right_bottom(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, largest_x, smallest_y);
}
bool Archi_object::hotspot_right_top(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, largest_x, largest_y);
}
bool Archi_object::hotspot_top_left(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, largest_y, smallest_x);
}
bool Archi_object::hotspot_top_right(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, largest_y, largest_x);
}
bool Archi_object::hotspot_bottom_left(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, smallest_y, smallest_x);
}
bool Archi_object::hotspot_bottom_right(Archi_dimension_point& out, int32_t limit) {
  return extreme(*this, out, limit, smallest_y, largest_x);
}

bool Archi_object::hotspot_nearest(const Archi_point& p, Archi_dimension_point& out,
                                   int32_t limit) {
  return find_hotspot(*this, out, limit, key{key::distance}, nullptr, p);
}
// The distance along x decides and the distance along y breaks ties. From (0, 0), the hotspots (1,
// 5) and (-1, 2) are both 1 away in x, so the second is chosen for its smaller y distance.
bool Archi_object::hotspot_nearest_x(const Archi_point& p, Archi_dimension_point& out,
                                     int32_t limit) {
  const key second{key::dy};
  return find_hotspot(*this, out, limit, key{key::dx}, &second, p);
}
bool Archi_object::hotspot_nearest_y(const Archi_point& p, Archi_dimension_point& out,
                                     int32_t limit) {
  const key second{key::dx};
  return find_hotspot(*this, out, limit, key{key::dy}, &second, p);
}

Archi_rect Archi_object::hotspot_bounds(int32_t count) {
  Archi_rect box;
  bool first = true;
  for (int32_t n = 1; n <= count; ++n) {
    host::neig_record neig = hotspot_neig(get_guid(), n);
    host_coord xy;
    // The walk ends at the first hotspot the host cannot convert, so a count larger than the
    // object has is allowed. The box then covers those read so far.
    if (host_utility_call('NTOC', neig.data(), xy.bytes, nullptr) != host::no_error) break;
    const Archi_point p(xy.x(), xy.y(), 0.0);
    // The first point sets both corners; otherwise the default box's own corners would be included
    // in the result.
    if (first) {
      box.set_min_corner(p);
      box.set_max_corner(p);
      first = false;
    } else {
      box.include(p);
    }
  }
  return box;
}

Archi_point Archi_object::hotspot_centre(int32_t count) {
  const Archi_rect box = hotspot_bounds(count);
  const Archi_point lo = box.min_corner(), hi = box.max_corner();
  return {lo.x() + (hi.x() - lo.x()) / 2, lo.y() + (hi.y() - lo.y()) / 2, 0.0};
}

// ---- Moving

bool Archi_object::move_to(const Archi_point& target) {
  // The two points describe a displacement, not just a goal: from (1, 1) to (4, 1) the element
  // moves 3 along x. The stored position therefore has to match the host's, or the element ends up
  // beside the target.
  host::edit_params_record params;
  params.set<ep::edit_code>('DRAG');
  params.set<ep::with_delete>(1);
  const Archi_point from = get_position();
  params.set<ep::first_x>(from.x());
  params.set<ep::first_y>(from.y());
  params.set<ep::first_z>(from.z());
  params.set<ep::second_x>(target.x());
  params.set<ep::second_y>(target.y());
  params.set<ep::second_z>(target.z());
  host_handle neigs(host::neig::size);
  if (!neigs.ok()) return false;
  host::neig_record neig;
  neig.set<host::neig::type>(host::object_hotspot::neig_type);
  neig.set<host::neig::guid>(get_guid());
  neigs.put(0, neig.data(), host::neig::size);
  const int32_t answer = host_element_edit(neigs.get(), 1, params.data());
  neigs.free();
  if (answer != host::no_error) return false;
  // Follows only after the host has accepted the drag, so a refused move leaves the stored
  // position and the modified flag alone.
  set_position(target);
  return true;
}

// ---- Interactive placement

bool Archi_object::layer_alert(int32_t& code, int32_t kind, const std::string& layer_name) {
  const char* text = "";
  const char* third = "";
  // The fragments end in mid-sentence because the message continues them. Kind 1 for a layer Walls
  // reads: The Layer named "Walls" is hidden.  Please show it or select another layer for this
  // tool.
  switch (kind) {
    case 0:
      text = "missing.  Please";
      break;
    case 1:
      text = "hidden.  Please show it or";
      third = "Show Layer";
      break;
    case 2:
      text = "locked.  Please unlock it or";
      third = "Unlock Layer";
      break;
    case 4:
      text = "not in the current workspace.  Please";
      break;
    default:
      break;
  }
  const std::string message =
      "The Layer named \"" + layer_name + "\" is " + text + " select another layer for this tool.";
  Archi_message notice("Information");
  const int32_t button =
      notice.show_alert(-2, "Editing...", message, "Choose Layer", "Cancel", third);
  // Choosing another layer and cancelling both return false; only the code tells them apart, so
  // callers have to look at it. Any answer other than 1 or 3 counts as Cancel.
  if (button == 1) return false;
  if (button == 3) return true;
  code = host::err_cancel;
  return false;
}

bool Archi_object::save_tool_defaults(host::element_record& record,
                                      host::element_memo_record& memo) {
  record.clear();
  memo.clear();
  record.set<eh::type>(ob::type);
  record.set<eh::variation>(0);
  return host_element_get_defaults(record.data(), memo.data()) == host::no_error;
}

void Archi_object::restore_tool_defaults(const host::element_record& record,
                                         const host::element_memo_record& memo) {
  // The full mask makes the saved record replace the defaults as a whole, so no setting made in
  // the dialog stays behind.
  const host::element_record& mask = host::full_element_mask();
  host_element_change_defaults(record.data(), memo.data(), mask.data());
}

Archi_object* Archi_object::edit_settings(Archi_object*& io, bool keep, uint32_t variation,
                                          bool check) {
  if (!io) return nullptr;
  settings_session s;
  s.settings.set<eh::type>(ob::type);
  s.settings.set<eh::variation>(variation);
  s.keep = keep;
  // Has to come before store_as_tool_defaults, which overwrites the very defaults being saved.
  if (keep) s.saved = save_tool_defaults(s.defaults, s.defaults_memo);
  Archi_object* made = nullptr;
  try {
    io->store_as_tool_defaults(&current_project().get_plan());
    // The dialog's record holds the library index at the same offset as an element record. It is
    // copied as bytes because the field is reached through a byte pointer.
    std::memcpy(s.settings.data() + ob::library_index::offset, io->library_index_field(),
                sizeof(int32_t));
    if (run_dialog(s, check) == host::no_error) made = object_of(s.settings);
    if (made) {
      // The copy is complete before the old object is deleted, so a failed allocation leaves io
      // valid and unchanged. After a success, other pointers to the old object are dangling.
      if (auto* copy = new (std::nothrow) Archi_object(*made)) {
        delete io;
        io = copy;
      }
    }
  } catch (...) {
    // settings_session has no destructor to clean up, so finish has to run here as well as on the
    // normal path, or the defaults and the parameter list would be left as they are.
    delete made;
    s.finish();
    throw;
  }
  s.finish();
  return made;
}

// ---- The defaults keeper

Archi_defaults_keeper::Archi_defaults_keeper() : unwinding_(std::uncaught_exceptions()) {
  record_.set<eh::type>(ob::type);
  saved_ = host_element_get_defaults(record_.data(), memo_.data()) == host::no_error;
}

Archi_defaults_keeper::~Archi_defaults_keeper() {
  // Acts only when more exceptions are in flight than at construction, meaning that this scope is
  // being left by one. A keeper built during another unwinding starts at 1 and waits for 2. On a
  // normal exit, restoring is up to an explicit call of restore.
  if (done_ || std::uncaught_exceptions() <= unwinding_) return;
  // An exception escaping a destructor during unwinding would terminate the program.
  try {
    restore();
  } catch (...) {
  }
}

void Archi_defaults_keeper::restore() {
  if (done_) return;
  // Set before the work, so that if the restore throws, the destructor does not try it a second
  // time.
  done_ = true;
  if (saved_) Archi_object::restore_tool_defaults(record_, memo_);
  release_memo(memo_);
}

}  // namespace Archi_frame
