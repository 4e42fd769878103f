// The operations of an element that act on it through the host's services other than reading
// and writing its record: following the user's transformation, editing by code, observers, user
// data, locks, teamwork reservation, the group and selection tests, and its neig.
#include <algorithm>
#include <vector>

#include "framework/app/event.h"
#include "framework/base/host_handle.h"
#include "framework/elements/drawing.h"
#include "framework/elements/element.h"
#include "framework/elements/group_suspension.h"
#include "framework/elements/neig.h"
#include "framework/elements/select.h"
#include "framework/elements/user_data.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace eh = host::element_header;
namespace ep = host::edit_params;
namespace tr = host::transform;

// Pairs of element type and neig type. Type 3 has no row, so element_type_to_neig answers 0 for
// it.
constexpr uint32_t neig_table[][2] = {
    {1, 1},   {2, 5},   {4, 9},   {5, 11},  {6, 13},  {7, 14},  {8, 15},  {9, 17},  {10, 20},
    {11, 26}, {12, 27}, {13, 28}, {14, 30}, {15, 31}, {16, 32}, {17, 35}, {18, 38}, {19, 40},
    {20, 42}, {21, 44}, {22, 46}, {23, 48}, {24, 49}, {25, 51}, {26, 52},
};

// The edit parameters that repeat the transformation T.
host::edit_params_record edit_of(const host::transform_record& t) {
  // Starts all zero, so whatever a case below leaves unset reaches the host as zero.
  host::edit_params_record p;
  const host::fourcc code = t.get<tr::edit_code>();
  const double ox = t.get<tr::origin_x>(), oy = t.get<tr::origin_y>();
  const double dx = t.get<tr::displacement_x>(), dy = t.get<tr::displacement_y>();
  const double dz = t.get<tr::vertical_displacement>();
  auto begin = [&p](double x, double y, double z) {
    p.set<ep::first_x>(x);
    p.set<ep::first_y>(y);
    p.set<ep::first_z>(z);
  };
  auto end = [&p](double x, double y, double z) {
    p.set<ep::second_x>(x);
    p.set<ep::second_y>(y);
    p.set<ep::second_z>(z);
  };
  switch (code) {
    // The turn is given by two points around the origin: one unit along x from it, and the origin
    // plus the rotation vector. Origin (2, 3) with rotation (0, 1) gives (3, 3) to (2, 4), a
    // quarter turn.
    case 'ROTZ':
      p.set<ep::origin_x>(ox);
      p.set<ep::origin_y>(oy);
      begin(ox + 1.0, oy, 0);
      end(ox + t.get<tr::rotation_x>(), oy + t.get<tr::rotation_y>(), 0);
      break;
    // The ratio is expressed as a length: the first and second points lie one unit apart, and the
    // reference point lies the ratio away from the first. Origin (5, 0) with ratio 2 gives 5, 6
    // and 7 on x, so a length of 1 becomes 2.
    case 'RSIZ':
      begin(ox, oy, 0);
      end(ox + 1.0, oy, 0);
      p.set<ep::resize_reference_x>(ox + t.get<tr::resize_ratio>());
      p.set<ep::resize_reference_y>(oy);
      break;
    // The first point stays at zero, so the second is the displacement itself.
    case 'STRE':
      end(dx, dy, 0);
      break;
    case 'VSTR':
      end(0, 0, dz);
      break;
    // Unlike a plain stretch, these two anchor the displacement at the origin: origin (4, 1) moved
    // by (2, 0) gives (4, 1) to (6, 1).
    case 'PHST':
    case 'PDST':
      begin(ox, oy, 0);
      end(ox + dx, oy + dy, 0);
      break;
    case 'DRAG':
      end(dx, dy, dz);
      break;
    case 'ELEV':
      end(0, 0, dz);
      break;
    // The mirror line runs through the origin; its second point is the origin plus the axis
    // direction, not the direction alone.
    case 'MIRR':
      begin(ox, oy, 0);
      end(ox + t.get<tr::mirror_axis_x>(), oy + t.get<tr::mirror_axis_y>(), 0);
      break;
    default:
      return p;  // all zero, code 0
  }
  // Set only after a known case, so an unknown code can't reach the host with half-filled
  // parameters.
  p.set<ep::edit_code>(code);
  return p;
}

