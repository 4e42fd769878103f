/*
 * Reads a scenario from XML into a list of steps, checks the list against a table of step kinds,
 * and plays it in a simulated host that loads the add-on. Playing starts only when the check finds
 * no error, and the handlers lean on that: their lookups of a step's kind and of its required
 * attributes assume a validated list. A session carries the host, the names given to elements and
 * the verdict from step to step. A failed check is noted and the play goes on, while an exception
 * or a failed load ends it with a load error. A fault sweep takes the same path with a failure
 * armed beforehand, leaves out the checks and reports what the host recorded.
 */
#include "hostsim/scenario/scenario.h"

#include <expat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>

#include "host/ops.h"
#include "hostsim/core/dispatch.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/records/layouts.h"
#include "hostsim/scenario/coverings.h"
#include "hostsim/scenario/upgrade.h"
#include "hostsim/scenario/attributes.h"
#include "hostsim/scenario/model.h"
#include "hostsim/scenario/settings.h"
#include "hostsim/scenario/walls.h"

namespace hostsim::scenario {
namespace {

// ---------------------------------------------------------------- reading the file

struct parser_state {
  XML_Parser parser;
  std::vector<step>* steps;
  // 1 inside the root, 2 inside a step; on_start raises it before looking at it and on_end lowers
  // it.
  int depth = 0;
  // Kept for the message about a scenario with no steps, which is written after the parser has
  // moved on to the end of the text.
  int root_line = 0;
  // The first structural error. The callbacks do not stop the parser, so later ones must not
  // overwrite it, and a syntax error found further on still takes precedence in parse().
  std::string error;
};

// Expat calls this for each opening tag. The depth decides the meaning: the root is checked by
// name and its attributes are ignored, its children become steps, and what lies deeper is an error
// and is dropped.
void on_start(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& s = *static_cast<parser_state*>(data);
  int line = int(XML_GetCurrentLineNumber(s.parser));
  ++s.depth;
  if (s.depth == 1) {
    s.root_line = line;
    if (std::string(name) != "scenario" && s.error.empty())
      s.error = "line " + std::to_string(line) + ": the root element must be <scenario>";
    return;
  }
  if (s.depth > 2) {
    if (s.error.empty()) s.error = "line " + std::to_string(line) + ": steps do not nest";
    return;
  }
  // Name and values are copied into the step, since Expat's strings last only as long as the
  // callback.
  step st{name, {}, line};
  // Expat passes names and values in turn, ending with a null: name at i, value at i + 1. It
  // refuses a repeated attribute as malformed, so no value is overwritten here.
  for (int i = 0; attrs[i]; i += 2) st.attributes[attrs[i]] = attrs[i + 1];
  s.steps->push_back(std::move(st));
}

// Expat reports an end for an empty tag such as <unload/> too, so the depth stays balanced.
void on_end(void* data, const XML_Char*) { --static_cast<parser_state*>(data)->depth; }

// ---------------------------------------------------------------- values of attributes

// A scenario error: the file asks for something the runner cannot do.
struct bad_step : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An empty result means the attribute is absent; an attribute written as "" gives an empty string
// instead.
std::optional<std::string> maybe(const step& s, const char* attr) {
  auto it = s.attributes.find(attr);
  if (it == s.attributes.end()) return std::nullopt;
  return it->second;
}

// The reference points into the step and lives as long as it does. After validate() the throw is
// not reached for attributes the table marks as required.
const std::string& need(const step& s, const char* attr) {
  auto it = s.attributes.find(attr);
  if (it == s.attributes.end()) throw bad_step(where(s) + ": missing attribute " + attr);
  return it->second;
}

// Both bounds are included. Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8.
std::optional<int64_t> parsed_number(const std::string& text, int64_t lo, int64_t hi) {
  try {
    std::size_t used = 0;
    int64_t v = std::stoll(text, &used, 0);
    // stoll stops at the first character it cannot use, so "12ab" gives 12 with used at 2;
    // comparing with the size refuses it. Empty or overflowing text makes stoll throw, which ends
    // in the same empty result.
    if (used == text.size() && v >= lo && v <= hi) return v;
  } catch (...) {
  }
  return std::nullopt;
}

int64_t number(const step& s, const std::string& text, int64_t lo, int64_t hi) {
  if (auto v = parsed_number(text, lo, hi)) return *v;
  throw bad_step(where(s) + ": not a number in range: " + text);
}

int32_t code_value(const step& s, const std::string& text) {
  // Takes a code written signed or unsigned and keeps its 32 bits: "0x80000001" is read as
  // 2147483649 and becomes -2147483647, while "-1" and "0xFFFFFFFF" both become -1.
  return static_cast<int32_t>(number(s, text, INT32_MIN, UINT32_MAX));
}

host::fourcc fourcc_value(const step& s, const std::string& text) {
  if (text.size() != 4) throw bad_step(where(s) + ": a four-character code has four characters");
  host::fourcc c = 0;
  // The first character ends up in the highest byte: "RBLD" gives 0x52424C44. Without the cast to
  // unsigned char, a byte from 0x80 up could be sign-extended and overwrite the characters before
  // it.
  for (char ch : text) c = (c << 8) | static_cast<unsigned char>(ch);
  return c;
}

// An absent attribute counts as false, as does a text other than "true"; validate() has refused
// values that are neither word.
bool flag(const step& s, const char* attr) { return maybe(s, attr) == "true"; }

// The one list of words for a fault's kind: misfit() uses it to refuse a value and play_fault() to
// translate it, so both agree.
std::optional<fault_answer> answer_kind(const std::string& text) {
  if (text == "code") return fault_answer::code;
  if (text == "out-of-memory") return fault_answer::out_of_memory;
  if (text == "processor-fault") return fault_answer::processor_fault;
  if (text == "absent") return fault_answer::absent;
  return std::nullopt;
}

// ---------------------------------------------------------------- the forms of attributes

enum class form {
  text,
  call,
  slot,
  int16,
  int32,
  // From 0 to the largest signed 32-bit number.
  count,
  // 32 bits written signed or unsigned, the range code_value() reads.
  code,
  unsigned32,
  fourcc,
  boolean,
  // Signed 32-bit numbers separated by white space.
  codes,
  kind,
  real,
  elements,
  settings
};

// One row of a step's attribute table. The name is a view, so it must refer to text that outlives
// the table, as the literals below do.
struct attribute {
  std::string_view name;
  form shape;
  bool required;
};

// What is wrong with a value of this form, or nothing.
std::optional<std::string> misfit(form shape, const std::string& v) {
  // The ranges here must match those the handlers pass to number(); a wider one here would let a
  // value through that then throws in the middle of a play.
  switch (shape) {
    case form::text:
      return std::nullopt;
    case form::call:
      // An empty name passes and means the same as leaving op out, since armed_at() turns a
      // missing op into an empty one.
      if (v.empty() || faults::known_call(v)) return std::nullopt;
      return "no such operation or function: " + v;
    case form::slot:
      if (host::slot_of(v)) return std::nullopt;
      return "no such operation: " + v;
    case form::int16:
      if (parsed_number(v, INT16_MIN, INT16_MAX)) return std::nullopt;
      return "not a number in range: " + v;
    case form::int32:
      if (parsed_number(v, INT32_MIN, INT32_MAX)) return std::nullopt;
      return "not a number in range: " + v;
    case form::count:
      if (parsed_number(v, 0, INT32_MAX)) return std::nullopt;
      return "not a number in range: " + v;
    case form::code:
      if (parsed_number(v, INT32_MIN, UINT32_MAX)) return std::nullopt;
      return "not a number in range: " + v;
    case form::unsigned32:
      if (parsed_number(v, 0, UINT32_MAX)) return std::nullopt;
      return "not a number in range: " + v;
    case form::fourcc:
      if (v.size() == 4) return std::nullopt;
      return "a four-character code has four characters: " + v;
    case form::boolean:
      if (v == "true" || v == "false") return std::nullopt;
      return "\"" + v + "\" is neither true nor false";
    case form::codes: {
      std::istringstream in(v);
      // A list with no numbers in it passes, as the loop then has nothing to refuse.
      for (std::string c; in >> c;)
        if (!parsed_number(c, INT32_MIN, INT32_MAX)) return "not a number in range: " + c;
      return std::nullopt;
    }
    case form::kind:
      if (answer_kind(v)) return std::nullopt;
      return "\"" + v + "\" is no answer: code, out-of-memory, processor-fault or absent";
    case form::real:
      try {
        std::size_t used = 0;
        std::stod(v, &used);
        // As with whole numbers, the full text must be used: "1.5m" stops after three characters
        // and is refused.
        if (used == v.size()) return std::nullopt;
      } catch (...) {
      }
      return "not a number: " + v;
    case form::elements:
      if (model::element_list(v)) return std::nullopt;
      return "no elements named";
    case form::settings:
      if (model::settings_list(v)) return std::nullopt;
      return "not a list of d<offset>=, u<offset>= and c<offset>= settings: " + v;
  }
  return std::nullopt;
}

// Edits between two names, for the hint at a misspelt attribute.
std::size_t distance(std::string_view a, std::string_view b) {
  // The Levenshtein distance kept in a single row: after round i, row[j] is the number of edits
  // from the first i characters of a to the first j of b. At the start row[j] is j, the insertions
  // needed from an empty text.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The cheapest of dropping a character of a, inserting one of b, or replacing one, which is
      // free when they match. "layr" against "layer" comes to 1, the missing e.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // The old value of this column is the diagonal of the next one, so it is saved before the
      // row is overwritten.
      diagonal = above;
    }
  }
  return row[b.size()];
}

