/*
 * Mirrors host element sets locally. GUID lists and user-data bytes arrive in host handles, are
 * copied into the set's own fields and go back through store. Member edits work on the local copy
 * after a lazy load, and stored_, loaded_ and modified_ decide which host calls are needed. The
 * last function goes from an element to the sets that hold it and hands those out unloaded.
 */
#include "framework/elements/element_set.h"

#include <algorithm>
#include <cstring>

#include "framework/base/host_handle.h"
#include "framework/elements/drawing.h"
#include "framework/elements/element.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/elements/visitor.h"
#include "framework/library/project.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace ud = host::user_data;
using guid_field = host::field<host::guid, 0>;

// Duplicates pass through: an element listed twice gives its GUID twice, while add refuses a GUID
// already held.
std::vector<host::guid> guids_of(const std::vector<Archi_element*>& elements) {
  std::vector<host::guid> out;
  for (const Archi_element* e : elements)
    if (e) out.push_back(e->get_guid());
  return out;
}

// The whole GUIDs within a list the host handed out.
std::vector<host::guid> read_guids(HostHandle list) {
  std::vector<host::guid> out;
  // A null list or a negative size counts as empty, and the division drops a partial tail: a
  // handle of two and a half GUIDs yields two.
  const int64_t held = list ? std::max<int32_t>(BMGetHandleSize(list), 0) : 0;
  for (const auto& g : handle_entries<sizeof(host::guid)>(list, held / int64_t(sizeof(host::guid))))
    out.push_back(host::read<guid_field>(g.data()));
  return out;
}

}  // namespace

// ---- element_set_user_data

element_set_user_data::element_set_user_data(uint16_t version) {
  record_.set<ud::version>(version);
  record_.set<ud::platform>(ud::platform_sign);
}

element_set_user_data::element_set_user_data(const host::user_data_record& record) {
  copy_from(record);
}

element_set_user_data::element_set_user_data(const element_set_user_data& other) {
  copy_from(other.record_);
}

element_set_user_data& element_set_user_data::operator=(const element_set_user_data& other) {
  if (this != &other) copy_from(other.record_);
  return *this;
}

element_set_user_data::~element_set_user_data() { kill_handle(get_handle()); }

// The handle itself is not copied with the other fields, since two records would then free the
// same handle in their destructors; set_data duplicates the bytes instead.
void element_set_user_data::copy_from(const host::user_data_record& record) {
  record_.set<ud::version>(record.get<ud::version>());
  record_.set<ud::platform>(record.get<ud::platform>());
  set_data(record.get<ud::data>());
}

void element_set_user_data::set_data(HostHandle handle) {
  const int32_t size = handle && *handle ? BMGetHandleSize(handle) : 0;
  if (size < 1) return;
  HostHandle copy = BMAllocateHandle(size, 2, 0);
  if (!copy) return;
  BMModifyHandleState(handle, 1, 0);
  std::memcpy(*copy, *handle, std::size_t(size));
  BMModifyHandleState(handle, 3, 0);
  // The old handle goes only once the copy is complete, so a failed allocation keeps the previous
  // data and passing the record's own handle still works.
  kill_handle(get_handle());
  record_.set<ud::data>(copy);
}

// ---- Archi_element_set

Archi_element_set::Archi_element_set(const host::guid& set_guid) : guid_(set_guid), stored_(true) {}

Archi_element_set::Archi_element_set(const Archi_select& picks,
                                     std::unique_ptr<element_set_user_data> user_data)
    : user_data_(std::move(user_data)), modified_(true), loaded_(true) {
  for (int32_t i = 0; i < picks.count(); ++i)
    if (const Archi_element* e = picks.pick_at(i)->get_element()) members_.push_back(e->get_guid());
}

Archi_element_set::Archi_element_set(const std::vector<Archi_element*>& elements,
                                     std::unique_ptr<element_set_user_data> user_data)
    : members_(guids_of(elements)),
      user_data_(std::move(user_data)),
      modified_(true),
      loaded_(true) {}

