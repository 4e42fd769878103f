#include "Src/coverings/memo_release.h"

#include <cstring>

#include "Src/coverings/param_list.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace coverings {
namespace {

namespace em = host::element_memo;

// The memo's handle fields (the parameter list apart) and its plain blocks.
constexpr std::size_t handle_offsets[] = {em::coords::offset,
                                          em::contour_ends::offset,
                                          em::arcs::offset,
                                          em::vertex_ids::offset,
                                          em::gables::offset,
                                          em::roof_edges::offset,
                                          em::z_values::offset,
                                          em::mesh_level_coords::offset,
                                          em::mesh_level_ends::offset,
                                          em::dimension_points::offset,
                                          em::text::offset};

}  // namespace

void release_memo(host::element_memo_record& memo) {
  if (memo == host::element_memo_record()) return;
  if (host_dispose_element_memo(memo.data()) == host::no_error) {
    memo.clear();
    return;
  }
  for (std::size_t offset : handle_offsets) {
    HostHandle h = nullptr;
    std::memcpy(&h, memo.data() + offset, sizeof h);
    if (h) BMKillHandle(&h);
  }
  HostHandle parameters = memo.get<em::parameters>();
  release_parameter_list(parameters);
  // The plain blocks: a section's cut line, a wall's window and door GUIDs.
  for (HostPtr block : {HostPtr(memo.get<em::cut_line>()), HostPtr(memo.get<em::windows>()),
                        HostPtr(memo.get<em::doors>())})
    if (block) BMKillPtr(&block);
  memo.clear();
}

}  // namespace coverings
