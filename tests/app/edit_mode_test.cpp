// The tool edit mode: the value written into "velt_edit_mode" through one parameter exchange, the
// redraw by the window in front, and the answer when a step of the exchange fails.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/charset.h"
#include "framework/library/edit_mode.h"
#include "framework/library/project.h"
#include "host/library_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameter_exchange.h"
#include "project_host_fixture.h"

using namespace Archi_frame;
namespace ex = hostsim::parameter_exchange;
namespace pc = host::parameter_change;
using strings = std::vector<std::string>;

namespace {

// A code no step answers on its own.
constexpr int32_t refused = host::code(0x81060077);

// Keeps one library part whose default parameters receive the edit mode, and one project that
// writes them. Tests compare the defaults, the host calls since the last mark and the redraw
// requests.
class edit_mode_test : public project_host_test {
 protected:
  void SetUp() override {
    project_host_test::SetUp();
    // The part has to exist before a test sets a mode, because the project first searches the
    // library for it.
    part_ = ex::add_edit_mode_part();
    // Values the other types must leave as they are.
    hostsim::parameter_list& defaults = defaults_of_part();
    for (auto& p : defaults) {
      if (p.name() == "EditModeIntVal") p.record.set<host::parameter::number>(41.0);
      if (p.name() == "EditModeRealVal") p.record.set<host::parameter::number>(-0.5);
    }
    // Each successful exchange writes into the part's defaults, so tests that loop over cases copy
    // this snapshot back before every case.
    initial_ = defaults;
    project_.emplace(0, nullptr);
    // The plan is fetched ahead of the mark, so that the host calls it causes are not counted as
    // part of a test.
    project_->get_plan();
    mark();
  }
  void TearDown() override {
    // The project goes first, while the host it works with is still up and before the base fixture
    // looks for anything left over.
    project_.reset();
    project_host_test::TearDown();
  }

  // Looks the part up anew on every call, so it must not be used after the library has been
  // cleared.
  hostsim::parameter_list& defaults_of_part() { return hostsim::library::find(part_)->parameters; }
  void window(uint32_t kind) { host().elements().dbs().window.kind = kind; }
  const std::vector<std::string>& redraws() { return host().elements().dbs().requests; }
  // The result of the search is dereferenced unchecked, so the name must be a parameter the part
  // really has.
  const hostsim::stored_parameter& kept(const char* name) {
    return *hostsim::find_parameter(defaults_of_part(), name);
  }
  // The exchange's calls: its family codes and the list releases, in order.
  strings exchange_calls() {
    strings out;
    for (const auto& c : calls())
      if (c == "OPAR" || c == "GPAR" || c == "CHGP" || c == "CPAR" || c == "dispose_parameter_list")
        out.push_back(c);
    return out;
  }

  int32_t part_ = 0;
  hostsim::parameter_list initial_;
  std::optional<Archi_project> project_;
};

// Open, read, four changes, read again, close. Each of the two reads hands out a list, and both
// are released only after the close.
const strings clean_exchange = {"OPAR",
                                "GPAR",
                                "CHGP",
                                "CHGP",
                                "CHGP",
                                "CHGP",
                                "GPAR",
                                "CPAR",
                                "dispose_parameter_list",
                                "dispose_parameter_list"};

// One row per value type. An empty text marks a number case, so a text row needs a non-empty text.
// The last three fields are the part's values afterwards, including the two that must not change.
struct type_case {
  const char* name;
  std::function<int32_t(Archi_project&)> set;
  const char* type_text;
  const char* value_parameter;
  double number;
  std::u16string text;
  double int_after, real_after;
  std::u16string text_after;
};

// The values 41 and -0.5 are those planted in SetUp and return wherever a row does not write them.
// The text row goes in as single bytes and comes out as UTF-16: byte 0xfc becomes U+00FC.
const type_case type_cases[] = {
    {"integer", [](Archi_project& p) { return p.set_edit_mode_integer(u"Cut", -7); }, "Integer",
     "EditModeIntVal", -7.0, u"", -7.0, -0.5, u""},
    {"real", [](Archi_project& p) { return p.set_edit_mode_real(u"Cut", 2.25); }, "Real",
     "EditModeRealVal", 2.25, u"", 41.0, 2.25, u""},
    {"text", [](Archi_project& p) { return p.set_edit_mode_text(u"Cut", "Gr\xfcn"); }, "String",
     "EditModeStrVal", 0.0, u"Gr\u00fcn", 41.0, -0.5, u"Gr\u00fcn"},
};

TEST_F(edit_mode_test, each_type_writes_four_parameters_in_one_exchange) {
  for (const type_case& c : type_cases) {
    SCOPED_TRACE(c.name);
    // The recorded changes, the defaults and the redraws would otherwise carry over from the
    // previous row.
    ex::current().changes.clear();
    defaults_of_part() = initial_;
    host().elements().dbs().requests.clear();
    mark();
    EXPECT_EQ(c.set(*project_), host::no_error);
    EXPECT_EQ(calls().front(), "libpart_search");
    EXPECT_EQ(exchange_calls(), clean_exchange);

    const auto& changes = ex::current().changes;
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].name, "EditModeName");
    EXPECT_EQ(changes[0].text, u"Cut");
    EXPECT_EQ(changes[1].name, "EditModeType");
    EXPECT_EQ(changes[1].text, Archi_frame::widen(c.type_text));
    // Only this third change depends on the type. The other two value parameters are not sent at
    // all, which is why they keep their old contents.
    EXPECT_EQ(changes[2].name, c.value_parameter);
    EXPECT_EQ(changes[2].kind, c.text.empty() ? pc::number_value : pc::text_value);
    EXPECT_EQ(changes[2].number, c.number);
    EXPECT_EQ(changes[2].text, c.text);
    // The set mark is sent last, after the name, type and value it refers to.
    EXPECT_EQ(changes[3].name, "EditModeSet");
    EXPECT_EQ(changes[3].kind, pc::number_value);
    EXPECT_EQ(changes[3].number, 1.0);
    for (const auto& change : changes) EXPECT_EQ(change.answer, host::no_error) << change.name;

