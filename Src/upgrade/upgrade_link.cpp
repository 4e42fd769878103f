/*
 * Reads the host element back after linking and compares its slot with the new covering, deleting
 * the covering when they differ or the host cannot be read.
 */
#include "Src/upgrade/upgrade_link.h"

#include "Src/coverings/engine/covering_store.h"
#include "host/forwarders.h"

namespace coverings {

namespace {
namespace eh = host::element_header;
constexpr int32_t own_failure = -1111;
}  // namespace

int32_t confirm_linked(covering_link_kind kind, const host::guid& host_guid, bool side,
                       const host::element_record& covering) {
  const host::guid made = covering.get<eh::guid>();
  // A null GUID names nothing to look up or delete, so this leaves before the cleanup below.
  if (made.is_null()) return own_failure;
  host::element_record h;
  h.set<eh::guid>(host_guid);
  host::element_header_record slot;
  if (host_element_get(h.data(), 0) == host::no_error &&
      find_linked_element(kind, h.data(), true, side ? 0 : 1, &slot, nullptr) == 0 &&
      slot.get<eh::guid>() == made)
    return host::no_error;
  delete_element_by_guid(made);
  return own_failure;
}

}  // namespace coverings
