// A host polygon record whose counts and contour ends do not match its arrays: the polygon read
// from it holds what the arrays hold, and nothing past them is read (the sanitizer run shows it).
#include <gmock/gmock.h>

#include <limits>
#include <vector>

#include "framework/geometry/polygon_host.h"
#include "hostsim/core/memory.h"
#include "kit/handle_of.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;
using testkit::handle_of;

namespace {

constexpr int32_t int_max = std::numeric_limits<int32_t>::max();
namespace pd = host::polygon2d;

struct record_case {
  const char* label;
  int32_t contour_count;
  std::vector<int32_t> ends;  // entry 0 unused; empty: no handle
  bool vertices;              // the unit square's array, else no handle
  int32_t arc_count;
  bool arcs;             // a one-entry arc array (entry 0 only), else no handle
  int32_t vertex_count;  // of the polygon read
};
void PrintTo(const record_case& c, std::ostream* out) { *out << c.label; }

const record_case record_cases[] = {
    {"as_written", 1, {0, 5}, true, 0, true, 4},
    {"contour_count_beyond_the_end_array", int_max, {0, 5}, true, 0, true, 4},
    {"contour_end_beyond_the_vertex_array", 1, {0, int_max}, true, 0, true, 4},
    {"negative_contour_end", 1, {0, -7}, true, 0, true, 0},
    {"arc_count_beyond_the_arc_array", 1, {0, 5}, true, int_max, true, 4},
    {"arc_count_without_an_arc_array", 1, {0, 5}, true, 3, false, 4},
    {"vertex_count_without_a_vertex_array", 1, {0, 5}, false, 0, true, 0},
    {"contour_count_without_an_end_array", 1, {}, true, 0, true, 0},
};

class bounded_answers_polygon_record : public testkit::bare_host_fixture,
                                       public ::testing::WithParamInterface<record_case> {
 protected:
  void TearDown() override {
    EXPECT_THAT(hostsim::memory::live(), ::testing::IsEmpty()) << "host memory left live";
    bare_host_fixture::TearDown();
  }
};

TEST_P(bounded_answers_polygon_record, reads_only_what_the_arrays_hold) {
  const auto& c = GetParam();
  // Entry 0 unused, the square counterclockwise, the first vertex repeated.
  const double square[] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  const unsigned char arc0[host::polygon2d_arc::size] = {};
  Polygon2DData data;
  InitPolygon2DData(&data);
  data.set<pd::vertex_count>(5);
  if (c.vertices) data.set<pd::vertices>(handle_of(square, sizeof square));
  data.set<pd::contour_count>(c.contour_count);
  if (!c.ends.empty())
    data.set<pd::contour_ends>(handle_of(c.ends.data(), c.ends.size() * sizeof(int32_t)));
  data.set<pd::arc_count>(c.arc_count);
  if (c.arcs) data.set<pd::arcs>(handle_of(arc0, sizeof arc0));

  Archi_polygon p(data);
  EXPECT_EQ(p.vertex_count(), c.vertex_count);
  EXPECT_EQ(p.hole_count(), 0);
  FreePolygon2DData(&data);
}

INSTANTIATE_TEST_SUITE_P(cases, bounded_answers_polygon_record, ::testing::ValuesIn(record_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
