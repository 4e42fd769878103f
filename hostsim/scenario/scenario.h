// Scenarios: a host session as an XML file of steps, played against one add-on module.
//
//   <scenario>
//     <absent op="undo_open"/>                         leave a slot empty (before load)
//     <fault op="undo_open" answer="0x81060001" nth="1" code="ABCD" kind="code"
//            may-not-fire="false"/>
//                                   op: a slot's operation or a host library function (none:
//                                   any call); kind: code, out-of-memory, processor-fault (the
//                                   answer is the fault code) or absent
//     <load application-code="0" changes-outside-undo="false"/>
//                                   changes-outside-undo: the model takes changes without an
//                                   open undo step
//     <processor-fault fault-code="0xC0000094" op="undo_open" code="ABCD"/>
//                                   a processor fault inside the next callback, at that call
//     <menu-command list="32500" item="3" expect-answer="0"/>
//     <module-command command="UPAC" version="1" silent="false" expect-answer="0"/>
//     <element-batch codes="3 5" type="2"/>   -1, one notification per code, -2
//     <expect-transcript-contains text="..."/>
//     <unload/>
//     ... and the steps over the project's model of hostsim/scenario/model.h (elements, the
//     user's copies, edits, settings changes and deletions, layers, checks of links, observers
//     and elements), the walls of hostsim/scenario/walls.h, and those of the covering settings
//     of hostsim/scenario/settings.h (the selection, the settings dialog's and the alerts'
//     answers).
//   </scenario>
//
// The whole scenario is checked before anything plays: an unknown step or attribute, a value of
// the wrong form, a step in the wrong place (a command before load) or an empty scenario is an
// error naming its line. A fault that never fires fails the scenario unless it may not fire.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {
class Host;
}

namespace hostsim::scenario {

struct step {
  std::string name;
  std::map<std::string, std::string> attributes;
  int line;
};

// Exit codes of a played scenario.
constexpr int passed = 0;
constexpr int check_failed = 1;  // a failed check or step, a leak or another host problem
constexpr int load_error = 2;    // the module did not load, or the scenario is malformed

// The largest scenario file the runner reads.
constexpr std::uintmax_t max_file_size = 16u << 20;

// The steps, or an error text (malformed XML, a root other than <scenario>, no steps).
bool parse(std::string_view xml, std::vector<step>& steps, std::string& error);
// Every error of the steps, each naming its line; empty when the scenario can be played.
std::vector<std::string> validate(const std::vector<step>& steps);

// Plays the steps in a fresh host; prints the transcript and every failure to out, also when
// the scenario ends in an error. A module named without a folder is looked up in the current
// folder.
int play(const std::string& addon, const std::vector<step>& steps, std::ostream& out);
int play_text(const std::string& addon, std::string_view xml, std::ostream& out);
int play_file(const std::string& addon, const std::string& path, std::ostream& out);

// A fault sweep's run of the steps: `arm` sets the failure in the fresh host (which logs its
// calls) before the first step. The failure changes what the session does, so the checks are
// not made and a step that goes otherwise is only told; what counts is what the host itself
// found wrong: a leak, an undo step left open, an exception reaching it.
struct swept_run {
  bool fired = false;        // a call the host logged was faulted
  std::string faulted_op;    // the first such call's operation
  uint64_t allocations = 0;  // the host-memory allocation count when the run ended
  std::vector<std::string> problems;
};
// A check of the host once a swept run's steps are played: it adds the problems it finds.
using swept_check = std::function<void(Host&, std::vector<std::string>&)>;
swept_run play_swept(const std::string& addon, const std::vector<step>& steps,
                     const std::function<void(Host&)>& arm, const swept_check& after = {});

}  // namespace hostsim::scenario
