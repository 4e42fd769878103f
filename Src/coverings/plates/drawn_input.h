// The user's input for a covering drawn without a host: points, a line and a polyline asked of
// the host with a prompt from the covering messages.
#pragma once
#include <cstdint>

#include "Src/coverings/geometry/plan_geometry.h"
#include "host/lib/memory.h"

namespace coverings {

// How a point is asked for: the two bytes at 256 and 257 of the point input and, for the roof's
// slope point, the cursor set of eight 36s.
struct point_request {
  int16_t prompt = 0;
  uint8_t byte_256 = 0;
  uint8_t byte_257 = 0;
  bool slope_cursors = false;
};
// False when the host answers anything but 0 (the user cancelled, among others).
bool ask_point(const point_request& request, plan_point& picked);
// The end of a line from start.
bool ask_line(int16_t prompt, const plan_point& start, plan_point& end);

// A polyline the host handed over: its coordinate and arc handles (the add-on's to free), its
// point and arc counts as the host gave them but never beyond what the handles hold, and its open
// byte.
struct drawn_polyline {
  HostHandle coords = nullptr;
  HostHandle arcs = nullptr;
  int32_t count = 0;
  int32_t arc_count = 0;
  uint8_t open = 0;
  drawn_polyline() = default;
  drawn_polyline(const drawn_polyline&) = delete;
  drawn_polyline& operator=(const drawn_polyline&) = delete;
  // Frees the handles; they are plain host memory, released on every path.
  ~drawn_polyline() { release(); }
  void release();
};
// The rest of a polyline from start, in the input mode given. The handles the host put into the
// answer are taken over also when it refused.
bool ask_polyline(int16_t prompt, int32_t mode, const plan_point& start, drawn_polyline& out);

}  // namespace coverings
