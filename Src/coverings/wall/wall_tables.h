// The shared ground of the wall covering geometry: the working tables one rebuild fills (the
// junctions along the face, the openings through it, the face's outline), the line of the covered
// face beside a wall's reference line, and the level of a story.
//
// Tables are in face coordinates: s along the face, z upwards. They are module state, growable
// blocks of host memory that live for one rebuild: open_wall_tables before its first step,
// close_wall_tables on every path out. One computation at a time, on the host's thread.
#pragma once
#include <cstdint>
#include <vector>

#include "Src/coverings/geometry/plan_geometry.h"
#include "host/element_records.h"
#include "host/lib/memory.h"

namespace coverings {

// Record 0: the face itself (its trimmed begin and end in plan, its mitre angles, the wall's
// bottom and top). Records 1 and on: a junction, s of its first and last point in the first and
// second x (both y 0), the angles there, the joining wall's bottom and top. Angles in degrees.
struct junction_record {
  double first_x = 0;
  double first_y = 0;
  double second_x = 0;
  double second_y = 0;
  double begin_angle = 0;
  double end_angle = 0;
  double bottom = 0;
  double top = 0;
  uint16_t state = 0;
};
constexpr uint16_t junction_state = 2;
constexpr uint16_t junction_removed = 0xFFFF;

struct face_point {
  double s = 0;
  double z = 0;
};

// An outline through the face: points 1 to count (entry 0 unused). The rectangle flag marks an
// opening's own rectangle (which may still merge with the face outline) and the end steps.
constexpr int32_t opening_polygon_points = 80;
struct opening_polygon {
  int32_t count = 0;
  face_point points[opening_polygon_points + 1];
  uint8_t rectangle = 0;
};

// A growable block of records: count and capacity are the caller's to keep (what the count
// means is the table's); at() reaches records 0 to capacity - 1 and nothing else.
template <class T>
class wall_table {
 public:
  int32_t count = 0;
  int32_t capacity = 0;

  bool exists() const { return block_ != nullptr; }
  // A new empty block (capacity 0) in place of any held; false when the host refuses.
  bool create();
  // Room for `records` records, the held ones kept; false (the table as it was) when the block
  // is missing, the size does not fit or the host refuses.
  bool grow_to(int32_t records);
  // Record i, or null outside the block.
  T* at(int64_t i);
  const T* at(int64_t i) const;
  // Frees the block; count and capacity become 0.
  void release();

 private:
  HostHandle block_ = nullptr;
};

using junction_table = wall_table<junction_record>;
using opening_table = wall_table<opening_polygon>;

// Points 1 to count, with the markers that split them into runs: 1 .. bottom_end the bottom,
// bottom_end .. right_end up the far end, right_end .. top_start the top walked back, top_start
// .. count down the near end.
class face_outline : public wall_table<face_point> {
 public:
  int32_t bottom_end = 0;
  int32_t right_end = 0;
  int32_t top_start = 0;
};

struct wall_working_tables {
  junction_table junctions;
  opening_table openings;
  face_outline outline;
};

// The module's tables.
wall_working_tables& wall_tables();
// Clears every count and marker and creates the three empty blocks; false, with nothing held,
// when a block cannot be had.
bool open_wall_tables();
// Frees whatever blocks are held; counts and markers become 0.
void close_wall_tables();

// Appends a junction to the module's junction table: the count grows first and the record goes
// at the new count; at the capacity the block grows to count + 6 records. Answers 0, own_failure
// (-1111, the table as it was) when it cannot grow, and 0 with nothing written when there is no
// block.
int32_t add_junction(double s_begin, double s_end, double bottom, double top, double begin_angle,
                     double end_angle, uint16_t state);

// The line of the covered face: its begin and end in plan, the wall's unit direction at its
// begin (z 0), the arc's centre, the reference and face radii (all 0 for a straight wall), and
// the reference side the covering's "ac_refside" takes.
struct side_line {
  plan_point begin;
  plan_point end;
  plan_point direction;
  plan_point centre;
  double r0 = 0;
  double r1 = 0;
  uint8_t side = 0;
};
// The face on the side the flag names, from the wall's reference line, location code,
// thicknesses and offsets (a trapezoid wall's end values at its end). A wall whose begin equals
// its end gives a zero direction and a face of one point.
side_line covering_side_line(bool side_flag, const host::element_record& wall);

// The story's level; 0 when the host cannot tell or has no such story.
double story_level(int16_t story);
// The stories as one 'GSTO' read gives them, in the host's order up to the last story's entry:
// level_in answers what story_level would for any story (empty: the host could not tell).
struct story_entry {
  int16_t index = 0;
  double level = 0;
};
std::vector<story_entry> story_levels();
double level_in(const std::vector<story_entry>& levels, int16_t story);

}  // namespace coverings
