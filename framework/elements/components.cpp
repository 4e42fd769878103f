// An element's components as the host lists them: the references it hands out, each read into
// a component from the listing database or from the element's own data.
#include "framework/elements/components.h"

#include <cstring>

#include "framework/base/host_handle.h"
#include "framework/elements/element.h"
#include "host/forwarders.h"
#include "host/listing_records.h"

namespace Archi_frame {
namespace {

namespace cr = host::component_reference;
namespace ls = host::listing;

// Text i of the record, up to its terminator and never past its field.
std::string listing_text(const host::listing_record& record, std::size_t i) {
  const char* at = reinterpret_cast<const char*>(record.data() + ls::text_offsets[i]);
  return std::string(at, strnlen(at, ls::text_sizes[i]));
}

}  // namespace

bool Archi_element::get_components(std::vector<Archi_component>& out) {
  host_handle references;
  int32_t count = 0;
  if (host_element_get_components(get_type(), get_index(), references.receive(), &count) !=
      host::no_error)
    return false;
  for (const auto& ref : references.entries<cr::size>(count)) {
    const uint32_t kind = ref.get<cr::kind>();
    if (kind == cr::not_listed) continue;
    host::listing_record record;
    record.set<ls::kind>(ls::component_kind);
    record.set<ls::set_index>(ref.get<cr::set_index>());
    record.set<ls::listing_index>(ref.get<cr::listing_index>());
    int32_t answer = host::no_error;
    if (kind == cr::listed)
      answer = host_listing_get_data(record.data());
    else if (kind == cr::own_data)
      answer = host_listing_get_local_data(ref.get<cr::own_index>(), get_type(), get_index(),
                                           record.data());
    if (answer != host::no_error) return false;
    Archi_component c;
    c.set_type(get_type());
    c.set_guid(get_guid());
    c.set_listing_index(ref.get<cr::listing_index>());
    c.set_set_index(ref.get<cr::set_index>());
    c.set_text_1(listing_text(record, 0));
    c.set_text_2(listing_text(record, 1));
    c.set_text_3(listing_text(record, 2));
    c.set_text_4(listing_text(record, 3));
    c.set_text_5(listing_text(record, 4));
    c.set_quantity(ref.get<cr::quantity>());
    out.push_back(std::move(c));
  }
  return true;
}

}  // namespace Archi_frame
