// A simulated project with old accessory objects: the old parts (and the new parts a project
// library may add) come from the part files in scenarios/library, walls, slabs and roofs are
// seeded straight into the store, and the upgrade runs as the host would run its menu or its
// module command. The wall row is attached through a test operation that links a covering stored
// as the record gives it, and records the side flags it was handed.
#pragma once
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Src/coverings/engine/covering_store.h"
#include "Src/upgrade/accessory_update.h"
#include "framework/app/application.h"
#include "framework/app/event.h"
#include "framework/library/project.h"
#include "host/slab_roof_fields.h"
#include "host/wall_records.h"
#include "hostsim/core/environment.h"
#include "hostsim/library/project_parts.h"
#include "kit/joined_walls.h"
#include "coverings/plate_kit.h"

namespace upgrade_kit {

namespace eh = host::element_header;
namespace rf = host::roof_fields;
namespace wl = host::wall;
using hostsim::project_parts::placement;
using hostsim::project_parts::values;

struct wall_operation_state {
  std::vector<bool> sides;
  int32_t fail = 0;            // the next operations answer -1111
  bool store_nothing = false;  // the rebuild answers 0 and stores nothing, as for a host gone
};
inline wall_operation_state& wall_calls() {
  static wall_operation_state s;
  return s;
}

inline int32_t store_as_given(const host::guid& host, bool, host::guid& covering, uint32_t& index,
                              host::element_record& record, host::element_memo_record& memo,
                              bool create, bool move, const host::element_record* label,
                              const host::element_memo_record*) {
  if (wall_calls().store_nothing) return 0;
  const coverings::placement at = coverings::placement_of(record);
  coverings::store_request request{record, memo, host, at, at, create, move, label};
  return coverings::store_covering(request, covering, index);
}

inline int32_t test_wall_upgrade(const host::guid* wall, bool side, host::element_record& record,
                                 host::element_memo_record& memo) {
  wall_calls().sides.push_back(side);
  if (wall_calls().fail > 0) {
    --wall_calls().fail;
    return -1111;
  }
  return coverings::link_covering(coverings::wall_link, *wall, side, record, memo, &store_as_given);
}

inline const std::vector<std::string> part_files = {
    "wall_kestor.part", "roof_kestor.part", "vq_decking_kestor.part", "foundation_kestor.part",
    "pre_cast_slab_kestor.part"};

class project : public plate_kit::project {
 protected:
  void SetUp() override {
    plate_kit::project::SetUp();
    wall_calls() = {};
    for (const std::string& f : part_files) add_part(f);
    task_.set_operation(1, &test_wall_upgrade);
  }
  void TearDown() override {
    wall_calls() = {};
    Archi_frame::the_application().close_project();
    plate_kit::project::TearDown();
  }

  int32_t add_part(const std::string& file) {
    std::string error;
    const int32_t index = hostsim::project_parts::add_file(
        std::string(ARCHI_SOURCE_DIR) + "/scenarios/library/" + file, error);
    EXPECT_NE(index, 0) << error;
    parts_[file] = index;
    return index;
  }
  host::guid old_object(const std::string& file, const placement& at, const values& given,
                        const hostsim::project_parts::damage& damaged = {}) {
    return hostsim::project_parts::place(store(), parts_.at(file), at, given, damaged).guid();
  }

  // A straight wall from (x1, y1) to (x2, y2), 0.3 thick, 3 high, and the old object on it.
  host::guid wall(double x1, double y1, double x2, double y2, double height = 3) {
    return testkit::add_joined_wall(store(), {x1, y1, x2, y2, 0, 0, height});
  }
  host::guid wall_object(double x1, double y1, double x2, double y2, values extra = {}) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    values v{{"ac_wall_length", {length}},
             {"ac_wall_height", {3}},
             {"ac_wall_thk1", {0.3}},
             {"ac_wall_thk2", {0.3}},
             {"ac_wall_radius", {0}}};
    for (auto& [k, cells] : extra) v[k] = cells;
    placement at;
    at.x = x1;
    at.y = y1;
    at.angle = std::atan2(y2 - y1, x2 - x1);
    return old_object("wall_kestor.part", at, v);
  }

  // A slab of w x h from (x, y), 0.25 thick, and an old slab object placed over it.
  host::guid slab_at(double x, double y, double w = 4, double h = 3, double thickness = 0.25) {
    host::element_record r;
    r.set<host::field<double, 128>>(thickness);
    return plate(8, plate_kit::rectangle(x, y, w, h), r);
  }
  static std::vector<double> old_rectangle(double w, double h) {
    return {0.0254, 0, 0, 0.0254, w, 0, 0.0254, w, h, 0.0254, 0, h, 0.0508, 0, 0};
  }
  host::guid slab_object(const std::string& file, double x, double y, double thickness = 0.25) {
    placement at;
    at.x = x;
    at.y = y;
    return old_object(file, at,
                      {{"ac_coords", old_rectangle(4, 3)}, {"ac_thickness", {thickness}}});
  }

  // A roof over (x, y) 4 x 5 with its pivot line along the first edge (or run back along it),
  // and an old roof object.
  host::guid roof_at(double x, double y, double pitch = 0.5235987755982988, bool reversed = false) {
    host::element_record r;
    r.set<rf::pitch>(pitch);
    r.set<rf::pivot_height>(2.5);  // the pivot line's z
    r.set<rf::thickness>(0.2);
    r.set<rf::begin_x>(reversed ? x + 4 : x);
    r.set<rf::begin_y>(y);
    r.set<rf::end_x>(reversed ? x : x + 4);
    r.set<rf::end_y>(y);
    return plate(9, plate_kit::rectangle(x, y, 4, 5), r);
  }
  host::guid roof_object(double x, double y, values extra = {}, bool mirrored = false) {
    values v{{"ac_ref_coords", {0, 0, 4, 0}},
             {"ac_ref_height", {2.5}},
             {"ac_pitch", {0.5235987755982988}},
             {"ac_thickness", {0.2}},
             {"ac_coords", old_rectangle(4, 5)}};
    for (auto& [k, cells] : extra) v[k] = cells;
    placement at;
    at.x = x;
    at.y = y;
    at.mirrored = mirrored;
    return old_object("roof_kestor.part", at, v);
  }

  // The upgrade as the host runs menu 32502 item 1, or the module command.
  void upgrade_by_menu() {
    host::menu_params_record params;
    params.set<host::menu_params::menu_list>(int16_t(32502));
    params.set<host::menu_params::item_index>(int16_t(1));
    Archi_frame::Archi_menu_event event(params.data());
    EXPECT_TRUE(task_.on_menu_command(event));
  }
  void upgrade_silently() {
    Archi_frame::Archi_module_event event('UPAC', 1, nullptr, nullptr, true);
    EXPECT_TRUE(task_.on_module_command(event));
  }

  bool selected(const host::guid& g) { return store().is_selected(g); }
  // Objects of a library part now in the store.
  std::vector<host::guid> objects_of(int32_t library_index) {
    std::vector<host::guid> out;
    for (int32_t i = 1; i <= store().count(6); ++i)
      if (const hostsim::stored_element* e = store().find(6, i))
        if (e->record.full().get<host::object::library_index>() == library_index)
          out.push_back(e->guid());
    return out;
  }
  // The part of that document name.
  int32_t builtin(const std::string& name) { return hostsim::project_parts::part_named(name); }

  accessory_update task_;
  std::map<std::string, int32_t> parts_;
};

}  // namespace upgrade_kit
