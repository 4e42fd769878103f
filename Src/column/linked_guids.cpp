/*
 * Asks the host for one element's links and copies them from the returned handle into a vector,
 * killing the handle on success and failure alike.
 */
#include "Src/column/linked_guids.h"

#include "framework/base/handle_view.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

std::optional<std::vector<host::guid>> linked_guids(const host::guid& element) {
  host::handle list = nullptr;
  int32_t count = 0;
  const int32_t err = host_element_get_links(element.bytes.data(), &list, &count);
  std::optional<std::vector<host::guid>> out;
  if (err == host::no_error) {
    const Archi_frame::Archi_handle_view view(list, sizeof(host::guid));
    const int64_t n = view.bounded(count);
    // An empty list still fills the optional, which tells no links from a refusal.
    out.emplace(std::size_t(n));
    for (int64_t i = 0; i < n; ++i) view.copy(i, (*out)[std::size_t(i)].bytes.data());
  }
  if (list) BMKillHandle(&list);
  return out;
}
