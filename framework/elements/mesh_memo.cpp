/*
 * Converts mesh level lines between a vector of paths and two parallel host arrays: one with the
 * points of all lines in sequence, one with the running point count at which each line ends. The
 * record's counts tell how much of the arrays to read. Accessors that depend on existing lines
 * load the memo first, and reading and writing both refuse a line without points.
 */
#include "framework/elements/mesh_memo.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/base/handle_view.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;
namespace lc = host::mesh_level_counts;
namespace mc = host::mesh_level_coord;

}  // namespace

Archi_mesh_memo::Archi_mesh_memo() = default;

// The paths are owned one by one, so a copy duplicates each path; the base constructor carries the
// loaded flag over with them.
Archi_mesh_memo::Archi_mesh_memo(const Archi_mesh_memo& other) : Archi_memo(other) {
  lines_.reserve(other.lines_.size());
  for (const auto& line : other.lines_) lines_.push_back(std::make_unique<Archi_path>(*line));
}

Archi_mesh_memo::~Archi_mesh_memo() = default;

bool Archi_mesh_memo::level_lines_valid() const {
  return std::none_of(lines_.begin(), lines_.end(),
                      [](const auto& line) { return line->point_count() == 0; });
}

void Archi_mesh_memo::clear_level_lines() { lines_.clear(); }

// The pointer stays owned by this memo and dies when the lines are cleared or read again.
Archi_path* Archi_mesh_memo::level_line(int32_t index) {
  if (!memo_load()) return nullptr;
  if (index < 0 || index >= level_line_count()) return nullptr;
  return lines_[std::size_t(index)].get();
}

void Archi_mesh_memo::add_level_line(const Archi_path& path) {
  if (path.point_count() == 0) return;
  // Loading has to precede the append: a later load could clear lines_ while reading and lose the
  // new line. The line is added even when the load fails.
  memo_load();
  lines_.push_back(std::make_unique<Archi_path>(path));
}

void Archi_mesh_memo::add_level_point(const Archi_point& point) {
  auto line = std::make_unique<Archi_path>();
  line->add_point(point);
  memo_load();
  lines_.push_back(std::move(line));
}

bool Archi_mesh_memo::read_level_lines(const host::mesh_level_counts_record& counts,
                                       const host::element_memo_record& memo) {
  const int32_t coord_count = counts.get<lc::coords>();
  const int32_t line_count = counts.get<lc::lines>();
  // Counts below 1 mean there is nothing to read, which is a success that leaves the present lines
  // alone.
  if (coord_count < 1 || line_count < 1) return true;
  HostHandle coords = memo.get<em::mesh_level_coords>();
  HostHandle ends = memo.get<em::mesh_level_ends>();
  // The counts come in the record and the arrays in the memo: parts shorter than the counts
  // say are refused before anything is read.
  if (Archi_handle_view(coords, mc::size).entries() < coord_count ||
      Archi_handle_view(ends, sizeof(uint32_t)).entries() < line_count)
    return false;

  lines_.clear();
  BMModifyHandleState(coords, 1, 0);
  BMModifyHandleState(ends, 1, 0);
  int32_t c = 0;
  for (int32_t l = 0; l < line_count && c < coord_count; ++l) {
    uint32_t end = 0;
    std::memcpy(&end, *ends + std::size_t(l) * sizeof end, sizeof end);
    auto line = std::make_unique<Archi_path>();
    // An end is the index just past the line's last point: with ends 3 and 5, the first line takes
    // points 0 to 2 and the second 3 and 4. The body runs at least once, so an end already passed
    // is not met and the line takes all remaining points.
    do {
      const host::mesh_level_coord_record p(*coords + std::size_t(c) * mc::size);
      line->add_point({p.get<mc::x>(), p.get<mc::y>(), p.get<mc::z>()});
      ++c;
    } while (int64_t(c) != int64_t(end) && c < coord_count);
    lines_.push_back(std::move(line));
  }
  BMModifyHandleState(coords, 3, 0);
  BMModifyHandleState(ends, 3, 0);
  // Points that run out before the last line mean the ends do not fit the counts; the partial
  // result is dropped and the read fails.
  if (level_line_count() < line_count) lines_.clear();
  return !lines_.empty() && level_lines_valid();
}

bool Archi_mesh_memo::write_level_lines(host::mesh_level_counts_record& counts,
                                        host::element_memo_record& memo) {
  if (lines_.empty()) return true;
  if (!level_lines_valid()) return false;
  // The sum is 64-bit so that the size check below sees the true total rather than an overflowed
  // one.
  int64_t total = 0;
  for (const auto& line : lines_) total += line->point_count();
  // The host's sizes are 32-bit: more points than that are no storage to be had.
  if (total * int64_t(mc::size) > std::numeric_limits<int32_t>::max()) return false;
  counts.clear();
  counts.set<lc::lines>(level_line_count());
  counts.set<lc::coords>(int32_t(total));

  HostHandle coords = BMAllocateHandle(int32_t(total * int64_t(mc::size)), 2, 0);
  if (!coords) return false;
  // The handle goes into the memo at once, so that if the second allocation fails, the caller's
  // release still frees this one.
  memo.set<em::mesh_level_coords>(coords);
  HostHandle ends = BMAllocateHandle(int32_t(lines_.size() * sizeof(uint32_t)), 2, 0);
  if (!ends) return false;
  memo.set<em::mesh_level_ends>(ends);

  BMModifyHandleState(coords, 1, 0);
  BMModifyHandleState(ends, 1, 0);
  // r counts the points written over all lines. Lines of 3 and 2 points get vertex numbers 1 to 5,
  // and the ends written after them are 3 and 5, as the reader expects.
  uint32_t r = 0;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Archi_path& line = *lines_[l];
    for (int32_t k = 0; k < line.point_count(); ++k) {
      const Archi_path_point& p = *line[k];
      host::mesh_level_coord_record out;
      out.set<mc::x>(p.x());
      out.set<mc::y>(p.y());
      out.set<mc::z>(p.z());
      out.set<mc::vertex>(r + 1);
      std::memcpy(*coords + std::size_t(r) * mc::size, out.data(), mc::size);
      ++r;
    }
    std::memcpy(*ends + l * sizeof r, &r, sizeof r);
  }
  BMModifyHandleState(coords, 3, 0);
  BMModifyHandleState(ends, 3, 0);
  return true;
}

}  // namespace Archi_frame
