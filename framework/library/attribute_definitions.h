// An attribute's variable-size data as the host hands it out: handles in a definition record,
// read by whole records within the handle's size and freed on every way out.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/base/host_handle.h"
#include "framework/base/scope_release.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"
#include "host/record.h"

namespace Archi_frame {

// Frees the handles a definition record (or an extended one) holds; when the host cannot, the
// handles are freed here, so none is left behind. Never throws (host/quiet_call.h).
void release_attribute_definitions(void* definitions) noexcept;

// Whether the add-on frees the handle it reads itself, or leaves it to the host's disposer.
enum class definition_handle { disposed, killed };

// The records of Size bytes in the handle the extended definitions of one attribute hold at
// Field: at most `count`, never past the handle. False when the host answers an error or no
// handle.
template <class Field, std::size_t Size>
bool read_definition_records(uint32_t type, int16_t index, int64_t count, definition_handle release,
                             std::vector<host::record<Size>>& out) {
  host::attribute_extended_definitions_record definitions;
  // What the host hands out is released on every way out.
  scope_release released([&]() noexcept {
    if (release == definition_handle::killed) {
      kill_handle(definitions.get<Field>());
      definitions.set<Field>(nullptr);
    }
    release_attribute_definitions(definitions.data());
  });
  const int32_t code =
      host_attribute_get_extended_definitions(int32_t(type), index, definitions.data());
  const HostHandle handle = definitions.get<Field>();
  const bool ok = code == host::no_error && handle;
  if (ok) out = handle_entries<Size>(handle, count);
  return ok;
}

}  // namespace Archi_frame
