// The project's stories.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_story_list;

struct Archi_story {
  bool valid = false;
  int16_t index = 0;
  double level = 0.0;
  std::string name;
  Archi_story_list* owner = nullptr;  // not owned
};

class Archi_story_list : public host::host_allocated {
 public:
  // The stories are not read from the host yet: the list starts empty.
  Archi_story_list() = default;
  ~Archi_story_list() = default;
  Archi_story_list(const Archi_story_list&) = delete;
  Archi_story_list& operator=(const Archi_story_list&) = delete;

  std::size_t count() const { return stories_.size(); }

 private:
  std::vector<Archi_story> stories_;
};

}  // namespace Archi_frame
