/*
 * Answers two environment requests from one static story list. 'GSTO' packs the stories into a
 * handle of back-to-back records and fills an info record with the index bounds, the current story
 * and that handle; 'CSTO' checks a command, applies a level change and logs it. Tests change the
 * same state through current(), so a request sees whatever was set last. The handlers answer only
 * after install has put them on a host.
 */
#include "hostsim/project/stories.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/lib/memory.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::stories {
namespace {

state& st() {
  static state s;
  return s;
}

// The lowest index and the highest as lowest + count - 1: the host's records are contiguous.
std::pair<int16_t, int16_t> bounds_of(const state& s) {
  // Set bounds win even when the list is empty or disagrees with them.
  if (s.bounds) return *s.bounds;
  // With no stories the highest lies below the lowest, so a loop from one to the other runs zero
  // times.
  if (s.stories.empty()) return {0, -1};
  int16_t lowest = s.stories.front().index;
  for (const auto& story : s.stories) lowest = std::min(lowest, story.index);
  // Indices -1, 0 and 1 give lowest -1 and, with three stories, highest -1 + 3 - 1 = 1. The sum is
  // made in 32 bits and then narrowed.
  return {lowest, int16_t(lowest + int32_t(s.stories.size()) - 1)};
}

int32_t get_stories(void* info) {
  if (!info) return host::err_bad_parameter;
  const state& s = st();
  const auto [lowest, highest] = bounds_of(s);
  HostHandle records = nullptr;
  if (!s.stories.empty()) {
    std::vector<unsigned char> bytes;
    for (const auto& story : s.stories) {
      host::story_record r;
      r.set<hostsim::layout::story::index>(story.index);
      r.set<hostsim::layout::story::level>(story.level);
      // The name may fill all but the last byte of its field, so a longer one is cut and never
      // runs into what follows.
      const std::size_t n =
          std::min(story.name.size(), sizeof(hostsim::layout::story::name::type) - 1);
      std::memcpy(r.data() + hostsim::layout::story::name::offset, story.name.data(), n);
      bytes.insert(bytes.end(), r.data(), r.data() + r.size);
    }
    records =
        hand_out_handle(bytes.data(), bytes.size(), Host::current()->elements().short_by("GSTO"));
    // Leaving here keeps the caller's info record unwritten, as its fields are set only once the
    // handle exists.
    if (!records) return BMError();
  }
  host::write<hostsim::layout::story_info::lowest>(info, lowest);
  host::write<hostsim::layout::story_info::highest>(info, highest);
  host::write<hostsim::layout::story_info::current>(info, s.current);
  host::write<hostsim::layout::story_info::records>(info, records);
  return host::no_error;
}

int32_t story_command(const void* command) {
  if (!command) return host::err_bad_parameter;
  host::story_command_record c(command);
  const uint32_t code = c.get<hostsim::layout::story_command::code>();
  // The code is unsigned, so this one comparison bounds it on both sides.
  if (code > host::story_command::set_level) return host::err_bad_parameter;
  if (code == host::story_command::set_level) {
    auto& list = st().stories;
    auto it = std::find_if(list.begin(), list.end(), [&](const story& s) {
      return s.index == c.get<hostsim::layout::story_command::index>();
    });
    // An unknown index is refused before the command is logged.
    if (it == list.end()) return host::err_bad_parameter;
    it->level = c.get<hostsim::layout::story_command::value>();
  }
  // Codes below set_level are logged here without changing a story.
  st().commands.push_back(c);
  return host::no_error;
}

}  // namespace

state& current() { return st(); }

void reset() { st() = state{}; }

void install(Host& h) {
  h.set_family_handler("environment_call", 'GSTO',
                       [](void* p1, void*, void*) { return get_stories(p1); });
  h.set_family_handler("environment_call", 'CSTO',
                       [](void* p1, void*, void*) { return story_command(p1); });
}

}  // namespace hostsim::stories
