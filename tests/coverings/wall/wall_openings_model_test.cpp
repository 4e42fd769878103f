// The openings, notches and end steps of walls as the simulated host models them: the openings
// collected, the face outline traced from the same model and the notches merged, as one rebuild
// runs the three steps.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/notches.h"
#include "Src/coverings/wall/wall_openings.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/elements/opening_shapes.h"
#include "hostsim/elements/walls.h"
#include "notch_kit.h"

namespace {

namespace eh = host::element_header;
namespace wl = host::wall;
namespace op = host::opening;
namespace os = hostsim::opening_shapes;
using testkit::polygon_read;
using testkit::sz;

// Location is the middle of the opening along the wall, and height counts from the sill: a window
// at 3.5, 1 wide, with sill 2 and height 1.5 spans 3 to 4 and reaches up to 3.5.
struct opening_spec {
  uint32_t type;
  double location, width, sill, height;
  // Cases with a straight head leave this out; the test hands a head to the host only when
  // segments is not zero.
  os::arch arch{};
};

// A recess point gives the depth in from the far end, then the height: on the 5 long wall {0.2, 1}
// lies at s = 4.8, z = 1.
struct model_case {
  const char* name;
  std::vector<opening_spec> openings;
  std::vector<os::recess_point> far_recess;
  std::vector<sz> outline;             // the merged face outline
  std::vector<polygon_read> expected;  // the opening table, each from its lowest-left point
};

// Makes polygons comparable whatever corner they start on and whichever way they run. The arched
// door is listed up its left jamb, so after (1, 0) the next point's s of 1 is less than the last
// one's 2, and the rest is reversed to run along the floor first.
std::vector<sz> from_lowest(std::vector<sz> p) {
  if (p.empty()) return p;
  // Heights within 1e-9 count as equal, so rounding along a level sill cannot make its right end
  // the start.
  auto low = std::min_element(p.begin(), p.end(), [](const sz& a, const sz& b) {
    return a.z < b.z - 1e-9 || (std::fabs(a.z - b.z) <= 1e-9 && a.s < b.s);
  });
  std::rotate(p.begin(), low, p.end());
  // The reversal leaves out the first point, which has to stay the lowest-left one.
  if (p.size() > 2 && p[1].s < p.back().s - 1e-9) std::reverse(p.begin() + 1, p.end());
  return p;
}

// The arch of a head from its left spring point to its right one, as the host draws it.
std::vector<sz> arch_points(double lo, double hi, double top, double rise, int32_t n) {
  std::vector<sz> out;
  for (int32_t i = 0; i <= n; ++i) {
    // The angle falls from pi to 0, so the points go left to right. For the door's arch (1 to 2,
    // top 2.1, rise 0.4, 4 segments) i = 1 gives about (1.146, 1.983) and i = 2 the crown (1.5,
    // 2.1).
    const double a = 3.14159265358979323846 * (1 - double(i) / n);
    out.push_back({i == 0   ? lo
                   : i == n ? hi
                            : (lo + hi) / 2 + (hi - lo) / 2 * std::cos(a),
                   i == 0 || i == n ? top - rise : top - rise + rise * std::sin(a)});
  }
  return out;
}

// Along the sill, up the right jamb and over the arch back to the left spring point.
std::vector<sz> arched_window() {
  std::vector<sz> out{{2, 1}, {3, 1}};
  const auto a = arch_points(2, 3, 2.5, 0.5, 6);
  for (auto it = a.rbegin(); it != a.rend(); ++it) out.push_back(*it);
  return out;
}

std::vector<sz> arched_door() {
  std::vector<sz> out{{1, 0}};
  for (const sz& q : arch_points(1, 2, 2.1, 0.4, 4)) out.push_back(q);
  out.push_back({2, 0});
  return out;
}

const model_case model_cases[] = {
    {"an arched window keeps its arch",
     {{op::window_type, 2.5, 1.0, 1.0, 1.5, {0.5, 6}}},
     {},
     {{0, 0}, {5, 0}, {5, 3}, {0, 3}},
     {{from_lowest(arched_window()), 0}}},
    {"an arched door is merged: the outline runs under it, the traced head replaces its "
     "rectangle",
     {{op::door_type, 1.5, 1.0, 0, 2.1, {0.4, 4}}},
     {},
     {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {5, 3}, {0, 3}},
     {{from_lowest(arched_door()), 0}}},
    {"a window reaching the top is merged into the top run",
     {{op::window_type, 3.5, 1.0, 2.0, 1.5}},
     {},
     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {3, 3}, {0, 3}},
     {{{{3, 2}, {4, 2}, {4, 3.5}, {3, 3.5}}, 0}}},
    {"a door at the far bottom corner ends the bottom run on the corner",
     {{op::door_type, 4.5, 1.0, 0, 2.0}},
     {},
     {{0, 0}, {4, 0}, {5, 0}, {5, 3}, {0, 3}},
     {{{{4, 0}, {5, 0}, {5, 2}, {4, 2}}, 0}}},
    {"a rectangular recess in the far end is a flagged step",
     {},
     {{0.2, 1}, {0.2, 2}},
     {{0, 0}, {5, 0}, {5, 1}, {4.8, 1}, {4.8, 2}, {5, 2}, {5, 3}, {0, 3}},
     {{{{4.8, 1}, {5, 1}, {5, 2}, {4.8, 2}}, 1}}},
    {"an L-shaped recess is two steps",
     {},
     {{0.3, 1}, {0.3, 1.5}, {0.1, 1.5}, {0.1, 2}},
     {{0, 0}, {5, 0}, {5, 1}, {4.7, 1}, {4.7, 1.5}, {4.9, 1.5}, {4.9, 2}, {5, 2}, {5, 3}, {0, 3}},
     {{{{4.7, 1}, {5, 1}, {5, 1.5}, {4.7, 1.5}}, 1},
      {{{4.9, 1.5}, {5, 1.5}, {5, 2}, {4.9, 2}}, 1}}},
};

