/*
 * Keeps a registry of resource modules and answers lookups by module id, type and resource id.
 * RSRegisterModule hands out the ids, activate() picks the module that find_active() searches, and
 * the lay functions add resources that find() prefers to the module's own. All of them share one
 * static state, which reset() replaces. The registry holds only pointers to the modules, so a
 * module must outlive its registration.
 */
#include "hostsim/core/resources.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "hostsim/core/library_call.h"

namespace hostsim::resources {
namespace {

// entry.data points into bytes. The map keeps its nodes in place, so the pointer holds until the
// same key is laid again; a copied laid_list would still point at the original's bytes.
struct laid_list {
  std::vector<unsigned char> bytes;
  host::resource_entry entry;
};

struct state {
  std::vector<module_info> modules;
  std::map<std::tuple<int32_t, host::fourcc, int32_t>, laid_list> laid;  // (module, type, id)
  // Starts at 1 because 0 is host_module. Ids are not reused after a module leaves.
  int32_t next_id = 1;
  int32_t active = host_module;
};

state& st() {
  static state s;
  return s;
}

}  // namespace

std::vector<module_info> registered() { return st().modules; }

std::optional<int32_t> id_of(const host::resource_module* module) {
  for (auto& m : st().modules)
    if (m.module == module) return m.id;
  return std::nullopt;
}

bool is_registered(int32_t id) {
  return std::any_of(st().modules.begin(), st().modules.end(),
                     [id](auto& m) { return m.id == id; });
}

int32_t active() { return st().active; }

bool activate(int32_t id) {
  if (id != host_module && !is_registered(id)) return false;
  st().active = id;
  return true;
}

const host::resource_entry* find(int32_t module, host::fourcc type, int32_t id) {
  auto laid = st().laid.find({module, type, id});
  // Laid resources stay in the map when their module is unregistered; this check hides them from
  // then on.
  if (laid != st().laid.end() && is_registered(module)) return &laid->second.entry;
  for (auto& m : st().modules) {
    if (m.id != module) continue;
    for (uint32_t i = 0; i < m.module->count; ++i) {
      auto& e = m.module->entries[i];
      if (e.type == type && e.id == id) return &e;
    }
  }
  return nullptr;
}

const host::resource_entry* find_active(host::fourcc type, int32_t id) {
  return find(st().active, type, id);
}

std::vector<std::string> string_items(const host::resource_entry& entry) {
  std::vector<std::string> items;
  std::string current;
  // A zero byte ends an item: the bytes 'a', 'b', 0, 0 give "ab" and an empty item. Bytes after
  // the last zero are dropped.
  for (uint32_t i = 0; i < entry.size; ++i) {
    if (entry.data[i] == 0) {
      items.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(entry.data[i]);
    }
  }
  return items;
}

void lay_string_list(int32_t module, int32_t id, const std::vector<std::string>& items) {
  laid_list& l = st().laid[{module, host::resource_string_list, id}];
  l.bytes.clear();
  for (const std::string& item : items) {
    l.bytes.insert(l.bytes.end(), item.begin(), item.end());
    l.bytes.push_back(0);
  }
  // Set only once bytes is filled, since growing the vector can move its storage.
  l.entry = {host::resource_string_list, id, l.bytes.data(), uint32_t(l.bytes.size())};
}

void lay_picture(int32_t module, int32_t id, const std::string& bytes) {
  laid_list& l = st().laid[{module, picture_resource, id}];
  l.bytes.assign(bytes.begin(), bytes.end());
  l.entry = {picture_resource, id, l.bytes.data(), uint32_t(l.bytes.size())};
}

void reset() { st() = state{}; }

}  // namespace hostsim::resources

using namespace hostsim::resources;

int32_t RSRegisterModule(const host::resource_module* module) {
  hostsim::library_call call("RSRegisterModule", module);
  if (call.failed()) return 0;
  // A null module or one already registered gets 0, the same answer as a failed call, and uses up
  // no id.
  if (!module || id_of(module)) return 0;
  int32_t id = st().next_id++;
  st().modules.push_back({id, module});
  return id;
}

void RSUnregisterModule(const host::resource_module* module) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "RSUnregisterModule", module);
  auto& mods = st().modules;
  auto it = std::find_if(mods.begin(), mods.end(), [&](auto& m) { return m.module == module; });
  if (it == mods.end()) return;
  // The host's module takes over before the erase, while the iterator is still valid, so active
  // does not name a module that is gone.
  if (st().active == it->id) st().active = host_module;
  mods.erase(it);
}
