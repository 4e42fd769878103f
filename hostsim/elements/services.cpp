// The simulated host's element services besides records: observers, the add-on's user data,
// locks and teamwork reservation.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/lib/memory.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace eh = hostsim::layout::element_header;
namespace ud = hostsim::layout::user_data;

// Names an element in transcript lines, in the form "type 4 #12".
std::string shown(const stored_element& e) {
  return "type " + std::to_string(e.type()) + " #" + std::to_string(e.index());
}

// Whole entries within the handle; false when the count reaches past it.
bool fits(host::handle list, int32_t count, std::size_t entry) {
  // A null handle passes only with a count of 0.
  if (count < 0 || (count > 0 && !list)) return false;
  // The product is taken in 64 bits so that a large count can't wrap: 200,000,000 entries of 16
  // bytes are 3,200,000,000 bytes, beyond a signed 32-bit value.
  return count == 0 || int64_t(count) * int64_t(entry) <= int64_t(BMGetHandleSize(list));
}

// Call this only after fits has accepted the same handle and count, because the copies read count
// * 16 bytes without a check of their own.
std::vector<host::guid> guids_of(host::handle list, int32_t count) {
  std::vector<host::guid> out(std::size_t(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) std::memcpy(out[i].bytes.data(), *list + i * 16, 16);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- observers

int32_t Host::op_element_attach_observer(const void* header, uint32_t) {
  if (!header) return host::err_bad_parameter;
  stored_element* e = elements_->find_header(header);
  if (!e) return host::err_deleted;
  // A false answer from observe still counts as success and only leaves out the transcript line.
  if (elements_->observe(e->guid())) say("observer", "attached to " + shown(*e));
  return host::no_error;
}

int32_t Host::op_element_detach_observer(const void* header) {
  if (!header) return host::err_bad_parameter;
  stored_element* e = elements_->find_header(header);
  if (!e) return host::err_deleted;
  // Unlike attaching, detaching fails when the store has nothing to stop. The code differs from
  // err_deleted, which here means that the header finds no element.
  if (!elements_->stop_observing(e->guid())) return host::err_bad_parameter;
  say("observer", "detached from " + shown(*e));
  return host::no_error;
}

int32_t Host::op_element_list_observed(host::handle* headers, int32_t* count) {
  if (!headers || !count) return host::err_bad_parameter;
  *headers = nullptr;
  *count = 0;
  const auto& observed = elements_->observed();
  // An empty list is a success with a null handle and a count of 0, which sets it apart from the
  // failed allocation below.
  if (observed.empty()) return host::no_error;
  std::vector<unsigned char> bytes;
  // The headers lie back to back, so header i starts at byte i * eh::size of the handle.
  bytes.reserve(observed.size() * eh::size);
  for (const host::guid& g : observed) {
    const host::element_header_record h = elements_->observed_header(g);
    bytes.insert(bytes.end(), h.data(), h.data() + eh::size);
  }
  // The handle can come out shorter by the number of bytes the store gives for this operation,
  // while the count still tells the full number of headers.
  host::handle out =
      hand_out_handle(bytes.data(), bytes.size(), elements_->short_by("element_list_observed"));
  if (!out) return host::err_memory_full;
  *headers = out;
  *count = int32_t(observed.size());
  return host::no_error;
}

// ---------------------------------------------------------------- user data

int32_t Host::op_element_set_user_data(const void* header, const void* user_data) {
  if (!header || !user_data) return host::err_bad_parameter;
  // The permission comes before the lookup, so a refused call reports the refusal even for a
  // deleted element. Reading user data asks for no permission.
  if (int32_t refused = may_change()) return refused;
  stored_element* e = elements_->find_header(header);
  if (!e) return host::err_deleted;
  host::user_data_record record(user_data);
  std::vector<unsigned char> bytes;
  if (host::handle data = record.get<ud::data>()) {
    const int32_t size = std::max(BMGetHandleSize(data), 0);
    bytes.assign(*data, *data + size);
  }
  // The bytes were copied above, so the caller's handle isn't kept; a kept one would dangle once
  // the caller frees it.
  record.set<ud::data>(nullptr);
  // The record and its bytes replace any earlier pair together, so old bytes can't remain beside a
  // new record.
  e->user_data.emplace(record, std::move(bytes));
  say("element", "user data set on " + shown(*e));
  return host::no_error;
}

// An element without user data answers 0x81060068 and leaves the record as it was.
int32_t Host::op_element_get_user_data(const void* header, void* user_data, uint32_t) {
  if (!header || !user_data) return host::err_bad_parameter;
  stored_element* e = elements_->find_header(header);
  if (!e) return host::err_deleted;
  if (!e->user_data) return host::err_bad_parameter;
  const auto& [record, bytes] = *e->user_data;
  host::handle data =
      hand_out_handle(bytes.data(), bytes.size(), elements_->short_by("element_get_user_data"));
  if (!data) return host::err_memory_full;
  // The stored record has a null data field, so the new handle must be written after this copy, or
  // the copy would wipe it out. Both writes wait until the handle exists, so a memory failure
  // leaves the caller's record untouched.
  std::memcpy(user_data, record.data(), ud::size);
  host::write<ud::data>(user_data, data);
  return host::no_error;
}

int32_t Host::op_element_clear_user_data(const void* header) {
  if (!header) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  stored_element* e = elements_->find_header(header);
  if (!e) return host::err_deleted;
  // Clearing an element without user data succeeds too, but adds no transcript line; the test has
  // to come before the reset.
  if (e->user_data) say("element", "user data cleared on " + shown(*e));
  e->user_data.reset();
  return host::no_error;
}

// ---------------------------------------------------------------- locks

int32_t lock_elements(Host& h, host::handle headers, int32_t count, bool lock) {
  if (!fits(headers, count, eh::size)) return host::err_bad_parameter;
  if (int32_t refused = h.may_change()) return refused;
  element_store& st = h.elements();
  // All headers are resolved before any lock changes, so one deleted element leaves the whole
  // batch as it was. An element listed twice ends in the same state but gets two transcript lines.
  std::vector<stored_element*> targets;
  for (int32_t i = 0; i < count; ++i) {
    stored_element* e = st.find_header(*headers + i * eh::size);
    if (!e) return host::err_deleted;
    targets.push_back(e);
  }
  for (stored_element* e : targets) {
    e->locked = lock;
    h.add_to_transcript("element", std::string(lock ? "locked " : "unlocked ") + shown(*e));
  }
  return host::no_error;
}

// ---------------------------------------------------------------- teamwork

int32_t Host::op_teamwork_release_elements(host::handle guids, int32_t count) {
  if (!fits(guids, count, 16)) return host::err_bad_parameter;
  // This pass only checks that the elements exist. It keeps a deleted one from leaving the release
  // half done, and lets the second pass use its lookups without a null test.
  for (const host::guid& g : guids_of(guids, count)) {
    stored_element* e = elements_->find(g);
    if (!e) return host::err_deleted;
  }
  for (const host::guid& g : guids_of(guids, count)) {
    stored_element* e = elements_->find(g);
    // Elements that are free or held by another user are passed over without an error.
    if (e->reserved == stored_element::reservation::ours) {
      e->reserved = stored_element::reservation::none;
      say("teamwork", "released " + shown(*e));
    }
  }
  return host::no_error;
}

// Elements another user holds refuse the whole reservation with 0x81060001; their GUIDs go out
// as the conflict list.
int32_t Host::op_teamwork_reserve_elements(host::handle guids, int32_t count,
                                           host::handle* conflicts, int32_t* conflict_count) {
  // Both outputs are optional. They are cleared before the first check, so they stay null and 0 on
  // success and on failures other than a conflict.
  if (conflicts) *conflicts = nullptr;
  if (conflict_count) *conflict_count = 0;
  if (!fits(guids, count, 16)) return host::err_bad_parameter;
  std::vector<stored_element*> targets;
  std::vector<unsigned char> taken;
  // The scan goes on after a conflict so that the list names every element held by others. A
  // deleted element ends it at once, even when conflicts were already found.
  for (const host::guid& g : guids_of(guids, count)) {
    stored_element* e = elements_->find(g);
    if (!e) return host::err_deleted;
    targets.push_back(e);
    if (e->reserved == stored_element::reservation::others)
      taken.insert(taken.end(), g.bytes.begin(), g.bytes.end());
  }
  if (!taken.empty()) {
    if (conflicts) {
      host::handle out = hand_out_handle(taken.data(), taken.size(),
                                         elements_->short_by("teamwork_reserve_elements"));
      // When the conflict list can't be made, the memory error takes the place of the conflict
      // answer, and the count stays 0. A caller that passes no list pointer can't get this error.
      if (!out) return host::err_memory_full;
      *conflicts = out;
    }
    // Each GUID takes 16 bytes, so 48 bytes of conflicts are 3 elements.
    if (conflict_count) *conflict_count = int32_t(taken.size() / 16);
    say("teamwork", "reservation refused: " + std::to_string(taken.size() / 16) +
                        " element(s) reserved by another user");
    return host::err_generic;
  }
  // Reached only without conflicts, so a reservation takes all the elements or none. Those already
  // ours are set and reported again.
  for (stored_element* e : targets) {
    e->reserved = stored_element::reservation::ours;
    say("teamwork", "reserved " + shown(*e));
  }
  return host::no_error;
}

}  // namespace hostsim
