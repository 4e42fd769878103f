// Placing the coverings of the collected hosts: one covering per accepted host, placed at the
// host, written from it, created, linked both ways, joined by a solid subtraction when its
// settings ask and observed with its host.
#include <memory>

#include "Src/column/accessory_base.h"
#include "Src/column/observed_cache.h"
#include "Src/column/outline_params.h"
#include "framework/app/application.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "framework/library/object.h"
#include "framework/library/project.h"
#include "host/env_records.h"
#include "host/forwarders.h"

using namespace Archi_frame;

namespace {
namespace eh = host::element_header;
constexpr uint32_t floor_plan_kind = 1;
constexpr uint32_t section_kind = 2;
}  // namespace

void accessory_base::place_coverings(Archi_select& hosts, Archi_object* settings_object) {
  std::unique_ptr<Archi_object> settings(settings_object);
  Archi_plan& plan = the_application().get_project(0).get_plan();
  // One listing of the observed elements for the whole placement.
  observed_cache observed;
  for (int32_t i = 0; i < hosts.count(); ++i) {
    Archi_element* element = hosts.pick_at(i)->get_element();
    if (!element || !accept_host(*element)) continue;
    std::unique_ptr<Archi_object> covering(new Archi_object(*settings));
    Archi_point at(0, 0, 0);
    double angle = 0;
    host_placement(at, angle);
    covering->set_position(at);
    covering->set_angle(angle);
    if (use_outline_) {
      std::unique_ptr<Archi_polygon> outline(host_outline());
      if (!outline) continue;
      *outline -= at;
      *outline = outline->rotated(Archi_point(0, 0, 0), -angle);
      coverings::write_edges(*covering, *outline, edges_);
      coverings::write_bound_box(*covering, outline->bounding_box());
    }
    if (use_polygons_) {
      // A fresh collection per host: one host's polygons never reach another's covering.
      Archi_poly_collection polygons;
      if (!host_polygons(polygons)) continue;
      if (coverings::to_host_frame(polygons, at, angle))
        coverings::write_coords(*covering, polygons, edges_);
    }
    host::element_header_record head = covering->get_head();
    head.set<eh::story>(host_story());
    covering->set_head(head);
    write_parameters(*covering);
    // A covering the host refused gets no links, no solid operation and no observers.
    if (!covering->create(&plan)) continue;
    host::guid host_id;
    host_guid(host_id);
    const host::guid covering_id = covering->get_guid();
    // Linked both ways or not at all: a covering linked one way only would never follow.
    if (host_element_link(host_id.bytes.data(), covering_id.bytes.data(), 0) != host::no_error ||
        host_element_link(covering_id.bytes.data(), host_id.bytes.data(), 0) != host::no_error) {
      plan.delete_element(covering->get_head());
      continue;
    }
    if (settings->get_boolean_param("ac_solid_elem_cut", 0, 0))
      host_solid_link_create(host_id.bytes.data(), covering_id.bytes.data(), 'SSUB', 0);
    if (!observed.contains(host_id)) observe_host();
    observed.observe(*covering);
  }
  settings.reset();
  const uint32_t kind = saved_database_.get<host::database_info::type>();
  if (kind != floor_plan_kind) {
    host_database_call('CDAT', saved_database_.data(), nullptr, nullptr);
    if (kind == section_kind) {
      unsigned char rebuild = 1;
      host_action_call('RBLD', &rebuild, nullptr, nullptr);
    }
  }
}
