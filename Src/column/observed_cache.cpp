/*
 * Answers whether an element is observed from a set filled by one host listing. observe goes
 * through contains first, so the listing precedes any attach, and a successful attach joins the
 * same set.
 */
#include "Src/column/observed_cache.h"

#include "framework/base/handle_view.h"
#include "framework/elements/element.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"

namespace eh = host::element_header;

void observed_cache::load() {
  // Set before the host call, so a refused listing is not asked for again.
  loaded_ = true;
  host::handle list = nullptr;
  int32_t count = 0;
  if (host_element_list_observed(&list, &count) == host::no_error) {
    // Whole headers within the handle and the count.
    const Archi_frame::Archi_handle_view headers(list, eh::size);
    const int64_t n = headers.bounded(count);
    observed_.reserve(std::size_t(n));
    for (int64_t i = 0; i < n; ++i) observed_.insert(host::read<eh::guid>(headers.entry(i)));
  }
  if (list) BMKillHandle(&list);
}

bool observed_cache::contains(const host::guid& element) {
  if (!loaded_) load();
  return observed_.count(element) > 0;
}

bool observed_cache::observe(const Archi_frame::Archi_element& element) {
  const host::guid g = element.get_guid();
  if (contains(g)) return true;
  const host::element_header_record header = element.get_head();
  if (host_element_attach_observer(header.data(), 0) != host::no_error) return false;
  // Recorded only after success, so a refused attach is tried again next time.
  observed_.insert(g);
  return true;
}
