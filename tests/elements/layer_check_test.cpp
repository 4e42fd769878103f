// The layer check before an element is placed: a missing, out-of-workspace, locked or hidden
// layer is reported in alerts of fixed texts; the first answer that is not the third button
// ends the check with nothing changed, and only the flags the user agreed to clear are written.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "elements/element_support.h"
#include "host/attribute_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/dialogs/dg.h"
#include "kit/element_fixture.h"
#include "kit/transcript_lines.h"

namespace {

using namespace Archi_frame;
namespace dg = hostsim::dg;

// The three flags are separate bits, so a case can combine them: locked | hidden is 3, and
// clearing only the lock leaves 1.
constexpr int16_t hidden = 1, locked = 2, outside = 4;
// These two bits, 0x110 together, overlap none of the three above. A write-back equal to
// other_bits therefore shows that the check cleared the bit it asked about and kept the rest.
constexpr int16_t other_bits = 0x10 | 0x100;

// The transcript line of a layer alert of the check.
std::string alert(const std::string& message, const std::string& third, int answer) {
  // An empty third text drops its button, so message M answered with 1 ends in "M" [Choose Layer]
  // [Cancel] -> 1. The result is compared whole, so button texts and order matter as much as the
  // message.
  return "alert: alert warning \"Editing...\": \"" + message + "\" [Choose Layer] [Cancel]" +
         (third.empty() ? "" : " [" + third + "]") + " -> " + std::to_string(answer);
}
std::string cleared(int answer) {
  return alert("The former layer of this tool has been cleared. Please choose another layer.", "",
               answer);
}
std::string workspace(int answer) {
  return alert("The layer named \"Walls\" is not in you workspace. Please choose another layer.",
               "", answer);
}
std::string locked_alert(int answer) {
  return alert(
      "The layer named \"Walls\" is locked. Please unlock it or choose another layer for this "
      "tool.",
      "Unlock Layer", answer);
}
std::string hidden_alert(int answer) {
  return alert(
      "The layer named \"Walls\" is hidden. Please show it or choose another layer for this "
      "tool.",
      "Show Layer", answer);
}

// One row is one run of check_layer. The flags go onto the layer before the check, and an empty
// written list means that the check must not write at all, even where the user agreed to a first
// question.
struct layer_case {
  const char* name;
  bool missing;
  int16_t flags;
  std::vector<int16_t> answers;  // the user's buttons, in order
  int16_t result;
  std::vector<std::string> alerts;
  std::vector<int16_t> written;  // flags written back, in order
};

// The lock is asked about before the hidden flag, and agreed clears are gathered into one write.
// With locked | hidden | other_bits, which is 0x113, the answers 3 and 3 give a single write of
// 0x110, not one per alert. With answers 3 and 1 the agreed unlock is dropped. Result 3 also
// stands for a layer that needed no question.
const layer_case cases[] = {
    {"visible_unlocked_in_the_workspace", false, 0, {}, 3, {}, {}},
    {"other_bits_alone_need_nothing", false, other_bits, {}, 3, {}, {}},
    {"missing_asks_to_choose_another", true, 0, {1}, 1, {cleared(1)}, {}},
    {"hidden_and_out_of_the_workspace_asks_about_the_workspace_only",
     false,
     hidden | outside,
     {2},
     2,
     {workspace(2)},
     {}},
    {"locked_unlocked_clears_the_lock_alone",
     false,
     locked | other_bits,
     {3},
     3,
     {locked_alert(3)},
     {other_bits}},
    {"hidden_shown_clears_the_hidden_flag_alone",
     false,
     hidden | other_bits,
     {3},
     3,
     {hidden_alert(3)},
     {other_bits}},
    {"locked_and_hidden_cancelled_asks_nothing_more_and_writes_nothing",
     false,
     locked | hidden,
     {2},
     2,
     {locked_alert(2)},
     {}},
    {"locked_and_hidden_unlocked_but_another_layer_chosen_writes_nothing",
     false,
     locked | hidden,
     {3, 1},
     1,
     {locked_alert(3), hidden_alert(1)},
     {}},
    {"locked_and_hidden_unlocked_and_shown_clears_both",
     false,
     locked | hidden | other_bits,
     {3, 3},
     3,
     {locked_alert(3), hidden_alert(3)},
     {other_bits}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const layer_case& c, std::ostream* os) { *os << c.name; }

class layer_check : public testkit::element_fixture,
                    public ::testing::WithParamInterface<layer_case> {};

TEST_P(layer_check, answers_and_writes_back) {
  const layer_case& c = GetParam();
  auto& tables = host().attributes();
  const int32_t walls = tables.find_name(2, "Walls");
  // The index is used for the setup, the record and the expectations below, so the test stops here
  // if the lookup fails.
  ASSERT_GT(walls, 0);
  tables.set_layer_flags(walls, c.flags);
  host::element_record record;
  record.set<host::element_header::type>(19);
  // Index 99 must belong to no layer in the simulated project, or the missing case would find a
  // real one.
  record.set<host::element_header::layer>(int16_t(c.missing ? 99 : walls));
  // The element copies the record when it is built, so the type and the layer have to be set
  // before this line.
  element_support::whole_record_element element(record, nullptr);
  // Alerts are answered while check_layer runs, so the answers are queued beforehand, in the order
  // in which the questions are expected.
  for (int16_t a : c.answers) dg::script_alert(a);

  EXPECT_EQ(element.check_layer(), c.result);

  EXPECT_THAT(testkit::lines(host(), {"alert"}), ::testing::ElementsAreArray(c.alerts));
  std::vector<int16_t> written;
  // Each write must name the layer under test; the flags are then compared as a list, which
  // catches an extra write as well as a wrong value.
  for (const auto& w : tables.layer_writes) {
    EXPECT_EQ(w.index, walls);
    written.push_back(w.flags);
  }
  EXPECT_EQ(written, c.written);
  if (!c.missing) {
    // The table must end with the last flags written, or with the starting flags when nothing was
    // to be written.
    EXPECT_EQ(tables.layer_flags_of(walls), c.written.empty() ? c.flags : c.written.back());
  }
  EXPECT_THAT(dg::errors(), ::testing::IsEmpty()) << "every scripted answer was used";
}

// The case name becomes the last part of the test's name, so it has to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(layers, layer_check, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A write-back the host refuses goes unnoticed: the check still answers 3.
class layer_check_write : public testkit::element_fixture {};

TEST_F(layer_check_write, a_refused_write_back_still_answers_the_third_button) {
  auto& tables = host().attributes();
  const int32_t walls = tables.find_name(2, "Walls");
  tables.set_layer_flags(walls, locked);
  host::element_record record;
  record.set<host::element_header::type>(19);
  record.set<host::element_header::layer>(int16_t(walls));
  element_support::whole_record_element element(record, nullptr);
  host().inject({"attribute_modify", std::nullopt, 0, host::err_generic});
  dg::script_alert("Unlock Layer");
  // The answer 3 reports what the user chose, not that the write succeeded. A caller can't
  // conclude from it that the layer is now unlocked, as the flags checked next show.
  EXPECT_EQ(element.check_layer(), 3);
  EXPECT_EQ(tables.layer_flags_of(walls), locked);
}

// A layer name that fills its field without a terminator is read within the field.
int32_t unterminated_layer(host::module_token, void* record) {
  host::attribute_record r(record);
  // The lock makes the check raise an alert, and the alert's text quotes the name under test.
  r.set<host::attribute_header::flags>(locked);
  // The whole field is filled with no zero byte left, so code that looks for a terminator without
  // a limit would run on into the bytes after it.
  std::memset(r.data() + host::attribute_header::name::offset, 'n',
              host::attribute_header::name_size);
  std::memcpy(record, r.data(), host::attribute::size);
  return host::no_error;
}

TEST_F(layer_check_write, a_layer_name_without_terminator_is_read_within_its_field) {
  // With the slot redirected, the reply doesn't depend on the index, so the layer 1 used below
  // need not exist in the project.
  redirect(host::slot::attribute_get, reinterpret_cast<void*>(&unterminated_layer));
  host::element_record record;
  record.set<host::element_header::type>(19);
  record.set<host::element_header::layer>(1);
  element_support::whole_record_element element(record, nullptr);
  dg::script_alert("Cancel");
  EXPECT_EQ(element.check_layer(), 2);
  const std::string name(host::attribute_header::name_size, 'n');
  // The quotes on both sides pin the length: a name one character shorter or longer than name_size
  // would not match.
  EXPECT_THAT(testkit::lines(host(), {"alert"}),
              ::testing::ElementsAre(::testing::HasSubstr("\"" + name + "\" is locked.")));
}

}  // namespace
