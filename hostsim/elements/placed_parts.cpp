/*
 * Ties placed elements to library parts: it answers whether an object's part is loaded, fills
 * default object and column records, and runs parameter scripts on stored parameters. Scripts are
 * registered by library index and looked up when an element is run, so a script set later takes
 * effect from the next run. The scripts and the run counter share one state that lasts until
 * reset.
 */
#include "hostsim/elements/placed_parts.h"

#include <map>

#include "host/codes.h"
#include "host/column_records.h"
#include "host/library_records.h"
#include "host/object_records.h"
#include "hostsim/library/builtin_library.h"
#include "hostsim/elements/joinery_parts.h"
#include "hostsim/library/library.h"
#include "hostsim/records/layouts.h"

namespace hostsim::placed_parts {
namespace {

namespace eh = hostsim::layout::element_header;
namespace ob = hostsim::layout::object;
namespace co = hostsim::layout::column;

struct state {
  std::map<int32_t, parameter_script> scripts;
  uint64_t runs = 0;
};
// The state is built on first use, so a script registered during static initialisation elsewhere
// finds it ready.
state& st() {
  static state s;
  return s;
}

// The general object of the loaded library, else the first part; 0 in an empty library.
int32_t default_part() {
  // Library indices start at 1, which leaves 0 free to mean no part.
  for (int32_t i = 1; i <= library::count(); ++i) {
    const library::part* p = library::find(i);
    if (p && p->own_id() == host::standard_subtype::general_object) return i;
  }
  return library::count() > 0 ? 1 : 0;
}

}  // namespace

// A second script for the same index replaces the first, and an empty function turns scripting off
// for that part, as run_script skips it.
void set_script(int32_t library_index, parameter_script script) {
  st().scripts[library_index] = std::move(script);
}

uint64_t script_runs() { return st().runs; }

int32_t refused(const host::element_record& record) {
  // The type is tested first because the library index is read at an object's offset, which has
  // that meaning only in object records.
  if (record.get<eh::type>() != host::object::type) return host::no_error;
  const library::part* p = library::find(record.get<ob::library_index>());
  return p ? host::no_error : host::err_bad_parameter;
}

void run_script(stored_element& element) {
  const int32_t index = joinery_parts::placed_index(element.record);
  if (index == 0) return;
  const auto it = st().scripts.find(index);
  if (it == st().scripts.end() || !it->second) return;
  parameter_list parameters = kept_parameters(element.memo);
  // The script edits a working list, which is then written back to the memo. A script that throws
  // reaches neither the write-back nor the counter, so the count covers completed runs only.
  it->second(parameters);
  keep_parameter_list(parameters, element.memo);
  ++st().runs;
}

void defaults(host::element_record& record, memo_parts& memo) {
  const uint32_t type = record.get<eh::type>();
  if (type == host::object::type) {
    // A registered object type places the built-in part it was registered with.
    int32_t index = builtin_library::part_of_object_type(record.get<eh::variation>());
    if (!index) index = default_part();
    record.set<eh::has_memo>(1);  // a placed part always has its parameters
    record.set<ob::library_index>(index);
    record.set<ob::x_ratio>(1.0);
    record.set<ob::y_ratio>(1.0);
    record.set<ob::pen_1>(1);
    record.set<ob::pen_2>(1);
    record.set<ob::pen_3>(1);
    record.set<ob::pen_4>(1);
    record.set<ob::line_type>(1);
    record.set<ob::material>(1);
    record.set<ob::fill>(1);
    // An index that finds no part, as in an empty library, leaves the memo as it came.
    if (const library::part* p = library::find(index)) keep_parameter_list(p->parameters, memo);
  } else if (type == host::column::type) {
    // The eight pens and fills run from 1 to 8 without a repeat, so two swapped fields show up in
    // their values.
    record.set<co::core_pen>(1);
    record.set<co::core_fill>(2);
    record.set<co::core_fill_pen>(3);
    record.set<co::core_background_pen>(4);
    record.set<co::veneer_pen>(5);
    record.set<co::veneer_fill>(6);
    record.set<co::veneer_background_pen>(7);
    record.set<co::contour_pen>(8);
    record.set<co::contour_line_type>(1);
    record.set<co::material>(3);
    record.set<co::wrapping>(1);
    record.set<co::circle_based>(0);
    record.set<co::core_type>(1);
    record.set<co::core_anchor>(4);
    record.set<co::core_depth>(0.3);
    record.set<co::core_width>(0.4);
    record.set<co::veneer_thickness>(0.02);
    record.set<co::height>(3.0);
    record.set<co::base_level>(0.0);
    record.set<co::angle>(0.0);
  }
}

// Replacing the whole state drops the scripts and zeroes the counter together.
void reset() { st() = state{}; }

}  // namespace hostsim::placed_parts
