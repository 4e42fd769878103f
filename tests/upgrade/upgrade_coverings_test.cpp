// The upgrade of old accessory objects: hosts found by geometry (walls, slabs, roofs, duplicates
// and misses), the index answering as the database's filtered walk does, the old outline layout,
// and the whole run with its messages, progress, selection, side flags, layers, group suspension,
// failed attachments, unknown new parts and bad old objects.
#include <gmock/gmock.h>

#include <numbers>
#include <random>

#include "Src/upgrade/host_match.h"
#include "framework/elements/plan.h"
#include "framework/library/object.h"
#include "hostsim/dialogs/progress.h"
#include "upgrade_kit.h"

namespace {

using namespace upgrade_kit;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
constexpr double pi = std::numbers::pi;

// Compared whole inside the transcript line, so the double spaces after "to." and "you." count as
// part of the text.
const std::string no_host_warning =
    "Some Accessory Objects could not be upgraded as no Host element was found for them to link "
    "to.  These objects have been selected for you.  They will need to be deleted and replaced "
    "manually using the new tool.";

// Keeps only the entries of kind "alert", in transcript order, so a test can compare the complete
// list. An empty result means that the run raised no alert.
std::vector<std::string> alerts(hostsim::Host& h) {
  std::vector<std::string> out;
  for (const auto& t : h.transcript())
    if (t.kind == "alert") out.push_back(t.text);
  return out;
}

// ---------------------------------------------------------------- outlines

Archi_polygon polygon_of(const std::vector<std::array<double, 2>>& points) {
  // The vertices keep the order of the points and lie at height 0. An empty list gives a polygon
  // without vertices, which the "empty_a" case relies on.
  Archi_polygon p;
  for (const auto& q : points) p.add_vertex({q[0], q[1], 0});
  return p;
}

// One question to same_polygon: do the vertices of a lie on b? An empty b_hole leaves b without a
// hole.
struct same_case {
  const char* name;
  std::vector<std::array<double, 2>> a, b, b_hole;
  bool expected;
};
class host_match_same_polygon : public ::testing::TestWithParam<same_case> {};

// The question is one-sided. The triangle's corners all lie on the square, but the square's corner
// (0,4) lies on no edge of the triangle, so swapping a and b turns true into false.
TEST_P(host_match_same_polygon, every_vertex_of_a_lies_on_b) {
  const same_case& c = GetParam();
  Archi_polygon b = polygon_of(c.b);
  if (!c.b_hole.empty()) {
    // The hole is handed over to b by the move, so it must not be touched afterwards.
    auto hole = std::make_unique<Archi_polygon>(polygon_of(c.b_hole));
    b.add_hole(std::move(hole));
  }
  EXPECT_EQ(upgrade::same_polygon(polygon_of(c.a), b), c.expected);
}
const std::vector<std::array<double, 2>> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
// In "on_a_hole_edge" the vertex (2,1) is inside the square and off its edges; only the hole's
// edge from (1,1) to (3,1) makes the answer true. An empty a has no vertex that could fail, so it
// answers true.
INSTANTIATE_TEST_SUITE_P(
    cases, host_match_same_polygon,
    ::testing::Values(
        same_case{"equal", square, square, {}, true},
        same_case{"within_four_digits", {{0.00004, 0}, {4, 0}, {4, 4}}, square, {}, true},
        same_case{"a_vertex_off", {{0, 0}, {4, 0}, {5, 5}}, square, {}, false},
        same_case{"on_an_edge", {{2, 0}, {4, 2}, {0, 4}}, square, {}, true},
        same_case{"one_sided", {{0, 0}, {4, 0}, {4, 4}}, square, {}, true},
        same_case{"the_other_way_not", square, {{0, 0}, {4, 0}, {4, 4}}, {}, false},
        same_case{
            "on_a_hole_edge", {{0, 0}, {2, 1}, {4, 4}}, square, {{1, 1}, {3, 1}, {3, 3}}, true},
        same_case{"empty_a", {}, square, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- host finding

class host_match : public project {
 protected:
  // Opens an undo step for the lifetime of a scope and closes it on every way out, an early return
  // from a failed assertion included. The constructor uses EXPECT because the fatal ASSERT forms
  // return from the function, which a constructor doesn't allow.
  struct undo_step {
    undo_step() { EXPECT_EQ(host_undo_open(u"Find"), 0); }
    ~undo_step() { host_undo_close(); }
  };
  Archi_frame::Archi_plan& plan() {
    return Archi_frame::the_application().get_project().get_plan();
  }
  // The element gives up its ownership with release() and the returned pointer takes it over, so
  // the caller holds the object alone.
  std::unique_ptr<Archi_frame::Archi_object> object(const host::guid& g) {
    auto e = plan().get_element(g, 6);
    return std::unique_ptr<Archi_frame::Archi_object>(Archi_frame::Archi_object::cast(e.release()));
  }
  // The host found for the old object (the null GUID for none), with either finder.
  host::guid found(const host::guid& old, uint32_t type, bool use_index) {
    // The marker lines need an open undo step.
    undo_step step;
    // A new finder for each question, so nothing learned in an earlier call carries over; the
    // group suspension test changes the state between calls. The step is declared before the
    // finder and the elements, so it closes after they are gone.
    upgrade::host_finder finder(plan(), use_index);
    auto o = object(old);
    std::unique_ptr<Archi_frame::Archi_element> h;
    // The types 1, 8 and 9 choose the wall, slab and roof search. Another type leaves h empty and
    // gives the null GUID, the same answer as a miss.
    if (type == 1) h = finder.find_wall_host(*o);
    if (type == 8) h = finder.find_slab_host(*o);
    if (type == 9) h = finder.find_roof_host(*o);
    return h ? h->get_guid() : host::guid{};
  }
};

// The values are read in threes: a marker, then x and y. Four points with marker 0 make the
// outline, and the row with 0.0508 returns to the start (0,0) and closes it without adding a
// vertex. The next three points, closed by 0.0508 at (1,1), make the hole. The last point (9,9)
// has no closing row and is dropped.
TEST_F(host_match, old_coords_with_two_markers_give_an_outline_and_one_hole) {
  placement at;
  const host::guid o =
      old_object("foundation_kestor.part", at,
                 {{"ac_coords", {0, 0, 0, 0, 6, 0, 0, 6, 6, 0,      0, 6, 0.0508, 0, 0,  // outline
                                 0, 1, 1, 0, 2, 1, 0, 2, 2, 0.0508, 1, 1,                // hole
                                 0, 9, 9}}});                                            // dropped
  auto old = object(o);
  const Archi_polygon p = upgrade::read_coords(*old);
  ASSERT_EQ(p.vertex_count(0), 4);
  ASSERT_EQ(p.hole_count(), 1);
  // Holes are numbered from 1 but vertices from 0: vertex 2 of the outline is its third point
  // (6,6), and vertex 1 of the hole is its second point (2,1).
  EXPECT_EQ(p.get_hole(1).vertex_count(0), 3);
  EXPECT_TRUE(p.get_vertex(2).equal_2d({6, 6, 0}, 6));
  EXPECT_TRUE(p.get_hole(1).get_vertex(1).equal_2d({2, 1, 0}, 6));
}

// One case: a project and one old object, and the host the walk must answer.
struct finding_case {
  const char* name;
  // A plain function pointer, so the case lambdas can't capture and hand their results back
  // through the references. An expected GUID that the lambda leaves alone stays null and stands
  // for a miss.
  void (*build)(host_match& t, host::guid& old, host::guid& expected, uint32_t& type);
  std::vector<std::string> report;
  int32_t markers;  // plan lines made
};
// Runs each case with both finders: the bool of the tuple is the use_index argument of found().
class host_match_finding : public host_match,
                           public ::testing::WithParamInterface<std::tuple<finding_case, bool>> {
 public:
  // The kit's seeding, open to the case table.
  using project::roof_at;
  using project::roof_object;
  using project::slab_at;
  using project::slab_object;
  using project::wall;
  using project::wall_object;
};

// The seeding comes first because the finder is created inside found(). The report and the marker
// count are compared exactly, so an extra line or a stray marker fails the case as well as a wrong
// host does.
TEST_P(host_match_finding, the_first_match_with_the_walk_signs) {
  const auto& [c, use_index] = GetParam();
  host::guid old, expected;
  uint32_t type = 0;
  c.build(*this, old, expected, type);
  EXPECT_EQ(found(old, type, use_index), expected);
  EXPECT_EQ(report_lines(), c.report);
  EXPECT_EQ(store().count(19), c.markers);
}
const finding_case finding_cases[] = {
    {"straight_wall",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       // The downcast holds because the one test that calls build passes itself, a
       // host_match_finding. It is needed because the case type is declared before that class and
       // can name only the base, where the seeding isn't open. The wall at y = 10 is a decoy
       // placed ahead of the match, so taking the first wall in the plan would fail.
       static_cast<host_match_finding&>(t).wall(0, 10, 5, 10);
       e = static_cast<host_match_finding&>(t).wall(0, 0, 5, 0);
       o = static_cast<host_match_finding&>(t).wall_object(0, 0, 5, 0);
       type = 1;
     },
     {},
     0},
    {"wall_height_off_by_2e-6",
     [](host_match& t, host::guid& o, host::guid&, uint32_t& type) {
       // The wall lies exactly where the object does and differs only by 2e-6 in height. That is
       // already too much, so the expected GUID stays null.
       static_cast<host_match_finding&>(t).wall(0, 0, 5, 0, 3 + 2e-6);
       o = static_cast<host_match_finding&>(t).wall_object(0, 0, 5, 0);
       type = 1;
     },
     {},
     0},
    {"turned_wall",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       e = static_cast<host_match_finding&>(t).wall(2, 1, 2, 7);
       o = static_cast<host_match_finding&>(t).wall_object(2, 1, 2, 7);
       type = 1;
     },
     {},
     0},
    {"two_matching_walls",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       // The first wall placed is the answer when two match. The object runs from x = 1 to 4 on
       // walls from 0 to 5, so a host may be longer than the object. A second wall match writes
       // two report lines and one marker line, while the slab and roof cases below write one line
       // and no marker.
       e = static_cast<host_match_finding&>(t).wall(0, 0, 5, 0);
       static_cast<host_match_finding&>(t).wall(0, 0, 5, 0);
       o = static_cast<host_match_finding&>(t).wall_object(1, 0, 4, 0);
       type = 1;
     },
     {"More than 1 host Wall found", "More than 1 host Wall found\nRef Line: (1,0),(4,0)"},
     1},
    {"two_identical_slabs",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       // The decoy at (20,20) comes first in the plan, so the expected slab is the first match and
       // not just the first slab.
       k.slab_at(20, 20);
       e = k.slab_at(2, 3);
       k.slab_at(2, 3);
       o = k.slab_object("foundation_kestor.part", 2, 3);
       type = 8;
     },
     {"More than 1 host Slab found"},
     0},
    {"slab_thickness_differs",
     [](host_match& t, host::guid& o, host::guid&, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       // Place and outline fit the object; the thickness of 0.3 alone makes this a miss.
       k.slab_at(2, 3, 4, 3, 0.3);
       o = k.slab_object("foundation_kestor.part", 2, 3);
       type = 8;
     },
     {},
     0},
    {"roof",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       e = k.roof_at(1, 1);
       o = k.roof_object(1, 1);
       type = 9;
     },
     {},
     0},
    {"two_identical_roofs",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       k.roof_at(20, 20);
       e = k.roof_at(1, 1);
       k.roof_at(1, 1);
       o = k.roof_object(1, 1);
       type = 9;
     },
     {"More than 1 host Roof found"},
     0},
    {"roof_reversed_ref_coords",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       e = k.roof_at(1, 1);
       // The reference line is stored from (4,0) to (0,0), against its usual direction, and must
       // still find the roof.
       o = k.roof_object(1, 1, {{"ac_ref_coords", {4, 0, 0, 0}}});
       type = 9;
     },
     {},
     0},
    {"roof_stored_pitch_negative",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       e = k.roof_at(1, 1);
       // Only the sign of the stored pitch is turned, and the roof must be found all the same.
       o = k.roof_object(1, 1, {{"ac_pitch", {-pi / 6}}});
       type = 9;
     },
     {},
     0},
    {"mirrored_roof_object",
     [](host_match& t, host::guid& o, host::guid& e, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       e = k.roof_at(1, 1, pi / 6, true);
       // Mirroring counts local x backwards from the placement at 5, so the reference line's ends
       // at 0 and 4 land on 5 and 1. That is why the object is placed at 5 for a roof at 1.
       o = k.roof_object(5, 1, {}, true);  // its outline and pivot mirrored onto the roof
       type = 9;
     },
     {},
     0},
    {"roof_pitch_differs",
     [](host_match& t, host::guid& o, host::guid&, uint32_t& type) {
       auto& k = static_cast<host_match_finding&>(t);
       k.roof_at(1, 1, pi / 4);
       o = k.roof_object(1, 1);
       type = 9;
     },
     {},
     0},
};
INSTANTIATE_TEST_SUITE_P(cases, host_match_finding,
                         ::testing::Combine(::testing::ValuesIn(finding_cases), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           // GoogleTest accepts only letters, digits and underscores in test
                           // names, so the hyphen in "2e-6" becomes an underscore. The cast
                           // matters because isalnum is undefined for negative char values.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           // The suffix keeps the names of the two finder runs apart;
                           // parameterized test names must be unique within a suite.
                           return name + (std::get<1>(info.param) ? "_indexed" : "_walked");
                         });

