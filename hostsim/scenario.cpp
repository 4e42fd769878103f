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
  return static_cast<int32_t>(number(s, text, INT32_MIN, UINT32_MAX));
}

host::fourcc fourcc_value(const step& s, const std::string& text) {
  if (text.size() != 4) throw bad_step(where(s) + ": a four-character code has four characters");
  host::fourcc c = 0;
  for (char ch : text) c = (c << 8) | static_cast<unsigned char>(ch);
  return c;
}

}  // namespace

bool parse(std::string_view xml, std::vector<step>& steps, std::string& error) {
  steps.clear();
  XML_Parser p = XML_ParserCreate("UTF-8");
  parser_state s{p, &steps, 0, {}};
  XML_SetUserData(p, &s);
  XML_SetElementHandler(p, on_start, on_end);
  bool ok = XML_Parse(p, xml.data(), int(xml.size()), 1) != XML_STATUS_ERROR;
  if (!ok)
    error = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " +
            XML_ErrorString(XML_GetErrorCode(p));
  else if (!s.error.empty())
    error = s.error, ok = false;
  XML_ParserFree(p);
  return ok;
}

int play(const std::string& addon, const std::vector<step>& steps, std::ostream& out) {
  int result = passed;
  auto failed = [&](const std::string& text) {
    out << "FAIL " << text << '\n';
    result = check_failed;
  };
  Host host;
  try {
    for (auto& s : steps) {
      if (s.name == "absent") {
        if (host.loaded()) throw bad_step(where(s) + ": slots are chosen before load");
        host.make_absent(need(s, "op"));
      } else if (s.name == "fault") {
        fault f;
        f.op = maybe(s, "op").value_or("");
        if (auto c = maybe(s, "code")) f.code = fourcc_value(s, *c);
        if (auto n = maybe(s, "nth")) f.nth = uint64_t(number(s, *n, 0, INT32_MAX));
        f.answer = code_value(s, need(s, "answer"));
        host.inject(f);
      } else if (s.name == "load") {
        if (host.loaded()) throw bad_step(where(s) + ": the add-on is loaded already");
        if (auto c = maybe(s, "application-code"))
          host.set_application_code(uint32_t(number(s, *c, 0, UINT32_MAX)));
        if (!host.load(addon)) {
          out << "ERROR " << where(s) << ": " << host.load_error() << '\n';
          for (auto& t : host.transcript()) out << t.kind << ": " << t.text << '\n';
          for (auto& p : host.problems()) out << "FAIL " << p << '\n';
          return load_error;
        }
      } else if (s.name == "menu-command") {
        if (!host.loaded()) throw bad_step(where(s) + ": no add-on is loaded");
        auto list = int16_t(number(s, need(s, "list"), INT16_MIN, INT16_MAX));
        auto item = int16_t(number(s, need(s, "item"), INT16_MIN, INT16_MAX));
        auto r = host.menu_command(list, item);
        if (!r)
          failed(where(s) + ": the add-on did not handle menu " + std::to_string(list) + "/" +
                 std::to_string(item));
        else if (auto e = maybe(s, "expect-answer"); e && *r != code_value(s, *e))
          failed(where(s) + ": answered " + std::to_string(*r) + ", expected " + *e);
      } else if (s.name == "processor-fault") {
        processor_fault f{uint32_t(number(s, need(s, "fault-code"), 0, UINT32_MAX)),
                          maybe(s, "op").value_or(""), std::nullopt};
        if (auto c = maybe(s, "code")) f.code = fourcc_value(s, *c);
        host.raise_processor_fault(f);
      } else if (s.name == "module-command") {
        if (!host.loaded()) throw bad_step(where(s) + ": no add-on is loaded");
        auto command = fourcc_value(s, need(s, "command"));
        auto version = int32_t(number(s, need(s, "version"), INT32_MIN, INT32_MAX));
        auto r =
            host.module_command(command, version, nullptr, nullptr, maybe(s, "silent") == "true");
        if (!r)
          failed(where(s) + ": the add-on did not handle module command " + need(s, "command"));
        else if (auto e = maybe(s, "expect-answer"); e && *r != code_value(s, *e))
          failed(where(s) + ": answered " + std::to_string(*r) + ", expected " + *e);
      } else if (s.name == "element-batch") {
        // One notification per code, all of one element type, between -1 and -2.
        if (!host.loaded()) throw bad_step(where(s) + ": no add-on is loaded");
        auto type = int32_t(number(s, maybe(s, "type").value_or("0"), INT32_MIN, INT32_MAX));
        std::vector<host::notification_record> records;
        std::istringstream codes(need(s, "codes"));
        for (std::string c; codes >> c;) {
          host::notification_record rec;
          rec.set<host::notification::event_code>(int32_t(number(s, c, INT32_MIN, INT32_MAX)));
          host::write<host::element_header::type>(rec.data() + host::notification::header_offset,
                                                  type);
          records.push_back(rec);
        }
        if (!host.element_batch(records)) failed(where(s) + ": the add-on did not take the batch");
      } else if (s.name == "expect-transcript-contains") {
        const auto& text = need(s, "text");
        if (!host.transcript_contains(text))
          failed(where(s) + ": the transcript lacks \"" + text + "\"");
      } else if (s.name == "unload") {
        if (!host.loaded()) throw bad_step(where(s) + ": no add-on is loaded");
        host.unload();
      } else {
        throw bad_step(where(s) + ": unknown step");
      }
    }
  } catch (const std::exception& e) {
    out << "ERROR " << e.what() << '\n';
    host.unload();
    return load_error;
  }
  host.unload();
  for (auto& t : host.transcript()) out << t.kind << ": " << t.text << '\n';
  for (auto& p : host.problems()) failed(p);
  out << (result == passed ? "PASSED" : "FAILED") << '\n';
  return result;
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
