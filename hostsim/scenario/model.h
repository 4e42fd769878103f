// Scenario steps over the project's model: elements seeded by name, the user's copies, edits,
// settings changes and deletions, layer flags, and checks of links, observers and elements.
// An element is named by the name a step gave it or as "type#index" ("6#2": the second object).
//
//   <element name="slab1" type="8" x="0" y="0" level="0" layer="1"/>
//                             a slab gets a 4 x 3 outline from (x, y), a column its origin there;
//                             other kinds a bare record
//   <layer index="1" flags="9"/>                        a layer's flags word
//   <user-copy elements="slab1 6#1" names="slab2 cover2" inherit="false"/>
//   <user-edit code="DRAG" elements="6#1" dx="1" dy="0"/>     (ROTZ: angle="0.5" about 0, 0)
//             MIRR: x1 y1 x2 y2 (the axis); ELEV: dz; RSIZ, STRE, VSTR, GENE: set="d144=0.6"
//   <user-settings element="slab1" set="d128=2.5 u264=2 c4=VWCV"/>
//                             doubles (d), 32-bit numbers (u), four-character codes (c) at offsets
//   <user-delete elements="6#1"/>
//   <expect-record element="6#1" values="d128=1.5708 u264=2" tolerance="1e-9"/>
//                             fields of the element's record, typed as the settings are
//   <expect-link from="slab1" to="6#1" flags="1"/>      flags="none": no such link
//   <expect-observed element="slab1" observed="true"/>
//   <expect-element element="6#1" exists="false"/>
//   <expect-layer index="1" flags="9"/>
#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/record.h"
#include "hostsim/scenario/scenario.h"

namespace hostsim {
class Host;
class input_script;
}  // namespace hostsim

namespace hostsim::scenario::model {

using names = std::map<std::string, host::guid>;

// Each plays one step; the text of a failed check, or empty. A step the model cannot play (an
// unknown element, a malformed value) throws std::runtime_error naming it.
std::string element(Host& host, names& named, const step& s);
std::string layer(Host& host, names& named, const step& s);
std::string user_copy(Host& host, names& named, const step& s);
std::string user_edit(Host& host, names& named, const step& s);
std::string user_settings(Host& host, names& named, const step& s);
std::string user_delete(Host& host, names& named, const step& s);
std::string expect_record(Host& host, names& named, const step& s);
std::string expect_link(Host& host, names& named, const step& s);
std::string expect_observed(Host& host, names& named, const step& s);
std::string expect_element(Host& host, names& named, const step& s);
std::string expect_layer(Host& host, names& named, const step& s);
// The window in front and its database:
//   <window kind="2"/>                                   the first database of that kind
//   <expect-database kind="2" request="RBLD 1"/>         the current one, and a request made
//   <expect-database kind="2" made-current="1 2"/>       ... and the kinds 'CDAT' made current
//                                                        last, in order
std::string window(Host& host, names& named, const step& s);
std::string expect_database(Host& host, names& named, const step& s);

// The GUIDs of a list of element references; throws std::runtime_error for one that names none.
std::vector<host::guid> resolve_all(Host& host, const names& named, const step& s,
                                    const std::string& refs);
// The free wall coverings' input and checks:
//   <input-point x="0" y="0"/>                          the next point the user picks
//   <input-polyline points="0,0 4,0 4,3" arcs="2:-1.57" open="true"/>
//                             the next polyline drawn: its points, the sweep of the arc from a
//                             point to the next, whether it stays open
//   <automatic-grouping on="true"/>
//   <expect-parameter element="6#1" name="BEGA" value="1.5708" tolerance="1e-6"/>
//   <expect-group element="6#1" group="28#1"/>
std::string input_point(Host& host, names& named, const step& s);
// A fresh host forgets the input scripted for the one before.
void forget_input();
// Every input request of the host being played goes to the scenario's script; one it does not
// answer is cancelled, as a user pressing Escape would, and is a problem of the scenario.
void install_input(Host& host);
// What the script did not settle: requests it had no answer for, answers of the wrong kind and
// answers never asked for.
std::vector<std::string> input_left_over(Host& host);
std::string input_polyline(Host& host, names& named, const step& s);
// The input script of the host being played, for the other drawn coverings' steps.
input_script& scripted_input(Host& host);
std::string automatic_grouping(Host& host, names& named, const step& s);
std::string expect_parameter(Host& host, names& named, const step& s);
std::string expect_group(Host& host, names& named, const step& s);

// Whether a text is a list of element references, or a list of typed settings ("d128=2.5").
bool element_list(const std::string& text);
bool settings_list(const std::string& text);

}  // namespace hostsim::scenario::model
