// The face outline the trace writes: (s, z) points numbered from 1 in a growable block of host
// memory, and the three markers that split it into bottom, far end, top and near end.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"

namespace coverings {

struct outline_points {
  GSHandle block = nullptr;  // x = s, y = z doubles; entry 0 not used
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t bottom_end = 0;
  int32_t right_end = 0;
  int32_t top_start = 0;
};

// Appends a point: the count grows first; reaching the capacity, the block grows to count + 6
// points. -1111 when it cannot grow (the count stays), 0 otherwise.
int32_t append_outline_point(outline_points& outline, double s, double z);
// Point i (1 .. count); false outside the points the block holds.
bool outline_point(const outline_points& outline, int32_t i, double& s, double& z);
void release_outline(outline_points& outline);

}  // namespace coverings
