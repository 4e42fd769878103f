// The drawing's databases and windows, scale, zoom, id lists and rebuild requests.
#include "framework/elements/drawing.h"

#include "framework/base/host_handle.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace di = host::database_info;
namespace zb = host::zoom_box;

}  // namespace

host::database_info_record Archi_drawing::database_record(uint32_t kind, const database_id& id) {
  host::database_info_record r;
  r.set<di::type>(int32_t(kind));
  r.set<di::id>(id);
  return r;
}

double Archi_drawing::get_scale() {
  double scale = 0.0;
  // A failed read gives 0.0, so test the scale before dividing by it.
  if (host_database_call('GSCL', &scale, nullptr, nullptr) != host::no_error) return 0.0;
  return scale;
}

bool Archi_drawing::set_scale(double scale) {
  return host_database_call('CDRS', &scale, nullptr, nullptr) == host::no_error;
}

bool Archi_drawing::get_database_info(host::database_info_record& info) {
  // Cleared first, so no field keeps a value from an earlier use of the record.
  info.clear();
  return host_database_call('GDAT', info.data(), nullptr, nullptr) == host::no_error;
}

// The window's database need not be the current one: set_database() changes the current database
// without a window call. get_section_line() therefore reads both, one to restore and one to match
// markers against.
bool Archi_drawing::get_window_info(host::database_info_record& info) {
  info.clear();
  return host_database_call('GWIN', info.data(), nullptr, nullptr) == host::no_error;
}

bool Archi_drawing::set_database(const host::database_info_record& info) {
  // The host gets a writable copy, so the caller's record stays as it was and can be passed again
  // later, as saved_ is.
  host::database_info_record copy = info;
  return host_database_call('CDAT', copy.data(), nullptr, nullptr) == host::no_error;
}

bool Archi_drawing::set_database_by_id(uint32_t kind, const database_id& id) {
  return set_database(database_record(kind, id));
}

bool Archi_drawing::show_window(const host::database_info_record& info) {
  host::database_info_record copy = info;
  return host_action_call('CHWD', copy.data(), nullptr, nullptr) == host::no_error;
}

bool Archi_drawing::show_window_by_id(uint32_t kind, const database_id& id) {
  return show_window(database_record(kind, id));
}

bool Archi_drawing::switch_to_plan() {
  // Must come before the switch, because afterwards the host would report the floor plan. There is
  // room for one saved database: a second switch without a restore between them saves the floor
  // plan over the first.
  get_database_info(saved_);
  set_database(database_record(host::database_info::floor_plan, {}));
  switched_ = true;
  return true;
}

bool Archi_drawing::show_plan_window() {
  get_database_info(saved_);
  const bool ok = show_window(database_record(host::database_info::floor_plan, {}));
  if (ok) switched_ = true;
  return ok;
}

bool Archi_drawing::restore_database() {
  // Only the current database is put back. After show_plan_window() the floor plan's window stays
  // in front, since no window call is made here.
  if (switched_) set_database(saved_);
  return true;
}

bool Archi_drawing::list_ids(host::fourcc code, std::vector<database_id>& ids) {
  host_block owned;
  if (host_database_call(code, owned.receive(), nullptr, nullptr) != host::no_error) return false;
  const HostPtr block = owned.get();
  // No block means there are no ids of this kind, which is a success; the list keeps what it held.
  if (!block) return true;
  // Whole ids within the block's size.
  const int32_t n = std::max<int32_t>(BMGetPtrSize(block), 0) / 8;
  // A block of 20 bytes gives 20 / 8 = 2 ids, read at offsets 0 and 8; the last 4 bytes are
  // ignored. A negative size counts as 0.
  for (int32_t i = 0; i < n; ++i) {
    database_id id;
    std::memcpy(id.data(), block + std::size_t(i) * 8, 8);
    ids.push_back(id);
  }
  return true;
}

// These differ only in the code they send. As ids are appended, several kinds can be gathered in
// one list, but the ids do not say which kind they came from.
bool Archi_drawing::list_ids_gd3d(std::vector<database_id>& ids) { return list_ids('GD3D', ids); }
bool Archi_drawing::list_ids_gddi(std::vector<database_id>& ids) { return list_ids('GDDI', ids); }
bool Archi_drawing::list_ids_gedi(std::vector<database_id>& ids) { return list_ids('GEDI', ids); }
bool Archi_drawing::list_ids_gied(std::vector<database_id>& ids) { return list_ids('GIED', ids); }
bool Archi_drawing::list_ids_gsdi(std::vector<database_id>& ids) { return list_ids('GSDI', ids); }
bool Archi_drawing::list_ids_gldi(std::vector<database_id>& ids) { return list_ids('GLDI', ids); }
bool Archi_drawing::list_ids_gmdi(std::vector<database_id>& ids) { return list_ids('GMDI', ids); }
bool Archi_drawing::list_ids_gwdi(std::vector<database_id>& ids) { return list_ids('GWDI', ids); }

Archi_rect Archi_drawing::get_zoom() {
  host::zoom_box_record box;
  if (host_database_call('GZOM', box.data(), nullptr, nullptr) != host::no_error) return {};
  return Archi_rect(Archi_point(box.get<zb::min_x>(), box.get<zb::min_y>(), 0),
                    Archi_point(box.get<zb::max_x>(), box.get<zb::max_y>(), 0));
}

// Only x and y (0 and 1) reach the host; the rectangle's z is dropped.
bool Archi_drawing::set_zoom(const Archi_rect& r) {
  host::zoom_box_record box;
  box.set<zb::min_x>(r.min(0));
  box.set<zb::min_y>(r.min(1));
  box.set<zb::max_x>(r.max(0));
  box.set<zb::max_y>(r.max(1));
  return host_database_call('SZOM', box.data(), nullptr, nullptr) == host::no_error;
}

bool Archi_drawing::reset_zoom() {
  // The same code as set_zoom(), with null in place of the box.
  return host_database_call('SZOM', nullptr, nullptr, nullptr) == host::no_error;
}

int32_t Archi_drawing::rebuild_database() {
  // The host's code is passed on as it is: compare it with host::no_error, do not test it as a
  // bool.
  return host_database_call('RBDB', nullptr, nullptr, nullptr);
}

void Archi_drawing::regenerate() {
  // The host reads this flag through its address; its answer is not passed on.
  unsigned char regenerate_views = 1;
  host_action_call('RBLD', &regenerate_views, nullptr, nullptr);
}

bool Archi_drawing::action_doom() {
  return host_action_call('DOOM', nullptr, nullptr, nullptr) == host::no_error;
}

}  // namespace Archi_frame
