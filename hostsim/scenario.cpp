/*
 * Reads a scenario from XML into a flat list of steps and plays them in order against a Host made
 * for that run. Each step's name picks its handler from step_kinds. A missed expectation is
 * written out and remembered while play goes on, whereas a malformed step or a failed load ends it
 * with load_error. After the last step the host is unloaded, and then the transcript, the host's
 * problems and the verdict are written.
 */
#include "hostsim/scenario.h"

#include <expat.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "hostsim/host.h"

namespace hostsim::scenario {
namespace {

struct parser_state {
  XML_Parser parser;
  std::vector<step>* steps;
  int depth = 0;
  std::string error;
};

// Depth 1 is the root and depth 2 holds the steps. Structural errors do not stop expat, so parsing
// runs on and the first one is kept for parse to report.
void on_start(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& s = *static_cast<parser_state*>(data);
  int line = int(XML_GetCurrentLineNumber(s.parser));
  ++s.depth;
  if (s.depth == 1) {
    if (std::string(name) != "scenario" && s.error.empty())
      s.error = "line " + std::to_string(line) + ": the root element must be <scenario>";
    return;
  }
  if (s.depth > 2) {
    if (s.error.empty()) s.error = "line " + std::to_string(line) + ": steps do not nest";
    return;
  }
  step st{name, {}, line};
  // Expat passes names and values in turn and ends the array with a null pointer, hence the stride
  // of two.
  for (int i = 0; attrs[i]; i += 2) st.attributes[attrs[i]] = attrs[i + 1];
  s.steps->push_back(std::move(st));
}

void on_end(void* data, const XML_Char*) { --static_cast<parser_state*>(data)->depth; }

// A scenario error: the file asks for something the runner cannot do.
struct bad_step : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string where(const step& s) { return "line " + std::to_string(s.line) + " <" + s.name + ">"; }

const std::string& need(const step& s, const char* attr) {
  auto it = s.attributes.find(attr);
  if (it == s.attributes.end()) throw bad_step(where(s) + ": missing attribute " + attr);
  return it->second;
}

std::optional<std::string> maybe(const step& s, const char* attr) {
  auto it = s.attributes.find(attr);
  if (it == s.attributes.end()) return std::nullopt;
  return it->second;
}

// Base 0 accepts decimal, 0x hexadecimal and leading-0 octal text. Comparing used with the length
// refuses trailing characters, as in "12x". Bad text, overflow and a value outside lo to hi all
// reach the same bad_step.
int64_t number(const step& s, const std::string& text, int64_t lo, int64_t hi) {
  try {
    std::size_t used = 0;
    int64_t v = std::stoll(text, &used, 0);
    if (used == text.size() && v >= lo && v <= hi) return v;
  } catch (...) {
  }
  throw bad_step(where(s) + ": not a number in range: " + text);
}

int32_t code_value(const step& s, const std::string& text) {
  // The range covers signed and unsigned spellings of a 32-bit code: 0x81060003 is read as
  // 2164654083 and becomes -2130313213, which is also how an answer is printed.
  return static_cast<int32_t>(number(s, text, INT32_MIN, UINT32_MAX));
}

host::fourcc fourcc_value(const step& s, const std::string& text) {
  if (text.size() != 4) throw bad_step(where(s) + ": a four-character code has four characters");
  host::fourcc c = 0;
  // The first character lands in the highest byte, so "ABCD" gives 0x41424344. The unsigned cast
  // keeps a negative char from spreading ones over the bytes already placed.
  for (char ch : text) c = (c << 8) | static_cast<unsigned char>(ch);
  return c;
}

}  // namespace

// Malformed XML takes precedence over a structural error. On failure steps may still hold what was
// read before the error, so callers must go by the result. On success error is left untouched.
bool parse(std::string_view xml, std::vector<step>& steps, std::string& error) {
  steps.clear();
  XML_Parser p = XML_ParserCreate("UTF-8");
  parser_state s{p, &steps, 0, {}};
  // Expat keeps only this pointer, so s has to live until parsing is over.
  XML_SetUserData(p, &s);
  XML_SetElementHandler(p, on_start, on_end);
  bool ok = XML_Parse(p, xml.data(), int(xml.size()), 1) != XML_STATUS_ERROR;
  if (!ok)
    error = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " +
            XML_ErrorString(XML_GetErrorCode(p));
  else if (!s.error.empty())
    error = s.error, ok = false;
  // Freed last, because the error's line and code are read from the parser above.
  XML_ParserFree(p);
  return ok;
}

namespace {

// One played scenario: its host, where its story goes, and its verdict so far.
struct session {
  const std::string& addon;
  Host host;
  std::ostream& out;
  int result = passed;

