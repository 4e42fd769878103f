// What the simulated host knows of a wall's openings and ends beyond their records: the frame
// widths of a door or window ('GFRA'), an arched head, and the recesses cut into a wall's ends.
// Tests set them; a fresh host has none.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/record.h"

namespace hostsim {
class Host;
}

namespace hostsim::opening_shapes {

// The extra widths of an opening's frame: left, bottom, right, top.
struct frame {
  double left = 0, bottom = 0, right = 0, top = 0;
};
void set_frame(const host::guid& opening, frame f);
std::optional<frame> frame_of(const host::guid& opening);

// An arched head: the top of the opening is the crown, the arch springs `rise` below it and is
// drawn with `segments` straight pieces.
struct arch {
  double rise = 0;
  int32_t segments = 0;
};
void set_arched_head(const host::guid& opening, arch a);
std::optional<arch> arch_of(const host::guid& opening);

// A recess in a straight wall's end: the points of its outline inside the wall, from the lower
// one to the upper, as (depth from the end, height above the wall's bottom). The wall's end runs
// straight to the first and from the last point, each at depth 0.
struct recess_point {
  double depth = 0, height = 0;
};
void set_end_recess(const host::guid& wall, bool far_end, std::vector<recess_point> points);
const std::vector<recess_point>* recess_of(const host::guid& wall, bool far_end);

// 'GFRA' (database family): the opening's record at p1, four doubles at p2. An opening without
// a frame, an element that is no door or window, or a null argument is refused with 0x81060068.
void install(Host& host);
void reset();

}  // namespace hostsim::opening_shapes