TEST_F(host_match, a_grouped_wall_is_refused_unless_groups_are_suspended) {
  const host::guid w = wall(0, 0, 5, 0);
  // A group GUID that isn't null makes the wall a member of a group, which is all that changes
  // from a plain match.
  store().find(w)->record.set<eh::group_guid>(host::guid{7, 7});
  const host::guid o = wall_object(0, 0, 5, 0);
  EXPECT_EQ(found(o, 1, true), host::guid{});
  EXPECT_EQ(found(o, 1, false), host::guid{});
  // Only the suspension changes here; the same wall and object now match with both finders.
  hostsim::environment::toggle_suspension();
  EXPECT_EQ(found(o, 1, true), w);
  EXPECT_EQ(found(o, 1, false), w);
}

// Seeded projects with duplicates and misses: the index answers every object as the walk does,
// with the same report lines and marker lines.
TEST_F(host_match, the_index_answers_as_the_walk_on_seeded_projects) {
  // The fixed seed repeats the same project on each run. Places lie on a grid of 10 by 10 cells,
  // 10 apart, so two draws may also share a cell and add duplicates beyond those made by "twice".
  std::mt19937 random(44);
  std::uniform_int_distribution<int> cell(0, 9), pick(0, 9);
  std::vector<std::pair<host::guid, uint32_t>> olds;
  for (int i = 0; i < 40; ++i) {
    const double x = 10.0 * cell(random), y = 10.0 * cell(random);
    const int what = i % 3;
    // Each flag is set in about one draw of ten. With both set, one host is still placed, so the
    // object is a miss only if "twice" is false and no other draw put a fitting host in its cell.
    const bool miss = pick(random) == 0, twice = pick(random) == 0;
    if (what == 0) {
      if (!miss) wall(x, y, x + 5, y);
      if (twice) wall(x, y, x + 5, y);
      olds.push_back({wall_object(x, y, x + 5, y), 1});
    } else if (what == 1) {
      if (!miss) slab_at(x, y);
      if (twice) slab_at(x, y);
      olds.push_back({slab_object("foundation_kestor.part", x, y), 8});
    } else {
      if (!miss) roof_at(x, y);
      if (twice) roof_at(x, y);
      olds.push_back({roof_object(x, y), 9});
    }
  }
  std::vector<host::guid> walked, indexed;
  {
    undo_step step;
    // One finder serves all the objects here, unlike in found(), so whatever it keeps between
    // questions is tested too.
    upgrade::host_finder finder(plan(), false);
    for (auto& [g, type] : olds) {
      auto o = object(g);
      auto h = type == 1   ? finder.find_wall_host(*o)
               : type == 8 ? finder.find_slab_host(*o)
                           : finder.find_roof_host(*o);
      walked.push_back(h ? h->get_guid() : host::guid{});
    }
  }
  // Report lines and markers pile up in the project, so the walk's share must be taken before the
  // indexed run starts.
  const auto walked_report = report_lines();
  const int32_t walked_markers = store().count(19);
  {
    undo_step step;
    upgrade::host_finder finder(plan(), true);
    for (auto& [g, type] : olds) {
      auto o = object(g);
      auto h = type == 1   ? finder.find_wall_host(*o)
               : type == 8 ? finder.find_slab_host(*o)
                           : finder.find_roof_host(*o);
      indexed.push_back(h ? h->get_guid() : host::guid{});
    }
  }
  EXPECT_EQ(indexed, walked);
  // The indexed run has to repeat the walk's lines in the same order, so the full report is the
  // walk's report twice over, and the markers double likewise.
  auto both = walked_report;
  both.insert(both.end(), walked_report.begin(), walked_report.end());
  EXPECT_EQ(report_lines(), both);
  EXPECT_EQ(store().count(19), 2 * walked_markers);
  // Guards the seed itself: without a miss and a duplicate among the draws, the comparison above
  // would prove little.
  EXPECT_THAT(walked, Contains(host::guid{}));                          // there are misses
  EXPECT_THAT(walked_report, Contains(HasSubstr("More than 1 host")));  // and duplicates
}

