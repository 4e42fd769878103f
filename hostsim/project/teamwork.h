// The simulated project's teamwork: whether it is shared and online, its file locations, this
// user and the project's users ('PROJ', 'SHAR'), this user's rights per object kind and the
// reservation of kinds. Tests set it directly; the add-on reaches it through the teamwork slots
// and the environment codes.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/record.h"
#include "host/records.h"

namespace hostsim {
class Host;
}

namespace hostsim::teamwork {

struct user {
  int16_t id = 0;
  std::u16string first_name;
  std::u16string second_name;
  unsigned char flag = 0;
};

// A kind of project object the host locks: 1 free, 2 held by this user, 3 held by another, whose
// objects in the way are the conflicts.
struct lockable {
  int32_t status = 1;
  std::vector<host::guid> conflicts;
};

struct rights {
  bool create = false;
  bool modify = false;
};

using guid_key = std::array<unsigned char, 16>;

struct state {
  // The project ('PROJ'); a shared project is also what teamwork_is_shared answers.
  bool untitled = false;
  bool shared = false;
  bool online = true;  // an unshared project too, unless a test says otherwise
  int16_t user_id = 1;
  std::string project_file = "X:\\Projects\\House.pln";
  std::string shared_project = "X:\\Server\\Projects\\House.pln";
  bool null_locations = false;  // a titled project whose locations 'PROJ' leaves null

  // The users ('SHAR'), and answers that do not fit them.
  std::vector<user> users;
  std::optional<int32_t> reported_count;  // written instead of the number of users
  bool null_user_handle = false;          // no handle, whatever the count

  // This user's rights, none unless granted; the kinds the host locks.
  std::map<guid_key, rights> granted;
  std::map<guid_key, lockable> lockables;
  bool reserve_does_nothing = false;  // reserving answers 0 and changes nothing
  bool release_does_nothing = false;
  int32_t reservations = 0;  // reservations and releases taken
  int32_t releases = 0;

  // The host's own locations that 'PROJ' points at.
  host::file_location_record project_location;
  host::file_location_record shared_location;
};

state& current();
void grant(const host::guid& kind, bool create, bool modify);
void set_lockable(const host::guid& kind, int32_t status, std::vector<host::guid> conflicts = {});
// The status of a kind as the host holds it (0: not locked).
int32_t status_of(const host::guid& kind);

// Installs 'PROJ' and 'SHAR' on a fresh host.
void install(Host& host);
void reset();

}  // namespace hostsim::teamwork
