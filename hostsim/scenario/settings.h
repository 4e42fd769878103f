// Scenario steps of the covering settings: the user's selection, the answers of the settings
// dialog and of alerts, scripted before the command that shows them.
//
//   <select elements="col1 2#1"/>        the selection becomes these elements, in order
//   <settings-dialog answer="ok" layer="2" set-param="ac_core_depth=0.25 ac_wrapping=0"/>
//                                         answer: ok, cancel or error; layer and parameters
//                                         only with ok
//   <alert-answer button="3"/>            or text="Show Layer": the next alert's button
#pragma once
#include <string>

#include "hostsim/scenario/model.h"

namespace hostsim::scenario::model {

std::string select(Host& host, names& named, const step& s);
std::string settings_dialog(Host& host, names& named, const step& s);
std::string alert_answer(Host& host, names& named, const step& s);

}  // namespace hostsim::scenario::model
