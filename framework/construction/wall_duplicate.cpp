// A wall duplicated in the host, in its place or moved, with copies of its doors and windows.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/construction/wall.h"
#include "framework/drafting/joinery.h"
#include "framework/elements/plan.h"
#include "framework/library/project.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;

// The GUIDs of a plain block: its whole 16-byte entries.
std::vector<host::guid> guids_of(char* block) {
  std::vector<host::guid> out;
  if (!block) return out;
  const int64_t n = std::max<int32_t>(BMGetPtrSize(block), 0) / int64_t(sizeof(host::guid));
  out.resize(std::size_t(n));
  if (n) std::memcpy(out.data(), block, std::size_t(n) * sizeof(host::guid));
  return out;
}

// Copies the source's doors, then its windows, onto the new wall: those its record says it has.
// False, with the new wall erased, when the source's openings cannot be listed.
bool copy_openings(Archi_wall& source, Archi_wall& copy) {
  const uint32_t mask =
      (copy.has_doors() ? em::doors_part : 0u) | (copy.has_windows() ? em::windows_part : 0u);
  if (!mask) return true;
  host::element_memo_record memo;
  const host::guid from = source.get_guid();
  if (host_element_get_memo(from.bytes.data(), memo.data(), mask) != host::no_error) {
    if (memo != host::element_memo_record()) release_memo(memo);
    copy.erase();
    return false;
  }
  const std::vector<host::guid> doors = guids_of(memo.get<em::doors>());
  const std::vector<host::guid> windows = guids_of(memo.get<em::windows>());
  release_memo(memo);
  const host::guid to = copy.get_guid();
  for (const host::guid& door : doors) copy.copy_opening_to(to, door, host::opening::door_type);
  for (const host::guid& window : windows)
    copy.copy_opening_to(to, window, host::opening::window_type);
  return true;
}

// The caller's object of the new wall; without one the new wall leaves the host again, so that
// a null answer never leaves a wall behind.
Archi_wall* handed_over(Archi_wall& made) {
  Archi_wall* out = new (std::nothrow) Archi_wall(made);
  if (!out) made.erase();
  return out;
}

}  // namespace

Archi_wall* Archi_wall::duplicate(bool with_openings) {
  Archi_wall copy(*this);
  if (!copy.memo_load()) return nullptr;
  copy.clear_identity();
  if (!copy.create(nullptr)) return nullptr;
  if (!with_openings) {
    copy.set_has_doors(false);
    copy.set_has_windows(false);
  } else if (!copy_openings(*this, copy)) {
    return nullptr;
  }
  return handed_over(copy);
}

Archi_wall* Archi_wall::duplicate_at(const Archi_point& p) {
  Archi_wall copy(*this);
  const Archi_point d = end_point() - start_point();
  if (!copy.memo_load()) return nullptr;
  copy.set_end_point(p + d);
  copy.set_start_point(p);
  copy.clear_identity();
  if (!copy.create(nullptr)) return nullptr;
  if (!copy_openings(*this, copy)) return nullptr;
  if (!copy.reload()) {
    copy.erase();
    return nullptr;
  }
  return handed_over(copy);
}

bool Archi_wall::copy_opening_to(const host::guid& wall, const host::guid& opening, uint32_t type) {
  Archi_plan& plan = project_of(*this).get_plan();
  const std::unique_ptr<Archi_element> element = plan.get_element(opening, type);
  if (!element) return false;
  Archi_joinery* joinery = Archi_joinery::from_element(element.get());
  if (!joinery) return false;
  const std::unique_ptr<Archi_element> made(joinery->copy_to_wall(wall));
  return made != nullptr;
}

}  // namespace Archi_frame
