// What the simulated host offers the older covering code besides links: the view filter of the
// element test's bit 16, the 'SECF' values it was sent, group suspension set by 'CSPG', and
// labels that follow the element they label.
#pragma once
#include <vector>

#include "host/record.h"

namespace hostsim {
class Host;
struct stored_element;
}  // namespace hostsim

namespace hostsim::covering_services {

// An element the view filter leaves out fails bit 16 of the element test; every element passes
// until a test filters it out.
void filter_out(const host::guid& element, bool out = true);
bool passes_view_filter(const host::guid& element);
// The bytes 'SECF' was sent, in order.
const std::vector<unsigned char>& change_flags();
// Installs 'CSPG' (its value travels as the first argument's value: 1 suspends groups, 0 ends
// the suspension; the state is the one 'ISSG' reads and 'SUSP' toggles).
void install(Host& host);
// A label created on an object: the object's record names the label (offset 288).
void element_created(Host& host, const stored_element& element);
void reset();

}  // namespace hostsim::covering_services
