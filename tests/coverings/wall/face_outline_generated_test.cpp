// The face outline traced from the simulated host's own curved wall models: faceted sides whose
// seams are soft, with a door cut into the face as a notch and a window as a hole the outline
// passes by.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"
#include "kit/joined_walls.h"

namespace {

using namespace coverings;
namespace op = host::opening;

class face_outline_generated_test : public testkit::element_fixture {
 protected:
  void TearDown() override {
    rebuild_model_cache().clear();
    element_fixture::TearDown();
  }
  void opening(const host::guid& wall, uint32_t type, double at, double width, double sill,
               double height) {
    host::element_record o;
    o.set<host::element_header::type>(type);
    o.set<op::owner>(wall);
    o.set<op::location>(at);
    o.set<op::width>(width);
    o.set<op::sill>(sill);
    o.set<op::height>(height);
    hostsim::wall_stored(store(), store().add(o, {}));
  }
};

struct generated_case {
  const char* label;
  bool door, window;
};

TEST_F(face_outline_generated_test, a_curved_walls_face_is_traced_through_its_soft_seams) {
  constexpr double radius = 5, sweep = std::numbers::pi / 2, length = radius * sweep;
  // The door's jambs: radial, at the angles its half width spans on the reference line.
  const double spread = std::asin(0.45 / radius) * radius;
  const generated_case cases[] = {
      {"a_plain_face", false, false},
      {"a_door_notches_the_bottom", true, false},
      {"a_window_leaves_the_outline_alone", false, true},
  };
  for (const generated_case& c : cases) {
    SCOPED_TRACE(c.label);
    const host::guid g = testkit::add_joined_wall(store(), {radius, 0, 0, radius, sweep});
    if (c.door) opening(g, op::door_type, 3.0, 0.9, 0, 2.1);
    if (c.window) opening(g, op::window_type, 5.0, 1.2, 0.9, 1.5);
    const face_line face{{radius, 0, 0}, {0, radius, 0}, {0, 0, 0}, radius};
    rebuild_model_cache().clear();
    face_outline out;
    ASSERT_TRUE(out.create());
    host::info_3d_record info;
    const int32_t answer =
        trace_face_outline(store().find(g)->index(), face, 3, 0, true, info.data(), out);
    std::vector<face_point> points;
    for (int32_t i = 1; i <= out.count; ++i)
      if (const face_point* p = out.at(i)) points.push_back(*p);
    const int32_t bottom_end = out.bottom_end, top_start = out.top_start;
    out.release();
    ASSERT_EQ(answer, 0);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().s, 0, 1e-9);
    EXPECT_NEAR(points.front().z, 0, 1e-12);
    EXPECT_NEAR(points[std::size_t(bottom_end - 1)].s, length, 1e-9);
    EXPECT_NEAR(points[std::size_t(top_start - 1)].s, 0, 1e-9);
    std::set<double> heights;
    std::vector<double> at_head;
    for (const face_point& p : points) {
      heights.insert(std::round(p.z * 1e9) / 1e9);
      if (std::fabs(p.z - 2.1) < 1e-9) at_head.push_back(p.s);
    }
    const std::set<double> levels = c.door ? std::set<double>{0, 2.1, 3} : std::set<double>{0, 3};
    EXPECT_EQ(heights, levels);
    if (c.door) {
      // Up the near jamb, along the head (through the facets' ends under it), down the far one.
      ASSERT_GE(at_head.size(), 2u);
      EXPECT_NEAR(at_head.front(), 3.0 - spread, 1e-9);
      EXPECT_NEAR(at_head.back(), 3.0 + spread, 1e-9);
      EXPECT_TRUE(std::is_sorted(at_head.begin(), at_head.end()));
    }
  }
}

}  // namespace