bool Archi_element_set::store() {
  if (stored_ && !modified_) return true;
  // remove clears stored_, so when the allocation or the creation below fails, the next call goes
  // straight to creating the set from the members still held here.
  if (stored_) remove();
  host_handle list(members_.size() * sizeof(host::guid));
  if (!list.ok()) return false;
  list.put_all(members_);
  host::guid made;
  stored_ = host_element_set_create(list.get(), user_data_ ? user_data_->record().data() : nullptr,
                                    made.bytes.data()) == host::no_error;
  if (stored_) guid_ = made;
  return stored_;
}

bool Archi_element_set::remove() {
  if (guid_.is_null() || !stored_) return true;
  stored_ = false;
  return host_element_set_delete(guid_.bytes.data()) == host::no_error;
}

bool Archi_element_set::load() {
  if (guid_.is_null()) return false;
  host_handle list;
  host::user_data_record record;
  const int32_t answer =
      host_element_set_get_data(guid_.bytes.data(), list.receive(), record.data());
  // The data handle is the caller's whatever the answer.
  host_handle data;
  *data.receive() = record.get<ud::data>();
  // No field of the set has changed yet, so a refused request leaves the members, user data and
  // flags as they were.
  if (answer != host::no_error) return false;
  members_ = read_guids(list.get());
  // This duplicates the bytes, so it has to run while data still holds the host's handle.
  user_data_ = std::make_unique<element_set_user_data>(record);
  loaded_ = true;
  modified_ = false;
  return true;
}

bool Archi_element_set::add(const Archi_element* element) {
  if (!element || !loaded_or_load()) return false;
  const host::guid g = element->get_guid();
  if (std::find(members_.begin(), members_.end(), g) != members_.end()) return false;
  members_.push_back(g);
  modified_ = true;
  return true;
}

bool Archi_element_set::remove_element(const Archi_element* element) {
  if (!loaded_or_load() || !element) return false;
  auto it = std::find(members_.begin(), members_.end(), element->get_guid());
  if (it == members_.end()) return false;
  members_.erase(it);
  modified_ = true;
  return true;
}

bool Archi_element_set::set_members(const std::vector<Archi_element*>& elements) {
  // The load comes first although the members are replaced: a lazy load later on would overwrite
  // them, and store needs the host's user data to write back.
  if (!loaded_or_load()) return false;
  members_ = guids_of(elements);
  modified_ = true;
  return true;
}

element_set_user_data* Archi_element_set::get_user_data() {
  if (!loaded_or_load()) return nullptr;
  return user_data_.get();
}

void Archi_element_set::set_user_data(std::unique_ptr<element_set_user_data> user_data) {
  user_data_ = std::move(user_data);
}

// False means either a failed load or that the visitor kept nothing. The visitor must not change
// this set's members during the walk, as that can invalidate the loop's iterators.
bool Archi_element_set::for_each(element_visitor& visitor) {
  if (!loaded_or_load()) return false;
  Archi_plan& plan = current_project().get_plan();
  bool kept = false;
  for (const host::guid& g : members_) {
    std::unique_ptr<Archi_element> e = plan.get_element(g, 0);
    if (!e) continue;
    if (visitor.visit(e.get(), 0)) {
      e.release();
      kept = true;
    }
  }
  return kept;
}

// ---- The sets of an element

int32_t Archi_drawing::get_element_sets(std::vector<Archi_element_set>& out,
                                        const Archi_element* element) {
  const host::guid g = element ? element->get_guid() : host::guid{};
  host_handle list;
  if (host_element_set_find(g.bytes.data(), list.receive()) != host::no_error) return 0;
  for (const host::guid& set : read_guids(list.get())) out.emplace_back(set);
  // The count covers the whole vector: with two sets already in out and three found, the answer is
  // 5. A refused search answers 0 and leaves out untouched.
  return int32_t(out.size());
}

}  // namespace Archi_frame
