// An attribute's variable-size data as the host hands it out: handles in a definition record,
// freed on every way out.
#pragma once

namespace Archi_frame {

// Frees the handles a definition record (or an extended one) holds; when the host cannot, the
// handles are freed here, so none is left behind.
void release_attribute_definitions(void* definitions);

}  // namespace Archi_frame