class wall_openings_model : public testkit::wall_tables_fixture,
                            public ::testing::WithParamInterface<model_case> {
 protected:
  void TearDown() override {
    // Components cached from this case's model must not outlive it: the next case stores another
    // wall with another model.
    coverings::rebuild_model_cache().clear();
    wall_tables_fixture::TearDown();
  }
};

// The three steps share wall_tables(): collecting fills the openings, tracing fills the outline,
// and the merge, which is passed neither, works on both. It therefore has to come last.
TEST_P(wall_openings_model, collected_traced_and_merged) {
  const model_case& c = GetParam();
  host::element_record w;
  w.set<eh::type>(wl::type);
  w.set<wl::end_x>(5.0);
  w.set<wl::height>(3.0);
  w.set<wl::thickness>(0.3);
  w.set<wl::end_thickness>(0.3);
  auto& wall = store().add(w, {});
  hostsim::wall_stored(store(), wall);
  for (const opening_spec& s : c.openings) {
    host::element_record o;
    o.set<eh::type>(s.type);
    o.set<op::owner>(wall.guid());
    // The owner ties the opening to its wall, so the wall has to be stored first to have a GUID.
    o.set<op::location>(s.location);
    o.set<op::width>(s.width);
    o.set<op::sill>(s.sill);
    o.set<op::height>(s.height);
    const host::guid g = store().add(o, {}).guid();
    // The head is set under the opening's GUID, which exists only once the opening is stored.
    if (s.arch.segments) os::set_arched_head(g, s.arch);
  }
  if (!c.far_recess.empty()) os::set_end_recess(wall.guid(), true, c.far_recess);

  coverings::rebuild_model_cache().clear();
  const host::element_record r = wall.record.full();
  const coverings::side_line sl = coverings::covering_side_line(true, r);
  host::info_3d_record info;
  ASSERT_EQ(host_element_get_3d_info(1, wall.index(), info.data()), host::no_error);
  ASSERT_EQ(coverings::collect_openings(r, true, sl.side, sl.end, sl.begin, sl.centre, sl.r1, 1.0,
                                        0.0, info.data()),
            0);
  // The face takes its ends from the side line used for collecting, so openings and outline
  // measure s from the same point.
  const coverings::face_line face{sl.begin, sl.end, sl.centre, 0};
  coverings::face_outline& o = coverings::wall_tables().outline;
  ASSERT_EQ(coverings::trace_face_outline(wall.index(), face, 3, 0, true, info.data(), o), 0);
  EXPECT_EQ(coverings::merge_openings_into_outline(false, 0), 0);
  EXPECT_EQ(outline(), c.outline);
  std::vector<polygon_read> got = openings();
  // Holes may start on any corner and run either way, so they are brought to the form the expected
  // polygons have.
  for (polygon_read& p : got) p.points = from_lowest(p.points);
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, wall_openings_model, ::testing::ValuesIn(model_cases),
                         [](const auto& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores. They are
                           // cut at 60 characters, so two cases must differ before that.
                           for (const char* p = info.param.name; *p && n.size() < 60; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
