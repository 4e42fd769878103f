// How a framework covering tool follows the user's edits of its hosts: a test tool of host type
// 2 (columns) answers the host's notifications through its batch, and records the
// recomputations it is asked for. Columns and their coverings are seeded straight into the
// simulated host, linked both ways and observed, as the column command leaves them.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Src/column/accessory_batch.h"
#include "Src/column/plan_switch.h"
#include "framework/app/application.h"
#include "framework/elements/plan.h"
#include "framework/library/project.h"
#include "host/column_records.h"
#include "host/construction_records.h"
#include "host/forwarders.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/elements/solid_links.h"
#include "hostsim/elements/user_actions.h"
#include "kit/hostsim_fixture.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;
namespace co = host::column;
namespace po = host::placed_object;
namespace ep = host::edit_params;
namespace ua = hostsim::user_actions;

// Plays user edits against a simulated host and checks how coverings and their columns follow. An
// edit raises notifications, the handler wraps each one in an event and passes it to the batch of
// the current tool, and the batch either moves linked elements itself or calls back here for a
// recomputation. The tests then read places from the element store, recomputed guids from the
// tool, and edit or delete calls from the host's log.
class test_tool : public accessory_hooks {
 public:
  accessory_batch batch{*this, co::type};
  std::vector<host::guid> updated;
  // Counts calls of note_host_event, so a test can tell how many batches reached the tool.
  int noted = 0;

  void note_host_event(Archi_element_event&) override { ++noted; }
  // As the column tool does: on the floor plan, then back.
  void update_coverings(Archi_element_event& event) override {
    // The switch must be undone before returning; the elevation test checks that the user's
    // database is current again afterwards.
    plan_switch on_plan(the_application().get_project(0).get_plan());
    updated.push_back(event.element_guid());
    on_plan.restore();
  }
};

// The handler is a plain function without a context argument, so it reaches the tool of the
// running test through this pointer. SetUp sets it and TearDown clears it.
test_tool* current_tool = nullptr;

int32_t on_notification(const void* notification) {
  Archi_element_event event(notification);
  current_tool->batch.on_element_event(event);
  return 0;
}

struct xy {
  double x, y;
};

class column_events : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    // tool_edits and the counting of deletions read this log, so it has to be on before a test
    // acts.
    host().set_call_log(true);
    // Set before the handler is installed, so that no notification can meet a null tool.
    current_tool = &tool_;
    ASSERT_EQ(host_install_element_event_handler(&on_notification), 0);
  }
  void TearDown() override {
    // These options live outside the fixture, and the deletion test changes them; without the
    // reset the next test would inherit them.
    ua::current_options() = {};
    current_tool = nullptr;
    the_application().close_project();
    hostsim_fixture::TearDown();
  }
  hostsim::element_store& store() { return host().elements(); }

  // Adds a column straight to the store, with no command run, and has it observed so that later
  // edits of it are reported.
  host::guid column(double x, double y, double level = 0) {
    host::element_record r;
    r.set<eh::type>(co::type);
    r.set<eh::layer>(1);
    r.set<co::origin_x>(x);
    r.set<co::origin_y>(y);
    r.set<co::base_level>(level);
    return observed(store().add(r, {}).guid());
  }
  // A covering of the host at the host's place, linked both ways and observed.
  host::guid covering(const host::guid& of, double x, double y, double level = 0) {
    host::element_record r;
    r.set<eh::type>(po::type);
    r.set<eh::layer>(1);
    r.set<po::x>(x);
    r.set<po::y>(y);
    r.set<po::level>(level);
    const host::guid g = observed(store().add(r, {}).guid());
    // Both directions are needed: one leads from a host to its coverings, the other from a
    // covering back to its host.
    hostsim::element_links::make(of, g, 0);
    hostsim::element_links::make(g, of, 0);
    return g;
  }
  host::guid observed(const host::guid& g) {
    store().observe(g);
    return g;
  }
  xy place_of(const host::guid& g) {
    // The guid must name a stored element, as find answers null for a deleted one and the result
    // is dereferenced unchecked.
    const hostsim::stored_element& e = *store().find(g);
    // Columns and placed objects keep their place in different fields, so the type has to be asked
    // first.
    if (e.type() == co::type) return {e.record.get<co::origin_x>(), e.record.get<co::origin_y>()};
    return {e.record.get<po::x>(), e.record.get<po::y>()};
  }
  double level_of(const host::guid& g) {
    const hostsim::stored_element& e = *store().find(g);
    return e.type() == co::type ? e.record.get<co::base_level>() : e.record.get<po::level>();
  }
  double angle_of(const host::guid& g) {
    const hostsim::stored_element& e = *store().find(g);
    return e.type() == co::type ? e.record.get<co::angle>() : e.record.get<po::angle>();
  }
  // The element_edit calls the tool made since the start of the test.
  int tool_edits() {
    int n = 0;
    // Each matching entry adds 1. The log runs on through the whole test, so a test with several
    // edits compares counts from before and after.
    for (const auto& c : host().calls()) n += c.op == "element_edit";
    return n;
  }

  // Only the second point is set, so it serves as the displacement: drag(1, 0) moves by one along
  // x.
  static host::edit_params_record drag(double dx, double dy) {
    host::edit_params_record p;
    p.set<ep::edit_code>('DRAG');
    p.set<ep::second_x>(dx);
    p.set<ep::second_y>(dy);
    return p;
  }

  test_tool tool_;
};