// ---------------------------------------------------------------- the run

class upgrade_coverings : public project {};

// The third object has no wall near it. It must stay and be selected, while the other two are
// replaced, and it must not count as upgraded.
TEST_F(upgrade_coverings, two_wall_objects_on_walls_and_one_without) {
  const host::guid w1 = wall(0, 0, 5, 0), w2 = wall(0, 10, 6, 10);
  const host::guid o1 = wall_object(0, 0, 5, 0), o2 = wall_object(0, 10, 6, 10);
  const host::guid o3 = wall_object(30, 30, 35, 30);
  upgrade_by_menu();
  EXPECT_FALSE(exists(o1));
  EXPECT_FALSE(exists(o2));
  EXPECT_TRUE(exists(o3));
  EXPECT_TRUE(selected(o3));
  const auto made = objects_of(builtin("Veltrane Wall Covering"));
  ASSERT_EQ(made.size(), 2u);
  // Placed with the plain object tool's defaults.
  for (const host::guid& g : made) EXPECT_EQ(record_of(g).get<eh::variation>(), 0u);
  EXPECT_THAT(links_of(w1), ElementsAre(name(made[0]) + " 2"));
  EXPECT_THAT(links_of(w2), ElementsAre(name(made[1]) + " 2"));
  // The old values go over by name.
  EXPECT_EQ(value(made[1], "ac_wall_length"), 6);
  // Each object that finds a host writes a layer line. The third finds none, so it adds only its
  // own line at the end.
  const std::string layer = "Current Accessory Layer = HostCAD Layer";
  EXPECT_THAT(report_lines(),
              ElementsAre(layer, layer, "No Host Found for 'Veltrane Wall Covering'."));
  EXPECT_THAT(alerts(host()),
              ElementsAre("alert warning \"Warning\": \"" + no_host_warning + "\" [OK] -> 1"));
  // The whole run is a single undo step, however many objects it replaces.
  EXPECT_THAT(transcript_of("undo"),
              ElementsAre("open: Upgrade Accessory Objects", "close: Upgrade Accessory Objects"));
  EXPECT_EQ(task_.upgraded_count(), 2u);
}

