// The simulated host's parameter exchange on a library part's defaults: opening by library index,
// lists handed out with the changes so far, changes by name and kind, the changes kept at close.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/library_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/library.h"
#include "hostsim/core/memory.h"
#include "hostsim/library/parameter_exchange.h"
#include "hostsim/library/parameters.h"
#include "kit/hostsim_fixture.h"

namespace ex = hostsim::parameter_exchange;
namespace pe = host::parameter_editing;
namespace pc = host::parameter_change;

namespace {

// Drives a parameter exchange through four utility calls: 'OPAR' opens it, 'GPAR' hands out the
// list, 'CHGP' changes one parameter and 'CPAR' closes it. The session is shared state, seen
// through ex::current(), so a test has to open before it reads or changes, and close before it
// opens again. SetUp adds the library part whose index the tests open. The helpers return the
// host's answer unchanged, so refusals can be checked as easily as successes.
class edit_mode_exchange : public testkit::bare_host_fixture {
 protected:
  void SetUp() override {
    connect_forwarders();
    part_ = ex::add_edit_mode_part();
  }
  void TearDown() override {
    // A leak check after each test: everything allocated under the add-on's origin has to be
    // released by now.
    EXPECT_TRUE(hostsim::memory::live(hostsim::memory::origin::addon).empty());
    bare_host_fixture::TearDown();
  }

  // Only the library index and the type are set. A positive index opens a part's defaults, while
  // zero asks for an element session, here without naming an element.
  static int32_t open(int32_t index, uint32_t type = 6) {
    host::parameter_editing_record r;
    r.set<pe::library_index>(index);
    r.set<pe::type>(type);
    return host_utility_call('OPAR', r.data(), nullptr, nullptr);
  }
  // 'GPAR' as a list of the host's form, the handed-out list released.
  static int32_t read(hostsim::parameter_list& out) {
    // The list is copied before it is disposed of, because the handle is no use afterwards. When
    // the host gives no list, out stays as the caller passed it.
    host::parameter_editing_record r;
    const int32_t answer = host_utility_call('GPAR', r.data(), nullptr, nullptr);
    HostHandle list = r.get<pe::parameters>();
    if (list) {
      out = hostsim::copy_parameter_list(list);
      EXPECT_EQ(host_dispose_parameter_list(&list), host::no_error);
    }
    return answer;
  }
  // Number and text are both written whatever the kind is, so a test can send a value that does
  // not fit its kind.
  static int32_t change(const std::string& name, uint32_t kind, double number,
                        const std::u16string& text = {}) {
    host::parameter_change_record r;
    r.set<pc::kind>(kind);
    // Neither the name nor the text is checked for length or given a terminator here, so callers
    // must keep them within their fields.
    std::memcpy(r.data() + pc::name_offset, name.data(), name.size());
    r.set<pc::number>(number);
    // A char16_t takes two bytes, hence the doubled size.
    std::memcpy(r.data() + pc::text_offset, text.data(), 2 * text.size());
    return host_utility_call('CHGP', r.data(), nullptr, nullptr);
  }
  static int32_t close() { return host_utility_call('CPAR', nullptr, nullptr, nullptr); }

