// Fault sweeps over the face steps of one wall rebuild (ends and mitres, junctions of a T and a
// crossing wall, the outline traced from the 3D model, the junctions trimmed): each host call,
// then each host-memory allocation, failing in turn. Every run ends cleanly with nothing left.
#include <gmock/gmock.h>

#include "Src/coverings/wall/face_ends.h"
#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/elements/walls.h"
#include "kit/fault_sweep.h"
#include "kit/joined_walls.h"

namespace {

using namespace coverings;

host::guid add_wall(hostsim::element_store& store, double x1, double y1, double x2, double y2) {
  return testkit::add_joined_wall(store, {x1, y1, x2, y2});
}

// The face steps of a rebuild of the wall (0, 0) - (5, 0), with an L at its begin, a T and a
// crossing wall. Answers what the trace answered.
int32_t face_steps(hostsim::Host& h) {
  const host::guid g = add_wall(h.elements(), 0, 0, 5, 0);
  add_wall(h.elements(), 0, 0, 0, -4);
  add_wall(h.elements(), 2, -4, 2, 0);
  add_wall(h.elements(), 3.5, -2, 3.5, 2);
  rebuild_model_cache().clear();
  int32_t answer = -2;
  if (open_wall_tables()) {
    host::element_record w;
    wall_connections joins;
    if (read_joined_wall(g, w, joins) == 0) {
      const side_line line = covering_side_line(true, w);
      plan_point b = line.begin, e = line.end;
      double offset = 0;
      if (face_end_angles(w, joins, line.direction, line.side != 0, b, e, line.centre, line.r1,
                          offset) == 0 &&
          collect_junctions(joins, b, e, line.begin, line.end, line.centre, line.r1,
                            line.side != 0) == 0) {
        host::info_3d_record info;
        const face_line face{b, e, line.centre, line.r1};
        face_outline& outline = wall_tables().outline;
        answer = trace_face_outline(w.get<host::element_header::index>(), face, 3, 0, true,
                                    info.data(), outline);
        if (answer == -1) {
          outline.count = 0;
          answer = trace_face_outline(w.get<host::element_header::index>(), face, 3, 0, false,
                                      info.data(), outline);
        }
        trim_junctions(line.r1, 0, offset);
      }
    }
  }
  close_wall_tables();
  rebuild_model_cache().clear();
  return answer;
}

TEST(face_outline_sweep, the_face_steps_end_cleanly_whichever_host_call_fails) {
  {
    hostsim::Host h;
    int32_t answer = -2;
    auto run = [&](hostsim::Host& host) { answer = face_steps(host); };
    EXPECT_THAT(testkit::swept_run(h, run), ::testing::IsEmpty());
    EXPECT_EQ(answer, 0) << "the unfaulted run traces the face";
  }
  auto session = [](hostsim::Host& h) { face_steps(h); };
  EXPECT_GT(testkit::sweep_host_calls(session, 400), 10u);
  EXPECT_GT(testkit::sweep_allocations(session, 400), 3u);
}

}  // namespace
