// The face steps of one wall rebuild on one side: the wall and its connections read, the ends
// trimmed and mitred, the junctions collected, the outline traced from the 3D model (strict, then
// relaxed), the junctions trimmed; and what they found, as one line of text.
#pragma once
#include <cstdio>
#include <string>

#include "Src/coverings/wall/face_ends.h"
#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/model3d_records.h"
#include "host/records.h"

namespace testkit {

inline std::string shown_number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v == 0 ? 0.0 : v);
  return text;
}

// Answers the trace's answer (or the first step's failure); shown gets the findings.
inline int32_t wall_face_steps(const host::guid& wall, bool side_flag, std::string& shown) {
  using namespace coverings;
  rebuild_model_cache().clear();
  int32_t answer = -2;
  if (!open_wall_tables()) return answer;
  host::element_record w;
  wall_connections joins;
  answer = read_joined_wall(wall, w, joins);
  if (answer == 0) {
    const side_line line = covering_side_line(side_flag, w);
    plan_point b = line.begin, e = line.end;
    double offset = 0;
    answer = face_end_angles(w, joins, line.direction, line.side != 0, b, e, line.centre, line.r1,
                             offset);
    if (answer == 0)
      answer = collect_junctions(joins, b, e, line.begin, line.end, line.centre, line.r1,
                                 line.side != 0);
    if (answer == 0) {
      const double height = w.get<host::field<double, 144>>();
      host::info_3d_record info;
      const face_line face{b, e, line.centre, line.r1};
      face_outline& outline = wall_tables().outline;
      const int32_t index = w.get<host::element_header::index>();
      const double bottom =
          story_level(w.get<host::element_header::story>()) + w.get<host::field<double, 152>>();
      answer = trace_face_outline(index, face, bottom + height, bottom, true, info.data(), outline);
      if (answer == -1) {
        outline.count = 0;
        answer =
            trace_face_outline(index, face, bottom + height, bottom, false, info.data(), outline);
      }
      trim_junctions(line.r1, face.curved() ? face.sweep() : 0, offset);
      const junction_table& t = wall_tables().junctions;
      if (const junction_record* f = t.at(0))
        shown = "ends " + shown_number(f->begin_angle) + " " + shown_number(f->end_angle);
      shown += "; junctions";
      for (int32_t i = 1; i <= t.count; ++i)
        if (const junction_record* j = t.at(i); j && j->state != junction_removed)
          shown += " " + shown_number(j->first_x) + ".." + shown_number(j->second_x) + " (" +
                   shown_number(j->begin_angle) + " " + shown_number(j->end_angle) + ")";
      shown += "; outline";
      for (int32_t i = 1; i <= outline.count; ++i)
        if (const face_point* p = outline.at(i))
          shown += " " + shown_number(p->s) + "," + shown_number(p->z);
    }
  }
  close_wall_tables();
  rebuild_model_cache().clear();
  return answer;
}

}  // namespace testkit