struct message_case {
  const char* name;
  int roofs;
  std::string text;
};
class upgrade_coverings_messages : public project,
                                   public ::testing::WithParamInterface<message_case> {};

TEST_P(upgrade_coverings_messages, the_count_with_its_progress) {
  const message_case& c = GetParam();
  // The roofs stand 10 apart, so each object meets one host and no duplicate lines or failures
  // disturb the count.
  for (int i = 0; i < c.roofs; ++i) {
    roof_at(10.0 * i, 0);
    roof_object(10.0 * i, 0);
  }
  upgrade_by_menu();
  EXPECT_THAT(alerts(host()),
              ElementsAre("alert warning \"Warning\": \"" + c.text + "\" [OK] -> 1"));
  std::vector<std::string> progress{"open \"Upgrading Accessories\", 5 phases",
                                    "phase 1 \"WallKestor\", maximum 0",
                                    "phase 2 \"Roof Kestor\", maximum " + std::to_string(c.roofs)};
  for (int i = 1; i <= c.roofs; ++i)
    progress.push_back("value +1, " + std::to_string(i) + " of " + std::to_string(c.roofs));
  // The phase number comes from the length of the list so far without its value lines. With 3
  // roofs the list holds 6 entries, and 6 - 3 gives phase 3; each pushed row then raises it by
  // one, up to 5.
  for (const char* row : {"VQ Decking Kestor", "Foundation Kestor", "Pre-Cast Slab Kestor"})
    progress.push_back("phase " + std::to_string(progress.size() - c.roofs) + " \"" + row +
                       "\", maximum 0");
  progress.push_back("close \"Upgrading Accessories\"");
  EXPECT_EQ(transcript_of("progress"), progress);
  EXPECT_EQ(objects_of(builtin("Veltrane Roof Covering")).size(), std::size_t(c.roofs));
}
// One, several and none each have wording of their own: singular, plural, and a sentence without a
// number.
INSTANTIATE_TEST_SUITE_P(
    counts, upgrade_coverings_messages,
    ::testing::Values(message_case{"one", 1, "1 Accessory Object has been Upgraded."},
                      message_case{"three", 3, "3 Accessory Objects have been Upgraded."},
                      message_case{"none", 0, "No Accessory objects could be found to upgrade."}),
    [](const auto& info) { return std::string(info.param.name); });

