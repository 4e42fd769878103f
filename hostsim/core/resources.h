// The simulated resource manager: registered resource modules, one of them active.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/resources.h"

namespace hostsim::resources {

// The host's own module; it holds no resources of the add-on.
constexpr int32_t host_module = 0;

struct module_info {
  int32_t id;
  const host::resource_module* module;
};

// Registered modules in registration order.
std::vector<module_info> registered();
// Id of a registered module, or nothing.
std::optional<int32_t> id_of(const host::resource_module* module);
bool is_registered(int32_t id);

int32_t active();
// Makes a registered module (or the host's own) active; false for an unknown id.
bool activate(int32_t id);

// A resource of the active module, or null.
const host::resource_entry* find_active(host::fourcc type, int32_t id);
// A resource of a given module, or null.
const host::resource_entry* find(int32_t module, host::fourcc type, int32_t id);
// The items of a string list resource.
std::vector<std::string> string_items(const host::resource_entry& entry);

// Lays a string list over a registered module: reads of that module find it before the module's
// own lists. For callers that are handed the id of a list the add-on's resources do not hold.
void lay_string_list(int32_t module, int32_t id, const std::vector<std::string>& items);

// Picture resources (type 'PICT'), laid over a registered module in the same way: the ids a
// list view's image of kind 3 names.
constexpr host::fourcc picture_resource = 'PICT';
void lay_picture(int32_t module, int32_t id, const std::string& bytes = "picture");

// Forgets every module and makes the host's own module active (a fresh host).
void reset();

}  // namespace hostsim::resources