// ---------------------------------------------------------------- playing

// One played scenario: its host, where its story goes, and its verdict so far.
struct session {
  // play() and play_swept() bind this to the temporary that module_path() returns. Brace
  // initialization of an aggregate keeps that temporary alive as long as the session; with a
  // constructor taking the reference it would dangle.
  const std::string& addon;
  Host host;
  std::ostream& out;
  // A fault sweep's run: the failure changes what the session does, so a step that goes
  // otherwise is only told and the checks are not made.
  bool swept = false;
  int result = passed;
  // Filled and read by the model steps, so a name given in one step can be used in a later one of
  // the same play.
  model::names names{};
  // Null outside a sweep. The function it points to may itself be empty, so both are tested before
  // a call.
  const step_watch* watch = nullptr;

  void failed(const std::string& text) {
    // A sweep reports the line as skipped and leaves the result alone; otherwise the play
    // continues, so one run can show several failures.
    out << (swept ? "SKIP " : "FAIL ") << text << '\n';
    if (!swept) result = check_failed;
  }
  // The transcript so far and every host problem.
  void tell() {
    for (auto& t : host.transcript()) out << t.kind << ": " << t.text << '\n';
    // A problem the host noted fails the scenario even when each check passed. That is why the
    // result must be read after this has run.
    for (auto& p : host.problems()) {
      out << "FAIL " << p << '\n';
      result = check_failed;
    }
  }
};