// One roof object can be upgraded and one wall object has no host, so both the count and the
// warning would have reason to appear. The work and its undo step are the same as from the menu.
TEST_F(upgrade_coverings, the_silent_module_command_shows_no_alert) {
  roof_at(0, 0);
  roof_object(0, 0);
  wall_object(30, 30, 35, 30);
  upgrade_silently();
  EXPECT_THAT(alerts(host()), IsEmpty());
  EXPECT_EQ(objects_of(builtin("Veltrane Roof Covering")).size(), 1u);
  EXPECT_THAT(transcript_of("undo"),
              ElementsAre("open: Upgrade Accessory Objects", "close: Upgrade Accessory Objects"));
}

struct side_case {
  int32_t location;
  double refside;
  bool passed;
  double face = 0;  // where the wall's face lies off its reference line
};
class upgrade_coverings_sides : public project, public ::testing::WithParamInterface<side_case> {};

// Location 0 passes a refside of 1 on as true, while locations 1 and 2 turn it round: 1 becomes
// false and 0 becomes true.
TEST_P(upgrade_coverings_sides, the_reference_line_location_turns_the_side) {
  const host::guid w = wall(0, 0, 5, 0);
  store().find(w)->record.set<wl::ref_line_location>(GetParam().location);
  // The old object is laid along the wall's face, so for location 1 it sits 0.15 off the reference
  // line and must still find the wall.
  const double y = GetParam().face;
  wall_object(0, y, 5, y, {{"ac_refside", {GetParam().refside}}});
  upgrade_by_menu();
  EXPECT_THAT(wall_calls().sides, ElementsAre(GetParam().passed));
}
INSTANTIATE_TEST_SUITE_P(codes, upgrade_coverings_sides,
                         ::testing::Values(side_case{0, 1, true}, side_case{1, 1, false, 0.15},
                                           side_case{2, 1, false}, side_case{2, 0, true},
                                           side_case{1, 0, true, 0.15}));

