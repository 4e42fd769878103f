#include "framework/app/project_info.h"

#include <cstring>
#include <string>

#include "framework/app/application.h"
#include "framework/base/charset.h"
#include "framework/base/handle_view.h"
#include "framework/base/host_handle.h"
#include "framework/io/file.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace pi = host::project_info;
namespace si = host::sharing_info;
namespace ui = host::user_info;

// The user records that lie whole inside the host's handle, up to its count; the handle is freed
// whether or not the host could answer.
template <class F>
bool each_user(F&& f) {
  host::sharing_info_record info;
  const bool ok = host_environment_call('SHAR', info.data(), nullptr, nullptr) == host::no_error;
  const host_handle owned = host_handle::adopting(info.get<si::users>());
  const HostHandle users = owned.get();
  if (ok) {
    const Archi_handle_view view(users, ui::size);
    const int64_t n = view.bounded(info.get<si::count>());
    for (int64_t i = 0; i < n; ++i)
      if (!f(view.entry(i))) break;
  }
  return ok;
}

// The first or second name of the user with the id; 0 names the current user.
std::string name_of_user(const Archi_application& app, int16_t id, bool second) {
  if (id == 0) id = app.current_user_id();
  if (id == 0) return {};
  std::string name;
  each_user([&](const unsigned char* rec) {
    if (host::read<ui::user_id>(rec) != id) return true;
    name = second ? field_name(rec + ui::second_name_offset, ui::second_name_units)
                  : field_name(rec + ui::first_name_offset, ui::first_name_units);
    return false;
  });
  return name;
}

// The text of the location that names the project (the shared project's when shared, else the
// file's), the untitled text for an untitled project; empty when the host cannot tell or names no
// location.
std::string project_text(const char* untitled, std::string (Archi_file::*text_of)() const) {
  host::project_info_record info;
  if (!read_project_info(info)) return {};
  if (info.get<pi::untitled>()) return untitled;
  const void* location =
      info.get<pi::shared>() ? info.get<pi::shared_project>() : info.get<pi::project_file>();
  return location ? (Archi_file(host::file_location_record(location)).*text_of)() : std::string();
}

}  // namespace

bool read_project_info(host::project_info_record& info) {
  info.clear();
  return host_environment_call('PROJ', info.data(), nullptr, nullptr) == host::no_error;
}

std::string field_name(const unsigned char* field, std::size_t units) {
  std::u16string wide;
  for (std::size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, field + i * sizeof unit, sizeof unit);
    if (unit == 0) break;
    wide.push_back(unit);
  }
  return narrow(wide);
}

int16_t Archi_application::current_user_id() const {
  host::project_info_record info;
  return read_project_info(info) ? info.get<pi::user_id>() : int16_t{0};
}

std::string Archi_application::user_name(int16_t id) const {
  return name_of_user(*this, id, false);
}

std::string Archi_application::user_name_2(int16_t id) const {
  return name_of_user(*this, id, true);
}

int32_t Archi_application::flagged_user_count() const {
  int32_t count = 0;
  each_user([&](const unsigned char* rec) {
    if (host::read<ui::flag>(rec) != 0) ++count;
    return true;
  });
  return count;
}

std::string Archi_application::project_path() const {
  return project_text("C:\\Untitled", &Archi_file::path);
}

std::string Archi_application::project_name() const {
  return project_text("Untitled", &Archi_file::base_name);
}

}  // namespace Archi_frame
