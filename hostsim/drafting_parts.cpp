/*
 * Copies the coordinates part of a cut plane's or elevation's memo over its cut-line part, and
 * leaves other types and elements without coordinates alone.
 */
#include "hostsim/drafting_parts.h"

namespace hostsim {
namespace {

namespace em = host::element_memo;
constexpr uint32_t cut_plane_type = 25, elevation_type = 33;

}  // namespace

void take_cut_line(stored_element& e) {
  if (e.type() != cut_plane_type && e.type() != elevation_type) return;
  auto it = e.memo.find(em::coords::offset);
  if (it != e.memo.end()) e.memo[em::cut_line::offset] = it->second;
}

}  // namespace hostsim
