// Slab and roof coverings in a simulated project: the test program's own copy of the covering
// code answers the host's notifications through the covering task shell, settings come from a
// scripted chooser with a parameter list of the covering part, slabs and roofs are seeded with
// outlines, and the written parameters are read back from the stored coverings by name.
#pragma once
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/host_accessory.h"
#include "framework/app/event.h"
#include "host/input_records.h"
#include "hostsim/core/faults.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/library/parameters.h"
#include "kit/outline_memo.h"
#include "coverings/engine/link_engine_kit.h"

namespace plate_kit {

namespace em = host::element_memo;
namespace hp = host::parameter;

constexpr uint32_t real_type = 4;

// One parameter of a covering part: a single real, or an array of rows x columns zeros.
struct param {
  std::string name;
  double value = 0;
  bool array = false;
  int32_t rows = 1, columns = 1;
};

inline std::vector<param> slab_part() {
  std::vector<param> p;
  for (const char* n : {"ac_accessory_debug", "ac_thickness", "ac_top_mat", "ac_bottom_mat",
                        "ac_side_mat", "ac_slab_pen", "ac_cont_pen", "ac_back_pen", "ac_fill_pen",
                        "ac_fill_type", "ac_line_type", "ac_slab_side"})
    p.push_back({n});
  p.push_back({"ac_coords", 0, true, 1, 3});
  p.push_back({"ac_whole_poly", 0, true, 1, 8});
  return p;
}

inline std::vector<param> roof_part() {
  std::vector<param> p;
  for (const char* n :
       {"ac_accessory_debug", "ac_pitch", "ac_thickness", "ac_ref_height", "ac_top_mat",
        "ac_bottom_mat", "ac_side_mat", "ac_roof_pen", "ac_cont_pen", "ac_back_pen", "ac_fill_pen",
        "ac_fill_type", "ac_line_type", "ac_roof_type", "ac_special_2d_symbol",
        "ac_symb_display_option", "ac_symb_show_projection_to"})
    p.push_back({n});
  p[13].value = 1;  // "ac_roof_type"
  p.push_back({"ac_ref_coords", 0, true, 1, 4});
  p.push_back({"ac_coords", 0, true, 1, 3});
  p.push_back({"ac_whole_poly", 0, true, 1, 8});
  p.push_back({"ac_plane_definition", 0, true, 6, 1});
  return p;
}

inline param* find(std::vector<param>& list, const std::string& name) {
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

// A parameter list handle in the add-on's name, as a library part's list holds it.
inline HostHandle make_list(const std::vector<param>& params) {
  HostHandle list = BMAllocateHandle(int32_t(hp::size * params.size()), 2, 0);
  if (!list) return nullptr;  // a sweep fails this allocation too
  for (std::size_t i = 0; i < params.size(); ++i) {
    const param& p = params[i];
    char* r = *list + i * hp::size;
    host::write<hp::type_code>(r, real_type);
    std::memcpy(r + hp::name_offset, p.name.data(), p.name.size());
    if (!p.array) {
      host::write<hp::number>(r, p.value);
      continue;
    }
    host::write<hp::type_modifier>(r, hp::array_modifier);
    host::write<hp::rows>(r, p.rows);
    host::write<hp::columns>(r, p.columns);
    HostHandle values = BMAllocateHandle(int32_t(8 * p.rows * p.columns), 2, 0);
    host::write<hp::array>(r, values);
  }
  return list;
}

// Every call of that name (or only the n-th from now) answers the code until disarmed.
inline void arm_fault(const char* op, int32_t answer, uint64_t nth = 0) {
  hostsim::fault f;
  f.op = op;
  f.answer = answer;
  f.nth = nth;
  hostsim::faults::arm(f);
}

// The settings the scripted chooser hands out: an object of the kind's signature.
struct chosen_settings {
  uint32_t variation = 'VSCV';
  std::vector<param> params = slab_part();
  bool cancel = false;
  int32_t calls = 0;
};
inline chosen_settings& next_settings() {
  static chosen_settings s;
  return s;
}
inline int32_t scripted_chooser(int32_t, host::element_record& record,
                                host::element_memo_record& memo) {
  chosen_settings& s = next_settings();
  ++s.calls;
  if (s.cancel) return -1;
  HostHandle list = make_list(s.params);
  if (!list) return -1;
  record = testkit::test_covering::settings();
  record.set<host::element_header::variation>(s.variation);
  memo.clear();
  memo.set<em::parameters>(list);
  return 1;
}

// The test program's covering task shell as the add-on's only notification handler.
inline host_accessory& shell() {
  static host_accessory task;
  return task;
}
inline int32_t shell_handler(const void* notification) {
  Archi_frame::Archi_element_event event(notification);
  shell().on_element_event(event);
  return 0;
}

class project : public link_engine_kit::project {
 protected:
  void SetUp() override {
    link_engine_kit::project::SetUp();
    next_settings() = {};
    dialog_ = coverings::covering_settings_chooser();
    coverings::covering_settings_chooser() = &scripted_chooser;
    ASSERT_EQ(host_install_element_event_handler(&shell_handler), 0);
  }
  void TearDown() override {
    coverings::covering_settings_chooser() = dialog_;
    next_settings() = {};
    link_engine_kit::project::TearDown();
  }

  coverings::settings_chooser dialog_ = nullptr;  // put back at the end

  // A slab or roof with the outline and the record's fields (its counts set from the outline).
  host::guid plate(uint32_t type, const testkit::outline_arrays& outline,
                   host::element_record r = {}) {
    r.set<host::element_header::type>(type);
    r.set<host::element_header::layer>(int16_t(1));
    const std::size_t counts = type == 8 ? 208 : 216;
    const int32_t c[3] = {outline.n(), outline.contours(), int32_t(outline.arcs.size())};
    std::memcpy(r.data() + counts, c, 12);
    return store().add(r, testkit::to_parts(outline)).guid();
  }
  // A bare element of the type on layer 1.
  hostsim::stored_element& seed(uint32_t type) {
    host::element_record r;
    r.set<host::element_header::type>(type);
    r.set<host::element_header::layer>(int16_t(1));
    return store().add(r, {});
  }
  void select(const std::vector<host::guid>& elements) {
    for (const host::guid& g : elements) {
      hostsim::stored_element* e = store().find(g);
      host::neig_record n;
      n.set<host::neig::type>(e->type() == 8 ? 15u : 17u);
      n.set<host::neig::guid>(g);
      n.set<host::neig::point>(uint16_t(1));
      store().select(*e, n);
    }
  }
  // Runs a menu item of the shell as the host would.
  bool menu(int16_t item) {
    host::menu_params_record params;
    params.set<host::menu_params::menu_list>(int16_t(32500));
    params.set<host::menu_params::item_index>(item);
    Archi_frame::Archi_menu_event event(params.data());
    return shell().on_menu_command(event);
  }

  // A parameter of a stored covering: its single value or its array's cells.
  double value(const host::guid& covering, const std::string& name) {
    const auto list = hostsim::parameters_of(*store().find(covering));
    const hostsim::stored_parameter* p = hostsim::find_parameter(list, name);
    return p ? p->number() : -999;
  }
  std::vector<double> cells(const host::guid& covering, const std::string& name) {
    const auto list = hostsim::parameters_of(*store().find(covering));
    const hostsim::stored_parameter* p = hostsim::find_parameter(list, name);
    return p ? p->numbers() : std::vector<double>{};
  }
  // The coverings (objects) in the store, in order.
  std::vector<host::guid> coverings_now() {
    std::vector<host::guid> out;
    for (int32_t i = 1; i <= store().count(6); ++i)
      if (const hostsim::stored_element* e = store().find(6, i)) out.push_back(e->guid());
    return out;
  }
  std::vector<std::string> transcript_of(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& t : host().transcript())
      if (t.kind == kind) out.push_back(t.text);
    return out;
  }
};

// A rectangle w x h from (x, y), counter-clockwise.
inline testkit::outline_arrays rectangle(double x, double y, double w, double h) {
  testkit::outline_arrays a;
  a.contour({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
  return a;
}

}  // namespace plate_kit
