// The component operations of the simulated host.
#include "hostsim/elements/components.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "host/listing_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace components {
namespace {

namespace cr = hostsim::layout::component_reference;
namespace ls = hostsim::layout::listing;

// These maps belong to no Host, so they outlast one until reset is called. Components are keyed by
// the element's guid, listings by set index and listing index.
std::map<std::array<unsigned char, 16>, std::vector<component>> g_components;
std::map<std::pair<uint32_t, uint32_t>, texts> g_listing;

// Null means no list was set for the element; a list set empty still answers a pointer.
const std::vector<component>* of(const host::guid& element) {
  auto it = g_components.find(element.bytes);
  return it == g_components.end() ? nullptr : &it->second;
}

// The texts into their fields, each cut to its field; a terminator only where there is room.
void fill(void* record, const texts& t) {
  auto* bytes = static_cast<unsigned char*>(record);
  namespace ls = hostsim::layout::listing;
  // Offsets and sizes run in the same order as the texts, so the three arrays must be changed
  // together.
  const std::size_t offsets[5] = {ls::text_1::offset, ls::text_2::offset, ls::text_3::offset,
                                  ls::text_4::offset, ls::text_5::offset};
  const std::size_t sizes[5] = {sizeof(ls::text_1::type), sizeof(ls::text_2::type),
                                sizeof(ls::text_3::type), sizeof(ls::text_4::type),
                                sizeof(ls::text_5::type)};
  for (std::size_t i = 0; i < 5; ++i) {
    // Zeroing first removes what a longer earlier text left. In an 8-byte field, a text of 3 is
    // followed by 5 zeros, and one of 10 keeps its first 8 bytes with no terminator.
    std::memset(bytes + offsets[i], 0, sizes[i]);
    std::memcpy(bytes + offsets[i], t[i].data(), std::min(t[i].size(), sizes[i]));
  }
}

}  // namespace

void set_components(const host::guid& element, std::vector<component> list) {
  g_components[element.bytes] = std::move(list);
}

void set_listing(uint32_t set_index, uint32_t listing_index, texts record_texts) {
  g_listing[{set_index, listing_index}] = std::move(record_texts);
}

void reset() {
  g_components.clear();
  g_listing.clear();
}

}  // namespace components

namespace cm = components;

int32_t Host::op_element_get_components(uint32_t type, int32_t index, host::handle* references,
                                        int32_t* count) {
  if (!references || !count) return host::err_bad_parameter;
  *references = nullptr;
  *count = 0;
  // Both outputs are already cleared here, so each early return below leaves a null handle and a
  // count of 0.
  const stored_element* e = elements_->find(type, index);
  if (!e) return host::err_deleted;
  const std::vector<cm::component>* list = cm::of(e->guid());
  // An element without components is a success with nothing to hand out, unlike an element that
  // does not exist.
  if (!list || list->empty()) return host::no_error;
  // Zero-filled, so bytes of a reference that are not written below are 0.
  std::vector<unsigned char> bytes(list->size() * cm::cr::size, 0);
  for (std::size_t i = 0; i < list->size(); ++i) {
    const cm::component& c = (*list)[i];
    unsigned char* r = bytes.data() + i * cm::cr::size;
    host::write<cm::cr::own_index>(r, c.own_index);
    host::write<cm::cr::set_index>(r, c.set_index);
    host::write<cm::cr::listing_index>(r, c.listing_index);
    host::write<cm::cr::kind>(r, c.kind);
    host::write<cm::cr::quantity>(r, c.quantity);
  }
  // The outputs are set only after the handle exists; if it cannot be made, the caller sees
  // neither a handle nor a count.
  host::handle out =
      hand_out_handle(bytes.data(), bytes.size(), elements_->short_by("element_get_components"));
  if (!out) return host::err_memory_full;
  *references = out;
  *count = int32_t(list->size());
  return host::no_error;
}

int32_t Host::op_listing_get_data(void* record) {
  // The record is both question and answer: the caller fills in the kind and the two indexes, and
  // only the five text fields are overwritten.
  if (!record || host::read<cm::ls::kind>(record) != host::listing::component_kind)
    return host::err_bad_parameter;
  auto it = cm::g_listing.find(
      {host::read<cm::ls::set_index>(record), host::read<cm::ls::listing_index>(record)});
  if (it == cm::g_listing.end()) return host::err_deleted;
  cm::fill(record, it->second);
  return host::no_error;
}

int32_t Host::op_listing_get_local_data(uint32_t component, uint32_t type, int32_t index,
                                        void* record) {
  if (!record || host::read<cm::ls::kind>(record) != host::listing::component_kind)
    return host::err_bad_parameter;
  const stored_element* e = elements_->find(type, index);
  if (!e) return host::err_deleted;
  // The index counts only together with the own_data kind, because references of other kinds carry
  // an own_index too. The first match wins.
  if (const std::vector<cm::component>* list = cm::of(e->guid()))
    for (const cm::component& c : *list)
      if (c.kind == host::component_reference::own_data && c.own_index == component) {
        cm::fill(record, c.own_texts);
        return host::no_error;
      }
  // The element exists but has no such component, which is told apart from a missing element's
  // err_deleted.
  return host::err_bad_parameter;
}

}  // namespace hostsim
