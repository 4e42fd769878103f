// Placement with a tool that writes "ac_coords" from its hosts' polygons: each host's covering
// gets its own host's polygons only, in the covering's frame.
#include <gmock/gmock.h>

#include <memory>

#include "Src/column/accessory_base.h"
#include "Src/settings/covering_settings.h"
#include "framework/app/application.h"
#include "framework/construction/column.h"
#include "framework/elements/memo_release.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/geometry/path.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "framework/library/object.h"
#include "framework/library/project.h"
#include "host/column_records.h"
#include "host/forwarders.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/parameters.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "kit/hostsim_fixture.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;
namespace co = host::column;

// Columns as hosts, each giving one 1 x 1 square at its origin.
class polygon_tool : public accessory_base {
 public:
  polygon_tool()
      : accessory_base({.kind = covering_kind::column,
                        .name_index = 1,
                        .message_index = 5,
                        .part_name = "Column (NZ Accessory)",
                        .object_name = "Veltrane Column Footing"}) {
    // The flag is set in the constructor because the tool must already have it when
    // place_coverings runs. The test relies on it to get "ac_coords" filled from host_polygons.
    use_polygons_ = true;
  }
  std::string name() const override { return "Polygon Tool"; }
  // This remembers the host for the overrides below, which read host_ without a null check, so
  // they may run only after a call that returned true. An element of another kind leaves host_
  // null and gives false.
  bool accept_host(Archi_element& e) override {
    host_ = dynamic_cast<Archi_column*>(&e);
    return host_ != nullptr;
  }
  void observe_host() override {}
  void host_guid(host::guid& g) override { g = host_->get_guid(); }
  double host_level() override { return 0; }
  int16_t host_story() override { return 0; }
  Archi_polygon* host_outline() override { return nullptr; }
  // The angle is zero, so the covering's frame differs from the plan by a shift alone: plan point
  // (5, 0) of the second column becomes (0, 0).
  void host_placement(Archi_point& p, double& a) override {
    p = host_->origin();
    a = 0;
  }
  // The square is given in plan coordinates and added to whatever the collection already holds.
  // For the column at x = 5 its x values run from 5 to 6, and bringing them to the covering's
  // frame is left to the caller.
  bool host_polygons(Archi_poly_collection& polygons) override {
    const Archi_point o = host_->origin();
    polygons.add(Archi_polygon(Archi_path({{o.x(), o.y(), 0},
                                           {o.x() + 1, o.y(), 0},
                                           {o.x() + 1, o.y() + 1, 0},
                                           {o.x(), o.y() + 1, 0}},
                                          true)));
    return true;
  }
  void write_parameters(Archi_object&) override {}
  void note_host_event(Archi_element_event&) override {}
  void update_coverings(Archi_element_event&) override {}

 private:
  Archi_column* host_ = nullptr;
};

class covering_placement_polygons : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    ASSERT_EQ(host_undo_open(u"Test"), host::no_error);
  }
  void TearDown() override {
    // The settings cache is dropped while the project and the simulated host are still up.
    covering_settings::release_cache();
    if (host().undo_step_open()) host_undo_close();
    the_application().close_project();
    hostsim_fixture::TearDown();
  }
};

TEST_F(covering_placement_polygons, two_hosts_do_not_share_their_polygons) {
  Archi_plan& plan = the_application().get_project(0).get_plan();
  Archi_select hosts(&plan, 20);
  std::vector<host::guid> columns;
  // The hosts stand 5 apart, so a polygon left in plan coordinates or taken from the other host
  // would show up in the numbers read back below.
  for (double x : {0.0, 5.0}) {
    host::element_record r;
    r.set<eh::type>(co::type);
    r.set<eh::layer>(1);
    r.set<co::origin_x>(x);
    columns.push_back(host().elements().add(r, {}).guid());
    hosts.add(plan.get_element(columns.back(), co::type).release(), false);
  }
  hostsim::settings_dialog::script({});
  host::element_record record;
  host::element_memo_record memo;
  ASSERT_NE(choose_covering_settings(covering_kind::column, record, memo), -1);
  auto settings = std::make_unique<Archi_object>(record, memo, &plan);
  // The memo is released only after the settings object has been built from it.
  release_memo(memo);
  polygon_tool tool;
  tool.place_coverings(hosts, settings.release());
  for (const host::guid& c : columns) {
    const auto& links = hostsim::element_links::from(c);
    ASSERT_EQ(links.size(), 1u);
    const hostsim::parameter_list list =
        hostsim::parameters_of(*host().elements().find(links[0].to));
    const hostsim::stored_parameter* coords = hostsim::find_parameter(list, "ac_coords");
    ASSERT_NE(coords, nullptr);
    // Four corners and one closing row make 5. Two hosts sharing one collection would give 10.
    EXPECT_EQ(coords->record.get<host::parameter::rows>(), 5) << "one square and its closing row";
    // The cells run row by row, four to a row, so cells[0] and cells[4] are the x of the first two
    // corners. Unshifted, the second host would give 5 and 6 here, not 0 and 1.
    const std::vector<double> cells = coords->numbers();
    ASSERT_GE(cells.size(), 8u);
    EXPECT_EQ(cells[0], 0.0) << "in the covering's frame";
    EXPECT_EQ(cells[4], 1.0);
  }
}

}  // namespace
