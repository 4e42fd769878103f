// A section element (element type 29): in a section or elevation window, the stand-in of one
// floor plan element, its parent. Its position is not stored but found: the parent's 3D model cut
// by the vertical plane through the first edge of the window's cut line.
#pragma once
#include <memory>

#include "framework/drafting/pattern.h"
#include "host/view_records.h"

namespace Archi_frame {

class Archi_section_element : public drafting_element<Archi_section_element, Archi_element,
                                                      host::section_element::copied_size> {
 public:
  // A new section element with the host's default settings.
  Archi_section_element();
  Archi_section_element(const host::element_record& record, Archi_drawing* drawing,
                        const host::neig_record* neig);
  Archi_section_element(const Archi_section_element& other);
  ~Archi_section_element() override;

  // The centre of the parent's cut, else of the box the plane sees beside it; false, with the
  // point untouched, outside a section or elevation window or when the parent cannot be cut.
  bool get_position(Archi_point& position) override;

  // The polygons of the parent's cut in place of the collection's; false leaves it as it was.
  bool get_section_outline(Archi_poly_collection& outline);
  // The parent read from the floor plan, the caller's; null when it is gone or the current
  // database cannot be read.
  std::unique_ptr<Archi_element> get_parent();

 private:
  // Runs `cut` (model, plane, shift) over the parent with the floor plan current; the database
  // current before is current again afterwards.
  template <class Cut>
  bool cut_parent(Cut cut);
};

}  // namespace Archi_frame
