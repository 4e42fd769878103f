// The covering tools' text helpers; the resource and trace ones against probe host operations.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/text_helpers.h"
#include "framework/base/text_convert.h"
#include "host/forwarders.h"

namespace {

// Too long a count is cut at the end of the text. A negative start is not moved to 0 but gives
// nothing, as do a start at the end and a count of zero or less.
TEST(TextHelpers, SubstringBounds) {
  EXPECT_EQ(substring("abc", 3, 2), "");
  EXPECT_EQ(substring("abc", 1, 5), "bc");
  EXPECT_EQ(substring("abc", 0, 2), "ab");
  EXPECT_EQ(substring("abc", -1, 2), "");
  EXPECT_EQ(substring("abc", 1, 0), "");
  EXPECT_EQ(substring("abc", 1, -3), "");
  EXPECT_EQ(substring("", 0, 1), "");
}

// The last argument set to true ignores case, including letters above 0x7F: 0xC9 matches 0xE9. An
// empty prefix matches, and a prefix longer than the text does not.
TEST(TextHelpers, StartsWith) {
  EXPECT_TRUE(starts_with("AC_thickness", "ac_", true));
  EXPECT_FALSE(starts_with("AC_thickness", "ac_", false));
  EXPECT_TRUE(starts_with("ac_thickness", "ac_", false));
  EXPECT_FALSE(starts_with("ac", "ac_", true));
  EXPECT_TRUE(starts_with("ac", "", false));
  EXPECT_TRUE(starts_with("\xc9tage", "\xe9t", true));
}

// The exponent has three digits, hence "-1e-006". Zero and negative counts of blanks both give
// empty text.
TEST(TextHelpers, SmallConversions) {
  EXPECT_EQ(lower_copy("Mixed CASE \xc0"), "mixed case \xe0");
  EXPECT_EQ(double_to_string_2(-0.000001), "-1e-006");
  EXPECT_EQ(double_to_string_2(2.5), "2.5");
  EXPECT_EQ(string_length("abcd"), 4);
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(blanks(-2), "");
}

// A host with probe resource and report operations recording every call.
class HostProbe : public ::testing::Test {
 protected:
  // The table holds plain function pointers with no room for an object, so the static operations
  // reach the running fixture through this pointer. Only one fixture can be live at a time.
  static inline HostProbe* current = nullptr;

  std::vector<std::string> calls;
  std::map<std::pair<int16_t, int16_t>, std::string> strings;
  std::vector<std::pair<std::string, int32_t>> report;
  // Module 7 is active before each call. The helpers must switch to module 99 for the read and put
  // 7 back afterwards.
  int32_t active_module = 7;
  static constexpr int32_t own_module = 99;
  host::module_token seen_token = nullptr;
  int token_marker = 0;
  bool throw_on_read = false;

  static int32_t activate(host::module_token token) {
    current->seen_token = token;
    current->calls.push_back("activate");
    // Returns the module that was active and installs the own one in a single step; the returned
    // value is what must come back to restore.
    return std::exchange(current->active_module, own_module);
  }
  static void restore(host::module_token, int32_t module) {
    current->calls.push_back("restore " + std::to_string(module));
    current->active_module = module;
  }
  static bool get_string(host::module_token, char* buffer, int16_t list, int16_t item) {
    // Notes which module is active at the moment of the read, so a read outside the bracket shows
    // up as "foreign".
    current->calls.push_back("get " + std::to_string(list) + "/" + std::to_string(item) +
                             (current->active_module == own_module ? " own" : " foreign"));
    // Thrown after the call has been recorded, so the usual three-call check also works for the
    // failing read.
    if (current->throw_on_read) throw std::runtime_error("host failure");
    const auto it = current->strings.find({list, item});
    if (it == current->strings.end()) return false;
    // As the host does: at most 255 characters and the terminator.
    const std::size_t n = std::min<std::size_t>(it->second.size(), 255);
    std::memcpy(buffer, it->second.data(), n);
    buffer[n] = '\0';
    return true;
  }
  static int32_t report_write(host::module_token, const char* text, int32_t flag) {
    current->report.emplace_back(text, flag);
    return host::no_error;
  }

  // The table starts zeroed, leaving all slots but these four empty. The casts to void* hide the
  // signatures from the compiler, so a probe whose parameters differ from the forwarder's would
  // still build and then misbehave when called.
  void SetUp() override {
    current = this;
    host::operation_table table{};
    table[static_cast<int32_t>(host::slot::resource_module_activate)] =
        reinterpret_cast<void*>(&activate);
    table[static_cast<int32_t>(host::slot::resource_module_restore)] =
        reinterpret_cast<void*>(&restore);
    table[static_cast<int32_t>(host::slot::resource_get_string)] =
        reinterpret_cast<void*>(&get_string);
    table[static_cast<int32_t>(host::slot::report_write)] = reinterpret_cast<void*>(&report_write);
    host::import_table(&table);
    host::set_token(&token_marker);
  }
  // The table is emptied before the pointer is cleared, so no probe can be reached through it with
  // current null.
  void TearDown() override {
    host::reset_table();
    current = nullptr;
  }