    EXPECT_EQ(kept("EditModeIntVal").number(), c.int_after);
    EXPECT_EQ(kept("EditModeRealVal").number(), c.real_after);
    EXPECT_EQ(kept("EditModeStrVal").text(), c.text_after);
    EXPECT_EQ(kept("EditModeSet").number(), 1.0);
  }
}

TEST_F(edit_mode_test, sections_and_elevations_are_rebuilt_other_windows_regenerated) {
  // Kinds 2 and 10 ask for RBDB. The others, including a kind of 0, fall to the RBLD request, and
  // each call makes exactly one request.
  const std::pair<uint32_t, const char*> cases[] = {
      {1, "RBLD 1"}, {2, "RBDB"}, {10, "RBDB"}, {3, "RBLD 1"}, {0, "RBLD 1"}};
  for (const auto& [kind, redraw] : cases) {
    SCOPED_TRACE(kind);
    window(kind);
    host().elements().dbs().requests.clear();
    EXPECT_EQ(project_->set_edit_mode_integer(u"Cut", 1), host::no_error);
    EXPECT_EQ(redraws(), strings{redraw});
  }
}

TEST_F(edit_mode_test, a_missing_part_is_answered_before_any_exchange) {
  // With no part to be found the call ends after the search: no exchange is opened and, unlike
  // after a failed exchange, nothing is redrawn.
  hostsim::library::clear();
  EXPECT_EQ(project_->set_edit_mode_integer(u"Cut", 1), host::err_libpart_not_found);
  EXPECT_EQ(calls(), strings{"libpart_search"});
  EXPECT_TRUE(redraws().empty());
}

// The nth call with the given code is refused, counted from 1. The exchange field lists the calls
// that must still happen around that failure.
struct failure_case {
  const char* name;
  host::fourcc code;
  uint64_t nth;
  strings exchange;
  bool changed;  // the value reached the part's defaults
};

