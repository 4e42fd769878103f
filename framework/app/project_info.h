// The open project as the host describes it ('PROJ'), and the users of a shared project
// ('SHAR'). The application's queries of project, path and users are built on these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/teamwork_records.h"

namespace Archi_frame {

// Fills a zeroed record; false when the host could not tell.
bool read_project_info(host::project_info_record& info);

// A UTF-16 name held in a field of `units` code units, ending at its first zero or at the
// field's end, as narrow text.
std::string field_name(const unsigned char* field, std::size_t units);

}  // namespace Archi_frame