// The handler of one kind of step. False ends the scenario with a load error (already told).
using step_handler = bool (*)(session&, const step&);

bool play_absent(session& run, const step& s) {
  run.host.make_absent(need(s, "op"));
  return true;
}

// The part that fault and processor-fault share. The kind and the answer are left to the caller,
// and a missing code or nth keeps the default of the fault type.
fault armed_at(const step& s) {
  fault f;
  f.op = maybe(s, "op").value_or("");
  if (auto c = maybe(s, "code")) f.code = fourcc_value(s, *c);
  if (auto n = maybe(s, "nth")) f.nth = uint64_t(number(s, *n, 0, INT32_MAX));
  f.may_not_fire = flag(s, "may-not-fire");
  // Lets play_steps() point at the step that armed a fault which never fired.
  f.origin = where(s);
  return f;
}

bool play_fault(session& run, const step& s) {
  fault f = armed_at(s);
  // The inner default stands for a missing kind. The outer one only satisfies the type, since
  // validate() has refused unknown words.
  f.kind = answer_kind(maybe(s, "kind").value_or("code")).value_or(fault_answer::code);
  if (auto a = maybe(s, "answer")) f.answer = code_value(s, *a);
  run.host.inject(f);
  return true;
}

bool play_load(session& run, const step& s) {
  if (auto c = maybe(s, "application-code"))
    run.host.set_application_code(uint32_t(number(s, *c, 0, UINT32_MAX)));
  // Set at each load, so a second load without the attribute turns it off again. This and the
  // application code go in before the load, so that they hold while the add-on starts.
  run.host.set_changes_outside_undo(flag(s, "changes-outside-undo"));
  if (run.host.load(run.addon)) return true;
  run.out << "ERROR " << where(s) << ": " << run.host.load_error() << '\n';
  return false;
}

bool play_menu_command(session& run, const step& s) {
  auto list = int16_t(number(s, need(s, "list"), INT16_MIN, INT16_MAX));
  auto item = int16_t(number(s, need(s, "item"), INT16_MIN, INT16_MAX));
  auto r = run.host.menu_command(list, item);
  // An empty result means the command was not handled, which is a failure even without
  // expect-answer; the answer is compared only when there is one.
  if (!r)
    run.failed(where(s) + ": the add-on did not handle menu " + std::to_string(list) + "/" +
               std::to_string(item));
  else if (auto e = maybe(s, "expect-answer"); e && *r != code_value(s, *e))
    run.failed(where(s) + ": answered " + std::to_string(*r) + ", expected " + *e);
  return true;
}

// A later one replaces one that has not fired yet, as for the host's own processor faults.
bool play_processor_fault(session& run, const step& s) {
  fault f = armed_at(s);
  f.nth = 1;
  f.kind = fault_answer::processor_fault;
  // Read as unsigned, then stored with the same bits in the signed field: 0xE0000001 becomes
  // -536870911.
  f.answer = int32_t(uint32_t(number(s, need(s, "fault-code"), 0, UINT32_MAX)));
  // Must come before the inject, or it would disarm the new fault as well. It goes by kind, so it
  // also concerns a processor fault armed by a plain fault step.
  faults::disarm_unspent(fault_answer::processor_fault);
  run.host.inject(f);
  return true;
}

