// The built-in library's master script (FILE 140) run on a small interpreter of the statements it
// uses: the user global variable it marks (11 to 20, 18 by default or when the number read from
// "velt_globVar.txt" is outside), the "VQ:" prefix it restores and the fifth character it sets.
#include <gmock/gmock.h>

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "hostsim/library/builtin_library.h"
#include "kit/hostsim_fixture.h"

namespace {

using value = std::variant<double, std::string>;

// Runs the script with the file's one value (none: no file) over the user globals.
class script_run {
 public:
  script_run(std::optional<std::string> file, std::map<std::string, value> globals)
      : file_(std::move(file)), vars_(std::move(globals)) {}

  // Splits the script into stripped lines and interprets them from the first. Use an object for
  // one run only, because lines_ is appended to and never cleared. The returned reference points
  // into this object and lives no longer than it does.
  const std::map<std::string, value>& run(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines_.push_back(strip(line));
    std::size_t at = 0;
    block(at, false);
    return vars_;
  }

 private:
  // Without its comment (from "!" outside a text) and surrounding blanks.
  static std::string strip(const std::string& line) {
    // The flag flips at each quote, so X = "a!b" ! note keeps the first "!" and is cut at the
    // second.
    bool in_text = false;
    std::size_t end = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') in_text = !in_text;
      if (line[i] == '!' && !in_text) {
        end = i;
        break;
      }
    }
    std::string s = line.substr(0, end);
    const auto b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    // A line of blanks or of comment alone becomes empty, and block() passes over it.
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
  }

  // Statements up to the ENDIF of an open IF (or the end), run or skipped.
  void block(std::size_t& at, bool skip) {
    // The index is shared with the nested calls, so when an inner block returns at its ENDIF, the
    // outer one goes on with the line after it.
    while (at < lines_.size()) {
      const std::string line = lines_[at++];
      if (line.empty()) continue;
      if (line == "ENDIF") return;
      if (line.rfind("IF ", 0) == 0) {
        // A THEN that ends the line opens a block closed by ENDIF; otherwise the one statement
        // follows on the same line. In IF A = 1 THEN B = 2 the word is found at 8, giving the
        // condition A = 1 and the statement B = 2.
        const auto then = line.rfind(" THEN");
        const bool whole_line = then + 5 == line.size();
        const auto then_word = line.find(" THEN ");
        const std::string condition = line.substr(3, (whole_line ? then : then_word) - 3);
        // A condition inside a skipped block is not evaluated, since an INPUT in it would change a
        // variable.
        const bool holds = !skip && truth(evaluate(condition));
        // The recursion is needed even when skipping: it pairs each inner ENDIF with its own IF,
        // so the outer block does not end too early.
        if (whole_line)
          block(at, !holds);
        else if (holds)
          statement(line.substr(then_word + 6));
        continue;
      }
      if (!skip) statement(line);
    }
  }

  void statement(const std::string& s) {
    // The file is only a value held in memory, so there is nothing to close.
    if (s.rfind("CLOSE ", 0) == 0) return;
    // The first " = " separates the target from the expression; later ones are left to
    // comparison().
    const auto eq = s.find(" = ");
    if (eq == std::string::npos) throw std::runtime_error("unknown statement: " + s);
    vars_[s.substr(0, eq)] = evaluate(s.substr(eq + 3));
  }

  // A text used as a condition throws std::bad_variant_access, which fails the test.
  static bool truth(const value& v) { return std::get<double>(v) != 0; }

  // Parses and computes in one pass over text_ and pos_. Binding grows tighter from either()
  // through both(), comparison() and sum() to primary(). Text left unread at the end is an error,
  // so unsupported syntax cannot pass unnoticed.
  value evaluate(const std::string& text) {
    text_ = text;
    pos_ = 0;
    value v = either();
    blanks();
    if (pos_ != text_.size()) throw std::runtime_error("left over: " + text_.substr(pos_));
    return v;
  }

  void blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // Compares characters without looking for a word's end, so it is asked for OR or AND only after
  // a complete operand. Blanks are consumed even when the word is not there.
  bool take(const std::string& word) {
    blanks();
    if (text_.compare(pos_, word.size(), word) != 0) return false;
    pos_ += word.size();
    return true;
  }

