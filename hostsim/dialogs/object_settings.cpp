/*
 * Plays queued answers as the outcome of an 'OBJS' request. install registers a handler that hands
 * its first pointer to run, which takes the front answer, edits the object tool's default record
 * for the requested variation and writes the record and a parameter list handle into the caller's
 * settings. The queue is shared by all hosts and install does not empty it, so answers left over
 * stay for the next request until reset.
 */
#include "hostsim/dialogs/object_settings.h"

#include <cstring>
#include <deque>
#include <sstream>

#include "host/codes.h"
#include "host/object_records.h"
#include "host/object_settings_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim::object_settings {
namespace {

namespace eh = hostsim::layout::element_header;
namespace os = hostsim::layout::object_settings;

std::deque<answer> g_answers;

std::string hex(int32_t code) {
  std::ostringstream out;
  out << "0x" << std::hex << uint32_t(code);
  return out.str();
}

// The tool's default parameters, or the default parameters of the part the answer chose.
parameter_list chosen_parameters(element_store& store, uint32_t variation, int32_t defaults_part,
                                 const answer& a) {
  parameter_list list;
  // With a default part of 5 and an answer naming 7, the list comes from part 7, and stays empty
  // if the library has no such part.
  if (a.library_index && *a.library_index != defaults_part) {
    if (const library::part* p = library::find(*a.library_index)) list = p->parameters;
  } else {
    list = kept_parameters(store.default_memo(host::object::type, variation));
  }
  // The address comparison finds the writable entry that find_parameter points to; a name the list
  // lacks changes nothing.
  for (const auto& [name, value] : a.parameters)
    for (auto& p : list)
      if (&p == find_parameter(list, name)) p.record.set<hostsim::layout::parameter::number>(value);
  return list;
}

int32_t run(Host& host, void* settings) {
  if (!settings) return host::err_bad_parameter;
  const auto variation = host::read<eh::variation>(settings);
  std::ostringstream shown;
  shown << "object settings (variation " << variation << ") -> ";
  if (g_answers.empty()) {
    host.add_to_transcript("dialog", shown.str() + "cancelled");
    return host::err_cancel;
  }
  const answer a = g_answers.front();
  g_answers.pop_front();
  // A non-zero code leaves the settings untouched, yet the answer is used up.
  if (a.code != 0) {
    host.add_to_transcript(
        "dialog", shown.str() + (a.code == host::err_cancel ? "cancelled" : "code " + hex(a.code)));
    return a.code;
  }
  element_store& store = host.elements();
  host::element_record record = store.defaults(host::object::type, variation);
  // Read before the answer's part overwrites it, because chosen_parameters compares the two.
  const int32_t defaults_part = record.get<hostsim::layout::object::library_index>();
  if (a.layer) record.set<eh::layer>(*a.layer);
  if (a.library_index) record.set<hostsim::layout::object::library_index>(*a.library_index);
  host::handle list = nullptr;
  if (!a.without_parameters) {
    list = hand_out_parameter_list(chosen_parameters(store, variation, defaults_part, a),
                                   store.short_by("OBJS"));
    // The list is made before anything is written, so this failure leaves the caller's record as
    // it was.
    if (!list) return host::err_memory_full;
  }
  auto* bytes = static_cast<unsigned char*>(settings);
  std::memcpy(bytes + os::record::offset, record.data(), hostsim::layout::element::size);
  // Without parameters this stores null over any earlier handle.
  host::write<os::parameters>(settings, list);
  shown << "OK, layer " << record.get<eh::layer>() << ", part "
        << record.get<hostsim::layout::object::library_index>()
        << (a.without_parameters ? ", no parameters" : "");
  host.add_to_transcript("dialog", shown.str());
  return host::no_error;
}

}  // namespace

answer cancel() {
  answer a;
  a.code = host::err_cancel;
  return a;
}

void script(answer a) { g_answers.push_back(std::move(a)); }

std::size_t pending() { return g_answers.size(); }

void install(Host& host) {
  host.set_family_handler("interface_call", 'OBJS',
                          [&host](void* p1, void*, void*) { return run(host, p1); });
}

void reset() { g_answers.clear(); }

}  // namespace hostsim::object_settings
