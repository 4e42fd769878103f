// Where a wall's covered face really ends and where other walls meet it. The side line runs from
// the wall's begin to its end; the wall's connection polygon (its plan outline after its joins)
// shows where the face begins and ends. The face is trimmed to that extent, each end gets the
// mitre angle of the wall that meets the face there (record 0 of the junction table), every wall
// that joins or crosses the face adds a junction, and junctions beyond the face are removed.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "Src/coverings/geometry/plan_geometry.h"
#include "host/element_records.h"
#include "host/types.h"
#include "host/wall_relation_records.h"

namespace coverings {

struct joined_wall {
  host::guid guid{};
  uint8_t flag = 0;
};

struct connection_arc {
  int32_t first = 0, second = 0;
  double sweep = 0;
};

// A wall's relation record read into plain lists, within the sizes of its handles: a count that
// passes its handle reads what the handle holds.
struct wall_connections {
  bool has_polygon = false;          // the record has a point handle
  int32_t count = 0;                 // points 1 .. count of the connection polygon
  std::vector<plan_point> points;    // entry 0 unused
  std::vector<connection_arc> arcs;  // arcs whose points lie outside 1 .. count are dropped
  // Joined at the begin (56), at the end (64), stood on (72), standing on the wall (80), crossing
  // it (88).
  std::array<std::vector<joined_wall>, 5> lists;
};
enum connection_list { at_begin = 0, at_end = 1, stands_on = 2, standing = 3, crossing = 4 };

void read_connections(const void* relations, wall_connections& out);
// Releases a relation record the host filled: through the host's disposer, or, when the host
// refuses, handle by handle, so nothing the record holds is left behind.
void release_relations(host::wall_relations_record& relations);
// The wall's record and its connections, asked of the host by GUID; the relation record is
// released before the answer.
int32_t read_joined_wall(const host::guid& guid, host::element_record& wall,
                         wall_connections& connections);

// The face line trimmed to the connection polygon. n is the wall's unit direction at its begin;
// begin and end are trimmed in place; offset is the trimmed begin's distance along the face
// from the untrimmed one; the directions run into the face at each end. -1111 without a polygon.
int32_t face_extent(const host::element_record& wall, const wall_connections& connections,
                    const plan_point& n, plan_point& begin, plan_point& end,
                    const plan_point& centre, double r1, double& offset, plan_point& at_begin_dir,
                    plan_point& at_end_dir);

// Trims the face, finds the mitre angles at both ends from the walls there (90 where none is
// found) and writes record 0 of the junction table. 0; -1111 when the table cannot grow; the
// failure of face_extent.
int32_t face_end_angles(const host::element_record& wall, const wall_connections& connections,
                        const plan_point& n, bool side, plan_point& begin, plan_point& end,
                        const plan_point& centre, double r1, double& offset);

// The direction in which a face of a wall joined at the point leaves it towards the side w.
// 0 with the direction when one is found; -1 when none; a host failure.
int32_t find_corner_direction(const wall_connections& connections, const plan_point& point,
                              const plan_point& w, plan_point& direction);
int32_t corner_direction(const plan_point& point, const plan_point& w, const host::guid& guid,
                         plan_point& direction, bool& found);

// Adds a junction for every wall that joins or crosses the face. A failure for one wall drops
// that wall's junction only; the answer is -1111 when the table cannot grow, else 0.
int32_t collect_junctions(const wall_connections& connections, const plan_point& begin,
                          const plan_point& end, const plan_point& untrimmed_begin,
                          const plan_point& untrimmed_end, const plan_point& centre, double r1,
                          bool side);

// Where another wall meets the face: its first and last point on the face, the side directions
// of the other wall there, its bottom and top. found is set when it meets the face. 0, -1111 when
// a straight wall meets the face at one point or its side direction cannot be found, or a host
// failure.
struct junction_sides {
  plan_point first, last;
  plan_point first_side, last_side;
  double bottom = 0, top = 0;
};
int32_t junction_from_wall(const plan_point& begin, const plan_point& end, const plan_point& centre,
                           double r1, const host::guid& guid, bool orientation, junction_sides& out,
                           bool& found);
int32_t junction_from_crossing(const plan_point& begin, const plan_point& end,
                               const plan_point& centre, double r1, const host::guid& guid,
                               bool side, junction_sides& out, bool& found);

// s of the first and last point along the untrimmed face, and the face's direction there.
int32_t junction_span(const plan_point& begin, const plan_point& end, const plan_point& centre,
                      double r1, const plan_point& first, const plan_point& last,
                      plan_point& first_dir, plan_point& last_dir, double& s_first, double& s_last);

// Removes the junctions that end before the face's begin or start after its end.
void trim_junctions(double r1, double sweep, double offset);

}  // namespace coverings