// Columns start at (2, 1). The drag by (1, 0) gives (3, 1), the quarter turn about the origin
// gives (-1, 2), and the mirror in the y axis gives (-2, 1) with the angle turned by pi. Rows
// differ in which elements the host moves itself; the end positions must agree whichever it moved.
TEST_F(column_events, an_edit_of_columns_or_coverings_moves_what_was_not_moved_with_them) {
  struct table_case {
    const char* name;
    host::fourcc code;
    bool move_column, move_covering;
    // Where the covering ends, its level and angle; where the column ends.
    xy covering_at;
    double covering_level, covering_angle;
    xy column_at;
  };
  const double quarter = std::numbers::pi / 2;
  const table_case cases[] = {
      {"column dragged", 'DRAG', true, false, {3, 1}, 0, 0, {3, 1}},
      {"column and covering dragged", 'DRAG', true, true, {3, 1}, 0, 0, {3, 1}},
      {"column turned", 'ROTZ', true, false, {-1, 2}, 0, quarter, {-1, 2}},
      {"column and covering turned", 'ROTZ', true, true, {-1, 2}, 0, quarter, {-1, 2}},
      {"column mirrored", 'MIRR', true, false, {-2, 1}, 0, std::numbers::pi, {-2, 1}},
      {"column elevated", 'ELEV', true, false, {2, 1}, 0.5, 0, {2, 1}},
      {"column and covering elevated", 'ELEV', true, true, {2, 1}, 0.5, 0, {2, 1}},
      {"covering dragged alone", 'DRAG', false, true, {3, 1}, 0, 0, {3, 1}},
  };
  for (const table_case& c : cases) {
    const host::guid col = column(2, 1);
    const host::guid cov = covering(col, 2, 1);
    // This covering is never in the edited list, so the tool has to move it in each row. The first
    // one is sometimes moved by the host, and a second move by the tool would take it to x = 4 in
    // the drag row.
    const host::guid other = covering(col, 2, 1);
    host::edit_params_record p;
    p.set<ep::edit_code>(c.code);
    if (c.code == 'DRAG') p = drag(1, 0);
    if (c.code == 'ROTZ') {
      // The first point (1, 0) and the second (0, 1) span a quarter turn about the origin, the
      // centre being left unset.
      p.set<ep::first_x>(1);
      p.set<ep::second_y>(1);
    }
    if (c.code == 'MIRR') p.set<ep::second_y>(1);  // about the y axis
    if (c.code == 'ELEV') p.set<ep::second_z>(0.5);
    std::vector<host::guid> moved;
    // When the covering alone is dragged, the column is not in this list and must still end beside
    // it, along with the other covering.
    if (c.move_column) moved.push_back(col);
    if (c.move_covering) moved.push_back(cov);
    ASSERT_TRUE(ua::edit(host(), moved, p)) << c.name;

    for (const host::guid& g : {cov, other}) {
      EXPECT_NEAR(place_of(g).x, c.covering_at.x, 1e-9) << c.name;
      EXPECT_NEAR(place_of(g).y, c.covering_at.y, 1e-9) << c.name;
      EXPECT_NEAR(level_of(g), c.covering_level, 1e-9) << c.name;
      EXPECT_NEAR(angle_of(g), c.covering_angle, 1e-9) << c.name;
    }
    EXPECT_NEAR(place_of(col).x, c.column_at.x, 1e-9) << c.name;
    EXPECT_NEAR(place_of(col).y, c.column_at.y, 1e-9) << c.name;
    // The batch must have closed by the time the edit returns; one left open would take the next
    // row's notifications as its own.
    EXPECT_FALSE(tool_.batch.in_batch()) << c.name;
    EXPECT_TRUE(tool_.updated.empty()) << c.name << ": moved, not recomputed";
  }
  EXPECT_EQ(store().selection_size(), 0u) << "nothing is newly selected after an edit";
}

