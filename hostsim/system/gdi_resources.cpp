// Icons from the registered resource modules: the host's search, then the Windows module and
// resource handles that load them. Icons load shared, one handle per module and id.
#include <string>

#include "host/lib/resources.h"
#include "host/lib/windows.h"
#include "hostsim/system/gdi.h"
#include "hostsim/core/library_call.h"
#include "hostsim/core/resources.h"

namespace {

using namespace hostsim;

// A name given as a number (a value below 0x10000) or as text.
bool resource_number(const char* name, int32_t& number) {
  const auto value = reinterpret_cast<uintptr_t>(name);
  // A real pointer leaves number untouched. Null passes as the number 0.
  if (value >= 0x10000) return false;
  number = static_cast<int32_t>(value);
  return true;
}

std::string name_text(const char* name) {
  int32_t number = 0;
  // Must come before the number test, which would turn null into "#0".
  if (!name) return "null";
  if (resource_number(name, number)) return "#" + std::to_string(number);
  return "\"" + std::string(name) + "\"";
}

// The resource module a module handle stands for, or -1.
int32_t module_id(const void* module) {
  bool known = false;
  // Both tests are needed: the kind alone would accept a module that is no longer live.
  if (gdi::kind_of(module, &known) != gdi::kind::module || !known) return -1;
  return gdi::number_of(module);
}

}  // namespace

bool RSSearchResource(host::fourcc type, int16_t id, void** module) {
  gdi::log_call("RSSearchResource " + std::to_string(type) + " " + std::to_string(id));
  hostsim::library_call call("RSSearchResource", type, id, module);
  if (call.failed()) return false;
  // The active module is asked first, then the registered ones in their order, so it wins when
  // several hold the same type and id. If it is registered too, it is merely asked twice.
  std::vector<int32_t> order{resources::active()};
  for (const auto& m : resources::registered()) order.push_back(m.id);
  for (int32_t m : order) {
    if (!resources::find(m, type, id)) continue;
    // Written only on success; a null module asks just whether the resource exists. The shared
    // handle makes repeated searches answer the same value for one module.
    if (module) *module = gdi::shared(gdi::kind::module, m);
    return true;
  }
  return false;
}

HRSRC FindResourceA(HMODULE module, const char* name, const char* type) {
  gdi::log_call("FindResourceA " + gdi::label(module) + " " + name_text(name) + " " +
                name_text(type));
  hostsim::library_call call("FindResourceA", module, name, type);
  if (call.failed()) return nullptr;
  int32_t id = 0, type_number = 0;
  const int32_t m = module_id(module);
  if (m < 0 || !resource_number(name, id) || !resource_number(type, type_number)) return nullptr;
  if (!resources::find(m, static_cast<host::fourcc>(type_number), id)) return nullptr;
  // Shared by id alone, so the same id found in another module or under another type answers the
  // same handle.
  return gdi::shared(gdi::kind::resource, id);
}

HANDLE LoadImageA(HMODULE module, const char* name, uint32_t type, int32_t width, int32_t height,
                  uint32_t flags) {
  gdi::log_call("LoadImageA " + gdi::label(module) + " " + name_text(name) + " " +
                std::to_string(type) + " " + std::to_string(width) + " " + std::to_string(height) +
                " " + std::to_string(flags));
  hostsim::library_call call("LoadImageA", module, name, type, width, height, flags);
  if (call.failed()) return nullptr;
  int32_t id = 0;
  const int32_t m = module_id(module);
  if (m < 0 || type != host::image_icon || !resource_number(name, id)) return nullptr;
  // The caller asks for an icon image, but the lookup goes to the icon group resource of that id.
  if (!resources::find(m, static_cast<host::fourcc>(host::resource_type_group_icon), id))
    return nullptr;
  // Reached only for an icon that exists. Without the flag each load makes a new handle besides
  // the problem; with it, repeated loads answer one.
  if (!(flags & host::lr_shared)) {
    gdi::problem("an icon loaded without LR_SHARED is never destroyed");
    return gdi::make(gdi::kind::icon, id);
  }
  return gdi::shared(gdi::kind::icon, id);
}
