// A host slab (element type 8): a plate over a plan outline that may have holes and curved
// edges. It keeps the leading 328 bytes of its record and its outline in a polygon memo; a new
// slab counts as loaded as soon as its outline has a vertex.
#pragma once
#include "framework/construction/outline_element.h"

namespace Archi_frame {

struct slab_layout : plate_fields {
  static constexpr std::size_t size = host::slab::copied_size;
  static constexpr std::size_t id_offset = host::slab::id_offset;
  static constexpr std::size_t counts_offset = host::slab::counts_offset;
};

class Archi_slab : public Archi_outline_element<Archi_polygon_memo, slab_layout> {
 public:
  // A new slab with the host's default slab settings.
  Archi_slab();
  Archi_slab(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  // Loaded when the memo's outline reads; the memo stays the caller's.
  Archi_slab(const host::element_record& record, const host::element_memo_record& memo,
             Archi_drawing* drawing);
  Archi_slab(const Archi_slab& other);
  Archi_slab& operator=(const Archi_slab&) = delete;
  ~Archi_slab() override;

  // The element factory's creator of type 8; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);

  // The double at 128, whatever the outline.
  bool get_height(double& height) override;

  // A unit plan vector: (1, 0, 0), or with the flag at 163 the vector at 264 turned a quarter
  // turn to the left; (1, 0, 0) also when that vector is zero.
  Archi_point plan_normal() const;

 private:
  memo_protocol protocol() override;
};

}  // namespace Archi_frame