  // Records the failure without ending the scenario, so later steps still play and one run can
  // tell several failures.
  void failed(const std::string& text) {
    out << "FAIL " << text << '\n';
    result = check_failed;
  }
  void need_loaded(const step& s) {
    if (!host.loaded()) throw bad_step(where(s) + ": no add-on is loaded");
  }
};

// The handler of one kind of step. False ends the scenario with a load error (already told).
using step_handler = bool (*)(session&, const step&);

bool play_absent(session& run, const step& s) {
  if (run.host.loaded()) throw bad_step(where(s) + ": slots are chosen before load");
  run.host.make_absent(need(s, "op"));
  return true;
}

// Needs no loaded add-on, so a fault can be put in place before the load step. Without code or nth
// the fault keeps its own defaults, but answer is required.
bool play_fault(session& run, const step& s) {
  fault f;
  f.op = maybe(s, "op").value_or("");
  if (auto c = maybe(s, "code")) f.code = fourcc_value(s, *c);
  if (auto n = maybe(s, "nth")) f.nth = uint64_t(number(s, *n, 0, INT32_MAX));
  f.answer = code_value(s, need(s, "answer"));
  run.host.inject(f);
  return true;
}

bool play_load(session& run, const step& s) {
  if (run.host.loaded()) throw bad_step(where(s) + ": the add-on is loaded already");
  if (auto c = maybe(s, "application-code"))
    run.host.set_application_code(uint32_t(number(s, *c, 0, UINT32_MAX)));
  if (run.host.load(run.addon)) return true;
  // A failed load makes play return at once, before its closing report, so the transcript and
  // problems are written here.
  run.out << "ERROR " << where(s) << ": " << run.host.load_error() << '\n';
  for (auto& t : run.host.transcript()) run.out << t.kind << ": " << t.text << '\n';
  for (auto& p : run.host.problems()) run.out << "FAIL " << p << '\n';
  return false;
}

bool play_menu_command(session& run, const step& s) {
  run.need_loaded(s);
  auto list = int16_t(number(s, need(s, "list"), INT16_MIN, INT16_MAX));
  auto item = int16_t(number(s, need(s, "item"), INT16_MIN, INT16_MAX));
  auto r = run.host.menu_command(list, item);
  // An empty result means the command was not handled. That is one failure, and expect-answer is
  // then not compared.
  if (!r)
    run.failed(where(s) + ": the add-on did not handle menu " + std::to_string(list) + "/" +
               std::to_string(item));
  else if (auto e = maybe(s, "expect-answer"); e && *r != code_value(s, *e))
    run.failed(where(s) + ": answered " + std::to_string(*r) + ", expected " + *e);
  return true;
}

bool play_processor_fault(session& run, const step& s) {
  processor_fault f{uint32_t(number(s, need(s, "fault-code"), 0, UINT32_MAX)),
                    maybe(s, "op").value_or(""), std::nullopt};
  // An absent code stays nullopt rather than becoming zero, which keeps "not given" apart from a
  // real value.
  if (auto c = maybe(s, "code")) f.code = fourcc_value(s, *c);
  run.host.raise_processor_fault(f);
  return true;
}

bool play_module_command(session& run, const step& s) {
  run.need_loaded(s);
  auto command = fourcc_value(s, need(s, "command"));
  auto version = int32_t(number(s, need(s, "version"), INT32_MIN, INT32_MAX));
  // Only the exact text "true" makes the command silent; a missing attribute compares unequal and
  // leaves it false.
  auto r =
      run.host.module_command(command, version, nullptr, nullptr, maybe(s, "silent") == "true");
  if (!r)
    run.failed(where(s) + ": the add-on did not handle module command " + need(s, "command"));
  else if (auto e = maybe(s, "expect-answer"); e && *r != code_value(s, *e))
    run.failed(where(s) + ": answered " + std::to_string(*r) + ", expected " + *e);
  return true;
}

// One notification per code, all of one element type, between -1 and -2.
bool play_element_batch(session& run, const step& s) {
  run.need_loaded(s);
  auto type = int32_t(number(s, maybe(s, "type").value_or("0"), INT32_MIN, INT32_MAX));
  std::vector<host::notification_record> records;
  std::istringstream codes(need(s, "codes"));
  // Codes are split at white space and keep their order, so "3 7" gives two records. A code that
  // is not a number throws before the batch is sent.
  for (std::string c; codes >> c;) {
    host::notification_record rec;
    rec.set<host::notification::event_code>(int32_t(number(s, c, INT32_MIN, INT32_MAX)));
    // The element type sits in the header embedded in the notification, so its offset is taken
    // from header_offset.
    host::write<host::element_header::type>(rec.data() + host::notification::header_offset, type);
    records.push_back(rec);
  }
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

// Lets a scenario go on after unloading, for example to check the transcript. Steps that call
// need_loaded are refused from then on.
bool play_unload(session& run, const step& s) {
  run.need_loaded(s);
  run.host.unload();
  return true;
}

struct step_kind {
  std::string_view name;
  step_handler play;
};

// Names must match the XML element names exactly. A new kind of step needs a handler and an entry
// here, or play calls it unknown.
constexpr step_kind step_kinds[] = {
    {"absent", play_absent},
    {"fault", play_fault},
    {"load", play_load},
    {"processor-fault", play_processor_fault},
    {"menu-command", play_menu_command},
    {"module-command", play_module_command},
    {"element-batch", play_element_batch},
    {"expect-transcript-contains", play_expect_transcript_contains},
    {"unload", play_unload},
};

const step_kind* kind_of(const step& s) {
  for (const auto& k : step_kinds)
    if (k.name == s.name) return &k;
  return nullptr;
}

}  // namespace

// Returns load_error for an unknown or malformed step, for any standard exception thrown by a
// handler, and for a failed load. Otherwise the result is passed, or check_failed once anything
// has failed.
int play(const std::string& addon, const std::vector<step>& steps, std::ostream& out) {
  session run{addon, Host{}, out};
  try {
    for (auto& s : steps) {
      const step_kind* k = kind_of(s);
      if (!k) throw bad_step(where(s) + ": unknown step");
      // The handler has already written why it stopped, so nothing is added here.
      if (!k->play(run, s)) return load_error;
    }
  } catch (const std::exception& e) {
    out << "ERROR " << e.what() << '\n';
    run.host.unload();
    return load_error;
  }
  // Unloading comes before the report so that whatever it adds to the transcript or the problems
  // is included.
  run.host.unload();
  for (auto& t : run.host.transcript()) out << t.kind << ": " << t.text << '\n';
  // A problem the host noted fails the scenario even when all its steps passed, so the verdict has
  // to be written after this loop.
  for (auto& p : run.host.problems()) run.failed(p);
  out << (run.result == passed ? "PASSED" : "FAILED") << '\n';
  return run.result;
}

// The whole text is parsed before any step plays, so a syntax error at the end keeps even the
// first step from running.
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
  std::ifstream in(path);
  if (!in) {
    out << "ERROR cannot read " << path << '\n';
    return load_error;
  }
  std::stringstream text;
  text << in.rdbuf();
  return play_text(addon, text.str(), out);
}

}  // namespace hostsim::scenario