bool play_module_command(session& run, const step& s) {
  auto command = fourcc_value(s, need(s, "command"));
  auto version = int32_t(number(s, need(s, "version"), INT32_MIN, INT32_MAX));
  auto r = run.host.module_command(command, version, nullptr, nullptr, flag(s, "silent"));
  if (!r)
    run.failed(where(s) + ": the add-on did not handle module command " + need(s, "command"));
  else if (auto e = maybe(s, "expect-answer"); e && *r != code_value(s, *e))
    run.failed(where(s) + ": answered " + std::to_string(*r) + ", expected " + *e);
  return true;
}

// One notification per code, all of one element type, between -1 and -2.
bool play_element_batch(session& run, const step& s) {
  // Without the attribute the records carry type 0.
  auto type = int32_t(number(s, maybe(s, "type").value_or("0"), INT32_MIN, INT32_MAX));
  std::vector<host::notification_record> records;
  std::istringstream codes(need(s, "codes"));
  for (std::string c; codes >> c;) {
    host::notification_record rec;
    rec.set<hostsim::layout::notification::event_code>(int32_t(number(s, c, INT32_MIN, INT32_MAX)));
    // The element header lies inside the notification record, so the type's place is counted from
    // the header's offset and not from the start of the record.
    host::write<hostsim::layout::element_header::type>(
        rec.data() + hostsim::layout::notification::header::offset, type);
    records.push_back(rec);
  }
  // Only the listed codes are in the records; the enclosing -1 and -2 are not added here.
  if (!run.host.element_batch(records))
    run.failed(where(s) + ": the add-on did not take the batch");
  return true;
}

bool play_expect_transcript_contains(session& run, const step& s) {
  const auto& text = need(s, "text");
  if (!run.host.transcript_contains(text))
    run.failed(where(s) + ": the transcript lacks \"" + text + "\"");
  return true;
}

// The steps over the project's model (hostsim/scenario/model.h).
template <std::string (*Play)(Host&, model::names&, const step&)>
bool play_model(session& run, const step& s) {
  // An empty text means the step went well, and another text is a failed check that lets the play
  // go on. A step that cannot be played throws instead, which play_steps() turns into a load
  // error.
  const std::string failure = Play(run.host, run.names, s);
  if (!failure.empty()) run.failed(where(s) + ": " + failure);
  return true;
}

bool play_unload(session& run, const step&) {
  run.host.unload();
  return true;
}

// ---------------------------------------------------------------- the table of steps

// Where a step may stand: before the add-on is loaded, while it is, or anywhere.
enum class place { before_load, loaded, anywhere };

// One row of the step table, used by validate() for attributes and place and by play_steps() for
// the handler. A row without leaves keeps the place as it was.
struct step_kind {
  std::string_view name;
  std::span<const attribute> attributes;
  place at;
  step_handler play;
  // The place after the step.
  std::optional<place> leaves = std::nullopt;
};

constexpr attribute absent_attributes[] = {{"op", form::slot, true}};
// The answer is not marked as required because that depends on the kind; check_together() asks for
// it where it is needed.
constexpr attribute fault_attributes[] = {
    {"op", form::call, false},   {"code", form::fourcc, false},
    {"nth", form::count, false}, {"answer", form::code, false},
    {"kind", form::kind, false}, {"may-not-fire", form::boolean, false}};
constexpr attribute load_attributes[] = {{"application-code", form::unsigned32, false},
                                         {"changes-outside-undo", form::boolean, false}};
// There is no nth here: play_processor_fault() sets it to 1.
constexpr attribute processor_fault_attributes[] = {{"fault-code", form::unsigned32, true},
                                                    {"op", form::call, false},
                                                    {"code", form::fourcc, false},
                                                    {"may-not-fire", form::boolean, false}};
constexpr attribute menu_command_attributes[] = {
    {"list", form::int16, true}, {"item", form::int16, true}, {"expect-answer", form::code, false}};
constexpr attribute module_command_attributes[] = {{"command", form::fourcc, true},
                                                   {"version", form::int32, true},
                                                   {"silent", form::boolean, false},
                                                   {"expect-answer", form::code, false}};
constexpr attribute element_batch_attributes[] = {{"codes", form::codes, true},
                                                  {"type", form::int32, false}};
constexpr attribute transcript_attributes[] = {{"text", form::text, true}};
constexpr attribute element_attributes[] = {
    {"name", form::text, true}, {"type", form::int32, true},  {"x", form::real, false},
    {"y", form::real, false},   {"level", form::real, false}, {"layer", form::int16, false}};
