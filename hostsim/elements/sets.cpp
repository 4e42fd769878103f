// The element-set operations of the simulated host.
#include "hostsim/elements/sets.h"

#include <algorithm>
#include <cstring>

#include "host/lib/memory.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace element_sets {
namespace {

namespace ud = hostsim::layout::user_data;

// Appending keeps the sets in creation order. Pointers from find lead into this vector, so they
// hold only until a set is added or deleted or the list is reset.
std::vector<stored_set> g_sets;

stored_set* find_mutable(const host::guid& guid) {
  for (auto& s : g_sets)
    if (s.guid == guid) return &s;
  return nullptr;
}

// The whole 16-byte GUIDs the handle holds; a null handle holds none.
std::vector<host::guid> read_guids(host::handle list) {
  std::vector<host::guid> out;
  if (!list || !*list) return out;
  // A trailing partial GUID is dropped, so 40 bytes give 2, and a negative size counts as 0.
  const int64_t n = std::max<int64_t>(BMGetHandleSize(list), 0) / int64_t(sizeof(host::guid));
  out.resize(std::size_t(n));
  if (n) std::memcpy(out.data(), *list, std::size_t(n) * sizeof(host::guid));
  return out;
}

// A GUID list in the add-on's name, `short_by` bytes short; null for an empty list.
bool hand_out_guids(const std::vector<host::guid>& guids, int32_t short_by, host::handle* out) {
  *out = nullptr;
  // The result tells only whether memory sufficed; an empty list returns true with a null handle,
  // so callers must not take null for a failure.
  if (guids.empty()) return true;
  *out = hand_out_handle(guids.data(), guids.size() * sizeof(host::guid), short_by);
  return *out != nullptr;
}

}  // namespace

const std::vector<stored_set>& sets() { return g_sets; }

const stored_set* find(const host::guid& guid) { return find_mutable(guid); }

// The GUID isn't checked against the list; if it is already there, find keeps returning the
// earlier set.
void put(stored_set set) { g_sets.push_back(std::move(set)); }

void reset() { g_sets.clear(); }

}  // namespace element_sets

namespace es = element_sets;

int32_t Host::op_element_set_create(host::handle guids, const void* user_data, void* set_guid) {
  if (!set_guid) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  es::stored_set set;
  // A null or empty handle makes a set without members, and a GUID given twice stays in the list
  // twice.
  set.members = es::read_guids(guids);
  for (const host::guid& g : set.members)
    if (!elements_->find(g)) return host::err_deleted;
  if (user_data) {
    host::user_data_record record(user_data);
    host::handle data = record.get<es::ud::data>();
    if (data && *data) {
      const auto n = std::size_t(std::max<int32_t>(BMGetHandleSize(data), 0));
      set.data.assign(*data, *data + n);
    }
    record.set<es::ud::data>(nullptr);
    set.user_data = record;
  }
  // The GUID is drawn only after the members have passed, so a call that fails on them uses none
  // up.
  set.guid = elements_->next_guid();
  host::write<host::field<host::guid, 0>>(set_guid, set.guid);
  // This line must precede the move below, which hands the members over to the list.
  say("element", "set created with " + std::to_string(set.members.size()) + " members");
  es::put(std::move(set));
  return host::no_error;
}

int32_t Host::op_element_set_delete(const void* set_guid) {
  if (!set_guid) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  const auto guid = host::read<host::field<host::guid, 0>>(set_guid);
  auto it = std::find_if(es::g_sets.begin(), es::g_sets.end(),
                         [&](const es::stored_set& s) { return s.guid == guid; });
  if (it == es::g_sets.end()) return host::err_deleted;
  es::g_sets.erase(it);
  say("element", "set deleted");
  return host::no_error;
}

int32_t Host::op_element_set_get_data(const void* set_guid, host::handle* guids, void* user_data) {
  if (!set_guid || !guids || !user_data) return host::err_bad_parameter;
  *guids = nullptr;
  // The record is zeroed before the lookup, so an unknown set answers err_deleted with a blank
  // record, whereas a failed read of an element's user data leaves the record alone.
  std::memset(user_data, 0, es::ud::size);
  const es::stored_set* set = es::find(host::read<host::field<host::guid, 0>>(set_guid));
  if (!set) return host::err_deleted;
  host::handle list = nullptr;
  if (!es::hand_out_guids(set->members, elements_->short_by("element_set_get_data"), &list))
    return host::err_memory_full;
  host::user_data_record record;
  if (set->user_data) record = *set->user_data;
  record.set<es::ud::data>(nullptr);
  if (!set->data.empty()) {
    // The data goes out at full length; the store's shortening applies to the member list alone.
    host::handle data = hand_out_handle(set->data.data(), set->data.size(), 0);
    if (!data) {
      // The member list already exists but hasn't reached the caller, so it would leak if it
      // weren't freed here.
      if (list) BMKillHandle(&list);
      return host::err_memory_full;
    }
    record.set<es::ud::data>(data);
  }
  // Both outputs are filled only once the handles they need exist, so a memory failure leaves the
  // record zeroed and the list null.
  std::memcpy(user_data, record.data(), es::ud::size);
  *guids = list;
  return host::no_error;
}

int32_t Host::op_element_set_find(const void* element_guid, host::handle* set_guids) {
  if (!element_guid || !set_guids) return host::err_bad_parameter;
  *set_guids = nullptr;
  const auto element = host::read<host::field<host::guid, 0>>(element_guid);
  // A null GUID skips this check and matches every set below, so it lists them all.
  if (!element.is_null() && !elements_->find(element)) return host::err_deleted;
  std::vector<host::guid> found;
  // Each set is tested once, so one that holds the element twice is still listed once, in creation
  // order.
  for (const es::stored_set& s : es::g_sets)
    if (element.is_null() ||
        std::find(s.members.begin(), s.members.end(), element) != s.members.end())
      found.push_back(s.guid);
  if (!es::hand_out_guids(found, elements_->short_by("element_set_find"), set_guids))
    return host::err_memory_full;
  return host::no_error;
}

}  // namespace hostsim