TEST_F(upgrade_coverings, a_hidden_layer_is_kept_and_named) {
  const int16_t hidden = add_layer(1);
  slab_at(2, 3);
  const host::guid o = slab_object("foundation_kestor.part", 2, 3);
  put_on_layer(o, hidden);
  upgrade_by_menu();
  const auto made = objects_of(builtin("Veltrane Foundation"));
  ASSERT_EQ(made.size(), 1u);
  // The new object takes over the old one's layer, not the current one, and the layer's flags are
  // the same after the run as before.
  EXPECT_EQ(record_of(made[0]).get<eh::layer>(), hidden);
  EXPECT_THAT(report_lines(),
              ElementsAre("Current Accessory Layer = Layer " + std::to_string(hidden)));
  EXPECT_EQ(layer_flags(hidden), 1);
  EXPECT_TRUE(wall_calls().sides.empty()) << "a slab's object goes through the slab coverings";
}

struct suspension_case {
  bool before;
  bool grouped_wall;
};
class upgrade_coverings_suspension : public project,
                                     public ::testing::WithParamInterface<suspension_case> {};

// The toggle count shows who switched. With suspension off before, the run turns it on and back
// off, which makes 2. With it on before, the only toggle is the one made by this test, so the run
// must leave it alone.
TEST_P(upgrade_coverings_suspension, on_during_the_run_and_as_it_was_after) {
  if (GetParam().before) hostsim::environment::toggle_suspension();
  const host::guid w = wall(0, 0, 5, 0);
  if (GetParam().grouped_wall) store().find(w)->record.set<eh::group_guid>(host::guid{7, 7});
  const host::guid o = wall_object(0, 0, 5, 0);
  upgrade_by_menu();
  EXPECT_FALSE(exists(o));  // a grouped wall is accepted while groups are suspended
  EXPECT_EQ(hostsim::environment::current().groups_suspended, GetParam().before);
  EXPECT_EQ(hostsim::environment::current().suspension_toggles, GetParam().before ? 1u : 2u);
}
INSTANTIATE_TEST_SUITE_P(states, upgrade_coverings_suspension,
                         ::testing::Values(suspension_case{false, false},
                                           suspension_case{false, true},
                                           suspension_case{true, true}));