constexpr attribute layer_attributes[] = {{"index", form::int16, true},
                                          {"flags", form::int16, true}};
constexpr attribute user_copy_attributes[] = {{"elements", form::elements, true},
                                              {"names", form::text, false},
                                              {"inherit", form::boolean, false}};
// Which numbers matter depends on the edit's code, so they are all optional here. The code is
// plain text to validate(), which does not check its length.
constexpr attribute user_edit_attributes[] = {
    {"code", form::text, true}, {"elements", form::elements, true}, {"dx", form::real, false},
    {"dy", form::real, false},  {"angle", form::real, false},       {"x1", form::real, false},
    {"y1", form::real, false},  {"x2", form::real, false},          {"y2", form::real, false},
    {"dz", form::real, false},  {"set", form::settings, false}};
constexpr attribute user_settings_attributes[] = {{"element", form::text, true},
                                                  {"set", form::settings, true}};
constexpr attribute user_delete_attributes[] = {{"elements", form::elements, true}};
constexpr attribute expect_record_attributes[] = {{"element", form::text, true},
                                                  {"values", form::settings, true},
                                                  {"tolerance", form::real, false}};
constexpr attribute expect_link_attributes[] = {
    {"from", form::text, true}, {"to", form::text, true}, {"flags", form::text, true}};
constexpr attribute expect_observed_attributes[] = {{"element", form::text, true},
                                                    {"observed", form::boolean, true}};
constexpr attribute expect_element_attributes[] = {{"element", form::text, true},
                                                   {"exists", form::boolean, true}};
// The covering settings (hostsim/scenario/settings.h).
constexpr attribute select_attributes[] = {{"elements", form::elements, true}};
constexpr attribute settings_dialog_attributes[] = {
    {"answer", form::text, true}, {"layer", form::int16, false}, {"set-param", form::text, false}};
constexpr attribute alert_answer_attributes[] = {{"button", form::int16, false},
                                                 {"text", form::text, false}};

constexpr attribute window_attributes[] = {{"kind", form::int32, true}};
constexpr attribute expect_database_attributes[] = {{"kind", form::int32, true},
                                                    {"request", form::text, false},
                                                    {"made-current", form::text, false}};
constexpr attribute input_point_attributes[] = {{"x", form::real, true}, {"y", form::real, true}};
constexpr attribute input_polyline_attributes[] = {
    {"points", form::text, true}, {"arcs", form::text, false}, {"open", form::boolean, false}};
constexpr attribute automatic_grouping_attributes[] = {{"on", form::boolean, true}};
constexpr attribute expect_parameter_attributes[] = {{"element", form::text, true},
                                                     {"name", form::text, true},
                                                     {"value", form::real, true},
                                                     {"tolerance", form::real, false}};
constexpr attribute expect_group_attributes[] = {{"element", form::text, true},
                                                 {"group", form::text, true}};
// The wall coverings' walls and their openings.
constexpr attribute wall_attributes[] = {
    {"name", form::text, true},       {"x1", form::real, false},     {"y1", form::real, false},
    {"x2", form::real, false},        {"y2", form::real, false},     {"arc", form::real, false},
    {"thickness", form::real, false}, {"height", form::real, false}, {"base", form::real, false},
    {"code", form::int16, false},     {"layer", form::int16, false}};
constexpr attribute wall_opening_attributes[] = {
    {"name", form::text, true},  {"wall", form::text, true},   {"kind", form::text, false},
    {"at", form::real, false},   {"width", form::real, false}, {"height", form::real, false},
    {"sill", form::real, false}, {"arch", form::text, false},  {"frame", form::text, false}};
constexpr attribute input_line_attributes[] = {
    {"x", form::real, true}, {"y", form::real, true}, {"z", form::real, false}};
constexpr attribute input_cancel_attributes[] = {{"code", form::code, false}};
constexpr attribute slab_attributes[] = {
    {"name", form::text, true},      {"x", form::real, false}, {"y", form::real, false},
    {"w", form::real, false},        {"h", form::real, false}, {"level", form::real, false},
    {"thickness", form::real, false}};
constexpr attribute roof_attributes[] = {
    {"name", form::text, true},    {"x", form::real, false},         {"y", form::real, false},
    {"w", form::real, false},      {"h", form::real, false},         {"pitch", form::real, false},
    {"height", form::real, false}, {"thickness", form::real, false}, {"slope", form::real, false}};
constexpr attribute project_part_attributes[] = {{"file", form::text, true}};
constexpr attribute old_object_attributes[] = {
    {"name", form::text, true},   {"part", form::text, true},   {"x", form::real, false},
    {"y", form::real, false},     {"angle", form::real, false}, {"layer", form::int16, false},
    {"values", form::text, false}};
