// A project for the free wall coverings: the add-on loaded, an open undo step, a covering
// library part with the parameters the writer fills, the user's points scripted and the drawn
// polyline answered as the host answers 'IPOL' in its polyline form.
#pragma once
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/free_wall.h"
#include "host/forwarders.h"
#include "host/input_records.h"
#include "host/library_records.h"
#include "host/object_records.h"
#include "host/outline_records.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "kit/hostsim_fixture.h"

namespace free_wall_kit {

namespace eh = host::element_header;
namespace hp = host::parameter;

// The covering's parameters: the single values, then the arrays.
inline const char* const single_names[] = {
    "ac_accessory_debug", "ac_refside",   "ac_wall_radius", "ac_wall_resol",
    "ac_wall_length",     "BEGA",         "ENDA",           "ac_wall_height",
    "ac_wall_thk1",       "ac_wall_thk2", "ac_left_mat",    "ac_right_mat",
    "ac_edge_mat",        "ac_wall_pen",  "ac_cont_pen",    "ac_back_pen",
    "ac_fill_pen",        "ac_fill_type", "ac_line_type"};
inline const char* const array_names[] = {"ac_angles", "ac_side_poly", "ac_wd_poly", "ac_bot_poly",
                                          "ac_top_poly"};

// The vector counts from 0, but `answer_polyline` hands the points over from slot 1, so
// `points[0]` becomes point 1 for the add-on.
struct drawn_polyline {
  std::vector<std::pair<double, double>> points;  // 1 .. n
  // The first point is written to the record unchanged, so it uses the host's count from 1: {2,
  // 0.5} bends the side from `points[1]` to `points[2]`.
  std::vector<std::pair<int32_t, double>> arcs;   // first point and sweep
  bool open = true;
};

// Answers the next 'IPOL' with the polyline: its handles go to the add-on to release.
inline int32_t answer_polyline(const drawn_polyline& d, void* record) {
  namespace pi = host::polygon_input;
  const auto n = int32_t(d.points.size());
  // One 16-byte slot more than there are points, because slot 0 stays unused: three points take 64
  // bytes and start at offsets 16, 32 and 48.
  HostHandle coords = BMAllocateHandle((n + 1) * 16, 2, 0);
  if (!coords) return host::err_memory_full;
  for (int32_t i = 0; i < n; ++i) {
    host::write<host::coord::x>(*coords + (i + 1) * 16, d.points[std::size_t(i)].first);
    host::write<host::coord::y>(*coords + (i + 1) * 16, d.points[std::size_t(i)].second);
  }
  HostHandle arcs = nullptr;
  // Without arcs the record gets a null handle together with an arc count of 0.
  if (!d.arcs.empty()) {
    arcs = BMAllocateHandle(int32_t(d.arcs.size() * host::arc::size), 2, 0);
    if (!arcs) {
      // The record does not hold the coordinates yet, so nobody else could release them on this
      // way out.
      BMKillHandle(&coords);
      return host::err_memory_full;
    }
    for (std::size_t i = 0; i < d.arcs.size(); ++i) {
      char* a = *arcs + i * host::arc::size;
      host::write<host::arc::begin>(a, d.arcs[i].first);
      // An arc spans exactly one side, from its first point to the next one.
      host::write<host::arc::end>(a, d.arcs[i].first + 1);
      host::write<host::arc::angle>(a, d.arcs[i].second);
    }
  }
  // The record is written only once both allocations have succeeded, so a failed answer leaves it
  // untouched.
  host::write<pi::vertices>(record, coords);
  host::write<pi::arcs>(record, arcs);
  host::write<pi::count>(record, n);
  host::write<pi::arc_count>(record, int32_t(d.arcs.size()));
  host::write<pi::open>(record, d.open ? 1 : 0);
  return host::no_error;
}

// Fixture for placing free coverings: a test calls `draw` to script the input, then `place`, and
// reads the result back through `live`, `param` and `cells`. `settings_` and `memo_` are the
// defaults passed to the add-on.
class free_walls : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    // A failure here leaves `SetUp` at once and skips the test body, but `TearDown` still runs,
    // with no parameter list made.
    ASSERT_EQ(host_undo_open(u"Create Coverings"), host::no_error);
    hostsim::library::part_spec spec;
    spec.document_name = u"Wall Covering";
    spec.file_name = u"Wall Covering.lpo";
    spec.own_id = "{WALL-COVERING}";
    library_index_ = hostsim::library::add(spec).index();
    settings_.set<eh::type>(host::object::type);
    settings_.set<eh::layer>(1);
    settings_.set<host::object::library_index>(library_index_);
    make_parameters();
  }
  void TearDown() override {
    HostHandle list = memo_.get<host::element_memo::parameters>();
    coverings::release_parameter_list(list);
    // The step may already be closed, or may never have opened if `SetUp` failed, so it is closed
    // only while open.
    if (host().undo_step_open()) host_undo_close();
    hostsim_fixture::TearDown();
  }

  void make_parameters() {
    // One index runs through both name lists: 19 single values and 5 arrays make 24 records, and
    // record 19 is `ac_angles`, the first array.
    const std::size_t singles = std::size(single_names), n = singles + std::size(array_names);
    HostHandle list = BMAllocateHandle(int32_t(hp::size * n), 2, 0);
    for (std::size_t i = 0; i < n; ++i) {
      char* r = *list + i * hp::size;
      host::write<hp::type_code>(r, 4);
      const char* name = i < singles ? single_names[i] : array_names[i - singles];
      std::memcpy(r + hp::name_offset, name, std::strlen(name));
      host::write<hp::number>(r, -7.0);  // a value the writer must replace
      if (i < singles) continue;
      host::write<hp::type_modifier>(r, hp::array_modifier);
      host::write<hp::rows>(r, 1);
      host::write<hp::columns>(r, 1);
      // Eight bytes hold one double, matching the one row and one column set above.
      HostHandle values = BMAllocateHandle(8, 2, 0);
      host::write<hp::array>(r, values);
    }
    memo_.set<host::element_memo::parameters>(list);
  }

  // Scripts the whole drawing: first point, polyline, side point (none: cancelled).
  void draw(const drawn_polyline& d, std::optional<std::pair<double, double>> side) {
    script_.point(d.points.empty() ? 0 : d.points[0].first,
                  d.points.empty() ? 0 : d.points[0].second);
    // The handler below runs later, during `place`, when the caller's polyline may be gone, so it
    // reads this copy.
    polyline_ = d;
    host().set_family_handler("interface_call", 'IPOL', [this](void* r, void*, void*) {
      return answer_polyline(polyline_, r);
    });
    // The polyline comes from the handler and not from the point script, so the side point
    // directly follows the first point there.
    if (side) script_.point(side->first, side->second);
  }
  int32_t place() { return coverings::wall_place_free_coverings(true, settings_, memo_); }

  // The live elements of a type, in store order.
  std::vector<const hostsim::stored_element*> live(uint32_t type) {
    std::vector<const hostsim::stored_element*> out;
    // Store numbers run from 1 to the count; a number that finds no element is passed over.
    for (int32_t i = 1, n = host().elements().count(type); i <= n; ++i)
      if (const hostsim::stored_element* e = host().elements().find(type, i)) out.push_back(e);
    return out;
  }
  static double param(const hostsim::stored_element& e, const char* name) {
    const hostsim::parameter_list l = hostsim::parameters_of(e);
    const hostsim::stored_parameter* p = hostsim::find_parameter(l, name);
    // -999 marks a parameter that is not there, distinct from the -7 that `make_parameters` puts
    // in as the unwritten value.
    return p ? p->number() : -999;
  }
  static std::vector<double> cells(const hostsim::stored_element& e, const char* name) {
    const hostsim::parameter_list l = hostsim::parameters_of(e);
    const hostsim::stored_parameter* p = hostsim::find_parameter(l, name);
    // A missing parameter also gives an empty list, so check the size before reading cells.
    return p ? p->numbers() : std::vector<double>{};
  }

  int32_t library_index_ = 0;
  host::element_record settings_;
  host::element_memo_record memo_;
  // Bound to the host when the fixture is constructed, which is before `SetUp` runs.
  hostsim::input_script script_{host()};
  drawn_polyline polyline_;
};

}  // namespace free_wall_kit