// The attachment answers a failure, or the rebuild stored nothing although it answered 0.
class upgrade_coverings_failed_attachment : public project,
                                            public ::testing::WithParamInterface<bool> {};

TEST_P(upgrade_coverings_failed_attachment, keeps_the_old_object) {
  wall(0, 0, 5, 0);
  wall(0, 10, 5, 10);
  const host::guid failing = wall_object(0, 0, 5, 0), fine = wall_object(0, 10, 5, 10);
  // store_nothing hits both objects, so neither is upgraded. fail = 1 hits only the first
  // attachment, and the second object must still go through.
  if (GetParam())
    wall_calls().store_nothing = true;
  else
    wall_calls().fail = 1;
  upgrade_by_menu();
  EXPECT_TRUE(exists(failing));
  EXPECT_TRUE(selected(failing));
  EXPECT_EQ(exists(fine), GetParam());
  EXPECT_EQ(task_.upgraded_count(), GetParam() ? 0u : 1u);
  // The layer line is written before the attachment is tried, so a failed object has both lines,
  // the layer first.
  const std::string layer = "Current Accessory Layer = HostCAD Layer";
  const std::string failed = "Upgrade Failed for 'Veltrane Wall Covering' (-1111).";
  if (GetParam())
    EXPECT_THAT(report_lines(), ElementsAre(layer, failed, layer, failed));
  else
    EXPECT_THAT(report_lines(), ElementsAre(layer, failed, layer));
  EXPECT_THAT(alerts(host()), ElementsAre(HasSubstr("Some Accessory Objects could not be")));
  // A failed attachment must not leave its new object behind in the plan.
  EXPECT_THAT(objects_of(builtin("Veltrane Wall Covering")).size(), GetParam() ? 0u : 1u);
}
INSTANTIATE_TEST_SUITE_P(ways, upgrade_coverings_failed_attachment, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "nothing_stored" : "refused");
                         });

