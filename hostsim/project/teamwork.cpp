/*
 * Simulates a shared project from one static state that tests fill and the Host operations and two
 * environment handlers read. 'PROJ' and 'SHAR' describe the project and its users, while the
 * rights and lockables are looked up by the 16 bytes of a kind's guid. Reserving moves a lockable
 * from status 1 to 2 and releasing moves it back, each counting its successes. Lockables count
 * only while the project is shared, but rights are answered either way.
 */
#include "hostsim/project/teamwork.h"

#include <algorithm>
#include <cstring>

#include "host/lib/memory.h"
#include "host/teamwork_records.h"
#include "hostsim/files/files.h"
#include "hostsim/files/state.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::teamwork {
namespace {

state& st() {
  static state s;
  return s;
}

// Copies the bytes instead of casting, so the caller's pointer needs no alignment; it must have 16
// readable bytes.
guid_key key_of(const void* guid) {
  guid_key k;
  std::memcpy(k.data(), guid, k.size());
  return k;
}

// The pointer leads into the map itself, so a status written through it is kept. A null or unknown
// guid gives null.
lockable* find_lockable(const void* guid) {
  if (!guid) return nullptr;
  auto it = st().lockables.find(key_of(guid));
  return it == st().lockables.end() ? nullptr : &it->second;
}

// The other user's objects, written into the caller's list (grown to hold them); a list the
// memory library cannot grow keeps what it held.
void hand_conflicts(const lockable& l, host::handle conflicts) {
  // Only a kind held by another user has conflicts to hand out; otherwise the caller's list is
  // left alone.
  if (!conflicts || l.status != 3) return;
  const auto bytes = int32_t(l.conflicts.size() * sizeof(host::guid));
  // The resize comes before the first read of *conflicts, as it may move the block. The new size
  // replaces the old one, so a longer list shrinks to the conflicts.
  if (!BMReallocHandle(conflicts, bytes, 0, 0)) return;
  for (std::size_t i = 0; i < l.conflicts.size(); ++i)
    std::memcpy(*conflicts + i * sizeof(host::guid), l.conflicts[i].bytes.data(),
                sizeof(host::guid));
}

// A name written into its field: cut at the field's end, ended by a zero only when there is room.
void put_name(unsigned char* field, std::size_t units, const std::u16string& name) {
  // Counts UTF-16 units, not bytes. No terminator is written here, so the zero after a shorter
  // name has to be in the field already.
  const std::size_t n = std::min(units, name.size());
  std::memcpy(field, name.data(), n * sizeof(char16_t));
}

void make_location(host::file_location_record& location, const std::string& path) {
  // Clearing first means a path that cannot be normalised leaves an empty record and not the
  // previous location.
  location.clear();
  if (auto normal = files::normal(path)) files::detail::store_path(location.data(), *normal);
}

}  // namespace

state& current() { return st(); }

// Replaces both rights at once: granting create alone and then modify alone leaves only modify.
void grant(const host::guid& kind, bool create, bool modify) {
  st().granted[kind.bytes] = {create, modify};
}

void set_lockable(const host::guid& kind, int32_t status, std::vector<host::guid> conflicts) {
  st().lockables[kind.bytes] = {status, std::move(conflicts)};
}

// Reads the table whether or not the project is shared, unlike op_teamwork_get_lockable_status,
// which answers 0 for an unshared one.
int32_t status_of(const host::guid& kind) {
  auto it = st().lockables.find(kind.bytes);
  return it == st().lockables.end() ? 0 : it->second.status;
}

void reset() { st() = state{}; }

