// "Column Coverings..." through the simulated host with the add-on loaded: one covering per
// selected column at its origin, angle and story with the column's values, linked both ways,
// joined by a solid subtraction when its settings ask, observed with its column, in one undo
// step; the window the command started in current again at the end; and the coverings
// following their columns' later edits and deletions.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/column_records.h"
#include "host/construction_records.h"
#include "host/element_records.h"
#include "hostsim/project/databases.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/parameters.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "hostsim/elements/solid_links.h"
#include "hostsim/elements/user_actions.h"
#include "kit/hostsim_fixture.h"
#include "kit/transcript_lines.h"

namespace {

namespace eh = host::element_header;
namespace co = host::column;
namespace po = host::placed_object;
namespace sd = hostsim::settings_dialog;
namespace ua = hostsim::user_actions;
using ::testing::ElementsAre;
using testkit::lines;

class column_covering_command : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    // The counting helpers below read this log; without it they would find no calls.
    host().set_call_log(true);
  }
  void TearDown() override {
    // The options are shared state reached by reference, so what one test sets would otherwise
    // reach the next.
    ua::current_options() = {};
    hostsim_fixture::TearDown();
  }
  hostsim::element_store& store() { return host().elements(); }

  // A column at (x, y) on a story, turned by an angle, with distinct pens and measures.
  host::guid column(double x, double y, double angle = 0, int16_t story = 0, double level = 0) {
    host::element_record r;
    r.set<eh::type>(co::type);
    r.set<eh::layer>(1);
    r.set<eh::story>(story);
    r.set<co::origin_x>(x);
    r.set<co::origin_y>(y);
    r.set<co::base_level>(level);
    r.set<co::angle>(angle);
    // The pen depends on the story, 7 on story 0 and 8 on story 1, so a covering that took the
    // values of the wrong column is noticed.
    r.set<co::core_pen>(int16_t(7 + story));
    r.set<co::wrapping>(2);
    r.set<co::core_depth>(0.45);
    r.set<co::core_width>(0.35);
    r.set<co::height>(2.7);
    r.set<co::veneer_thickness>(0.02);
    return store().add(r, {}).guid();
  }
  // The element must already be stored, since its type is read without a check. Adding a column
  // does not select it; the tests do that separately, in the order they need.
  void select(const host::guid& g) {
    host::neig_record neig;
    neig.set<host::neig::type>(hostsim::neig_type_of_element(store().find(g)->type()));
    neig.set<host::neig::guid>(g);
    neig.set<host::neig::point>(1);
    ASSERT_TRUE(store().select(neig, true));
  }
  void settings_ok(std::vector<std::pair<std::string, double>> parameters = {}) {
    sd::answer a;
    a.parameters = std::move(parameters);
    sd::script(a);
  }
  // The covering linked from a column (the first link).
  host::guid covering_of(const host::guid& column) {
    // A column without links gives a null guid, which the tests use to tell that no covering was
    // placed.
    const auto& links = hostsim::element_links::from(column);
    return links.empty() ? host::guid{} : links.front().to;
  }
  double number(const host::guid& g, const char* name) {
    const hostsim::parameter_list list = hostsim::parameters_of(*store().find(g));
    const hostsim::stored_parameter* p = hostsim::find_parameter(list, name);
    // A missing parameter gives -999, a value none of the columns has, so it fails the comparison
    // instead of passing for a zero.
    return p ? p->number() : -999;
  }
  int calls_of(const std::string& op) {
    int n = 0;
    // The log holds the calls of the whole test, so a test that cares about one command takes the
    // difference of two counts.
    for (const auto& c : host().calls()) n += c.op == op;
    return n;
  }
  int family_calls(const std::string& op, host::fourcc code) {
    int n = 0;
    for (const auto& c : host().calls()) n += c.op == op && c.code == code;
    return n;
  }
};

