/*
 * Supplies the column side of placement and recomputation through one borrowed pointer, host_.
 * During placement accept_host sets it for each element, and the getters and write_parameters then
 * read that column; without a host they give zeros or leave their arguments alone. During
 * recomputation update_coverings sets it from the reported element and its links, so
 * write_parameters serves both paths.
 */
#include "Src/column/column_accessory.h"

#include <memory>

#include "Src/column/column_values.h"
#include "Src/column/linked_guids.h"
#include "Src/column/plan_switch.h"
#include "framework/app/application.h"
#include "framework/construction/column.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/library/object.h"
#include "framework/library/project.h"

using namespace Archi_frame;

namespace {
constexpr uint32_t column_type = kind_facts(covering_kind::column).host_type;
constexpr uint32_t object_type = 6;

Archi_plan& floor_plan() { return the_application().get_project(0).get_plan(); }
}  // namespace

void column_accessory::collect_hosts(Archi_select& set, std::vector<host::guid> guids) {
  Archi_plan& plan = floor_plan();
  for (const host::guid& g : guids) {
    std::unique_ptr<Archi_element> e = plan.get_element(g, column_type);
    // The cast also gives null for a guid that resolved to nothing. Unlike accept_host it leaves
    // host_ alone, so collecting does not change the current host.
    if (dynamic_cast<Archi_column*>(e.get()) && set.add(e.get(), false)) e.release();
  }
}

// Placement has already checked the host against its one listing of the observed elements.
void column_accessory::observe_host() {
  if (host_) host_->observe(false);
}

void column_accessory::host_guid(host::guid& guid) {
  guid = host_ ? host_->get_guid() : host::guid{};
}

double column_accessory::host_level() { return host_ ? host_->origin().z() : 0.0; }

int16_t column_accessory::host_story() { return host_ ? host_->get_story() : 0; }

void column_accessory::host_placement(Archi_point& point, double& angle) {
  if (!host_) return;
  point = host_->origin();
  angle = host_->angle();
}

bool column_accessory::accept_host(Archi_element& element) {
  // A failed cast clears host_, so a refused element cannot leave the previous column as the
  // current one.
  host_ = dynamic_cast<Archi_column*>(&element);
  return host_ != nullptr;
}

void column_accessory::write_parameters(Archi_object& covering) {
  if (host_) column_values::write(*host_, covering);
}

void column_accessory::update_coverings(Archi_element_event& event) {
  const host::guid guid = event.element_guid();
  const uint32_t type = uint32_t(event.element_type());
  Archi_plan& plan = floor_plan();
  plan_switch on_plan(plan);
  std::unique_ptr<Archi_element> element;
  plan.take_element(element, guid, type);
  // Both early ends leave the floor plan current: the caller restores.
  if (!element) return;
  const auto links = linked_guids(guid);
  if (!links) return;
  // Either end may be reported: for a column with three linked coverings the loop rewrites each
  // one that loads, while for a covering it looks for the column among the links. A link of
  // another kind fails the lookup or cast and is passed over.
  for (const host::guid& g : *links) {
    std::unique_ptr<Archi_element> other;
    Archi_column* column = nullptr;
    Archi_object* covering = nullptr;
    if (type == column_type) {
      column = dynamic_cast<Archi_column*>(element.get());
      other = plan.get_element(g, object_type);
      covering = Archi_object::cast(other.get());
    } else {
      covering = Archi_object::cast(element.get());
      other = plan.get_element(g, column_type);
      column = dynamic_cast<Archi_column*>(other.get());
    }
    if (!column || !covering) continue;
    host_ = column;
    covering->set_angle(column->angle());
    covering->set_position(column->origin());
    write_parameters(*covering);
    covering->store(nullptr, nullptr);
  }
  // The column belongs to element or to an iteration's other, both local, so host_ must not
  // outlast them.
  host_ = nullptr;
  on_plan.restore();
}