// A list of GUIDs for the host in one handle; false when the host gives none.
bool guid_list(const std::vector<host::guid>& guids, host_handle& list) {
  *list.receive() = BMAllocateHandle(int32_t(guids.size() * sizeof(host::guid)), 2, 0);
  if (!list.ok()) return false;
  list.put_all(guids);
  return true;
}

// Reserves the GUIDs; the host's conflict list goes into the output (whole GUIDs within the
// handle and the count) and is freed on every way.
bool reserve_guids(const std::vector<host::guid>& guids, std::vector<host::guid>* conflicts) {
  // The handle must hold the whole list before the host call; without it nothing is reserved and
  // the conflict list keeps its old content.
  host_handle list;
  if (!guid_list(guids, list)) return false;
  host_handle taken;
  int32_t count = 0;
  // A caller that passes no conflict list makes the host get null for both outputs, and the count
  // stays 0.
  const int32_t answer = host_teamwork_reserve_elements(list.get(), int32_t(guids.size()),
                                                        conflicts ? taken.receive() : nullptr,
                                                        conflicts ? &count : nullptr);
  // Runs whatever the host answered, so old entries are gone even when the reservation fails.
  if (conflicts) {
    conflicts->clear();
    for (const auto& g : taken.entries<sizeof(host::guid)>(count))
      conflicts->push_back(host::read<host::field<host::guid, 0>>(g.data()));
  }
  return answer == host::no_error;
}

bool release_guids(const std::vector<host::guid>& guids) {
  host_handle list;
  if (!guid_list(guids, list)) return false;
  return host_teamwork_release_elements(list.get(), int32_t(guids.size())) == host::no_error;
}

// Keeps the order of the set but skips picks without an element, so the result can be shorter than
// the set, or empty.
std::vector<host::guid> guids_of(const Archi_select& set) {
  std::vector<host::guid> out;
  for (int32_t i = 0; i < set.count(); ++i)
    if (const Archi_element* e = set.pick_at(i)->get_element()) out.push_back(e->get_guid());
  return out;
}

}  // namespace

uint32_t element_type_to_neig(uint32_t type) {
  for (const auto& [element, neig] : neig_table)
    if (element == type) return neig;
  return 0;
}

// The reverse direction asks the host instead of searching neig_table; 0 stands for a failed call.
uint32_t neig_to_element_type(uint32_t neig_type) {
  uint32_t type = 0;
  if (host_utility_call('NTOE', &neig_type, &type, nullptr) != host::no_error) return 0;
  return type;
}

host::neig_record Archi_element::get_neig() const {
  if (neig_) {
    // The header's GUID replaces the one in the copy, since set_head or a write may have changed
    // the header after the pick. The held neig itself stays as it was.
    host::neig_record copy = *neig_;
    copy.set<host::neig::guid>(get_guid());
    return copy;
  }
  host::neig_record neig;
  // An element without a type gets a blank neig, without even its GUID.
  if (get_type() == 0) return neig;
  neig.set<host::neig::type>(element_type_to_neig(get_type()));
  neig.set<host::neig::guid>(get_guid());
  neig.set<host::neig::point>(1);
  return neig;
}

// ---------------------------------------------------------------- edits

bool Archi_element::follow_transformation(const Archi_element_event& event) {
  // Other events answer false before the host is asked for a transformation.
  if (event.event_code() != 4) return false;
  host::transform_record t;
  if (host_notify_get_transform(t.data()) != host::no_error) return false;
  host::edit_params_record params = edit_of(t);
  // Added here because edit_of leaves it zero; it applies even when the code was unknown.
  params.set<ep::with_delete>(1);
  host_handle neig(host::neig::size);
  if (!neig.ok()) return false;
  // The neig is built first and then copied into the handle, as the host takes a list of neigs,
  // here of length 1.
  const host::neig_record n = get_neig();
  neig.put(0, n.data(), host::neig::size);
  const int32_t answer = host_element_edit(neig.get(), 1, params.data());
  if (answer != host::no_error) host_report_write("Error in host_element_edit", 1);
  return answer == host::no_error;
}

// Passes the caller's parameters on unchanged and, unlike follow_transformation, reports no error
// text. The header and the modified flag of this wrapper are not updated by the edit.
bool Archi_element::edit(const host::edit_params_record& params) {
  host_handle neig(host::neig::size);
  if (!neig.ok()) return false;
  const host::neig_record n = get_neig();
  neig.put(0, n.data(), host::neig::size);
  return host_element_edit(neig.get(), 1, params.data()) == host::no_error;
}

