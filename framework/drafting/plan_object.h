// The object element (type 6) of the floor plan at a host index, as view elements name theirs.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/elements/plan.h"
#include "framework/library/object.h"
#include "framework/library/project.h"

namespace Archi_frame {

// Null when there is none or the wrapper is of another class (that wrapper is deleted). The
// index is passed as it is.
inline std::unique_ptr<Archi_object> plan_object_at(const Archi_element& from, int32_t index) {
  std::unique_ptr<Archi_element> e = project_of(from).get_plan(0).get_element_at(index, 6);
  Archi_object* object = Archi_object::cast(e.get());
  if (!object) return nullptr;
  e.release();
  return std::unique_ptr<Archi_object>(object);
}

}  // namespace Archi_frame