  // Comparing the whole list proves both the order and that the resource was read just once. The
  // token must be the very address set in SetUp.
  void expect_one_bracketed_read(const std::string& get) {
    EXPECT_EQ(calls, (std::vector<std::string>{"activate", get + " own", "restore 7"}));
    EXPECT_EQ(active_module, 7);
    EXPECT_EQ(seen_token, &token_marker);
  }
};

// The old content "stale" must be gone, and the returned reference must be the caller's own
// string.
TEST_F(HostProbe, LocalisedStringIsFormattedInsideTheBracket) {
  strings[{32510, 3}] = "%i coverings on %s, %.14g m";
  std::string out = "stale";
  std::string& answered = load_localised_string(out, 32510, 3, 4, "wall", 2.5);
  EXPECT_EQ(&answered, &out);
  EXPECT_EQ(out, "4 coverings on wall, 2.5 m");
  expect_one_bracketed_read("get 32510/3");
}

// With no arguments the text is still formatted: %% becomes a single %, while %s stays because
// nothing fills it.
TEST_F(HostProbe, ResourceTextWithoutArgumentsKeepsItsPlaceholders) {
  strings[{32520, 1}] = "100%% of %s";
  std::string out;
  load_localised_string(out, 32520, 1);
  EXPECT_EQ(out, "100% of %s");
}

// A missing item is reported in the text itself, not by an exception. The argument 3 is ignored,
// and negative numbers are passed on unchanged. The module is restored here as well.
TEST_F(HostProbe, MissingItemsGiveTheFailureTexts) {
  std::string out = "stale";
  load_localised_string(out, 32520, 9);
  EXPECT_EQ(out, "Failed to load localised string resource (id = 32520, index = 9)");
  expect_one_bracketed_read("get 32520/9");

  // Cleared because the bracket check expects exactly one read in the list.
  calls.clear();
  load_fixed_string(out, -5, -1, 3);
  EXPECT_EQ(out, "Failed to load fixed string resource (id = -5, index = -1)");
  expect_one_bracketed_read("get -5/-1");
}

TEST_F(HostProbe, FixedStringsAreReadAndFormattedAlike) {
  strings[{200, 2}] = "v%lu";
  std::string out;
  load_fixed_string(out, 200, 2, 180u);
  EXPECT_EQ(out, "v180");
  expect_one_bracketed_read("get 200/2");
}

// Two texts of 255 characters and a bar make 511, about twice what the resource buffer holds, so
// formatting into a buffer of that size would cut the result.
TEST_F(HostProbe, LongestResourceTextsArriveWhole) {
  const std::string longest(255, 'r');
  strings[{1, 1}] = longest;
  strings[{1, 2}] = "%s|%s";
  std::string out;
  load_localised_string(out, 1, 1);
  EXPECT_EQ(out, longest);
  // The formatted text is measured, not bounded by the resource's length.
  load_localised_string(out, 1, 2, longest, longest);
  EXPECT_EQ(out, longest + "|" + longest);
}

// True takes the localised list and false the fixed one; the failure texts reveal which was used.
TEST_F(HostProbe, StringFromResourceChoosesTheList) {
  strings[{32000, 1}] = "Veltrane Coverings";
  EXPECT_EQ(Archi_frame::string_from_resource(32000, 1, true), "Veltrane Coverings");
  EXPECT_EQ(Archi_frame::string_from_resource(32000, 2, true),
            "Failed to load localised string resource (id = 32000, index = 2)");
  EXPECT_EQ(Archi_frame::string_from_resource(32000, 2, false),
            "Failed to load fixed string resource (id = 32000, index = 2)");
  EXPECT_EQ(active_module, 7);
}

// The restore call has to happen while the exception passes through, otherwise the host would be
// left with module 99 active.
TEST_F(HostProbe, ModuleIsRestoredWhenTheReadThrows) {
  throw_on_read = true;
  std::string out;
  EXPECT_THROW(load_localised_string(out, 5, 5), std::runtime_error);
  expect_one_bracketed_read("get 5/5");
}

// Level 2 gives 2 * 3 = 6 blanks, and a negative level is treated as 0. Tracing writes to the
// report with flag 0 and does not touch the resource module.
TEST_F(HostProbe, TraceLineIndentsThreeBlanksPerLevel) {
  trace_line("x", 2);
  trace_line("top", 0);
  trace_line("neg", -1);
  EXPECT_EQ(report,
            (std::vector<std::pair<std::string, int32_t>>{{"      x", 0}, {"top", 0}, {"neg", 0}}));
  EXPECT_TRUE(calls.empty());
}

// With no operations in the table, a read ends in the same failure text as a missing item, so
// callers need no separate check for an absent host.
TEST(TextHelpersWithoutHost, EmptyTableReadsFail) {
  host::reset_table();
  std::string out;
  load_localised_string(out, 32520, 9);
  EXPECT_EQ(out, "Failed to load localised string resource (id = 32520, index = 9)");
  trace_line("nowhere", 1);  // the empty slot does nothing
}

}  // namespace
