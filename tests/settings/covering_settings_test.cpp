// The covering settings chooser run in the test program against the simulated host, with the
// add-on module loaded for its resources (the layer alerts): the per-kind cache, the deep copies
// it hands out, and the layer checks with their alerts and repairs.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Src/settings/covering_settings.h"
#include "framework/elements/memo_release.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/library_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/library/builtin_library.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/library/parameters.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "hostsim/project/teamwork.h"
#include "hostsim/project/workspace.h"
#include "kit/element_fixture.h"
#include "kit/hostsim_fixture.h"
#include "kit/transcript_lines.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

namespace eh = host::element_header;
namespace sd = hostsim::settings_dialog;
using library_index_field = host::field<int32_t, 264>;
constexpr int16_t coverings_layer = 3;  // "Coverings" of the default project

// An answer that picks a layer and leaves the kind at its default, which these tests use as an OK.
sd::answer ok_on(int16_t layer) {
  sd::answer a;
  a.layer = layer;
  return a;
}
sd::answer cancelled() {
  sd::answer a;
  a.what = sd::answer::kind::cancel;
  return a;
}

// Calls the chooser directly from the test program. record_ and memo_ are the caller's side of the
// call, and the cache is state outside the fixture that outlives a single call.
class covering_settings_chooser : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    // Comes after the base SetUp and before the first host_ call below, which goes through the
    // forwarders.
    connect_forwarders();
    ASSERT_EQ(host_undo_open(u"Test"), host::no_error);
  }
  // The memo and the cache both hold host memory, so they are released before the base TearDown.
  // Clearing the cache also keeps one test's choice from becoming the next test's starting point.
  void TearDown() override {
    Archi_frame::release_memo(memo_);
    covering_settings::release_cache();
    if (host().undo_step_open()) host_undo_close();
    // What this test's code left live shows as a leak when the host takes the module down.
    hostsim_fixture::TearDown();
  }

  // Answers the library index of the chosen object, or -1. A successful call fills memo_ with
  // handles the test owns, so a test that chooses again releases memo_ first.
  int32_t choose(int32_t kind) { return choose_covering_settings(kind, record_, memo_); }
  // The alert lines of the transcript, starting at line number from; 0 takes the whole transcript.
  std::vector<std::string> alerts(std::size_t from) {
    return testkit::lines(host(), {"alert"}, from);
  }
  int16_t layer_flags(int16_t layer) { return host().attributes().layer_flags_of(layer); }

  host::element_record record_;
  host::element_memo_record memo_;
};

TEST_F(covering_settings_chooser, cancel_answers_minus_1_and_leaves_record_memo_and_cache) {
  // A marker value: it survives only if the cancelled call leaves the caller's record alone.
  record_.set<eh::story>(7);
  sd::script(cancelled());
  EXPECT_EQ(choose(covering_kind::column), -1);
  EXPECT_EQ(record_.get<eh::story>(), 7);
  EXPECT_EQ(memo_, host::element_memo_record());
  EXPECT_FALSE(covering_settings::cached(covering_kind::column).valid);
  ASSERT_EQ(sd::history().size(), 1u);
  EXPECT_EQ(sd::history()[0].type, 6u);
  EXPECT_EQ(sd::history()[0].variation, host::fourcc('VCCV'));
}

TEST_F(covering_settings_chooser, a_kind_outside_0_to_3_answers_minus_1_without_a_dialog) {
  // The valid kinds are 0 to 3, so -1 and 4 are the nearest values outside on either side.
  for (int32_t kind : {-1, 4, 1000}) EXPECT_EQ(choose(kind), -1) << kind;
  EXPECT_TRUE(sd::history().empty());
}