constexpr attribute expect_cells_attributes[] = {
    {"element", form::text, true}, {"name", form::text, true}, {"values", form::text, true}};

// A new step needs a row here and an attribute table above. The name matters beyond the lookup: a
// sweep skips steps whose name starts with "expect-", so a check named otherwise would still run
// there. Since load leaves the place loaded and unload sets it back, a scenario can load the
// add-on more than once.
const step_kind step_kinds[] = {
    {"absent", absent_attributes, place::before_load, play_absent},
    {"fault", fault_attributes, place::anywhere, play_fault},
    {"load", load_attributes, place::before_load, play_load, place::loaded},
    {"processor-fault", processor_fault_attributes, place::anywhere, play_processor_fault},
    {"menu-command", menu_command_attributes, place::loaded, play_menu_command},
    {"module-command", module_command_attributes, place::loaded, play_module_command},
    {"element-batch", element_batch_attributes, place::loaded, play_element_batch},
    {"expect-transcript-contains", transcript_attributes, place::anywhere,
     play_expect_transcript_contains},
    {"unload", {}, place::loaded, play_unload, place::before_load},
    {"element", element_attributes, place::anywhere, play_model<model::element>},
    {"layer", layer_attributes, place::anywhere, play_model<model::layer>},
    {"user-copy", user_copy_attributes, place::loaded, play_model<model::user_copy>},
    {"user-edit", user_edit_attributes, place::loaded, play_model<model::user_edit>},
    {"user-settings", user_settings_attributes, place::loaded, play_model<model::user_settings>},
    {"user-delete", user_delete_attributes, place::loaded, play_model<model::user_delete>},
    {"expect-record", expect_record_attributes, place::anywhere, play_model<model::expect_record>},
    {"expect-link", expect_link_attributes, place::anywhere, play_model<model::expect_link>},
    {"expect-observed", expect_observed_attributes, place::anywhere,
     play_model<model::expect_observed>},
    {"expect-element", expect_element_attributes, place::anywhere,
     play_model<model::expect_element>},
    {"expect-layer", layer_attributes, place::anywhere, play_model<model::expect_layer>},
    {"input-line", input_line_attributes, place::anywhere, play_model<coverings::input_line>},
    {"input-cancel", input_cancel_attributes, place::anywhere, play_model<coverings::input_cancel>},
    {"slab", slab_attributes, place::anywhere, play_model<coverings::slab>},
    {"roof", roof_attributes, place::anywhere, play_model<coverings::roof>},
    {"expect-cells", expect_cells_attributes, place::anywhere, play_model<coverings::expect_cells>},
    {"window", window_attributes, place::anywhere, play_model<model::window>},
    {"expect-database", expect_database_attributes, place::anywhere,
     play_model<model::expect_database>},
    {"select", select_attributes, place::anywhere, play_model<model::select>},
    {"settings-dialog", settings_dialog_attributes, place::anywhere,
     play_model<model::settings_dialog>},
    {"alert-answer", alert_answer_attributes, place::anywhere, play_model<model::alert_answer>},
    {"input-point", input_point_attributes, place::anywhere, play_model<model::input_point>},
    {"input-polyline", input_polyline_attributes, place::anywhere,
     play_model<model::input_polyline>},
    {"automatic-grouping", automatic_grouping_attributes, place::anywhere,
     play_model<model::automatic_grouping>},
    {"expect-parameter", expect_parameter_attributes, place::anywhere,
     play_model<model::expect_parameter>},
    {"expect-group", expect_group_attributes, place::anywhere, play_model<model::expect_group>},
    {"wall", wall_attributes, place::anywhere, play_model<walls::wall>},
    {"wall-opening", wall_opening_attributes, place::anywhere, play_model<walls::wall_opening>},
    // The upgrade of old accessory objects.
    {"project-part", project_part_attributes, place::anywhere, play_model<upgrade::project_part>},
    {"old-object", old_object_attributes, place::anywhere, play_model<upgrade::old_object>},
};

// Null for an unknown name. validate() reports that, so play_steps() can use the result without a
// test.
const step_kind* kind_of(const step& s) {
  for (const auto& k : step_kinds)
    if (k.name == s.name) return &k;
  return nullptr;
}

