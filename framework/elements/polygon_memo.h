// The plan outline of slabs, roofs, meshes, polygon walls, zones, hatches and the like: one
// polygon with holes and arc edges, converted exactly to and from the host's flat memo arrays
// (coordinates from 1 with a closing repeat per contour, contour ends, arc records in ascending
// begin index, optional vertex ids and z values) and the three counts in the element's record.
// The roof memo adds the roof's edge records, carried verbatim.
#pragma once
#include <vector>

#include "framework/elements/memo.h"
#include "framework/geometry/polygon.h"
#include "host/outline_records.h"

namespace Archi_frame {

class Archi_polygon_memo : public virtual Archi_memo {
 public:
  Archi_polygon_memo();
  Archi_polygon_memo(const Archi_polygon_memo& other);
  Archi_polygon_memo& operator=(const Archi_polygon_memo& other);
  ~Archi_polygon_memo() override;

  // The test of a new element: the outline has a vertex.
  bool has_polygon() const { return polygon_.not_empty(); }
  // The held outline after memo_load; null when that fails. The memo keeps it.
  Archi_polygon* get_polygon();
  // A copy of a polygon with a vertex, after memo_load, so that a stored element's later load
  // does not read the host over it; an empty polygon changes nothing.
  void set_polygon(const Archi_polygon& polygon);
  // Empties the outline and clears the loaded flag: the next access reads the host.
  void clear_polygon() {
    polygon_ = Archi_polygon(false, 5);
    set_loaded(false);
  }
  // The held outline as it stands, without loading.
  const Archi_polygon& held_polygon() const { return polygon_; }

  // The outline from the memo's arrays as the counts describe them. False, with the held
  // outline unchanged, when they describe none or a handle is smaller than the counts require.
  bool read_polygon(const host::polygon_counts_record& counts,
                    const host::element_memo_record& memo);
  // The same for a mesh: z from the first level coordinate at the vertex's plan position, else
  // from the z values; a partial outline is never kept.
  bool read_mesh_polygon(const host::mesh_level_counts_record& level_counts,
                         const host::polygon_counts_record& counts,
                         const host::element_memo_record& memo);
  // New handles of the outline into the memo and the counts; false without a vertex or when
  // the host gives no storage (what was made stays in the memo for its owner to dispose).
  bool write_polygon(host::polygon_counts_record& counts, host::element_memo_record& memo,
                     bool with_ids, bool with_z);

 private:
  bool read(const host::mesh_level_counts_record* level_counts,
            const host::polygon_counts_record& counts, const host::element_memo_record& memo);

  Archi_polygon polygon_;
};

class Archi_roof_memo : public Archi_polygon_memo {
 public:
  Archi_roof_memo() = default;
  Archi_roof_memo(const Archi_roof_memo& other);
  Archi_roof_memo& operator=(const Archi_roof_memo& other);
  ~Archi_roof_memo() override;

  // A roof not yet in the host never counts as loaded.
  bool has_roof() const { return false; }
  // The outline, then the edge records: whole records only.
  bool read_roof(const host::polygon_counts_record& counts, const host::element_memo_record& memo);
  // The outline without ids or z, then a handle of the edges (of size 0 without any).
  bool write_roof(host::polygon_counts_record& counts, host::element_memo_record& memo);

  std::vector<host::roof_edge_record>& edges() { return edges_; }
  const std::vector<host::roof_edge_record>& edges() const { return edges_; }

 private:
  std::vector<host::roof_edge_record> edges_;
};

}  // namespace Archi_frame