TEST_F(column_covering_command, two_columns_get_one_covering_each_with_their_values) {
  for (const bool solid_cut : {false, true}) {
    SCOPED_TRACE(solid_cut);
    // Both passes run in the same host. The columns of the first one are still there and selected,
    // and would get a second covering.
    store().clear_selection();
    // The columns differ in place, angle, story and level, and through the story in pen: each
    // covering can match just its own column.
    const host::guid a = column(1, 2, 0.5, 0), b = column(6, 2, 1.0, 1, 0.25);
    select(a);
    select(b);
    settings_ok({{"ac_solid_elem_cut", solid_cut ? 1.0 : 0.0}});
    const std::size_t from = host().transcript().size();
    ASSERT_EQ(host().menu_command(32500, 1), 0);
    EXPECT_THAT(lines(host(), {"undo"}, from),
                ElementsAre("undo: open: Column Accessory", "undo: close: Column Accessory"));
    struct expected {
      host::guid column;
      double x, y, level, angle;
      int16_t story, pen;
    };
    for (const expected& e :
         {expected{a, 1, 2, 0, 0.5, 0, 7}, expected{b, 6, 2, 0.25, 1.0, 1, 8}}) {
      const host::guid cov = covering_of(e.column);
      ASSERT_FALSE(cov.is_null());
      const hostsim::stored_element& c = *store().find(cov);
      EXPECT_EQ(c.type(), po::type);
      EXPECT_EQ(c.record.get<po::x>(), e.x);
      EXPECT_EQ(c.record.get<po::y>(), e.y);
      EXPECT_EQ(c.record.get<po::level>(), e.level);
      EXPECT_EQ(c.record.get<po::angle>(), e.angle);
      EXPECT_EQ(c.record.get<eh::story>(), e.story);
      EXPECT_EQ(number(cov, "ac_core_pen"), e.pen);
      EXPECT_EQ(number(cov, "ac_wrapping"), 1) << "flag byte 2";
      EXPECT_EQ(number(cov, "ac_core_depth"), 0.45);
      EXPECT_EQ(number(cov, "ac_core_width"), 0.35);
      EXPECT_EQ(number(cov, "ac_column_height"), 2.7);
      EXPECT_EQ(number(cov, "ac_ven_thick"), 0.02);
      // flags tells a missing link from a link whose flags are 0, so these two lines check that
      // the link exists in each direction as well as its value.
      EXPECT_EQ(hostsim::element_links::flags(e.column, cov), 0u);
      EXPECT_EQ(hostsim::element_links::flags(cov, e.column), 0u);
      // The subtraction must be there in the pass that asks for it and absent in the other, so
      // both answers of the setting are covered.
      EXPECT_EQ(hostsim::solid_links::find(e.column, cov) != nullptr, solid_cut);
      if (const auto* op = hostsim::solid_links::find(e.column, cov)) {
        EXPECT_EQ(op->code, host::fourcc('SSUB'));
        EXPECT_EQ(op->element, e.column) << "the column is the target";
      }
      EXPECT_TRUE(store().is_observed(e.column));
      EXPECT_TRUE(store().is_observed(cov));
    }
  }
}

TEST_F(column_covering_command, the_window_the_command_started_in_is_current_again) {
  hostsim::databases& dbs = store().dbs();
  const hostsim::database* section = nullptr;
  for (const auto& d : dbs.all())
    if (d.kind == hostsim::database_kind::section) section = &d;
  ASSERT_TRUE(section);
  // The database is copied before the command runs, so the comparison at the end does not depend
  // on what happens to the host's list.
  const hostsim::database in_section = *section;
  dbs.current = in_section;
  const host::guid c = column(0, 0);
  host::element_record r;
  r.set<eh::type>(29);
  // The marker is a section element whose parent, at byte 112, is the column. The command has to
  // go to the floor plan for that column and come back after placing the covering.
  r.set<host::field<host::guid, 112>>(c);
  const host::guid marker = store().add(r, {}).guid();
  select(marker);
  settings_ok();
  ASSERT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_FALSE(covering_of(c).is_null());
  EXPECT_EQ(dbs.current, in_section);
  EXPECT_THAT(dbs.requests, ::testing::Contains("RBLD 1"));

  // From the floor plan: no database change at all.
  dbs.current = dbs.floor_plan();
  // The marker is still selected from the first half and has to go, so that the new column is the
  // whole selection.
  store().clear_selection();
  select(column(3, 0));
  settings_ok();
  // Both numbers are taken just before the command; if they are unchanged after it, the command
  // neither switched the database nor asked for a rebuild.
  const int changes = family_calls("database_call", 'CDAT');
  const std::size_t requests = dbs.requests.size();
  ASSERT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_EQ(family_calls("database_call", 'CDAT'), changes);
  EXPECT_EQ(dbs.requests.size(), requests);
}