TEST_F(edit_mode_test, the_first_failure_of_the_exchange_is_answered_after_close_and_redraw) {
  // A refused change does not stop the remaining changes, and once the exchange is open it is
  // closed whatever failed. A release is expected only for a read that succeeded. The value
  // arrives with the close: it is stored after a failed second read, but lost when the close
  // itself is refused.
  const failure_case cases[] = {
      {"opening", 'OPAR', 1, {"OPAR"}, false},
      {"first read", 'GPAR', 1, {"OPAR", "GPAR", "CPAR"}, false},
      {"second change",
       'CHGP',
       2,
       {"OPAR", "GPAR", "CHGP", "CHGP", "CHGP", "CHGP", "GPAR", "CPAR", "dispose_parameter_list",
        "dispose_parameter_list"},
       true},
      {"last change",
       'CHGP',
       4,
       {"OPAR", "GPAR", "CHGP", "CHGP", "CHGP", "CHGP", "CPAR", "dispose_parameter_list"},
       true},
      {"second read",
       'GPAR',
       2,
       {"OPAR", "GPAR", "CHGP", "CHGP", "CHGP", "CHGP", "GPAR", "CPAR", "dispose_parameter_list"},
       true},
      {"closing", 'CPAR', 1, clean_exchange, false},
  };
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every case with no exchange open, whatever the one before left behind.
    if (ex::is_open()) ex::close();
    defaults_of_part() = initial_;
    host().elements().dbs().requests.clear();
    host().inject({"utility_call", c.code, c.nth, refused});
    mark();
    EXPECT_EQ(project_->set_edit_mode_integer(u"Cut", 5), refused);
    // Takes the fault away before the results are read, so it cannot touch the checks or the next
    // case.
    host().clear_faults();
    EXPECT_EQ(exchange_calls(), c.exchange);
    EXPECT_EQ(redraws(), strings{"RBLD 1"}) << "the views are redrawn whatever the exchange did";
    // 5 is the value just sent and 41 the one from SetUp. After a refused last change it is
    // already 5, because the value is the third change and the set mark the fourth.
    EXPECT_EQ(kept("EditModeIntVal").number(), c.changed ? 5.0 : 41.0);
  }
}

TEST_F(edit_mode_test, the_window_reads_code_after_a_clean_exchange) {
  // The window in front is read after the exchange has been closed. Its failure becomes the answer
  // although the value is already stored, so an error code does not prove that nothing was
  // written.
  host().inject({"database_call", 'GWIN', 1, refused});
  EXPECT_EQ(project_->set_edit_mode_real(u"Cut", 1.5), refused);
  EXPECT_TRUE(redraws().empty()) << "no window, no redraw";
  EXPECT_EQ(kept("EditModeRealVal").number(), 1.5);
}

TEST_F(edit_mode_test, texts_and_names_that_do_not_fit_are_refused_before_the_host) {
  // 255 characters are the longest that fit, for the text and for the name alike. One more is
  // refused as a whole and not cut short.
  EXPECT_EQ(project_->set_edit_mode_text(u"Cut", std::string(255, 'a')), host::no_error);
  EXPECT_EQ(kept("EditModeStrVal").text(), std::u16string(255, u'a'));
  EXPECT_EQ(project_->set_edit_mode_integer(std::u16string(255, u'n'), 1), host::no_error);
  EXPECT_EQ(kept("EditModeName").text(), std::u16string(255, u'n'));
  mark();
  EXPECT_EQ(project_->set_edit_mode_text(u"Cut", std::string(256, 'a')), host::err_bad_parameter);
  EXPECT_EQ(project_->set_edit_mode_integer(std::u16string(256, u'n'), 1), host::err_bad_parameter);
  Archi_edit_mode_value unterminated;
  unterminated.name = u"Cut";
  unterminated.type = Archi_edit_mode_value::text;
  // Fills the whole buffer so that no terminator is left in it. apply_edit_mode takes a ready-made
  // value and has to notice this itself.
  unterminated.value.fill('a');
  EXPECT_EQ(project_->apply_edit_mode(unterminated), host::err_bad_parameter);
  Archi_edit_mode_value unknown_type;
  // 3 lies outside the integer, real and text types.
  unknown_type.type = 3;
  EXPECT_EQ(project_->apply_edit_mode(unknown_type), host::err_bad_parameter);
  EXPECT_TRUE(calls().empty());
}

TEST_F(edit_mode_test, lists_are_released_whatever_the_host_hands_out_or_takes_back) {
  // The reads succeed but bring no list. The exchange must still run to its close, with nothing to
  // release.
  ex::current().hand_out_no_list = true;
  EXPECT_EQ(project_->set_edit_mode_integer(u"Cut", 3), host::no_error);
  EXPECT_EQ(count_of("dispose_parameter_list"), 0) << "no list, nothing to release";
  EXPECT_EQ(count_of("CPAR"), 1);
  ex::current().hand_out_no_list = false;

  // A host that will not take a list back: freed here, nothing left (the fixture checks).
  const std::size_t before = held();
  // An nth of 0 refuses every release. That refusal does not become the answer of the call, and
  // the memory must be back at its earlier level all the same.
  host().inject({"dispose_parameter_list", std::nullopt, 0, refused});
  EXPECT_EQ(project_->set_edit_mode_integer(u"Cut", 4), host::no_error);
  host().clear_faults();
  // The first run released nothing, so both counted calls belong to the second one.
  EXPECT_EQ(count_of("dispose_parameter_list"), 2);
  EXPECT_EQ(held(), before);
}

}  // namespace
