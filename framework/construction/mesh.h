// A host mesh (element type 10): a terrain surface over a plan outline whose vertices carry
// heights, with level lines across it. It keeps the leading 288 bytes of its record, its outline
// in a polygon memo and its level lines in a mesh memo; a new mesh counts as loaded as soon as
// none of its level lines is empty.
#pragma once
#include "framework/construction/outline_element.h"
#include "framework/elements/mesh_memo.h"
#include "host/mesh_records.h"

namespace Archi_frame {

struct mesh_layout {
  static constexpr std::size_t size = host::mesh::copied_size;
  static constexpr std::size_t id_offset = host::mesh::id_offset;
  static constexpr std::size_t counts_offset = host::mesh::counts_offset;
  using pen_1 = host::mesh::pen_1;
  using pen_2 = host::mesh::pen_2;
  using pen_3 = host::mesh::pen_3;
  using pen_4 = host::mesh::pen_4;
  using line_type = host::mesh::line_type;
  using fill = host::mesh::fill;
  using material_1 = host::mesh::material_1;
  using material_2 = host::mesh::material_2;
  using material_3 = host::mesh::material_3;
};

class Archi_mesh : public Archi_outline_element<Archi_polygon_memo, mesh_layout, Archi_mesh_memo> {
 public:
  // A new mesh with the host's default mesh settings.
  Archi_mesh();
  Archi_mesh(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  Archi_mesh(const Archi_mesh& other);
  Archi_mesh& operator=(const Archi_mesh&) = delete;
  ~Archi_mesh() override;

  // The element factory's creator of type 10; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  static Archi_mesh* from_element(Archi_element* element);

  // The record and header from the host; outline and level lines are read again on next use.
  bool reload() override;

  // The five pens, the fifth at 116.
  bool uses_pen(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  virtual void set_pen_5(const Archi_attribute& a);

  host::mesh_level_counts_record level_counts() const {
    return host::mesh_level_counts_record(record_.data() + host::mesh::level_counts_offset);
  }

 private:
  memo_protocol protocol() override;
};

}  // namespace Archi_frame