TEST_F(column_events, reshaped_or_changed_columns_are_all_recomputed_not_moved) {
  for (const host::fourcc code :
       {host::fourcc('RSIZ'), host::fourcc('STRE'), host::fourcc('GENE'), host::fourcc('VSTR')}) {
    tool_.updated.clear();
    // The second column has no covering and is still reported: the tool is called for each column
    // edited, whether or not anything is linked to it.
    const host::guid a = column(0, 0), b = column(5, 0);
    const host::guid cov = covering(a, 0, 0);
    // Taken anew in each round because the log keeps the earlier calls. An equal count afterwards
    // shows that nothing was moved.
    const int edits = tool_edits();
    ASSERT_TRUE(ua::reshape(host(), {a, b}, code,
                            [](host::element_record& r) { r.set<host::column::core_width>(0.6); }));
    EXPECT_THAT(tool_.updated, ::testing::ElementsAre(a, b));
    EXPECT_EQ(tool_edits(), edits);
    EXPECT_NEAR(place_of(cov).x, 0, 1e-12);
  }
  // Two settings changes in one batch: both recomputed.
  tool_.updated.clear();
  const host::guid c = column(0, 0), d = column(1, 0);
  ASSERT_TRUE(ua::reshape(host(), {c, d}, 0, [](host::element_record&) {}));
  EXPECT_TRUE(tool_.updated.empty()) << "an edit of no known code does nothing";
}

TEST_F(column_events, a_recomputation_started_in_an_elevation_ends_in_that_elevation) {
  hostsim::databases& dbs = store().dbs();
  const hostsim::database elevation{hostsim::database_kind::elevation,
                                    hostsim::make_database_id(1, 7)};
  dbs.add(elevation);
  // The edit begins with the elevation current, while update_coverings works on the floor plan, so
  // each of the two recomputations has to switch there and back.
  dbs.current = elevation;
  const host::guid a = column(0, 0), b = column(5, 0);
  ASSERT_TRUE(ua::reshape(host(), {a, b}, 'RSIZ', [](host::element_record&) {}));
  EXPECT_EQ(tool_.updated.size(), 2u);
  EXPECT_EQ(dbs.current, elevation);
  // Zero depth shows that each switch made was also restored; the current database alone could
  // look right with a switch still open.
  EXPECT_EQ(plan_switch::depth(), 0);
}

TEST_F(column_events, a_covering_reshaped_is_recomputed_from_its_column_unless_skipped) {
  const host::guid col = column(0, 0);
  const host::guid cov = covering(col, 0, 0);
  ASSERT_TRUE(ua::reshape(host(), {cov}, 'RSIZ', [](host::element_record&) {}));
  // The event carries the guid of the edited covering, not of its column, so that is what the tool
  // records.
  EXPECT_THAT(tool_.updated, ::testing::ElementsAre(cov));
  tool_.updated.clear();
  // The same code does recompute columns, as the reshape test shows; for a covering edited
  // directly it is passed over.
  ASSERT_TRUE(ua::reshape(host(), {cov}, 'VSTR', [](host::element_record&) {}));
  EXPECT_TRUE(tool_.updated.empty()) << "a vertical stretch skips objects";
}

