// Placed library parts in the simulated element store: an object must place a loaded part, and
// each library part may have a parameter script that the host runs on a placed part's stored
// parameters at every create and change, as the part's script would.
#pragma once
#include <cstdint>
#include <functional>

#include "host/element_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/parameters.h"

namespace hostsim::placed_parts {

// Changes the parameters in place; the default script of every part leaves them alone.
using parameter_script = std::function<void(parameter_list&)>;
void set_script(int32_t library_index, parameter_script script);
// How many times the scripts ran.
uint64_t script_runs();

// 0, or 0x81060068 for an object whose library index (264) names no loaded part.
int32_t refused(const host::element_record& record);
// Runs the script of the element's library part on its stored parameters (objects, lamps,
// doors, windows and zones).
void run_script(stored_element& element);
// The default object names the general object part and carries its default parameters; a
// default column has every field of a column set to plausible values.
void defaults(host::element_record& record, memo_parts& memo);

void reset();

}  // namespace hostsim::placed_parts