  int32_t part_ = 0;
};

TEST_F(edit_mode_exchange, a_library_index_opens_the_parts_defaults_and_close_keeps_changes) {
  // A zero index would open an element session instead of the part.
  ASSERT_GT(part_, 0);
  ASSERT_EQ(open(part_), host::no_error);
  // The refused second open leaves the first session usable, as the read below shows.
  EXPECT_EQ(open(part_), host::err_bad_parameter) << "one exchange at a time";
  hostsim::parameter_list before;
  ASSERT_EQ(read(before), host::no_error);
  ASSERT_EQ(before.size(), 6u);
  EXPECT_EQ(before[0].name(), "EditModeName");

  EXPECT_EQ(change("editmodename", pc::text_value, 0, u"Cut"), host::no_error) << "case aside";
  EXPECT_EQ(change("EditModeRealVal", pc::number_value, 2.5), host::no_error);
  hostsim::parameter_list during;
  ASSERT_EQ(read(during), host::no_error);
  EXPECT_EQ(hostsim::find_parameter(during, "EditModeName")->text(), u"Cut")
      << "a list shows the changes taken so far";
  ASSERT_EQ(close(), host::no_error);
  EXPECT_EQ(close(), host::err_bad_parameter);

  // Looked up in the library after the close, so these values come from the part itself and not
  // from the session. EditModeIntVal was never changed and keeps 0.
  const auto& defaults = hostsim::library::find(part_)->parameters;
  EXPECT_EQ(hostsim::find_parameter(defaults, "EditModeName")->text(), u"Cut");
  EXPECT_EQ(hostsim::find_parameter(defaults, "EditModeRealVal")->number(), 2.5);
  EXPECT_EQ(hostsim::find_parameter(defaults, "EditModeIntVal")->number(), 0.0);
  ASSERT_EQ(ex::current().changes.size(), 2u);
  EXPECT_EQ(ex::current().changes[1].name, "EditModeRealVal");
  EXPECT_EQ(ex::current().closed, 1);
}

TEST_F(edit_mode_exchange, refusals_change_nothing) {
  // 256 characters copy 512 bytes with no terminator among them.
  const std::u16string too_long(256, u'x');
  struct row {
    const char* what;
    std::string name;
    uint32_t kind;
    std::u16string text;
  } rows[] = {
      {"unknown name", "EditModeColour", pc::number_value, {}},
      {"empty name", "", pc::number_value, {}},
      {"a number for a text", "EditModeStrVal", pc::number_value, {}},
      {"a text for a number", "EditModeIntVal", pc::text_value, u"1"},
      {"no value", "EditModeSet", pc::no_value, {}},
      {"a text without its terminator", "EditModeStrVal", pc::text_value, too_long},
  };
  // Refused, yet still recorded: this request and the six rows below make the 7 counted at the
  // end.
  EXPECT_EQ(change("EditModeSet", pc::number_value, 1.0), host::err_bad_parameter)
      << "outside an exchange";
  hostsim::parameter_list list;
  EXPECT_EQ(read(list), host::err_bad_parameter) << "outside an exchange";
  ASSERT_EQ(open(part_), host::no_error);
  // Each row is sent with the number 7.0, so a change accepted by mistake would leave a value
  // other than 0 in the defaults.
  for (const row& r : rows)
    EXPECT_EQ(change(r.name, r.kind, 7.0, r.text), host::err_bad_parameter) << r.what;
  ASSERT_EQ(close(), host::no_error);
  for (const auto& p : hostsim::library::find(part_)->parameters) {
    EXPECT_EQ(p.number(), 0.0) << p.name();
    EXPECT_EQ(p.text(), u"") << p.name();
  }
  EXPECT_EQ(ex::current().changes.size(), 7u) << "every request is kept with its answer";

  // The session is closed by now, so these refusals come from the type and the index, not from an
  // exchange still open.
  EXPECT_EQ(open(part_, 1), host::err_bad_parameter) << "not an object";
  EXPECT_EQ(open(part_ + 1), host::err_bad_parameter) << "no such part";
}

TEST_F(edit_mode_exchange, shares_one_session_with_element_editing_and_can_give_no_list) {
  ASSERT_EQ(open(part_), host::no_error);
  EXPECT_EQ(open(0), host::err_bad_parameter) << "an element session while an exchange is open";
  // 'GPAR' then answers no_error with a null handle, so a caller has to check the handle as well
  // as the answer.
  ex::current().hand_out_no_list = true;
  // Called directly because read() returns only the answer and would hide the null handle.
  host::parameter_editing_record r;
  EXPECT_EQ(host_utility_call('GPAR', r.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(r.get<pe::parameters>(), nullptr);
  ASSERT_EQ(close(), host::no_error);
  // The same call gave err_bad_parameter during the exchange; the different code now shows that
  // the open session had caused that refusal.
  EXPECT_EQ(open(0), host::err_deleted) << "a zero index names an element again";
}

}  // namespace