TEST_F(covering_settings_chooser, each_kind_opens_the_dialog_of_its_object_type) {
  // Indexed by kind, so the order matters: wall 0, slab 1, roof 2, column 3.
  const host::fourcc signatures[] = {'VWCV', 'VSCV', 'VRCV', 'VCCV'};
  for (int32_t kind = 0; kind < covering_kind::count; ++kind) {
    sd::script(ok_on(coverings_layer));
    const int32_t index = choose(kind);
    EXPECT_GT(index, 0) << kind;
    EXPECT_EQ(record_.get<eh::variation>(), signatures[kind]);
    EXPECT_EQ(record_.get<eh::layer>(), coverings_layer);
    EXPECT_EQ(record_.get<library_index_field>(), index);
    EXPECT_EQ(sd::history().back().variation, signatures[kind]);
    EXPECT_TRUE(covering_settings::cached(kind).valid);
    // The next pass fills memo_ again, which would lose this pass's handles and show as a leak.
    Archi_frame::release_memo(memo_);
  }
}

TEST_F(covering_settings_chooser, the_memo_handed_out_and_the_cached_one_are_deep_copies) {
  sd::script(ok_on(coverings_layer));
  ASSERT_NE(choose(covering_kind::column), -1);
  const auto& slot = covering_settings::cached(covering_kind::column);
  // A handle points to a pointer to the data, so both levels matter here: the handles must differ,
  // and a write through one must not show in the other's bytes.
  HostHandle mine = memo_.get<host::element_memo::parameters>();
  HostHandle cached = slot.memo.get<host::element_memo::parameters>();
  ASSERT_TRUE(mine && cached);
  EXPECT_NE(mine, cached);
  ASSERT_EQ(BMGetHandleSize(mine), BMGetHandleSize(cached));
  // A snapshot of the cached bytes, taken before the caller's copy is changed.
  const std::vector<char> before(*cached, *cached + BMGetHandleSize(cached));
  (*mine)[host::parameter::name_offset] = 'X';  // the first parameter's name
  EXPECT_EQ(std::vector<char>(*cached, *cached + BMGetHandleSize(cached)), before);
}

TEST_F(covering_settings_chooser, after_ok_the_next_use_starts_from_the_cached_settings) {
  sd::script(ok_on(coverings_layer));
  ASSERT_NE(choose(covering_kind::slab), -1);
  Archi_frame::release_memo(memo_);
  // The second dialog is cancelled, so whatever the cache holds afterwards can only come from the
  // first OK.
  sd::script(cancelled());
  EXPECT_EQ(choose(covering_kind::slab), -1);
  // A cancelled later use keeps what was chosen before.
  EXPECT_TRUE(covering_settings::cached(covering_kind::slab).valid);
  EXPECT_EQ(covering_settings::cached(covering_kind::slab).record.get<eh::layer>(),
            coverings_layer);
}

TEST_F(covering_settings_chooser, a_failing_dialog_answers_minus_1) {
  sd::answer failing;
  // A dialog that fails has the same result as a cancelled one: -1 and nothing cached.
  failing.what = sd::answer::kind::error;
  sd::script(failing);
  EXPECT_EQ(choose(covering_kind::wall), -1);
  EXPECT_FALSE(covering_settings::cached(covering_kind::wall).valid);
}

// ---- The first use of a kind resets the object type's defaults from the built-in part.

struct first_use_case {
  const char* label;
  int32_t kind;
  host::fourcc signature;
  // Resource number of the built-in part; the test turns it into a library index with
  // part_of_resource.
  int16_t file;
};
// GoogleTest finds this overload by argument type and prints the label in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const first_use_case& c, std::ostream* out) { *out << c.label; }