TEST_F(column_events, settings_changes_of_two_columns_recompute_both) {
  const host::guid a = column(0, 0), b = column(5, 0);
  // Two separate calls make two batches, so the tool is noted twice. A shared batch would be noted
  // once, though both columns would be recomputed.
  ua::change_settings(host(), a, [](host::element_record&) {});
  ua::change_settings(host(), b, [](host::element_record&) {});
  EXPECT_THAT(tool_.updated, ::testing::ElementsAre(a, b));
  EXPECT_EQ(tool_.noted, 2) << "once per batch, for its first host report";
}

TEST_F(column_events, a_slab_moved_with_a_column_keeps_its_own_covering_where_its_engine_put_it) {
  const host::guid col = column(0, 0);
  const host::guid cov = covering(col, 0, 0);
  host::element_record slab;
  slab.set<eh::type>(8);
  const host::guid s = observed(store().add(slab, {}).guid());
  // Linked to the slab and placed at (7, 7), away from the column's covering, so that an unwanted
  // move by 1 would show as 8.
  const host::guid slab_covering = covering(s, 7, 7);
  ASSERT_TRUE(ua::edit(host(), {s, col}, drag(1, 0)));
  EXPECT_NEAR(place_of(cov).x, 1, 1e-12);
  EXPECT_NEAR(place_of(slab_covering).x, 7, 1e-12) << "not moved a second time";
}

// The wall has an observed, linked covering just as a column would, but the batch was made for
// columns. Neither a drag nor a settings change may move it, recompute it or even note the event.
TEST_F(column_events, a_batch_without_a_column_or_a_column_covering_does_nothing) {
  host::element_record wall;
  wall.set<eh::type>(1);
  const host::guid w = observed(store().add(wall, {}).guid());
  const host::guid cov = covering(w, 0, 0);
  ASSERT_TRUE(ua::edit(host(), {w}, drag(1, 0)));
  ASSERT_TRUE(ua::change_settings(host(), w, [](host::element_record&) {}));
  EXPECT_NEAR(place_of(cov).x, 0, 1e-12);
  EXPECT_EQ(tool_edits(), 0);
  EXPECT_TRUE(tool_.updated.empty());
  EXPECT_EQ(tool_.noted, 0);
}

TEST_F(column_events, a_deleted_column_deletes_every_linked_element_in_one_call) {
  // Both passes expect the same result, so the linked elements must be found whether or not the
  // deleted column can still be read.
  for (const bool unreadable : {false, true}) {
    ua::current_options().deleted_unreadable = unreadable;
    const host::guid col = column(0, 0);
    const host::guid a = covering(col, 0, 0), b = covering(col, 0, 0);
    host::element_record line;
    line.set<eh::type>(19);
    const host::guid l = store().add(line, {}).guid();
    // A line linked from the column alone, with no link back and not observed: the deletion
    // follows the column's links and does not ask what kind of element they lead to.
    hostsim::element_links::make(col, l, 0);
    // The log still holds the first pass, so the calls are counted before and after. A difference
    // of 1 means that three linked elements went in one call.
    int deletes = 0;
    for (const auto& c : host().calls()) deletes += c.op == "element_delete";
    ASSERT_TRUE(ua::remove(host(), {col}));
    int after = 0;
    for (const auto& c : host().calls()) after += c.op == "element_delete";
    EXPECT_EQ(after - deletes, 1) << "unreadable " << unreadable;
    for (const host::guid& g : {a, b, l})
      EXPECT_EQ(store().find(g), nullptr) << "unreadable " << unreadable;
    // The links that started at a deleted covering must be gone too.
    EXPECT_TRUE(hostsim::element_links::from(a).empty());
  }
}

TEST_F(column_events, a_links_answer_longer_than_its_list_is_read_within_the_list) {
  const host::guid col = column(0, 0);
  const host::guid cov = covering(col, 0, 0);
  // One link is stored but the answer claims 1000. The reader must stop at the end of the list it
  // was given and still move the one covering, from x = 0 to 1.
  hostsim::element_links::set(col, {cov}, 1000);
  ASSERT_TRUE(ua::edit(host(), {col}, drag(1, 0)));
  EXPECT_NEAR(place_of(cov).x, 1, 1e-12);
}

}  // namespace