  value either() {
    value v = both();
    while (take("OR")) {
      // The right side is always evaluated, because reading it is what moves pos_ past it; both()
      // does the same for AND.
      const value w = both();
      v = double(truth(v) || truth(w));
    }
    return v;
  }
  value both() {
    value v = comparison();
    while (take("AND")) {
      const value w = comparison();
      v = double(truth(v) && truth(w));
    }
    return v;
  }
  value comparison() {
    const value a = sum();
    // The two-character operators come first, or "<=" would be taken as "<" with a stray "="
    // behind it.
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
      if (!take(op)) continue;
      const value b = sum();
      const std::string o = op;
      // Equality accepts mixed kinds: a number and a text are simply unequal. The ordering
      // operators need two numbers and throw on a text.
      if (o == "=") return double(a == b);
      if (o == "<>") return double(a != b);
      const double x = std::get<double>(a), y = std::get<double>(b);
      return double(o == "<" ? x < y : o == ">" ? x > y : o == "<=" ? x <= y : x >= y);
    }
    return a;
  }
  // Works from left to right, so 10 - 3 - 2 gives 5. The left operand decides whether "+" joins
  // texts or adds numbers, and a right operand of the other kind throws.
  value sum() {
    value v = primary();
    for (;;) {
      if (take("+")) {
        const value w = primary();
        if (std::holds_alternative<std::string>(v))
          v = std::get<std::string>(v) + std::get<std::string>(w);
        else
          v = std::get<double>(v) + std::get<double>(w);
      } else if (take("-")) {
        v = std::get<double>(v) - std::get<double>(primary());
      } else {
        return v;
      }
    }
  }
  value primary() {
    blanks();
    if (take("(")) {
      value v = either();
      if (!take(")")) throw std::runtime_error("missing )");
      return v;
    }
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const auto end = text_.find('"', pos_ + 1);
      const std::string s = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      return s;
    }
    if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      std::size_t used = 0;
      // std::stod reports how many characters it read, which is how far pos_ must move.
      const double d = std::stod(text_.substr(pos_), &used);
      pos_ += used;
      return d;
    }
    std::string name;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      name += text_[pos_++];
    if (name.empty()) throw std::runtime_error("no value at: " + text_.substr(pos_));
    // A name with no bracket after it is a variable, and one never assigned reads as the number 0.
    if (!take("(")) {
      auto it = vars_.find(name);
      return it == vars_.end() ? value(0.0) : it->second;
    }
    std::vector<std::string> raw;  // INPUT's last argument names the variable it fills
    std::vector<value> args;
    do {
      blanks();
      const std::size_t from = pos_;
      // The fourth argument is kept as a name instead of being evaluated, since call() has to
      // write to that variable. The 0 added to args only holds its place.
      if (name == "INPUT" && args.size() == 3) {
        while (pos_ < text_.size() && text_[pos_] != ')') ++pos_;
        raw.push_back(text_.substr(from, pos_ - from));
        args.emplace_back(0.0);
      } else {
        args.push_back(either());
      }
    } while (take(","));
    if (!take(")")) throw std::runtime_error("missing ) after " + name);
    return call(name, args, raw);
  }

  // Arguments arrive already evaluated. A function outside this set throws, so a script that
  // starts using another one fails here.
  value call(const std::string& f, const std::vector<value>& a,
             const std::vector<std::string>& raw) {
    if (f == "OPEN") return file_ ? 1.0 : -1.0;
    if (f == "INPUT") {
      if (!file_) return 0.0;
      double d = 0;
      std::size_t used = 0;
      try {
        d = std::stod(*file_, &used);
      } catch (...) {
        used = 0;
      }
      // The value is a number only if std::stod consumed all of it: "12" is stored as 12, while
      // "many" is stored as text. VARTYPE lets the script tell them apart.
      vars_[raw[0]] = used == file_->size() && used > 0 ? value(d) : value(*file_);
      return 1.0;
    }
    if (f == "VARTYPE") return std::holds_alternative<double>(a[0]) ? 1.0 : 2.0;
    if (f == "INT") return std::floor(std::get<double>(a[0]));
    if (f == "STRLEN") return double(std::get<std::string>(a[0]).size());
    if (f == "STRSUB") {
      const std::string& s = std::get<std::string>(a[0]);
      // Positions count from 1: start 5 and count 1 on "VQ:01" give "1". A start outside the text
      // gives an empty text, and a count past the end is cut short.
      const auto start = int64_t(std::get<double>(a[1])), count = int64_t(std::get<double>(a[2]));
      if (start < 1 || count < 1 || start > int64_t(s.size())) return std::string();
      return s.substr(std::size_t(start - 1), std::size_t(count));
    }
    throw std::runtime_error("unknown function " + f);
  }

  // Empty means that there is no file: OPEN then answers -1 and INPUT 0.
  std::optional<std::string> file_;
  std::map<std::string, value> vars_;
  std::vector<std::string> lines_;
  std::string text_;
  std::size_t pos_ = 0;
};

