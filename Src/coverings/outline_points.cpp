/*
 * Keeps a 1-based list of coordinate pairs in a growable handle. Appending allocates the block on
 * first use, reading checks the index against both the count and the handle's real size, and
 * releasing resets the struct so that it can be filled again.
 */
#include "Src/coverings/outline_points.h"

#include <cstring>

namespace coverings {
namespace {
constexpr int64_t point_bytes = 16;
}

int32_t append_outline_point(outline_points& outline, double s, double z) {
  const int64_t count = int64_t(outline.count) + 1;
  if (count >= outline.capacity || !outline.block) {
    // An empty outline gets room 7, so (7 + 1) * 16 = 128 bytes; the append that makes the count 7
    // grows it to room 13.
    const int64_t room = count + 6;
    const int64_t bytes = (room + 1) * point_bytes;
    if (bytes > INT32_MAX) return -1111;
    GSHandle grown = outline.block ? BMReallocHandle(outline.block, int32_t(bytes), 2, 0)
                                   : BMAllocateHandle(int32_t(bytes), 2, 0);
    if (!grown) return -1111;
    // Stored only after success, so a failed growth leaves the block, capacity and count as they
    // were.
    outline.block = grown;
    outline.capacity = int32_t(room);
  }
  const double xy[2] = {s, z};
  std::memcpy(*outline.block + count * point_bytes, xy, sizeof xy);
  outline.count = int32_t(count);
  return 0;
}

bool outline_point(const outline_points& outline, int32_t i, double& s, double& z) {
  if (!outline.block || i < 1 || i > outline.count) return false;
  if ((int64_t(i) + 1) * point_bytes > BMGetHandleSize(outline.block)) return false;
  double xy[2];
  std::memcpy(xy, *outline.block + int64_t(i) * point_bytes, sizeof xy);
  s = xy[0];
  z = xy[1];
  return true;
}

void release_outline(outline_points& outline) {
  if (outline.block) BMKillHandle(&outline.block);
  outline = outline_points{};
}

}  // namespace coverings
