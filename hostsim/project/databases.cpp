/*
 * Builds the default set of databases and looks them up by kind and the full eight bytes of their
 * id, with the floor plan kept at the front because lookups and the starting window take it from
 * there.
 */
#include "hostsim/project/databases.h"

#include <cstring>

namespace hostsim {

database_id make_database_id(int16_t part_a, uint32_t part_b) {
  database_id id{};
  std::memcpy(id.data() + 2, &part_a, sizeof part_a);
  std::memcpy(id.data() + 4, &part_b, sizeof part_b);
  return id;
}

// The floor plan first, then two sections and an elevation.
databases::databases() {
  all_ = {{database_kind::floor_plan, make_database_id(0, 1)},
          {database_kind::section, make_database_id(2, 101)},
          {database_kind::section, make_database_id(2, 102)},
          {database_kind::elevation, make_database_id(10, 201)}};
  current = window = all_.front();
  // These lists pick ids by position in all_, so reordering the databases above would put sections
  // into the elevation list.
  id_lists = {{'GD3D', {}},
              {'GDDI', {}},
              {'GEDI', {all_[3].id}},
              {'GIED', {}},
              {'GSDI', {all_[1].id, all_[2].id}},
              {'GLDI', {}},
              {'GMDI', {}},
              {'GWDI', {}}};
}

const database* databases::find(uint32_t kind, const database_id& id) const {
  if (kind == database_kind::floor_plan) return &all_.front();
  for (const database& d : all_)
    if (d.kind == kind && d.id == id) return &d;
  return nullptr;
}

}  // namespace hostsim