void install(Host& h) {
  namespace pi = hostsim::layout::project_info;
  h.set_family_handler("environment_call", 'PROJ', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    state& s = st();
    host::write<pi::untitled>(p1, s.untitled ? 1 : 0);
    host::write<pi::shared>(p1, s.shared ? 1 : 0);
    host::write<pi::user_id>(p1, s.user_id);
    const void* file = nullptr;
    const void* shared = nullptr;
    // An untitled project, or one told to withhold its locations, reports two null pointers.
    if (!s.untitled && !s.null_locations) {
      // The records live in the static state because the caller gets their addresses and reads
      // them after this call returns. They are rebuilt from the paths at each request, so the next
      // 'PROJ' overwrites what an earlier answer points at.
      make_location(s.project_location, s.project_file);
      make_location(s.shared_location, s.shared_project);
      file = s.project_location.data();
      shared = s.shared_location.data();
    }
    host::write<pi::project_file>(p1, file);
    host::write<pi::shared_project>(p1, shared);
    return host::no_error;
  });

  namespace si = hostsim::layout::sharing_info;
  namespace ui = hostsim::layout::user_info;
  h.set_family_handler("environment_call", 'SHAR', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    const state& s = st();
    host::handle users = nullptr;
    if (!s.null_user_handle) {
      users = BMAllocateHandle(int32_t(s.users.size() * ui::size), 2, 0);
      // Nothing has been written to the caller's record yet, so a failed allocation leaves it as
      // it was.
      if (!users) return host::err_memory_full;
      for (std::size_t i = 0; i < s.users.size(); ++i) {
        // Records lie back to back at the layout's size: user 2 starts at 2 * ui::size.
        auto* rec = reinterpret_cast<unsigned char*>(*users) + i * ui::size;
        put_name(rec + ui::first_name::offset, (sizeof(ui::first_name::type) / 2),
                 s.users[i].first_name);
        put_name(rec + ui::second_name::offset, (sizeof(ui::second_name::type) / 2),
                 s.users[i].second_name);
        host::write<ui::user_id>(rec, s.users[i].id);
        host::write<ui::flag>(rec, s.users[i].flag);
      }
    }
    // A reported count changes only this number; the handle still holds one record per actual
    // user.
    host::write<si::count>(p1, s.reported_count.value_or(int32_t(s.users.size())));
    host::write<si::users>(p1, users);
    return host::no_error;
  });
}

}  // namespace hostsim::teamwork

namespace hostsim {

using teamwork::st;

bool Host::op_teamwork_is_shared() { return st().shared; }
bool Host::op_teamwork_is_online() { return st().online; }

bool Host::op_teamwork_has_create_right(const void* guid) {
  if (!guid) return false;
  auto it = st().granted.find(teamwork::key_of(guid));
  // A kind without an entry has no right, the same answer as one granted with create false.
  return it != st().granted.end() && it->second.create;
}

bool Host::op_teamwork_has_modify_right(const void* guid) {
  if (!guid) return false;
  auto it = st().granted.find(teamwork::key_of(guid));
  return it != st().granted.end() && it->second.modify;
}

int32_t Host::op_teamwork_get_lockable_status(const void* guid, host::handle conflicts) {
  // In an unshared project no kind is locked, and the caller's conflict list is not touched.
  if (!st().shared) return 0;
  teamwork::lockable* l = teamwork::find_lockable(guid);
  if (!l) return 0;
  teamwork::hand_conflicts(*l, conflicts);
  return l->status;
}

int32_t Host::op_teamwork_reserve_lockable(const void* guid, host::handle conflicts) {
  if (!guid) return host::err_bad_parameter;
  // This answers before the lookup, so even an unknown kind succeeds and the reservation count
  // stays as it is.
  if (st().reserve_does_nothing) return host::no_error;
  // An unshared project and an unknown kind both end as null and get the same refusal.
  teamwork::lockable* l = st().shared ? teamwork::find_lockable(guid) : nullptr;
  // Only a free kind can be reserved, so reserving one twice fails the second time. Conflicts are
  // handed out just for status 3.
  if (!l || l->status != 1) {
    if (l) teamwork::hand_conflicts(*l, conflicts);
    return host::err_bad_parameter;
  }
  l->status = 2;
  ++st().reservations;
  return host::no_error;
}

int32_t Host::op_teamwork_release_lockable(const void* guid) {
  if (!guid) return host::err_bad_parameter;
  if (st().release_does_nothing) return host::no_error;
  teamwork::lockable* l = st().shared ? teamwork::find_lockable(guid) : nullptr;
  // Only a kind this user holds can be released; a free one or another user's is refused and not
  // counted.
  if (!l || l->status != 2) return host::err_bad_parameter;
  l->status = 1;
  ++st().releases;
  return host::no_error;
}

}  // namespace hostsim