// What the values of one step say together.
void check_together(const step& s, std::vector<std::string>& errors) {
  if (s.name != "fault" && s.name != "processor-fault") return;
  const std::string op = maybe(s, "op").value_or("");
  // A misspelt kind gives an empty value that equals none of the kinds below, so misfit()'s
  // message is not followed by a misleading second one.
  const auto kind = answer_kind(maybe(s, "kind").value_or("code"));
  // A code without an op is let through; with an op, its slot must be of the family kind that
  // takes a code.
  if (s.attributes.count("code") && !op.empty() && !is_family(host::slot_of(op)))
    errors.push_back(where(s) + ": " + op + " takes no four-character code");
  if (kind == fault_answer::absent && !op.empty() && !host::slot_of(op))
    errors.push_back(where(s) + ": " + op + " is no slot of the table, so it cannot be absent");
  // Limited to fault, since a processor-fault step has no kind attribute and would count as the
  // default, code.
  if (s.name == "fault" && kind == fault_answer::code && !s.attributes.count("answer"))
    errors.push_back(where(s) + ": missing attribute answer");
  if (s.name == "fault" && kind == fault_answer::processor_fault && !s.attributes.count("answer"))
    errors.push_back(where(s) + ": missing attribute answer (the fault code)");
}

}  // namespace

bool parse(std::string_view xml, std::vector<step>& steps, std::string& error) {
  // The list is emptied first, but after a failure it may hold the steps read up to that point, so
  // callers must go by the result.
  steps.clear();
  // XML_Parse takes the length as an int; a larger size would not survive the conversion below.
  if (xml.size() > std::size_t(INT_MAX)) {
    error = "the scenario is larger than the reader takes";
    return false;
  }
  XML_Parser p = XML_ParserCreate("UTF-8");
  parser_state s{p, &steps, 0, 0, {}};
  XML_SetUserData(p, &s);
  XML_SetElementHandler(p, on_start, on_end);
  // The final 1 says that this is the whole text, so an unclosed tag is reported now and not
  // awaited.
  bool ok = XML_Parse(p, xml.data(), int(xml.size()), 1) != XML_STATUS_ERROR;
  // In order of precedence: malformed XML, then the structural error the callbacks noted, then a
  // well-formed scenario without steps.
  if (!ok)
    error = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " +
            XML_ErrorString(XML_GetErrorCode(p));
  else if (!s.error.empty())
    error = s.error, ok = false;
  else if (steps.empty())
    error = "line " + std::to_string(s.root_line) + ": the scenario has no steps", ok = false;
  // Freed only now because the messages above read the line and the error code from the parser.
  XML_ParserFree(p);
  return ok;
}

// Gathers the errors of the whole list instead of stopping at the first, and follows the place
// from step to step without a host.
std::vector<std::string> validate(const std::vector<step>& steps) {
  std::vector<std::string> errors;
  place now = place::before_load;
  for (const step& s : steps) {
    const step_kind* k = kind_of(s);
    if (!k) {
      errors.push_back(where(s) + ": unknown step");
      // Nothing more can be checked without a row, and the place stays as it was.
      continue;
    }
    for (const auto& [name, value] : s.attributes) {
      const attribute* a = nullptr;
      for (const auto& candidate : k->attributes)
        if (candidate.name == name) a = &candidate;
      if (!a) {
        std::string hint;
        // Suggests a name at most two edits away, such as "element" for "elment". When several are
        // that close, the last in the table wins.
        for (const auto& candidate : k->attributes)
          if (distance(name, candidate.name) <= 2) hint = " (" + std::string(candidate.name) + "?)";
        errors.push_back(where(s) + ": unknown attribute " + name + hint);
      } else if (auto wrong = misfit(a->shape, value)) {
        errors.push_back(where(s) + ": " + name + ": " + *wrong);
      }
    }
    for (const auto& a : k->attributes)
      if (a.required && !s.attributes.count(std::string(a.name)))
        errors.push_back(where(s) + ": missing attribute " + std::string(a.name));
    check_together(s, errors);
    if (k->at == place::before_load && now == place::loaded)
      errors.push_back(where(s) + (s.name == "load" ? ": the add-on is loaded already"
                                                    : ": slots are chosen before load"));
    if (k->at == place::loaded && now != place::loaded)
      errors.push_back(where(s) + ": no add-on is loaded");
    // The place moves on even when the step itself was misplaced, so one mistake does not bring an
    // error for each step after it.
    if (k->leaves) now = *k->leaves;
  }
  return errors;
}

