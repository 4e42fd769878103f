/*
 * Builds the parts of a project context on first use, tears them down in a set order, and finds
 * the right context for code that holds none. An element leads to its project through its drawing;
 * failing that, current_project asks the function kept in g_source. set_project_source must
 * therefore run before anything that relies on that fallback.
 */
#include "framework/library/project.h"

#include <algorithm>

#include "framework/base/exception.h"
#include "framework/base/handle_view.h"
#include "framework/elements/element.h"
#include "framework/elements/plan.h"
#include "framework/io/product_database.h"
#include "framework/library/lib_cache.h"
#include "framework/library/library.h"
#include "framework/library/spec_cache.h"
#include "framework/library/specification.h"
#include "framework/library/story_list.h"
#include "host/forwarders.h"

namespace Archi_frame {

Archi_project::Archi_project(uint32_t kind, Archi_product_context* product_context)
    : kind_(kind), product_context_(product_context) {}

Archi_project::~Archi_project() {
  // The resets fix the order of destruction: the plan goes first. Left to the members' own
  // destructors, it would go last, since members are destroyed in reverse order of declaration.
  plan_.reset();
  specification_.reset();
  library_.reset();
  lib_cache_.reset();
  spec_cache_.reset();
  product_database_.reset();
  story_list_.reset();
  product_database_loaded_ = false;
}

Archi_plan& Archi_project::get_plan(uint32_t kind, bool flag) {
  if (!plan_) plan_.reset(new Archi_plan(this, kind, flag));
  return *plan_;
}

Archi_library& Archi_project::get_library() {
  if (!library_) library_.reset(new Archi_library(this));
  return *library_;
}

Archi_lib_cache& Archi_project::get_lib_cache() {
  if (!lib_cache_) lib_cache_.reset(new Archi_lib_cache(this));
  return *lib_cache_;
}

Archi_specification& Archi_project::get_specification() {
  if (!specification_) specification_.reset(new Archi_specification(this));
  return *specification_;
}

Archi_spec_cache& Archi_project::get_spec_cache() {
  if (!spec_cache_) spec_cache_.reset(new Archi_spec_cache(this));
  return *spec_cache_;
}

Archi_story_list& Archi_project::get_story_list() {
  if (!story_list_) story_list_.reset(new Archi_story_list());
  return *story_list_;
}

// Without a plan, this builds one with kind 0 and flag false, and later get_plan arguments no
// longer matter.
void Archi_project::reset_plan() { get_plan().leave_list(); }

namespace {
project_source g_source = nullptr;
}  // namespace

Archi_project& current_project(uint32_t kind) {
  if (!g_source) throw Archi_exception("", "No application holds a project context.");
  return g_source(kind);
}

void set_project_source(project_source source) { g_source = source; }

Archi_project& project_of(const Archi_element& element) {
  const Archi_drawing* drawing = element.get_drawing();
  // The fallback is asked only when the drawing or its project is missing, so other elements
  // resolve even while g_source is null.
  Archi_project* project = drawing ? drawing->get_project() : nullptr;
  return project ? *project : current_project();
}

uint32_t linked_known_element(const Archi_element* element) {
  // This comes before the null test, so even a null element may build the plan, or throws when no
  // source is set.
  Archi_plan& plan = current_project(0).get_plan(0, false);
  if (!element) return 0;

  const host::guid guid = element->get_guid();
  host::handle links = nullptr;
  int32_t count = 0;
  const int32_t err = host_element_get_links(guid.bytes.data(), &links, &count);
  uint32_t type = 0;
  if (err == host::no_error && count >= 1 && links) {
    // Never read past the host's list, whatever count it reports.
    const Archi_handle_view list(links, sizeof(host::guid));
    const int64_t n = list.bounded(count);
    for (int64_t i = 0; i < n; ++i) {
      host::guid linked;
      list.copy(i, linked.bytes.data());
      // Links the plan cannot read are passed over: if the first gives no wrapper and the second
      // does, the second's type is the answer.
      if (auto wrapper = plan.get_element(linked, 0)) {
        type = wrapper->get_type();
        break;
      }
    }
  }
  // The handle is released whenever one was handed out, also after an error or a count of zero.
  if (links) BMKillHandle(&links);
  return type;
}

}  // namespace Archi_frame
