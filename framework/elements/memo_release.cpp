#include "framework/elements/memo_release.h"

#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;

template <class F>
void kill_part(host::element_memo_record& memo) {
  GSHandle h = memo.get<F>();
  if (h) BMKillHandle(&h);
}

}  // namespace

void release_memo(host::element_memo_record& memo) {
  if (host_dispose_element_memo(memo.data()) != host::no_error) {
    kill_part<em::coords>(memo);
    kill_part<em::contour_ends>(memo);
    kill_part<em::arcs>(memo);
    kill_part<em::vertex_ids>(memo);
    kill_part<em::parameters>(memo);
    kill_part<em::gables>(memo);
    kill_part<em::roof_edges>(memo);
    kill_part<em::z_values>(memo);
    kill_part<em::mesh_level_coords>(memo);
    kill_part<em::mesh_level_ends>(memo);
    kill_part<em::dimension_points>(memo);
    kill_part<em::text>(memo);
    if (char* block = memo.get<em::cut_line>()) BMKillPtr(&block);
    if (char* block = memo.get<em::windows>()) BMKillPtr(&block);
    if (char* block = memo.get<em::doors>()) BMKillPtr(&block);
  }
  memo.clear();
}

}  // namespace Archi_frame