// WithParamInterface adds the parameter to a fixture that is also used by plain TEST_F tests.
class covering_settings_first_use : public covering_settings_chooser,
                                    public ::testing::WithParamInterface<first_use_case> {
 protected:
  // A reference to the host's own defaults, so what set_default_height stores is what the next
  // choose call meets.
  hostsim::memo_parts& defaults_memo() {
    return host().elements().default_memo(6, GetParam().signature);
  }
  // "ZZYZX" of the object type's defaults, as an earlier session of the user left it.
  void set_default_height(double value) {
    hostsim::parameter_list list = hostsim::kept_parameters(defaults_memo());
    for (auto& p : list)
      if (p.name() == "ZZYZX") p.record.set<host::parameter::number>(value);
    // The edited list has to be stored back for the host's defaults to take the new value.
    hostsim::keep_parameter_list(list, defaults_memo());
  }
  double default_height() {
    const auto list = hostsim::kept_parameters(defaults_memo());
    const auto* p = hostsim::find_parameter(list, "ZZYZX");
    // -1 marks a missing parameter and cannot be mistaken for the 1 or 7 that the test expects.
    return p ? p->number() : -1;
  }
  // Reads the memo handed to the caller, not the defaults, so it shows what the dialog really
  // started from.
  double chosen_height() {
    const auto list = hostsim::copy_parameter_list(memo_.get<host::element_memo::parameters>());
    const auto* p = hostsim::find_parameter(list, "ZZYZX");
    return p ? p->number() : -1;
  }
};

// Three rounds, each starting with the default height set to 7. The cancelled first round resets
// it to the part's 1. The second round still counts as a first use, so its OK hands out 1. That OK
// fills the cache, so the third round skips the reset and hands out 7.
TEST_P(covering_settings_first_use, resets_until_a_choice_succeeds) {
  const auto& c = GetParam();
  const int32_t part = hostsim::builtin_library::part_of_resource(c.file);
  // The later checks compare against this index, so the test stops here if the built-in part was
  // not found.
  ASSERT_GT(part, 0);
  set_default_height(7);

  sd::script(cancelled());
  EXPECT_EQ(choose(c.kind), -1);
  EXPECT_EQ(default_height(), 1) << "reset from the part before the dialog";
  // The reset also points the defaults at the built-in part, not only at its parameter values.
  EXPECT_EQ(host().elements().defaults(6, c.signature).get<library_index_field>(), part);

  set_default_height(7);
  sd::script(ok_on(coverings_layer));
  EXPECT_EQ(choose(c.kind), part);
  EXPECT_EQ(chosen_height(), 1) << "a cancelled first use resets again";
  Archi_frame::release_memo(memo_);

  set_default_height(7);
  sd::script(ok_on(coverings_layer));
  EXPECT_EQ(choose(c.kind), part);
  EXPECT_EQ(chosen_height(), 7) << "after a choice the dialog starts from the user's settings";
}

