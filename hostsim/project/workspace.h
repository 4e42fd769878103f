// The team workspace of a shared project ('WSPS', environment family): the layers the user works
// on, as u16 layer indices in a handle the add-on releases with dispose_workspace_info. A solo
// project has no workspace and refuses the request.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace hostsim {
class Host;
}

namespace hostsim::workspace {

struct state {
  // The workspace's layers; none: every layer whose flags lack 4 (not in the workspace).
  std::optional<std::vector<int16_t>> layers;
  // Written as the count instead of the number of layers, to test the add-on's bounds.
  std::optional<uint32_t> reported_count;
};

state& st();

// Installs 'WSPS' on a fresh host and forgets the state.
void install(Host& host);

}  // namespace hostsim::workspace
