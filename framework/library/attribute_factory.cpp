/*
 * Maps attribute types to creator functions in one shared map, which has to be filled before a
 * lookup can find anything.
 */
#include "framework/library/attribute_factory.h"

#include <map>

#include "framework/library/attribute_kinds.h"
#include "framework/library/comp_wall.h"
#include "framework/library/layer.h"
#include "framework/library/layer_combo.h"
#include "framework/library/material.h"

namespace Archi_frame::attribute_factory {

namespace {

std::map<uint32_t, attribute_creator>& creators() {
  // Built on the first call, so even code running during static initialization finds a constructed
  // map.
  static std::map<uint32_t, attribute_creator> map;
  return map;
}

template <class Kind>
void add() {
  // Assignment replaces an existing entry, so filling twice leaves the same map.
  creators()[Kind::kind_type] = &Kind::creator;
}

}  // namespace

bool empty() { return creators().empty(); }

void fill() {
  add<Archi_pen>();
  add<Archi_layer>();
  add<Archi_line_type>();
  add<Archi_fill_type>();
  add<Archi_comp_wall>();
  add<Archi_material>();
  add<Archi_city>();
  add<Archi_layer_combo>();
  add<Archi_zone_cat>();
  add<Archi_font>();
}

attribute_creator find(uint32_t type) {
  // Indexing with [] would insert a null creator for an unknown type and make empty() answer
  // false.
  auto it = creators().find(type);
  return it == creators().end() ? nullptr : it->second;
}

}  // namespace Archi_frame::attribute_factory
