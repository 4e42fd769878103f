#include "framework/app/config_migration.h"

#include <string>

#include "framework/app/addon_module.h"
#include "framework/app/notify.h"
#include "framework/base/charset.h"
#include "framework/base/text_convert.h"
#include "framework/base/text_helpers.h"
#include "framework/io/config_file.h"
#include "framework/io/file.h"
#include "framework/io/ini_file.h"

namespace Archi_frame {
namespace {

constexpr const char* ini_file_name = "VRNTools.ini";
const std::string zone_prefix = "ZoneCat-";

// A failed read or write of the tools configuration, as an error alert titled with the add-on's
// name.
void alert(const Archi_application& app, const std::string& text) {
  Archi_message notice("Information");
  notice.show_alert(-1, addon_name(app), text, "OK", "", "");
}

}  // namespace

void migrate_tools_configuration(const Archi_application& app) {
  const std::string ini_path = addon_location(app) + "\\" + ini_file_name;
  if (!Archi_file::exists(ini_path)) return;
  // Only the user copy counts: it is what a write makes, so a second run finds it.
  if (Archi_file::exists(Archi_config_file::user_path())) return;
  // An INI file that cannot be read would carry nothing, and the user copy written then would
  // stop every later run: nothing is written, and a later run tries again.
  Archi_ini_file ini;
  if (!ini.read_from_add_ons(ini_file_name)) return;
  const int32_t count = ini.entry_count();
  Archi_config_file config;
  std::string error;
  if (!config.read(error)) {
    alert(app, error);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    std::string key, value;
    if (!ini.entry(i, key, value)) continue;
    if (starts_with(key, zone_prefix, true)) {
      // A name that is no element name is skipped; the others are carried.
      config.set_zone_category(widen(key.substr(zone_prefix.size())), widen(value));
    } else if (lower_copy(key) == "basehotspots") {
      config.set_base_hotspots(string_to_long(value));
    }
  }
  if (!config.write(error)) alert(app, error);
}

}  // namespace Archi_frame