// Each row ties a kind to its object signature and to the resource number of its part. The label
// becomes the last part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(kinds, covering_settings_first_use,
                         ::testing::Values(first_use_case{"wall", 0, 'VWCV', 132},
                                           first_use_case{"slab", 1, 'VSCV', 133},
                                           first_use_case{"roof", 2, 'VRCV', 134},
                                           first_use_case{"column", 3, 'VCCV', 137}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- The layer chosen in the dialog.

struct layer_case {
  const char* label;
  int16_t flags;                     // of the "Coverings" layer
  bool missing = false;              // the dialog names a layer the project lacks
  bool shared = false;               // a teamwork project ...
  bool in_workspace = true;          // ... whose workspace holds the layer
  std::vector<std::string> buttons;  // pressed in the alerts, in order
  std::vector<std::string> shown;    // the alerts' lines
  bool chosen = false;
  // Flags the layer must have once the call is over: the original ones after a cancel, and the
  // original ones without the repaired bits after a repair.
  int16_t flags_after = 0;
  // How often the settings dialog opens. The test scripts exactly this many answers, one more for
  // each "Choose Layer" pressed.
  std::size_t dialogs = 1;
};
void PrintTo(const layer_case& c, std::ostream* out) { *out << c.label; }

// Builds the transcript line the host writes for an alert. The pressed button is counted from 1,
// so the buttons in two with "Cancel" pressed end the line in " [Choose Layer] [Cancel] -> 2".
std::string alert_line(int id, const std::string& text, const std::vector<std::string>& buttons,
                       int pressed) {
  std::string line =
      "alert: alert " + std::to_string(id) + " warning \"Warning\": \"" + text + "\"";
  for (auto& b : buttons) line += " [" + b + "]";
  return line + " -> " + std::to_string(pressed);
}
// Buttons of the alerts that offer no repair: a missing layer, or one outside the workspace.
const std::vector<std::string> two = {"Choose Layer", "Cancel"};
// Hidden and locked layers get a third button that repairs the flags in place.
std::vector<std::string> three(const char* repair) { return {"Choose Layer", "Cancel", repair}; }
const std::string hidden_text =
    "The layer named \"Coverings\" is hidden. Please show it or choose another layer.";
const std::string locked_text =
    "The layer named \"Coverings\" is locked. Please unlock it or choose another layer.";
const std::string both_text =
    "The layer named \"Coverings\" is hidden and locked. Please show & unlock or choose another "
    "layer.";

// A layer with flags in a solo project whose alert is answered by one button.
layer_case flagged(const char* label, int16_t flags, int alert, const std::string& text,
                   const char* repair, const char* button, bool chosen, int16_t flags_after) {
  const auto buttons = three(repair);
  // Position of the button counted from 1: "Cancel" is at index 1 of the three, so it gives 2, and
  // the repair button gives 3. The name must match one of the buttons exactly, since a name not
  // found would give 4.
  const int pressed = int(std::find(buttons.begin(), buttons.end(), button) - buttons.begin()) + 1;
  return layer_case{
      label,  flags,      false, false, true, {button}, {alert_line(alert, text, buttons, pressed)},
      chosen, flags_after};
}

class covering_settings_layers : public covering_settings_chooser,
                                 public ::testing::WithParamInterface<layer_case> {};

// Sets up the layer, the project and every answer first, then makes one call and checks the
// result, the alerts, the flags left on the layer and the number of dialogs.
TEST_P(covering_settings_layers, alert_and_answer) {
  const auto& c = GetParam();
  // Only the "Coverings" layer is given flags, so a row's flags_after is also read from that
  // layer.
  host().attributes().set_layer_flags(coverings_layer, c.flags);
  hostsim::teamwork::current().shared = c.shared;
  // The workspace then holds layers 1 and 2, but not layer 3 that the dialog picks.
  if (!c.in_workspace) hostsim::workspace::st().layers = std::vector<int16_t>{1, 2};
  // In a row with a missing layer only the first dialog names layer 99; a reopened one would pick
  // "Coverings".
  for (std::size_t i = 0; i < c.dialogs; ++i)
    sd::script(ok_on(i == 0 && c.missing ? int16_t(99) : coverings_layer));
  for (const auto& b : c.buttons) hostsim::dg::script_alert(b);
  // Taken just before the call, so alert lines from the set-up are not counted.
  const std::size_t from = host().transcript().size();

  const int32_t index = choose(covering_kind::column);

  EXPECT_EQ(index != -1, c.chosen);
  EXPECT_THAT(alerts(from), ElementsAreArray(c.shown));
  EXPECT_EQ(layer_flags(coverings_layer), c.flags_after);
  EXPECT_EQ(sd::history().size(), c.dialogs);
  // An answer left in the queue would mean that the chooser opened fewer dialogs than the row
  // expects.
  EXPECT_EQ(sd::pending(), 0u);
}

// In the flags, bit 1 is hidden and bit 2 is locked; other bits raise no alert and must survive a
// repair. Showing a layer with 9 (8 + 1) leaves 8, unlocking 18 (16 + 2) leaves 16, and doing both
// on 35 (32 + 2 + 1) leaves 32. The last row presses "Choose Layer" first, so the dialog opens
// twice and the second alert is answered by the repair.
INSTANTIATE_TEST_SUITE_P(
    rows, covering_settings_layers,
    ::testing::Values(
        layer_case{"plain", 0, false, false, true, {}, {}, true, 0},
        layer_case{
            "missing",
            0,
            true,
            false,
            true,
            {"Cancel"},
            {alert_line(32554, "The layer is missing. Please choose another layer.", two, 2)},
            false,
            0},
        layer_case{"outside_the_workspace",
                   0,
                   false,
                   true,
                   false,
                   {"Cancel"},
                   {alert_line(32552,
                               "The layer named \"Coverings\" is not in your workplace. Please "
                               "choose another layer.",
                               two, 2)},
                   false,
                   0},
        layer_case{"in_the_workspace", 0, false, true, true, {}, {}, true, 0},
        // A solo project has no workspace to ask.
        layer_case{"solo_outside_the_workspace", 4, false, false, true, {}, {}, true, 4},
        flagged("hidden", 1, 32550, hidden_text, "Show Layer", "Cancel", false, 1),
        flagged("locked", 2, 32551, locked_text, "Unlock Layer", "Cancel", false, 2),
        flagged("hidden_and_locked", 3, 32553, both_text, "Show & Unlock Layer", "Cancel", false,
                3),
        flagged("hidden_with_another_flag", 5, 32550, hidden_text, "Show Layer", "Cancel", false,
                5),
        flagged("locked_with_another_flag", 6, 32551, locked_text, "Unlock Layer", "Cancel", false,
                6),
        flagged("show_keeps_the_other_bits", 9, 32550, hidden_text, "Show Layer", "Show Layer",
                true, 8),
        flagged("unlock_keeps_the_other_bits", 18, 32551, locked_text, "Unlock Layer",
                "Unlock Layer", true, 16),
        flagged("show_and_unlock_keeps_the_other_bits", 35, 32553, both_text, "Show & Unlock Layer",
                "Show & Unlock Layer", true, 32),
        layer_case{"choose_layer_reopens_the_dialog",
                   1,
                   false,
                   false,
                   true,
                   {"Choose Layer", "Show Layer"},
                   {alert_line(32550, hidden_text, three("Show Layer"), 1),
                    alert_line(32550, hidden_text, three("Show Layer"), 3)},
                   true,
                   0,
                   2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(covering_settings_chooser, the_workspace_is_read_within_its_handle) {
  hostsim::teamwork::current().shared = true;
  hostsim::workspace::st().layers = std::vector<int16_t>{1, 2};
  // The count claims far more entries than the handle has. The chooser has to stop at the handle's
  // real size, because entries read beyond it are foreign memory and could happen to match layer
  // 3.
  hostsim::workspace::st().reported_count = 1000;  // the handle holds two
  sd::script(ok_on(coverings_layer));
  hostsim::dg::script_alert(std::string("Cancel"));
  EXPECT_EQ(choose(covering_kind::column), -1);
  // Layer 3 is not among the two real entries, so the alert for a layer outside the workspace must
  // appear.
  EXPECT_THAT(alerts(0), ::testing::Contains(::testing::HasSubstr("alert 32552")));
}

TEST_F(covering_settings_chooser, a_layer_name_filling_its_field_is_read_within_it) {
  // As long as the whole field, which leaves no room for a terminating zero.
  const std::string name(host::attribute_header::name_size, 'L');
  auto& layer = host().attributes().add(2, "Long");
  // Overwrites "Long" in the record directly, so the field holds the name with no terminator.
  std::memcpy(layer.record.data() + host::attribute_header::name::offset, name.data(), name.size());
  // Hidden, so that the chooser has to put the layer's name into an alert.
  layer.record.set<host::attribute_header::flags>(1);
  sd::script(ok_on(int16_t(layer.index())));
  hostsim::dg::script_alert(std::string("Cancel"));
  EXPECT_EQ(choose(covering_kind::column), -1);
  // The closing quote right after the name proves that the text stops at the end of the field and
  // takes in no bytes of the fields behind it.
  EXPECT_THAT(alerts(0), ElementsAreArray({::testing::HasSubstr("\"" + name + "\" is hidden")}));
}

}  // namespace
