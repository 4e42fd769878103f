// Walls for the wall selection tests: seeded the way the host's create stores them (so the
// host's join graph knows them), selected as the user selects them, and the side point scripted.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Src/coverings/wall/wall_select.h"
#include "host/forwarders.h"
#include "host/wall_records.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/elements/walls.h"
#include "kit/hostsim_fixture.h"

namespace wall_select_kit {

namespace wl = host::wall;

struct wall_spec {
  double x1, y1, x2, y2;
  int32_t code = 0;  // location code of the reference line
  double arc = 0;
  uint32_t kind = wl::straight;
};

class walls : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
  }
  void TearDown() override {
    if (entries_) BMKillHandle(&entries_);
    hostsim_fixture::TearDown();
  }
  hostsim::element_store& store() { return host().elements(); }

  host::guid wall(const wall_spec& s, bool selected = true) {
    host::element_record r;
    r.set<host::element_header::type>(wl::type);
    r.set<wl::kind>(s.kind);
    r.set<wl::ref_line_location>(s.code);
    r.set<wl::begin_x>(s.x1);
    r.set<wl::begin_y>(s.y1);
    r.set<wl::end_x>(s.x2);
    r.set<wl::end_y>(s.y2);
    r.set<wl::arc_angle>(s.arc);
    r.set<wl::thickness>(0.3);
    r.set<wl::end_thickness>(0.3);
    r.set<wl::height>(3.0);
    hostsim::stored_element& e = store().add(r, {});
    hostsim::wall_stored(store(), e);
    if (selected) select(e.guid());
    return e.guid();
  }
  void select(const host::guid& g, uint32_t neig_type = 1) {
    host::neig_record n;
    n.set<host::neig::type>(neig_type);
    n.set<host::neig::guid>(g);
    n.set<host::neig::point>(1);
    store().select(n, true);
  }

  // select_walls with the side point scripted (none: the pick is not scripted).
  bool run(const std::vector<std::pair<double, double>>& picks = {{0, 0}}) {
    for (auto [x, y] : picks) script_.point(x, y);
    if (entries_) BMKillHandle(&entries_);
    return coverings::select_walls(count_, entries_);
  }
  const coverings::wall_entry& entry(int32_t i) {
    const coverings::wall_entry* e = coverings::wall_entry_at(entries_, i);
    EXPECT_NE(e, nullptr) << i;
    static coverings::wall_entry none;
    return e ? *e : none;
  }
  // "previous next" of each entry.
  std::vector<std::string> links() {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= count_; ++i)
      out.push_back(std::to_string(entry(i).previous) + " " + std::to_string(entry(i).next));
    return out;
  }
  std::vector<int> sides() {
    std::vector<int> out;
    for (int32_t i = 1; i <= count_; ++i) out.push_back(entry(i).side);
    return out;
  }
  int decided() {
    int n = 0;
    for (int32_t i = 1; i <= count_; ++i) n += entry(i).decided;
    return n;
  }

  hostsim::input_script script_{host()};
  int32_t count_ = -1;
  HostHandle entries_ = nullptr;
};

}  // namespace wall_select_kit
