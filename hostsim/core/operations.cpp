// The operations of a running add-on: resources, undo, the report window, notifications, links,
// the four-character-code families, the element tool and the add-on's own file.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/lib/files.h"
#include "hostsim/core/cp1252.h"
#include "host/lib/memory.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/environment.h"
#include "hostsim/files/files.h"
#include "hostsim/core/host.h"
#include "hostsim/core/resources.h"
#include "hostsim/records/layouts.h"

namespace hostsim {

// The answer is meant for op_resource_module_restore. Without a module of the add-on's the active
// one stays, and its number is still answered, so the pair works either way.
int32_t Host::op_resource_module_activate() {
  int32_t previous = resources::active();
  if (addon_module_) resources::activate(addon_module_);
  return previous;
}

void Host::op_resource_module_restore(int32_t module) { resources::activate(module); }

// Items count from 1, and a false leaves the buffer untouched. The bytes are copied as the
// resource holds them, without conversion to UTF-8.
bool Host::op_resource_get_string(char* buffer, int16_t list, int16_t item) {
  if (!buffer || item < 1) return false;
  auto* e = resources::find_active(host::resource_string_list, list);
  if (!e) return false;
  auto items = resources::string_items(*e);
  if (std::size_t(item) > items.size()) return false;
  const auto& s = items[item - 1];
  // A longer string is cut, and the zero comes after it, so the buffer needs resource_string_max +
  // 1 bytes.
  std::size_t n = std::min<std::size_t>(s.size(), host::resource_string_max);
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
  return true;
}

int32_t Host::op_undo_open(const char16_t* name) {
  // One undo step can be open at a time; a nested open is refused and the first keeps its name.
  if (undo_open_) return host::err_bad_parameter;
  undo_open_ = true;
  undo_name_ = name ? cp1252::utf16_to_utf8(name) : "";
  say("undo", "open: " + undo_name_);
  return host::no_error;
}

int32_t Host::op_undo_close() {
  if (!undo_open_) return host::err_bad_parameter;
  undo_open_ = false;
  // The name stays from the open, since the close gets none.
  say("undo", "close: " + undo_name_);
  return host::no_error;
}

int32_t Host::op_report_write(const char* text, int32_t flag) {
  if (!text) return host::err_bad_parameter;
  // The flag leads a line that carries one, so a line written with the wrong one shows.
  const std::string line = cp1252::to_utf8(text);
  say("report", flag == 0 ? line : "[flag " + std::to_string(flag) + "] " + line);
  return host::no_error;
}

// A set failure wins over a set transform. With neither, the call answers a bad parameter and
// writes nothing.
int32_t Host::op_notify_get_transform(void* out) {
  if (!out) return host::err_bad_parameter;
  if (transform_failure_) return transform_failure_;
  if (!transform_) return host::err_bad_parameter;
  std::memcpy(out, transform_->data(), hostsim::layout::transform::size);
  return host::no_error;
}

// No element store yet: every element is unknown.
// The links a test set; every other element is unknown. The list is the add-on's to release.
int32_t Host::op_element_get_links(const void* guid, host::handle* links, int32_t* count) {
  // Cleared before the arguments are checked, so after a failure the caller finds no old handle or
  // count.
  if (links) *links = nullptr;
  if (count) *count = 0;
  if (!guid || !links || !count) return host::err_bad_parameter;
  host::guid asked;
  std::memcpy(asked.bytes.data(), guid, asked.bytes.size());
  // Noted before the lookup, so elements without an entry are noted too.
  element_links::note_asked(asked);
  const element_links::entry* e = element_links::find(asked);
  // An element without a set entry is looked up among the project's own links.
  if (!e) return project_links(asked, links, count);
  // With no linked elements the handle stays null. The count comes from the entry and not from the
  // list's length, so the two can differ.
  if (!e->linked.empty()) {
    const auto size = static_cast<int32_t>(e->linked.size() * sizeof(host::guid));
    *links = BMAllocateHandle(size, 0, 0);
    if (!*links) return BMError();
    for (std::size_t i = 0; i < e->linked.size(); ++i)
      std::memcpy(**links + i * sizeof(host::guid), e->linked[i].bytes.data(), sizeof(host::guid));
  }
  *count = e->reported_count;
  return host::no_error;
}

// The links the project keeps from an element of the store, or from one deleted during the
// batch being delivered whose links are kept until it ends.
int32_t Host::project_links(const host::guid& element, host::handle* links, int32_t* count) {
  const std::vector<element_links::link>& from = element_links::from(element);
  // An element that is not in the store passes only while a batch is delivered and links of it are
  // kept. An unknown element without links is answered as deleted, even during a batch.
  if (!elements_->find(element) && (!elements_->in_batch() || from.empty()))
    return host::err_deleted;
  // Here the element is in the store and has no links: a success, with the null handle and the 0
  // that the caller set.
  if (from.empty()) return host::no_error;
  std::vector<host::guid> targets;
  targets.reserve(from.size());
  for (const element_links::link& l : from) targets.push_back(l.to);
  *links = hand_out_handle(targets.data(), targets.size() * sizeof(host::guid),
                           elements_->short_by("element_get_links"));
  // The count is still 0 here, so it never speaks of a list that wasn't handed out.
  if (!*links) return host::err_memory_full;
  *count = int32_t(targets.size());
  return host::no_error;
}

// Handlers are found by slot and code together, so the same code in two families can have two
// handlers. A code without one answers a bad parameter.
int32_t Host::family_call(int32_t s, host::fourcc code, void* par1, void* par2, void* par3) {
  auto it = family_handlers_.find({s, code});
  if (it == family_handlers_.end()) return host::err_bad_parameter;
  return it->second(par1, par2, par3);
}

// This and the next four differ only in the slot they pass.
int32_t Host::op_database_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::database_call), code, par1, par2, par3);
}
int32_t Host::op_environment_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::environment_call), code, par1, par2, par3);
}
int32_t Host::op_interface_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::interface_call), code, par1, par2, par3);
}
int32_t Host::op_utility_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::utility_call), code, par1, par2, par3);
}
int32_t Host::op_action_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::action_call), code, par1, par2, par3);
}

// Only 'SUSP' (group suspension, no elements) is simulated.
int32_t Host::op_element_tool(host::handle elements, int32_t count, host::fourcc code, void*) {
  // Suspension takes no elements; 'SUSP' with a handle or a count falls through to the bad
  // parameter.
  if (code == 'SUSP' && !elements && count == 0) return environment::toggle_suspension();
  // Both codes share one function, which gets true for 'LOCK' and false for 'ULCK'.
  if (code == 'LOCK' || code == 'ULCK')
    return lock_elements(*this, elements, count, code == 'LOCK');
  return host::err_bad_parameter;
}

int32_t Host::op_get_own_file_location(void* location) {
  if (!location) return host::err_bad_parameter;
  const std::string& own = files::own_file();
  // No own file and a path that can't be turned into a location end alike: the location is zeroed,
  // so nothing half-written stays in it.
  if (own.empty() || IOLocationFromPath(location, own.c_str()) != host::no_error) {
    std::memset(location, 0, hostsim::layout::file_location::size);
    return host::err_invalid_location;
  }
  return host::no_error;
}

}  // namespace hostsim