// Without the decking part in the library the old object is passed over quietly: neither selected
// nor reported, and the run says that it found nothing to upgrade.
TEST_F(upgrade_coverings, the_decking_needs_a_library_that_has_it) {
  const host::guid s = slab_at(2, 3);
  const host::guid o = slab_object("vq_decking_kestor.part", 2, 3);
  upgrade_by_menu();
  EXPECT_TRUE(exists(o));
  EXPECT_FALSE(selected(o));
  EXPECT_THAT(report_lines(), IsEmpty());
  EXPECT_THAT(alerts(host()), ElementsAre(HasSubstr("No Accessory objects could be found")));

  // Adding the part is the only change, so the second run on the same project shows that the first
  // left the object fit for upgrading.
  const int32_t decking = add_part("veltrane_decking.part");
  upgrade_by_menu();
  EXPECT_FALSE(exists(o));
  const auto made = objects_of(decking);
  ASSERT_EQ(made.size(), 1u);
  // "ac_slab_side" 1 is handed over as it stands: the first slot.
  EXPECT_THAT(links_of(s), ElementsAre(name(made[0]) + " 1"));
  EXPECT_TRUE(wall_calls().sides.empty()) << "a slab's object goes through the slab coverings";
}

// Old objects come from users' projects: a bad one is kept and reported, the run goes on.
struct bad_case {
  const char* name;
  hostsim::project_parts::damage damaged;
  // Matched with its opening quote but no closing one, so a prefix is enough: "ac_" accepts a
  // report that names either of several parameters.
  std::string named;  // the parameter the report line names
};
class upgrade_coverings_bad_object : public project,
                                     public ::testing::WithParamInterface<bad_case> {};

TEST_P(upgrade_coverings_bad_object, is_kept_and_the_run_goes_on) {
  // Both objects get a fitting slab, so the first can fail only through its damage and not for
  // lack of a host.
  slab_at(2, 3);
  slab_at(20, 3);
  placement at;
  at.x = 2;
  at.y = 3;
  values v{{"ac_coords", project::old_rectangle(4, 3)}, {"ac_thickness", {0.25}}};
  // The bad object is placed ahead of the good one. The values are complete and the damage is
  // given separately, so each case differs from a readable object in one respect.
  const host::guid bad = old_object("foundation_kestor.part", at, v, GetParam().damaged);
  const host::guid good = slab_object("foundation_kestor.part", 20, 3);
  upgrade_by_menu();
  EXPECT_TRUE(exists(bad));
  EXPECT_TRUE(selected(bad));
  EXPECT_FALSE(exists(good));
  // The good one's layer line follows.
  EXPECT_THAT(report_lines(),
              ElementsAre(::testing::AllOf(
                              HasSubstr("Unreadable Accessory Object for 'Veltrane Foundation': "),
                              HasSubstr("'" + GetParam().named)),
                          "Current Accessory Layer = HostCAD Layer"));
}
// The three lists of the damage are, in order, parameters left out, parameters stored as another
// kind, and parameters whose row count is changed.
INSTANTIATE_TEST_SUITE_P(
    cases, upgrade_coverings_bad_object,
    ::testing::Values(
        bad_case{"missing_thickness", {{"ac_thickness"}, {}, {}}, "ac_thickness"},
        bad_case{"missing_coords", {{"ac_coords"}, {}, {}}, "ac_coords"},
        bad_case{"missing_side", {{"ac_slab_side"}, {}, {}}, "ac_slab_side"},
        bad_case{"thickness_of_another_kind", {{}, {{"ac_thickness", 13}}, {}}, "ac_thickness"},
        bad_case{"coords_rows_past_their_values", {{}, {}, {{"ac_coords", 9}}}, "ac_"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
