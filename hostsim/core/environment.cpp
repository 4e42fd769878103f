/*
 * Answers the environment, interface, action and database codes from one state object shared by
 * the whole process. The handlers capture nothing and look the state up at each call, so a change
 * made through current() after install is seen by the next request. Arguments travel as untyped
 * pointers whose layout the code decides; where a handler needs one and it is null, it answers a
 * bad parameter and changes nothing. reset restores the state's defaults but leaves the installed
 * handlers in place.
 */
#include "hostsim/core/environment.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/lib/files.h"
#include "host/lib/memory.h"
#include "hostsim/files/files.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::environment {
namespace {

state& st() {
  static state s;
  return s;
}

namespace ref_fields = hostsim::layout::menu_item_ref;

// The lookup never creates an entry: an item must have been put into the state beforehand, or the
// menu requests answer a bad parameter. The pointer holds until the item is erased or the state is
// reset.
menu_item* find_item(const void* ref) {
  if (!ref) return nullptr;
  auto key = std::make_pair(host::read<ref_fields::resource_id>(ref),
                            host::read<ref_fields::item_index>(ref));
  auto it = st().menu_items.find(key);
  return it == st().menu_items.end() ? nullptr : &it->second;
}

}  // namespace

state& current() { return st(); }

// Two calls restore the flag, while the count goes up by two, so a test can tell a pair of toggles
// from none.
int32_t toggle_suspension() {
  st().groups_suspended = !st().groups_suspended;
  ++st().suspension_toggles;
  return host::no_error;
}

// The object is assigned, not replaced, so a reference from current() stays valid and shows the
// defaults.
void reset() { st() = state{}; }

void install(Host& h) {
  // Environment.
  h.set_family_handler("environment_call", 'ISSG', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    *static_cast<unsigned char*>(p1) = st().groups_suspended ? 1 : 0;
    return host::no_error;
  });
  h.set_family_handler("environment_call", 'GDOP', [](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    // The first buffer must hold the full options record and the second an int32_t; no sizes are
    // passed to check against.
    std::memcpy(p1, st().view_options.data(), hostsim::layout::view_options::size);
    std::memcpy(p2, &st().view_attribute, sizeof(int32_t));
    return host::no_error;
  });
  h.set_family_handler("environment_call", 'CDOP', [](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    // Both parts are replaced together, so a later 'GDOP' gives back exactly what was set here.
    std::memcpy(st().view_options.data(), p1, hostsim::layout::view_options::size);
    std::memcpy(&st().view_attribute, p2, sizeof(int32_t));
    return host::no_error;
  });
  // The locations go out in a handle the caller releases; each location's folder exists. A
  // short answer holds fewer whole locations than the count says.
  h.set_family_handler("environment_call", 'GLIB', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    auto& s = st();
    auto count = int32_t(s.libraries.size());
    // With no libraries the handle stays null and goes out beside a count of 0.
    HostHandle locations = nullptr;
    if (count) {
      const int32_t bytes = count * int32_t(hostsim::layout::file_location::size);
      // The shortage is taken off in bytes and cannot bring the size below zero.
      const int32_t held = std::max(bytes - Host::current()->elements().short_by("GLIB"), 0);
      locations = BMAllocateHandle(held, 2, 0);
      // Failure leaves before the first write to p1, so the caller's record is unchanged.
      if (!locations) return BMError();
      for (int32_t i = 0; i < count; ++i) {
        files::make_folders(s.libraries[i]);
        // A location is written only if it fits whole. With three locations and a shortage of one
        // byte, the third is left out while the count stays 3.
        if ((i + 1) * int32_t(hostsim::layout::file_location::size) <= held)
          IOLocationFromPath(*locations + i * hostsim::layout::file_location::size,
                             s.libraries[i].c_str());
      }
    }
    host::write<hostsim::layout::library_info::count>(p1, count);
    host::write<hostsim::layout::library_info::locations>(p1, locations);
    host::write<hostsim::layout::library_info::index>(p1, s.library_index);
    if (s.single_library) {
      files::make_folders(*s.single_library);
      // The location lives in the state, so the caller gets a pointer it must not release, unlike
      // the handle above.
      IOLocationFromPath(s.single_record.data(), s.single_library->c_str());
      host::write<hostsim::layout::library_info::single>(p1, static_cast<unsigned char>(1));
      host::write<hostsim::layout::library_info::single_location>(
          p1, static_cast<const void*>(s.single_record.data()));
    }
    return host::no_error;
  });

  // Interface: menu items.
  h.set_family_handler("interface_call", 'GMIT', [](void* p1, void* p2, void*) {
    auto* item = find_item(p1);
    if (!item || !p2) return host::err_bad_parameter;
    // One byte is kept for the terminator, so a longer text is cut to menu_item_text_size - 1
    // characters.
    std::size_t n = std::min(item->text.size(), host::menu_item_text_size - 1);
    std::memcpy(p2, item->text.data(), n);
    static_cast<char*>(p2)[n] = 0;
    return host::no_error;
  });
  h.set_family_handler("interface_call", 'SMIT', [](void* p1, void* p2, void*) {
    auto* item = find_item(p1);
    if (!item || !p2) return host::err_bad_parameter;
    // The text must be terminated. It is stored at full length; only 'GMIT' cuts it.
    item->text = static_cast<const char*>(p2);
    return host::no_error;
  });
  // The flags are copied out and in as one int32_t, so to change a single bit a caller reads them
  // with 'GMIF', alters them and writes the whole back with 'SMIF'.
  h.set_family_handler("interface_call", 'GMIF', [](void* p1, void* p2, void*) {
    auto* item = find_item(p1);
    if (!item || !p2) return host::err_bad_parameter;
    std::memcpy(p2, &item->flags, sizeof(int32_t));
    return host::no_error;
  });
  h.set_family_handler("interface_call", 'SMIF', [](void* p1, void* p2, void*) {
    auto* item = find_item(p1);
    if (!item || !p2) return host::err_bad_parameter;
    std::memcpy(&item->flags, p2, sizeof(int32_t));
    return host::no_error;
  });

  // Action: printing is recorded, nothing is printed.
  h.set_family_handler("action_call", 'PRNT', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    // Requests are kept in the order they came, until reset.
    st().print_requests.emplace_back(p1);
    return host::no_error;
  });

  // Database.
  // The switch travels as the first argument's value.
  h.set_family_handler("database_call", 'STVS', [](void* p1, void*, void*) {
    // The pointer is never followed: null simply means the switch value 0, so it is not refused as
    // in the other handlers.
    st().stvs = int32_t(reinterpret_cast<intptr_t>(p1));
    return host::no_error;
  });
}

}  // namespace hostsim::environment