// ---------------------------------------------------------------- observers

bool Archi_element::observe(bool check_first) {
  // The check costs a full host listing; when that listing fails, is_observed answers false and
  // the attach is still tried.
  if (check_first && is_observed()) return true;
  return host_element_attach_observer(header_.data(), 0) == host::no_error;
}

bool Archi_element::stop_observing() {
  return host_element_detach_observer(header_.data()) == host::no_error;
}

// One host listing per call; the list is read by whole headers within the handle and the count.
bool Archi_element::is_observed() {
  host_handle list;
  int32_t count = 0;
  if (host_element_list_observed(list.receive(), &count) != host::no_error) return false;
  // Observed headers are matched by GUID alone; type and index play no part.
  const host::guid mine = get_guid();
  const auto headers = list.entries<eh::size>(count);
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return h.template get<eh::guid>() == mine; });
}

// ---------------------------------------------------------------- user data

bool Archi_element::set_user_data(const element_user_data& data) {
  return host_element_set_user_data(header_.data(), data.record().data()) == host::no_error;
}

bool Archi_element::get_user_data(element_user_data& data) {
  return host_element_get_user_data(header_.data(), data.record().data(), 0) == host::no_error;
}

bool Archi_element::delete_user_data() {
  return host_element_clear_user_data(header_.data()) == host::no_error;
}

// ---------------------------------------------------------------- locks and teamwork

// 'LOCK' or 'ULCK' of a one-header list holding the type and index; the answer is not reported.
static void tool_on_element(const Archi_element& e, host::fourcc code) {
  host_handle list(eh::size);
  if (!list.ok()) return;
  // A fresh header is used, so the host sees just the type and index and none of the element's
  // other header fields.
  host::element_header_record h;
  h.set<eh::type>(e.get_type());
  h.set<eh::index>(e.get_index());
  list.put(0, h.data(), eh::size);
  host_element_tool(list.get(), 1, code, nullptr);
}

void Archi_element::lock() { tool_on_element(*this, 'LOCK'); }
void Archi_element::unlock() { tool_on_element(*this, 'ULCK'); }

bool Archi_element::release() { return release_guids({get_guid()}); }

// The single-element form of Archi_drawing::reserve_elements; both go through reserve_guids and
// treat the conflict list alike.
bool Archi_element::reserve(std::vector<host::guid>* conflicts) {
  return reserve_guids({get_guid()}, conflicts);
}

bool Archi_drawing::release_elements(const Archi_select& set) {
  const std::vector<host::guid> guids = guids_of(set);
  // A set that yields no GUIDs answers false without calling the host.
  return !guids.empty() && release_guids(guids);
}

bool Archi_drawing::reserve_elements(const Archi_select& set, std::vector<host::guid>* conflicts) {
  const std::vector<host::guid> guids = guids_of(set);
  // With no GUIDs the host call is skipped, and the conflict list is then not cleared either.
  return !guids.empty() && reserve_guids(guids, conflicts);
}

// ---------------------------------------------------------------- tests

bool Archi_element::is_grouped() const {
  // Tested before the suspension, so an element with a second GUID counts as grouped even while
  // groups are suspended; only the group GUID is ignored then.
  if (!header_.get<eh::second_guid>().is_null()) return true;
  if (group_suspension()) return false;
  return !header_.get<eh::group_guid>().is_null();
}

// The GUID is compared first: only a neig of this element is asked for its element type.
bool Archi_element::is_selected() const {
  host::selection_info_record info;
  host_handle neigs;
  const int32_t answer = host_selection_get(info.data(), neigs.receive(), false);
  // The region handle that came with the selection info is taken over before the first return, so
  // it is held by a host_handle on each way out.
  host_handle region;
  *region.receive() = info.get<host::selection_info::region>();
  // A kind of 0 is answered as not selected, without walking the neigs.
  if (answer != host::no_error || info.get<host::selection_info::kind>() == 0) return false;
  const host::guid mine = get_guid();
  // No count is at hand here, so the largest value is passed and the size of the handle alone
  // limits the walk.
  for (const auto& n : neigs.entries<host::neig::size>(INT64_MAX))
    if (n.get<host::neig::guid>() == mine &&
        neig_to_element_type(n.get<host::neig::type>()) == get_type())
      return true;
  return false;
}

}  // namespace Archi_frame
