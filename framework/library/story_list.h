// The project's stories: host index, level and name of each, in the host's order, and the
// current story. Lookups answer an empty story when nothing matches.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_story_list;

class Archi_story {
 public:
  // The empty story: not valid, index 0, level 0.0, no name, no owner.
  Archi_story() = default;
  Archi_story(int16_t index, double level, std::string name);
  Archi_story(int16_t index, double level, std::string name, Archi_story_list* owner);
  // A copy keeps the other's owner unless drop_owner is true.
  Archi_story(const Archi_story& other, bool drop_owner = false);
  Archi_story& operator=(const Archi_story&) = default;

  int16_t index() const { return index_; }
  double level() const { return level_; }
  std::string name() const { return name_; }
  bool is_empty() const { return !valid_; }
  Archi_story_list* owner() const { return owner_; }

  // Story commands: each sends one command to the host and, after its success, has the owner
  // read its stories again. That read replaces the owner's stories, so a story of the list must
  // not be used after a successful command; take a copy first when it is still needed.
  bool story_command_0();
  bool story_command_1();                          // refused by an empty story
  bool story_command_2(const Archi_story& other);  // the other's level and name go along
  bool story_command_3(const Archi_story& other);
  // Refused for a negative index. This story's level becomes the value before the owner reads
  // again; a copy with an owner keeps it, a story of the list takes the host's new record.
  bool story_command_4(double value);

 private:
  bool send(uint32_t code, int16_t index, double value, const std::string& name);

  bool valid_ = false;
  int16_t index_ = 0;
  double level_ = 0.0;
  std::string name_;
  Archi_story_list* owner_ = nullptr;  // not owned
};

class Archi_story_list : public host::host_allocated {
 public:
  // Reads the stories from the host.
  Archi_story_list();
  ~Archi_story_list() = default;
  Archi_story_list(const Archi_story_list&) = delete;
  Archi_story_list& operator=(const Archi_story_list&) = delete;

  // Reads every story again; false, with an empty list, when the host refuses. Stories taken
  // from the list before are gone afterwards.
  bool read();
  std::size_t count() const { return stories_.size(); }
  uint32_t current_position() const { return current_; }

  // Each answers a story of the list or an empty story of its own.
  Archi_story& current() { return at(int32_t(current_)); }
  // The first story with that host index.
  Archi_story& story(int32_t index);
  // The story at a 0-based position.
  Archi_story& at(int32_t position);
  // The first story of that name, letter case aside.
  Archi_story& story_by_name(std::string name);

 private:
  uint32_t current_ = 0;
  std::vector<Archi_story> stories_;
};

}  // namespace Archi_frame
