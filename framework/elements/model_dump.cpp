// Trace dumps of a 3D body and its parts: one line each through the report window, the parts a
// level deeper.
#include <string>

#include "framework/base/text_helpers.h"
#include "framework/elements/model_parts.h"

namespace Archi_frame {
namespace {

// The text cut to the width, or filled up to it with blanks on the right.
std::string fit_to_width(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

void Archi_3d_body::dump(int32_t level) const {
  trace_line("3d body : " + std::to_string(index_), level);
  for (const auto& p : polygons_) p->dump(level + 1);
}

void Archi_3d_polygon::dump(int32_t level) const {
  trace_line("3d polygon : " + std::to_string(index_), level);
  for (const auto& e : edge_ptrs_)
    if (e.edge()) e.edge()->dump(level + 1);
}

void Archi_3d_edge::dump(int32_t level) const {
  trace_line("3d edge : " + std::to_string(index_), level);
  for (const Archi_3d_vertex* v : vertices_) v->dump(level + 1);
}

void Archi_3d_vertex::dump(int32_t level) const {
  trace_line("3d vertex : " + fit_to_width(std::to_string(index_), 3) + "  (" +
                 double_to_string_2(point_.x()) + ", " + double_to_string_2(point_.y()) + ", " +
                 double_to_string_2(point_.z()) + ")",
             level);
}

}  // namespace Archi_frame