TEST_F(column_covering_command, a_covering_the_host_refuses_leaves_its_column_unlinked) {
  const host::guid a = column(0, 0), b = column(4, 0);
  select(a);
  select(b);
  settings_ok();
  // The fault hits the first creation, which is the covering of column a; the one for column b
  // goes through. Column a must not be observed either, since it has no covering that could follow
  // it.
  host().inject({"element_create", std::nullopt, 1, host::err_generic});
  ASSERT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_TRUE(hostsim::element_links::from(a).empty());
  EXPECT_FALSE(store().is_observed(a));
  const host::guid cov = covering_of(b);
  ASSERT_FALSE(cov.is_null()) << "the second column is still covered";
  EXPECT_TRUE(store().is_observed(cov));
  EXPECT_EQ(hostsim::element_links::flags(cov, b), 0u);
}

TEST_F(column_covering_command, observer_checks_cost_one_listing_per_command) {
  for (int i = 0; i < 4; ++i) select(column(2.0 * i, 0));
  settings_ok();
  // The list of observed elements is fetched once and used for the whole command, not once per
  // element. Four columns and their four coverings make the eight observers attached below.
  const int listings = calls_of("element_list_observed");
  ASSERT_EQ(host().menu_command(32500, 1), 0);
  EXPECT_EQ(calls_of("element_list_observed") - listings, 1);
  EXPECT_EQ(calls_of("element_attach_observer"), 8);
}

// The coverings follow their columns' edits through the add-on's own notification handler.
TEST_F(column_covering_command, coverings_follow_their_columns_edits_and_deletions) {
  const host::guid a = column(0, 0), b = column(4, 0);
  select(a);
  select(b);
  settings_ok();
  ASSERT_EQ(host().menu_command(32500, 1), 0);
  const host::guid ca = covering_of(a), cb = covering_of(b);

  host::edit_params_record drag;
  drag.set<host::edit_params::edit_code>('DRAG');
  // The drag moves column a by 1 in x, from 0 to 1, and its covering has to arrive at 1 too.
  // Column b is not part of the edit, so its covering stays at 4.
  drag.set<host::edit_params::second_x>(1);
  ASSERT_TRUE(ua::edit(host(), {a}, drag));
  EXPECT_EQ(store().find(ca)->record.get<po::x>(), 1);
  EXPECT_EQ(store().find(cb)->record.get<po::x>(), 4);

  // Both resized in one batch, started in an elevation: both coverings take the new widths.
  hostsim::databases& dbs = store().dbs();
  const hostsim::database elevation{hostsim::database_kind::elevation,
                                    hostsim::make_database_id(1, 3)};
  // The elevation is made current before the edit, so the update of the coverings starts outside
  // the floor plan and must leave the elevation current when it ends.
  dbs.add(elevation);
  dbs.current = elevation;
  // Both columns change in one batch, so a handler that served just the first of them would leave
  // the second covering at 0.35.
  ASSERT_TRUE(ua::reshape(host(), {a, b}, 'RSIZ',
                          [](host::element_record& r) { r.set<co::core_width>(0.8); }));
  EXPECT_EQ(number(ca, "ac_core_width"), 0.8);
  EXPECT_EQ(number(cb, "ac_core_width"), 0.8);
  EXPECT_EQ(dbs.current, elevation);
  dbs.current = dbs.floor_plan();

  // A covering moved away is put back on its column by a settings change of the covering.
  ASSERT_TRUE(ua::change_settings(host(), cb, [](host::element_record& r) { r.set<po::x>(9.0); }));
  // The covering was moved to 9, but its column still stands at 4: the position is taken from the
  // column again, so a change made to the covering itself does not last.
  EXPECT_EQ(store().find(cb)->record.get<po::x>(), 4);

  const int deletes = calls_of("element_delete");
  ASSERT_TRUE(ua::remove(host(), {a}));
  // The user's action removes the column; the single delete call is the add-on removing the
  // covering that belonged to it. The covering of column b must survive.
  EXPECT_EQ(calls_of("element_delete") - deletes, 1);
  EXPECT_EQ(store().find(ca), nullptr);
  EXPECT_NE(store().find(cb), nullptr);
}

}  // namespace
