/*
 * Frees memos and parameter lists in two stages: the host's disposer first, then a walk over the
 * parts when it does not report success. Handles nested inside a parameter list are freed before
 * the list that names them.
 */
#include "framework/elements/memo_release.h"

#include "framework/base/host_release.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/library_records.h"
#include "host/quiet_call.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;

template <class F>
void kill_part(host::element_memo_record& memo) {
  HostHandle h = memo.get<F>();
  release_handle(h);
}

template <class F>
void free_block(host::element_memo_record& memo) {
  HostPtr block = memo.get<F>();
  release_block(block);
}

}  // namespace

void release_parameter_list(HostHandle& list) noexcept {
  if (!list) return;
  // Starting from an error means that a disposer which raises, and so assigns no answer, still
  // leads to the fallback below.
  int32_t answer = host::err_generic;
  host::release_quietly([&] { answer = host_dispose_parameter_list(&list); });
  if (answer != host::no_error && list) {
    // Only whole records within the handle name array handles.
    int64_t records = 0;
    // If the size query raises, records stays 0: the arrays are skipped and the list itself is
    // still released.
    host::call_quietly(
        [&] { records = int64_t(BMGetHandleSize(list)) / int64_t(host::parameter::size); });
    for (int64_t i = 0; i < records; ++i) {
      const host::parameter_record record(*list + i * int64_t(host::parameter::size));
      // The array field is read as a handle only in records marked as arrays; in others its bytes
      // must not be freed.
      if (record.get<host::parameter::type_modifier>() != host::parameter::array_modifier) continue;
      HostHandle values = record.get<host::parameter::array>();
      release_handle(values);
    }
    // The list goes last because the loop reads the array handles out of its block.
    release_handle(list);
  }
  list = nullptr;
}

void release_memo(host::element_memo_record& memo) noexcept {
  if (memo == host::element_memo_record()) return;
  int32_t answer = host::err_generic;
  host::release_quietly([&] { answer = host_dispose_element_memo(memo.data()); });
  if (answer != host::no_error) {
    kill_part<em::coords>(memo);
    kill_part<em::contour_ends>(memo);
    kill_part<em::arcs>(memo);
    kill_part<em::vertex_ids>(memo);
    HostHandle parameters = memo.get<em::parameters>();
    // Parameters need their own routine, since kill_part would free the list but not the array
    // handles inside it.
    release_parameter_list(parameters);
    kill_part<em::gables>(memo);
    kill_part<em::roof_edges>(memo);
    kill_part<em::z_values>(memo);
    kill_part<em::mesh_level_coords>(memo);
    kill_part<em::mesh_level_ends>(memo);
    kill_part<em::dimension_points>(memo);
    kill_part<em::text>(memo);
    kill_part<em::group_data>(memo);
    free_block<em::cut_line>(memo);
    free_block<em::windows>(memo);
    free_block<em::doors>(memo);
  }
  memo.clear();
}

}  // namespace Archi_frame
