/*
 * Answers the workspace request with a newly allocated list of layer indices and takes that list
 * back when the workspace is disposed of. The layers come from the test's own list or, without
 * one, from the host's attribute tables, and the request is refused unless the teamwork state says
 * the project is shared. It also serves the short attribute definitions by way of the extended
 * ones.
 */
#include "hostsim/project/workspace.h"

#include <cstring>

#include "host/attribute_records.h"
#include "host/codes.h"
#include "host/lib/memory.h"
#include "host/settings_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/core/host.h"
#include "hostsim/project/teamwork.h"
#include "hostsim/records/layouts.h"

namespace hostsim::workspace {

namespace wi = hostsim::layout::workspace_info;

state& st() {
  static state s;
  return s;
}

void install(Host& host) {
  // Installing clears the state, so a test sets its layers after this call.
  st() = state{};
  host.set_family_handler(
      "environment_call", host::workspace_code, [&host](void* p1, void* p2, void*) {
        if (!p1 || !p2) return host::err_bad_parameter;
        if (!teamwork::current().shared) return host::err_bad_parameter;
        std::vector<int16_t> layers;
        // A list that is set but empty still counts, and gives a workspace without layers.
        if (st().layers) {
          layers = *st().layers;
        } else {
          // Indices start at 1 and may have gaps: one that find does not know is skipped, as is a
          // layer flagged outside the workspace.
          attribute_tables& t = host.attributes();
          for (int32_t i = 1; i <= t.count(2); ++i)
            if (t.find(2, i) && !(t.layer_flags_of(i) & layer_flags::outside_workspace))
              layers.push_back(int16_t(i));
        }
        HostHandle list = BMAllocateHandle(int32_t(layers.size() * sizeof(int16_t)), 2, 0);
        if (!list) return host::err_memory_full;
        if (!layers.empty()) std::memcpy(*list, layers.data(), layers.size() * sizeof(int16_t));
        // Cleared only after the allocation succeeded, so a refusal leaves the record alone; the
        // fields not written below read as zero.
        std::memset(p2, 0, wi::size);
        // The count can be made to differ from the list, whose length still follows the actual
        // layers.
        host::write<wi::layer_count>(p2, st().reported_count.value_or(uint32_t(layers.size())));
        host::write<wi::layers>(p2, list);
        return host::no_error;
      });
}

}  // namespace hostsim::workspace

namespace hostsim {

int32_t Host::op_dispose_workspace_info(void* workspace) {
  if (!workspace) return host::err_bad_parameter;
  HostHandle list = host::read<hostsim::layout::workspace_info::layers>(workspace);
  if (list) BMKillHandle(&list);
  // With the handle nulled, disposing of the same record again frees nothing and still succeeds.
  host::write<hostsim::layout::workspace_info::layers>(workspace, nullptr);
  return host::no_error;
}

// The definition record is the first 112 bytes of the extended one: the same handles, the
// caller's to release.
int32_t Host::op_attribute_get_definitions(int32_t type, int32_t index, void* definitions) {
  if (!definitions) return host::err_bad_parameter;
  // The extended record is longer than the caller's, so it is built here and only its leading part
  // is copied out.
  unsigned char extended[hostsim::layout::attribute_extended_definitions::size];
  const int32_t answer = op_attribute_get_extended_definitions(type, index, extended);
  std::memcpy(definitions, extended, hostsim::layout::attribute_definitions::size);
  return answer;
}

}  // namespace hostsim
