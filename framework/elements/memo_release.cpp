#include "framework/elements/memo_release.h"

#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/library_records.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;

template <class F>
void kill_part(host::element_memo_record& memo) {
  HostHandle h = memo.get<F>();
  if (h) BMKillHandle(&h);
}

}  // namespace

void release_parameter_list(HostHandle& list) {
  if (!list) return;
  if (host_dispose_parameter_list(&list) != host::no_error && list) {
    // Only whole records within the handle name array handles.
    const int64_t records = int64_t(BMGetHandleSize(list)) / int64_t(host::parameter::size);
    for (int64_t i = 0; i < records; ++i) {
      const host::parameter_record record(*list + i * int64_t(host::parameter::size));
      if (record.get<host::parameter::type_modifier>() != host::parameter::array_modifier) continue;
      HostHandle values = record.get<host::parameter::array>();
      if (values) BMKillHandle(&values);
    }
    BMKillHandle(&list);
  }
  list = nullptr;
}

void release_memo(host::element_memo_record& memo) {
  if (host_dispose_element_memo(memo.data()) != host::no_error) {
    kill_part<em::coords>(memo);
    kill_part<em::contour_ends>(memo);
    kill_part<em::arcs>(memo);
    kill_part<em::vertex_ids>(memo);
    HostHandle parameters = memo.get<em::parameters>();
    release_parameter_list(parameters);
    kill_part<em::gables>(memo);
    kill_part<em::roof_edges>(memo);
    kill_part<em::z_values>(memo);
    kill_part<em::mesh_level_coords>(memo);
    kill_part<em::mesh_level_ends>(memo);
    kill_part<em::dimension_points>(memo);
    kill_part<em::text>(memo);
    kill_part<em::group_data>(memo);
    if (char* block = memo.get<em::cut_line>()) BMKillPtr(&block);
    if (char* block = memo.get<em::windows>()) BMKillPtr(&block);
    if (char* block = memo.get<em::doors>()) BMKillPtr(&block);
  }
  memo.clear();
}

}  // namespace Archi_frame
