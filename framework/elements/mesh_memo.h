// The level lines of a mesh: open runs of 3-D points across the terrain, held as paths and
// converted to and from the host's two memo arrays (one flat array of level coordinates, one of
// the lines' ends) and the two level counts in the mesh's record.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/elements/memo.h"
#include "framework/geometry/path.h"
#include "host/outline_records.h"

namespace Archi_frame {

class Archi_mesh_memo : public virtual Archi_memo {
 public:
  Archi_mesh_memo();
  // A deep copy of every level line, in order.
  Archi_mesh_memo(const Archi_mesh_memo& other);
  Archi_mesh_memo& operator=(const Archi_mesh_memo&) = delete;
  ~Archi_mesh_memo() override;

  // The test of a new mesh: no level line is empty (also when there are none).
  bool level_lines_valid() const;
  void clear_level_lines();
  // Line `index` after memo_load; null when that fails or past the last line. The memo keeps it.
  Archi_path* level_line(int32_t index);
  // The lines as held, without loading.
  int32_t level_line_count() const { return int32_t(lines_.size()); }
  // A copy of a path with a point, after memo_load; an empty path adds nothing.
  void add_level_line(const Archi_path& path);
  // A new line of the one point, after memo_load.
  void add_level_point(const Archi_point& point);

  // Counts below 1 read as true with the lines held kept. False, with the lines kept, when a
  // part is smaller than the counts need; false with no lines when the ends do not account
  // for every announced line.
  bool read_level_lines(const host::mesh_level_counts_record& counts,
                        const host::element_memo_record& memo);
  // No lines: true, nothing touched. An empty line: false, nothing written. Otherwise the
  // counts and two new handles; false when the host gives no storage (what was made stays in
  // the memo for its owner to dispose).
  bool write_level_lines(host::mesh_level_counts_record& counts, host::element_memo_record& memo);

 private:
  std::vector<std::unique_ptr<Archi_path>> lines_;
};

}  // namespace Archi_frame
