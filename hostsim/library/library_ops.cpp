// The library-part operations over the simulated library: count, record, details, search,
// default parameters, sections and the parameter section.
#include <algorithm>
#include <cstring>

#include "host/lib/memory.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/parameters.h"
#include "hostsim/core/host.h"
#include "hostsim/library/library.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

// A readable part of the index, or null with the answer the host gives for it.
library::part* readable(int32_t index, int32_t& answer) {
  // The answer is set in each case: err_bad_parameter for an unknown index, else the part's
  // read_error. A part comes back only with answer 0, so callers pass the answer on whenever they
  // get null.
  library::part* p = library::find(index);
  answer = !p ? host::err_bad_parameter : p->read_error;
  return answer ? nullptr : p;
}

library::section_key key_of(const void* header) {
  return {host::read<hostsim::layout::section_header::type>(header),
          host::read<hostsim::layout::section_header::sub_id>(header)};
}

}  // namespace

int32_t Host::op_libpart_count(int32_t* count) {
  if (!count) return host::err_bad_parameter;
  *count = library::count();
  return host::no_error;
}

// The record is both question and answer: its index field picks the part, then the whole record is
// overwritten. On failure it stays as the caller sent it.
int32_t Host::op_libpart_get(void* record) {
  if (!record) return host::err_bad_parameter;
  int32_t answer;
  const library::part* p =
      readable(host::read<hostsim::layout::libpart::library_index>(record), answer);
  if (p) std::memcpy(record, p->record.data(), hostsim::layout::libpart::size);
  return answer;
}

int32_t Host::op_libpart_get_details(int32_t index, void* details) {
  if (!details) return host::err_bad_parameter;
  int32_t answer;
  const library::part* p = readable(index, answer);
  if (p) std::memcpy(details, p->details.data(), hostsim::layout::libpart_details::size);
  return answer;
}

// The found part's full record replaces the caller's query. When nothing matches, only the index
// is set to 0 and the other query fields stay.
int32_t Host::op_libpart_search(void* record, bool) {
  if (!record) return host::err_bad_parameter;
  const int32_t index = library::search(host::libpart_record(record));
  if (!index) {
    host::write<hostsim::layout::libpart::library_index>(record, 0);
    return host::err_libpart_not_found;
  }
  std::memcpy(record, library::find(index)->record.data(), hostsim::layout::libpart::size);
  return host::no_error;
}

int32_t Host::op_libpart_get_parameters(int32_t index, double* a, double* b, int32_t* count,
                                        host::handle* parameters) {
  // Cleared before the argument check, so a failure leaves a null list and a count of 0 wherever
  // those pointers were given.
  if (parameters) *parameters = nullptr;
  if (count) *count = 0;
  if (!a || !b || !count || !parameters) return host::err_bad_parameter;
  int32_t answer;
  const library::part* p = readable(index, answer);
  if (!p) return answer;
  *a = p->a;
  *b = p->b;
  *parameters =
      hand_out_parameter_list(p->parameters, elements_->short_by("libpart_get_parameters"));
  // The two sizes are already written here, but the count is set only once the list exists. It
  // gives the part's full number of parameters even when short_by cut the handle.
  if (!*parameters) return host::err_memory_full;
  *count = int32_t(p->parameters.size());
  return host::no_error;
}

// Only a null pointer is refused. A pointer to a null list answers no_error, so a second call
// through the same pointer releases nothing more.
int32_t Host::op_dispose_parameter_list(host::handle* parameters) {
  if (!parameters) return host::err_bad_parameter;
  dispose_parameter_list(*parameters);  // with the array handles the list owns
  *parameters = nullptr;
  return host::no_error;
}

int32_t Host::op_libpart_get_section(int32_t index, const void* header, host::handle* section,
                                     host::handle* text) {
  if (section) *section = nullptr;
  if (text) *text = nullptr;
  if (!header || !section) return host::err_bad_parameter;
  int32_t answer;
  const library::part* p = readable(index, answer);
  if (!p) return answer;
  auto it = p->sections.find(key_of(header));
  if (it == p->sections.end()) return host::err_bad_parameter;
  *section = hand_out_handle(it->second.data.data(), it->second.data.size(),
                             elements_->short_by("libpart_get_section"));
  if (!*section) return BMError();
  if (text) {
    // The text goes out with its terminator and is not cut by short_by: "AB" takes 2 * (2 + 1) = 6
    // bytes, an empty text 2.
    const std::u16string& t = it->second.text;
    *text = hand_out_handle(t.c_str(), 2 * (t.size() + 1), 0);
    // The caller gets both handles or neither: the section already handed out is released when the
    // text cannot be had.
    if (!*text) {
      BMKillHandle(section);
      return BMError();
    }
  }
  return host::no_error;
}

int32_t Host::op_libpart_list_sections(int32_t index, host::handle* headers, int32_t* count) {
  if (headers) *headers = nullptr;
  if (count) *count = 0;
  if (!headers || !count) return host::err_bad_parameter;
  int32_t answer;
  const library::part* p = readable(index, answer);
  if (!p) return answer;
  // A part without sections is a success with a null handle and a count of 0, so callers must not
  // take the null for a failure.
  if (p->sections.empty()) return host::no_error;
  std::vector<unsigned char> bytes;
  // The map yields the headers ordered by type, then sub-identifier, whatever order the sections
  // were added in.
  for (const auto& [key, data] : p->sections) {
    host::section_header_record h;
    h.set<hostsim::layout::section_header::type>(key.first);
    h.set<hostsim::layout::section_header::sub_id>(key.second);
    bytes.insert(bytes.end(), h.data(), h.data() + h.size);
  }
  *headers =
      hand_out_handle(bytes.data(), bytes.size(), elements_->short_by("libpart_list_sections"));
  if (!*headers) return BMError();
  *count = int32_t(p->sections.size());
  return host::no_error;
}

int32_t Host::op_libpart_build_parameter_section(const void* record, host::handle parameters,
                                                 double a, double b, host::handle,
                                                 host::handle* section) {
  if (section) *section = nullptr;
  // The record only has to be there; nothing is read from it, and the sizes come from a and b.
  if (!record || !parameters || !*parameters || !section) return host::err_bad_parameter;
  const auto bytes = std::size_t(std::max<int32_t>(BMGetHandleSize(parameters), 0));
  const auto data = library::make_parameter_section(a, b, *parameters, bytes);
  *section = hand_out_handle(data.data(), data.size(), 0);
  return *section ? host::no_error : BMError();
}

// Replaces the data and text of a section the part already has; it cannot create one. The bytes
// are copied and the handle is not released here. A null text empties the stored one.
int32_t Host::op_libpart_update_section(int32_t index, const void* header, host::handle section,
                                        const char16_t* text) {
  if (!header || !section || !*section) return host::err_bad_parameter;
  int32_t answer;
  library::part* p = readable(index, answer);
  if (!p) return answer;
  auto it = p->sections.find(key_of(header));
  if (it == p->sections.end()) return host::err_bad_parameter;
  // A negative size counts as 0, which keeps the cast from turning it into a huge length.
  const auto bytes = std::size_t(std::max<int32_t>(BMGetHandleSize(section), 0));
  it->second.data.assign(*section, *section + bytes);
  it->second.text = text ? text : u"";
  return host::no_error;
}

}  // namespace hostsim
