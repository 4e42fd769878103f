// The drawing's one request through the project's attributes.
#include <memory>

#include "framework/elements/drawing.h"
#include "framework/library/attribute.h"
#include "framework/library/project.h"
#include "framework/library/specification.h"

namespace Archi_frame {

bool Archi_drawing::rewrite_second_line_type() {
  Archi_project* project = get_project();
  if (!project) return false;
  Archi_specification& spec = project->get_specification();
  // The line type is reached by its place in the walk: choosing the type and stepping on once must
  // both succeed, otherwise nothing is written.
  if (!spec.set_type(attribute_type::line_type) || !spec.next()) return false;
  // Owned here and freed on return, whether stored or not.
  std::unique_ptr<Archi_attribute> line_type(spec.current());
  return line_type && line_type->store(spec);
}

}  // namespace Archi_frame
