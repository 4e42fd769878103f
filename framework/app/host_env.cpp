/*
 * Wraps host calls behind small functions: a parameter record is filled, passed with a
 * four-character code, and the error code or a field of the filled record becomes the answer. Menu
 * functions build an item reference first, then read the item's text or flags, or change one flag
 * through the shared helper. Database and window queries go through one info reader that differs
 * only in its code. Folder creation is the longest path: it fetches a location list, copies one
 * entry, releases the list and then descends folder by folder.
 */
#include "framework/app/host_env.h"

#include <array>
#include <cstring>

#include "framework/app/menu_item_flags.h"
#include "framework/base/handle_view.h"
#include "framework/base/text_slice.h"
#include "host/env_records.h"
#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/lib/memory.h"
#include "host/lib/windows.h"

namespace Archi_frame {
namespace {

host::menu_item_ref_record item_ref(int16_t menu, int16_t item) {
  host::menu_item_ref_record ref;
  ref.set<host::menu_item_ref::resource_id>(menu);
  ref.set<host::menu_item_ref::item_index>(int32_t(item));
  return ref;
}

// Answers the host's error code; flags hold a usable value only when that is no_error, so callers
// test the code first.
int32_t get_flags(host::menu_item_ref_record& ref, int32_t& flags) {
  return host_interface_call('GMIF', ref.data(), &flags, nullptr);
}

// One flag changed from its current state; the read's failure is not examined.
void change_flag(int16_t menu, int16_t item, int32_t flag, bool on) {
  auto ref = item_ref(menu, item);
  change_menu_item_flag(ref, flag, on, unread_menu_flags::write_anyway);
}

// The same, written only after a successful read; true when a host call reported an error.
bool change_flag_checked(int16_t menu, int16_t item, int32_t flag, bool on) {
  auto ref = item_ref(menu, item);
  return change_menu_item_flag(ref, flag, on, unread_menu_flags::leave) != host::no_error;
}

bool database_info(host::fourcc code, host::database_info_record& info) {
  return host_database_call(code, info.data(), nullptr, nullptr) == host::no_error;
}

}  // namespace

bool print_request(int16_t value, unsigned char flag_a, unsigned char flag_b) {
  host::print_params_record params;
  params.set<host::print_params::value>(value);
  params.set<host::print_params::flag_a>(flag_a);
  params.set<host::print_params::flag_b>(flag_b);
  params.set<host::print_params::request>(1);
  return host_action_call('PRNT', params.data(), nullptr, nullptr) == host::no_error;
}

bool get_view_option(unsigned char& value) {
  host::view_options_record options;
  int32_t attribute = 0;
  if (host_environment_call('GDOP', options.data(), &attribute, nullptr) != host::no_error)
    return true;
  // Written only after a successful read, so on an error the caller's value stays as it was.
  value = options.get<host::view_options::option>();
  return false;
}

bool set_view_option(unsigned char value) {
  if (value != 1 && value != 2) return false;
  host::view_options_record options;
  int32_t attribute = 0;
  // The record is read before it is written back, so the options other than the one set below go
  // back as the host reported them.
  if (host_environment_call('GDOP', options.data(), &attribute, nullptr) != host::no_error)
    return true;
  options.set<host::view_options::option>(value);
  return host_environment_call('CDOP', options.data(), &attribute, nullptr) != host::no_error;
}

std::string menu_item_text(int16_t menu, int16_t item) {
  auto ref = item_ref(menu, item);
  std::array<char, host::menu_item_text_size> text{};
  if (host_interface_call('GMIT', ref.data(), text.data(), nullptr) != host::no_error) return {};
  // Forces a terminator into the last byte, so building the string cannot run past the array even
  // if the host fills it completely.
  text.back() = 0;
  return text.data();
}

void set_menu_item_text(int16_t menu, int16_t item, const std::string& text) {
  auto ref = item_ref(menu, item);
  // The cast only satisfies the call's non-const parameter. The error code is dropped, so a caller
  // does not learn of a failed change.
  host_interface_call('SMIT', ref.data(), const_cast<char*>(text.c_str()), nullptr);
}

bool menu_item_enabled(int16_t menu, int16_t item) {
  auto ref = item_ref(menu, item);
  int32_t flags = 0;
  // A failed read answers false here and in menu_item_checked, so an unreadable item counts as
  // neither enabled nor checked.
  return get_flags(ref, flags) == host::no_error && !(flags & host::menu_item_flags::disabled);
}

bool menu_item_checked(int16_t menu, int16_t item) {
  auto ref = item_ref(menu, item);
  int32_t flags = 0;
  return get_flags(ref, flags) == host::no_error && (flags & host::menu_item_flags::checked);
}

void enable_menu_item(int16_t menu, int16_t item, bool enable) {
  // The host stores the opposite sense, a disabled flag, so enable = true clears the flag and
  // enable = false sets it.
  change_flag(menu, item, host::menu_item_flags::disabled, !enable);
}

void check_menu_item(int16_t menu, int16_t item, bool check) {
  change_flag(menu, item, host::menu_item_flags::checked, check);
}

bool menu_item_enable(int16_t menu, int16_t item) {
  return change_flag_checked(menu, item, host::menu_item_flags::disabled, false);
}

bool menu_item_disable(int16_t menu, int16_t item) {
  return change_flag_checked(menu, item, host::menu_item_flags::disabled, true);
}

bool make_uuid_text(std::string& text) {
  host::uuid_record id;
  int32_t status = UuidCreate(id.data());
  // A local-only answer still delivers a UUID, one guaranteed unique only on this computer, and is
  // accepted.
  if (status != host::rpc_ok && status != host::rpc_uuid_local_only) return false;
  unsigned char* form = nullptr;
  if (UuidToStringA(id.data(), &form) != host::rpc_ok || !form) return false;
  // The text must be copied before RpcStringFreeA releases the library's buffer.
  text = reinterpret_cast<const char*>(form);
  RpcStringFreeA(&form);
  return true;
}

bool current_database_is(int32_t type) {
  host::database_info_record info;
  return database_info('GDAT', info) && info.get<host::database_info::type>() == type;
}

bool current_window_is(int32_t type) {
  host::database_info_record info;
  return database_info('GWIN', info) && info.get<host::database_info::type>() == type;
}

bool current_database_is_plan() { return current_database_is(host::database_info::floor_plan); }

int32_t current_database_value() {
  host::database_info_record info;
  return database_info('GDAT', info) ? info.get<host::database_info::value>() : -1;
}

// The switch travels as the value of the first argument.
bool stvs_enable() {
  return host_database_call('STVS', reinterpret_cast<void*>(intptr_t(1)), nullptr, nullptr) ==
         host::no_error;
}

bool stvs_disable() {
  // The null first argument is the switch value 0, the counterpart of the 1 that stvs_enable
  // passes.
  return host_database_call('STVS', nullptr, nullptr, nullptr) == host::no_error;
}

std::unique_ptr<host::file_location_record> create_library_subfolder(const std::string& sub_path) {
  host::library_info_record info;
  if (host_environment_call('GLIB', info.data(), nullptr, nullptr) != host::no_error)
    return nullptr;
  // Copy the chosen location out, then release the host's list. An index outside the list
  // answers none instead of reading past it.
  HostHandle locations = info.get<host::library_info::locations>();
  const int32_t count = info.get<host::library_info::count>();
  const int32_t index = info.get<host::library_info::index>();
  host::file_location_record current;
  const Archi_handle_view list(locations, host::file_location::size);
  // The entry is copied while the list still exists. With a count of 3 the highest index accepted
  // is 2; with an empty list index 0 already fails.
  const bool inside = index < count && list.copy(index, current.data());
  // Released before the result is tested, so the list is freed on the failing path too.
  if (locations) BMKillHandle(&locations);
  if (!inside) return nullptr;

  std::string rest = sub_path;
  // Each round takes the part before the next colon, creates it inside the folder reached so far
  // and moves on to the rest: "A:B" makes A, then B inside A. An empty sub_path skips the loop and
  // answers the library location itself. Folders made before a later failure stay on disk.
  while (!rest.empty()) {
    std::string part = text_before_first(rest, ':', true);
    // The part is appended to a copy; current advances only once the folder is known to exist.
    host::file_location_record folder = current;
    if (IOLocationAppendOne(folder.data(), part.c_str()) != host::no_error) return nullptr;
    int32_t created = IOFileSystemCreateFolder(folder.data());
    if (created != host::no_error && created != host::err_folder_exists) return nullptr;
    current = folder;
    rest = text_from_first(rest, ':', true);
  }
  return std::make_unique<host::file_location_record>(current);
}

}  // namespace Archi_frame
