/*
 * Adds to the outline element what a mesh has of its own: level lines in the memo and five pens.
 * The callbacks from protocol() move level lines and outline between the object and the memo, with
 * their counts going through record_. Reloading the record also drops the loaded state.
 */
#include "framework/construction/mesh.h"

namespace Archi_frame {

namespace ms = host::mesh;

Archi_mesh::Archi_mesh() : Archi_outline_element(ms::type) {}

Archi_mesh::Archi_mesh(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : Archi_outline_element(record, drawing, neig) {}

// The polygon memo's copy carries the loaded flag.
Archi_mesh::Archi_mesh(const Archi_mesh& other) : Archi_memo(other), Archi_outline_element(other) {}

Archi_mesh::~Archi_mesh() = default;

Archi_element* Archi_mesh::creator(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig) {
  return new (std::nothrow) Archi_mesh(record, drawing, neig);
}

Archi_mesh* Archi_mesh::from_element(Archi_element* element) {
  return dynamic_cast<Archi_mesh*>(element);
}

// The level lines come first both ways; the outline is read only after they read, and written
// with its vertex ids and z values.
memo_protocol Archi_mesh::protocol() {
  return {*this, *this, [this] { return level_lines_valid(); },
          [this](const host::element_memo_record& m) {
            const host::mesh_level_counts_record levels = level_counts();
            return read_level_lines(levels, m) && read_mesh_polygon(levels, counts(), m);
          },
          [this](host::element_memo_record& m) {
            // The writers work on local copies of the counts, so each must be put back into
            // record_ after its write succeeds.
            host::mesh_level_counts_record levels = level_counts();
            if (!write_level_lines(levels, m)) return false;
            std::memcpy(record_.data() + ms::level_counts_offset, levels.data(), levels.size);
            host::polygon_counts_record c = counts();
            if (!write_polygon(c, m, true, true)) return false;
            put_counts(c);
            return true;
          }};
}

// The level lines and outline in memory were read with the old record's counts, so they no longer
// count as loaded. A failed reload returns first and leaves the flag alone.
bool Archi_mesh::reload() {
  if (!Archi_outline_element::reload()) return false;
  set_loaded(false);
  return true;
}

bool Archi_mesh::uses_pen(const Archi_attribute& a) {
  return slots_use<ms::copied_size, ms::pen_1, ms::pen_2, ms::pen_3, ms::pen_4, ms::pen_5>(record_,
                                                                                           a);
}

// Covers the same five pens as uses_pen; a change to one list belongs in the other too.
void Archi_mesh::replace_pen(const Archi_attribute& a) {
  slots_replace<ms::copied_size, ms::pen_1, ms::pen_2, ms::pen_3, ms::pen_4, ms::pen_5>(record_, a);
}

void Archi_mesh::set_pen_5(const Archi_attribute& a) {
  slots_replace<ms::copied_size, ms::pen_5>(record_, a);
}

}  // namespace Archi_frame