const std::string fresh_marker = "VQ:01000000000000000000";

struct rule_case {
  const char* label;
  std::optional<std::string> file;
  std::map<std::string, value> before;  // user globals
  int expected_variable;
  std::string expected_marker;
};
// GoogleTest finds this through the type's namespace and shows the label instead of the raw bytes
// of the case.
void PrintTo(const rule_case& c, std::ostream* out) { *out << c.label; }

class covering_library_master_script : public testkit::hostsim_fixture,
                                       public ::testing::WithParamInterface<rule_case> {
 protected:
  std::string script() {
    for (const auto& f : hostsim::builtin_library::files())
      if (f.resource == 140) return f.bytes;
    return "";
  }
};

TEST_P(covering_library_master_script, marks_its_user_global) {
  const auto& c = GetParam();
  const std::string text = script();
  ASSERT_FALSE(text.empty());
  std::map<std::string, value> globals;
  // All ten start as texts, because an unset variable would read as a number, on which STRLEN and
  // STRSUB throw. The case's own values then replace some of them.
  for (int i = 11; i <= 20; ++i) globals["GLOB_USER_" + std::to_string(i)] = std::string();
  for (const auto& [k, v] : c.before) globals[k] = v;
  // The run works on a copy, so globals stays the baseline for the variables that must not change.
  script_run run(c.file, globals);
  const auto& after = run.run(text);
  // Checking all ten also catches a script that marks the right variable and a second one besides.
  for (int i = 11; i <= 20; ++i) {
    const std::string name = "GLOB_USER_" + std::to_string(i);
    SCOPED_TRACE(name);
    if (i == c.expected_variable)
      EXPECT_EQ(std::get<std::string>(after.at(name)), c.expected_marker);
    else
      EXPECT_EQ(after.at(name), globals.at(name)) << "left alone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    rules, covering_library_master_script,
    ::testing::Values(rule_case{"no_file", std::nullopt, {}, 18, fresh_marker},
                      rule_case{"chosen_in_the_file", "12", {}, 12, fresh_marker},
                      rule_case{"a_tenth_short_rounds_up", "12.95", {}, 13, fresh_marker},
                      rule_case{"just_below_11", "10.85", {}, 18, fresh_marker},
                      rule_case{"lowest", "10.9", {}, 11, fresh_marker},
                      rule_case{"highest", "20", {}, 20, fresh_marker},
                      rule_case{"above_20", "21", {}, 18, fresh_marker},
                      rule_case{"rounded_past_20", "20.95", {}, 18, fresh_marker},
                      rule_case{"no_number", "many", {}, 18, fresh_marker},
                      rule_case{"other_add_ons_keep_their_digits",
                                std::nullopt,
                                {{"GLOB_USER_18", std::string("VQ:10100000000000000001")}},
                                18,
                                "VQ:11100000000000000001"},
                      rule_case{"a_foreign_text_is_replaced",
                                "15",
                                {{"GLOB_USER_15", std::string("XQ:11111111111111111111")}},
                                15,
                                fresh_marker}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