namespace {

// A module named without a folder is the one in the current folder, not one on the library
// path.
std::string module_path(const std::string& addon) {
  // "addon.so" becomes "./addon.so"; a name with a slash anywhere in it is left as it is.
  return addon.find('/') == std::string::npos ? "./" + addon : addon;
}

// Plays every step in the session's host, then unloads; load_error when a step ended the
// scenario (already told).
int play_steps(session& run, const std::vector<step>& steps) {
  // Comes before the first step, so input asked for while the add-on loads already reaches the
  // script.
  model::install_input(run.host);
  try {
    for (auto& s : steps) {
      if (run.watch && *run.watch) (*run.watch)(run.host, s, false);
      // The watch has been told of the start of a skipped check but is not told of its end.
      if (run.swept && s.name.rfind("expect-", 0) == 0) continue;
      if (!kind_of(s)->play(run, s)) {
        // Unloading before the telling puts what the add-on does while unloading into the output;
        // the other ways out of this function keep the same order.
        run.host.unload();
        run.tell();
        return load_error;
      }
      if (run.watch && *run.watch) (*run.watch)(run.host, s, true);
    }
  } catch (const std::exception& e) {
    // Both bad_step and the model's runtime errors arrive here. The host is still unloaded and its
    // transcript told, so the output shows how far the scenario came.
    run.out << "ERROR " << e.what() << '\n';
    run.host.unload();
    run.tell();
    return load_error;
  }
  // Taken before the final unload, so a fault that only this unload would set off counts as never
  // fired. In a sweep the armed failure may cut the story short, so leftovers mean nothing there.
  if (!run.swept) {
    for (const fault& f : run.host.unfired_faults())
      if (!f.may_not_fire) run.failed(f.origin + ": the fault never fired");
    for (const std::string& p : model::input_left_over(run.host)) run.failed(p);
  }
  // Runs even when the scenario's last step was an unload, so the host has to accept a second one.
  run.host.unload();
  run.tell();
  return run.result;
}

}  // namespace

int play(const std::string& addon, const std::vector<step>& steps, std::ostream& out) {
  // Checked before a host exists, so a faulty scenario never touches the add-on.
  const auto errors = validate(steps);
  if (!errors.empty()) {
    for (const auto& e : errors) out << "ERROR " << e << '\n';
    return load_error;
  }
  session run{module_path(addon), Host{}, out};
  const int result = play_steps(run, steps);
  // A load error has been told on an ERROR line already and gets no verdict.
  if (result != load_error) out << (result == passed ? "PASSED" : "FAILED") << '\n';
  return result;
}

swept_run play_swept(const std::string& addon, const std::vector<step>& steps,
                     const std::function<void(Host&)>& arm, const swept_check& after,
                     const step_watch& watch) {
  swept_run r;
  std::ostringstream told;
  // Scenario errors come back as problems, with nothing played and the other results left at their
  // defaults.
  const auto errors = validate(steps);
  if (!errors.empty()) {
    for (const auto& e : errors) r.problems.push_back("scenario: " + e);
    return r;
  }
  // The call log is switched on because the faulted call is looked up in it below. The session's
  // text goes to a stream that is not read, as the findings are taken from the host.
  session run{module_path(addon), Host({.call_log = true}), told, true};
  run.watch = &watch;
  // After the host is made and before the first step, so the failure can also strike during the
  // load.
  arm(run.host);
  // The result is dropped on purpose: with a failure armed, a load error may be a proper outcome,
  // and the host's records decide.
  play_steps(run, steps);
  r.allocations = memory::allocation_count();
  for (const call_entry& c : run.host.calls())
    if (c.faulted) {
      r.fired = true;
      r.faulted_op = c.op;
      // The first faulted call is the one reported, even when later ones faulted too.
      break;
    }
  // This assignment replaces the list, so it has to stand before the exceptions and the caller's
  // findings are added.
  r.problems = run.host.problems();
  r.calls = run.host.calls();
  for (const std::string& step : run.host.protocol())
    if (step.find("-> exception") != std::string::npos) r.problems.push_back("exception: " + step);
  // Called once the host is unloaded; it may add problems of its own, and an empty function is
  // skipped.
  if (after) after(run.host, r.problems);
  return r;
}

int play_text(const std::string& addon, std::string_view xml, std::ostream& out) {
  std::vector<step> steps;
  std::string error;
  if (!parse(xml, steps, error)) {
    out << "ERROR scenario: " << error << '\n';
    return load_error;
  }
  return play(addon, steps, out);
}

int play_file(const std::string& addon, const std::string& path, std::ostream& out) {
  std::error_code ec;
  // The size is asked for first, so an oversized file is refused before memory is set aside for
  // it. With the error code, a missing file gives a message and not an exception.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    out << "ERROR cannot read " << path << '\n';
    return load_error;
  }
  if (size > max_file_size) {
    out << "ERROR " << path << ": " << size << " bytes, more than a scenario may have ("
        << max_file_size << ")\n";
    return load_error;
  }
  // Binary mode keeps the number of bytes read equal to the size the file system gave.
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that has become shorter since the size was taken fails here. An empty one reads without
  // error, and the parser then refuses it as having no root element.
  if (!in || !in.read(text.data(), std::streamsize(size))) {
    out << "ERROR cannot read " << path << '\n';
    return load_error;
  }
  return play_text(addon, text, out);
}

}  // namespace hostsim::scenario
