// The parameter memo: typed access by name, the list read from and written to host memos, a
// memo that cannot be loaded, equality and copies, and a round trip through the simulated host.
#include <gmock/gmock.h>

#include <functional>
#include <random>

#include "framework/base/exception.h"
#include "framework/library/parameter_memo.h"
#include "host/forwarders.h"
#include "host/library_records.h"
#include "hostsim/library/parameters.h"
#include "kit/element_fixture.h"
#include "parameter_kit.h"
#include "parameter_scan.h"

using namespace Archi_frame;
using namespace param_kit;
using ::testing::ElementsAre;

namespace {

namespace em = host::element_memo;

// A memo whose owner loads it when it may and counts the changes it is told of.
class test_memo : public Archi_parameter_memo {
 public:
  // Decides how the next load attempt ends. A test can switch it off after read, so that the
  // parameters are held but cannot be reached.
  bool loadable = true;
  // Lets a test tell which operations report a change to the owner and which stay silent.
  int modified = 0;
  int loads = 0;

  // A memo already loaded answers true whatever loadable says. After a failed attempt the flag
  // stays down, so the next call tries again.
  bool memo_load() override {
    ++loads;
    if (!loaded()) set_loaded(loadable);
    return loaded();
  }
  bool memo_reload() override { return memo_load(); }
  bool memo_read() override { return memo_load(); }
  // Loading comes first, so a memo that cannot be loaded leaves the given record untouched. The
  // clear has to precede the write, or it would wipe the list just written.
  bool memo_fill(host::element_memo_record& memo) override {
    if (!memo_load()) return false;
    memo.clear();
    return write_parameters(memo);
  }
  void set_modified() override { ++modified; }

  // Reads the records as the host would hand them over.
  bool read(handles& hs, const std::vector<host::parameter_record>& records) {
    host::element_memo_record memo;
    // Reading fills the list but does not mark the memo as loaded. That happens at the first
    // access that goes through memo_load.
    memo.set<em::parameters>(hs.list(records));
    return read_parameters(memo, 0);
  }
};

// These tests need no stored element: read fills a test_memo from records, the calls under test
// address parameters by name or position, and the modified count shows whether the owner was told.
class parameter_memo : public memory_test {};

TEST_F(parameter_memo, a_name_finds_the_first_parameter_of_that_name_in_any_letter_case) {
  handles hs;
  test_memo m;
  // The twins ac_x and AC_X hold 1 and 2, so the value answered shows which of them was picked.
  ASSERT_TRUE(m.read(hs, {number(13, "AC_special_2D_symbol", 1), number(2, "ac_x", 1),
                          number(2, "AC_X", 2), number(5, "ac_switch", 1)}));
  EXPECT_TRUE(m.get_boolean_param("ac_special_2d_symbol", 0, 0));
  EXPECT_EQ(m.find("ac_special_2d_symbol"), m.parameter(0));
  EXPECT_EQ(m.get_length_param("Ac_X", 0, 0), 1.0);
  EXPECT_EQ(m.find("AC_X"), m.parameter(1));
  EXPECT_TRUE(m.get_boolean_param("AC_SWITCH", 0, 0)) << "a switch is a boolean";
  EXPECT_EQ(m.find("ac_"), nullptr) << "no prefix match";
  EXPECT_EQ(m.find(" ac_x"), nullptr) << "no trimming";
  EXPECT_EQ(m.modified, 0);
}

// Every typed operation on a missing name and on a parameter of another kind: the details
// text with the name and the operation's type word.
TEST_F(parameter_memo, a_missing_name_or_another_kind_throws_with_the_type_word) {
  handles hs;
  test_memo m;
  // One list serves both failures: ac_title exists but is of a kind that none of the typed
  // operations accepts, and ac_wall_height is not there at all.
  ASSERT_TRUE(m.read(hs, {record(15, "ac_title")}));
  using op = std::function<void(test_memo&, const std::string&)>;
  // A getter and its setter share one type word. The setters pass true for growing, which must not
  // create a missing parameter.
  const std::vector<std::pair<const char*, op>> ops = {
      {"angle", [](test_memo& t, const std::string& n) { t.get_angle_param(n, 0, 0); }},
      {"boolean", [](test_memo& t, const std::string& n) { t.get_boolean_param(n, 0, 0); }},
      {"integer", [](test_memo& t, const std::string& n) { t.get_integer_param(n, 0, 0); }},
      {"length", [](test_memo& t, const std::string& n) { t.get_length_param(n, 0, 0); }},
      {"line type", [](test_memo& t, const std::string& n) { t.get_line_type_param(n, 0, 0); }},
      {"pen", [](test_memo& t, const std::string& n) { t.get_pen_param(n, 0, 0); }},
      {"real", [](test_memo& t, const std::string& n) { t.get_real_param(n, 0, 0); }},
      {"string", [](test_memo& t, const std::string& n) { t.get_string_param(n, 0, 0); }},
      {"angle", [](test_memo& t, const std::string& n) { t.set_angle_param(n, 1, 0, 0, true); }},
      {"boolean",
       [](test_memo& t, const std::string& n) { t.set_boolean_param(n, true, 0, 0, true); }},
      {"integer",
       [](test_memo& t, const std::string& n) { t.set_integer_param(n, 1, 0, 0, true); }},
      {"length", [](test_memo& t, const std::string& n) { t.set_length_param(n, 1, 0, 0, true); }},
      {"line type",
       [](test_memo& t, const std::string& n) { t.set_line_type_param(n, 1, 0, 0, true); }},
      {"pen", [](test_memo& t, const std::string& n) { t.set_pen_param(n, 1, 0, 0, true); }},
      {"real", [](test_memo& t, const std::string& n) { t.set_real_param(n, 1, 0, 0, true); }},
      {"string",
       [](test_memo& t, const std::string& n) { t.set_string_param(n, u"x", 0, 0, true); }},
  };
  // Sixteen operations with two names each make 32 cases, and both failures give the same text.
  // The text quotes the name as it was asked, so it says AC_TITLE although the list holds
  // ac_title.
  for (const auto& [word, call] : ops)
    for (const std::string name : {"ac_wall_height", "AC_TITLE"}) {
      SCOPED_TRACE(std::string(word) + " " + name);
      try {
        call(m, name);
        ADD_FAILURE() << "no exception";
      } catch (const Archi_except_param& e) {
        EXPECT_EQ(e.code(), 0);
        EXPECT_EQ(e.summary(), "");
        EXPECT_EQ(e.details(),
                  "Attempt to access missing parameter in library part ''.\nThe missing parameter "
                  "is '" +
                      name + "', of type " + word + ".");
      }
    }
  // Clearing needs only a parameter of the name, of any kind.
  try {
    // Clearing has no type of its own to report, hence the word unknown.
    m.clear_array("ac_wall_height");
    ADD_FAILURE() << "no exception";
  } catch (const Archi_except_param& e) {
    EXPECT_EQ(e.details(),
              "Attempt to access missing parameter in library part ''.\nThe missing parameter is "
              "'ac_wall_height', of type unknown.");
  }
  EXPECT_TRUE(m.clear_array("AC_TITLE"));
  // Neither the refused setters nor the successful clear_array reported a change.
  EXPECT_EQ(m.modified, 0);
}

TEST_F(parameter_memo, the_integer_family_converts_as_each_operation_says) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(m.read(hs, {number(11, "pen", 7), number(1, "int", 5), number(8, "line", 65537),
                          number(11, "negative_pen", -1), number(6, "colour", 3)}));
  // The integer getter accepts the whole family, here a pen and a colour. The pen and line type
  // getters are strict and throw for a relative of their kind.
  EXPECT_EQ(m.get_integer_param("pen", 0, 0), 7.0);
  EXPECT_EQ(m.get_integer_param("colour", 0, 0), 3.0);
  EXPECT_EQ(m.get_pen_param("pen", 0, 0), 7);
  EXPECT_THROW(m.get_pen_param("int", 0, 0), Archi_except_param);
  EXPECT_THROW(m.get_line_type_param("pen", 0, 0), Archi_except_param);
  // 65537 is 65536 + 1, so its low 16 bits are 1.
  EXPECT_EQ(m.get_line_type_param("line", 0, 0), 1) << "the low 16 bits";
  EXPECT_EQ(m.get_pen_param("negative_pen", 0, 0), -1);

  // Fractions are cut toward zero: 3.9 is stored as 3, and -2.7 below as -2, not -3.
  ASSERT_TRUE(m.set_pen_param("pen", 3.9, 0, 0, false));
  EXPECT_EQ(m.get_integer_param("pen", 0, 0), 3.0);
  ASSERT_TRUE(m.set_line_type_param("line", -2.7, 0, 0, false));
  // The integer getter is used here because it shows the stored value whole, where the line type
  // getter gives only the low 16 bits.
  EXPECT_EQ(m.get_integer_param("line", 0, 0), -2.0);
  ASSERT_TRUE(m.set_integer_param("pen", 12, 0, 0, false)) << "a pen is an integer";
  EXPECT_EQ(m.get_pen_param("pen", 0, 0), 12);
  // One for each successful set. The reads, including those that threw, add nothing.
  EXPECT_EQ(m.modified, 3);
}

TEST_F(parameter_memo, a_missing_cell_gives_the_zero_value_and_only_the_grow_flag_grows) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(m.read(hs, {array(2, "ac_list", 3, 1, hs.doubles({1, 2, 3})), number(2, "single", 4),
                          array(12, "ac_texts", 1, 1, hs.texts({u"t"})), text("text", u"abc")}));
  // Row 5 lies outside the three rows. A missing cell is answered with zero or an empty text,
  // unlike a missing name, which throws.
  EXPECT_EQ(m.get_length_param("ac_list", 5, 0), 0.0);
  EXPECT_EQ(m.get_string_param("ac_texts", 0, 3), u"");
  EXPECT_EQ(m.get_string_param("text", 0, 0), u"abc");
  EXPECT_EQ(m.get_real_param("single", 0, 1), 0.0) << "a length is a real";

  // Without the grow flag a set outside the array is refused, and neither the shape nor the
  // modified count moves.
  EXPECT_FALSE(m.set_length_param("ac_list", 9, 5, 0, false));
  EXPECT_EQ(m.rows("ac_list"), 3);
  EXPECT_EQ(m.modified, 0);
  // Row index 5 needs six rows, so the array grows from 3 to 6 and keeps its one column. The rows
  // between, such as row 4, are filled with zero.
  ASSERT_TRUE(m.set_length_param("ac_list", 9, 5, 0, true));
  EXPECT_EQ(m.rows("ac_list"), 6);
  EXPECT_EQ(m.columns("ac_list"), 1);
  EXPECT_EQ(m.get_length_param("ac_list", 5, 0), 9.0);
  EXPECT_EQ(m.get_length_param("ac_list", 4, 0), 0.0);
  EXPECT_EQ(m.modified, 1);

  // A single value is not an array and does not grow even when the flag allows it. The set answers
  // false and reports no change.
  EXPECT_FALSE(m.set_length_param("single", 1, 0, 1, true));
  EXPECT_EQ(m.rows("single"), 1);
  EXPECT_EQ(m.columns("single"), 1);
  // The size queries answer 0 for a missing name where the typed getters throw.
  EXPECT_EQ(m.rows("missing"), 0);
  EXPECT_EQ(m.columns("missing"), 0);
  EXPECT_EQ(m.modified, 1);
}

TEST_F(parameter_memo, resize_and_clear_array_by_name) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(m.read(hs, {array(2, "ac_edges", 1, 3, hs.doubles({1, 2, 3}))}));
  // Like the size queries, resize does not throw for a missing name. A negative row count is
  // refused in the same way.
  EXPECT_FALSE(m.resize("missing", 2, 3));
  EXPECT_FALSE(m.resize("ac_edges", -1, 3));
  EXPECT_EQ(m.modified, 0);
  ASSERT_TRUE(m.resize("AC_EDGES", 2, 3));
  EXPECT_EQ(m.modified, 1);
  EXPECT_EQ(m.rows("ac_edges"), 2);
  // Adding a row keeps the old cells in place: the third value of row 0 is still 3.
  EXPECT_EQ(m.get_length_param("ac_edges", 0, 2), 3.0);
  // Puts a value into the added row, so that the loop below can see both rows being cleared.
  ASSERT_TRUE(m.set_length_param("ac_edges", 7, 1, 1, false));
  ASSERT_TRUE(m.clear_array("ac_edges"));
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(m.get_length_param("ac_edges", r, c), 0.0);
  // The two changes are the resize and the set.
  EXPECT_EQ(m.modified, 2) << "clearing marks nothing";
}

TEST_F(parameter_memo, a_bare_list_handle_replaces_the_list_with_all_its_records) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(m.read(hs, {number(4, "old", 1)}));
  ASSERT_TRUE(m.read_parameters_from(hs.list({number(4, "a", 1), number(2, "b", 2)})));
  // Two and not three: the records replace the old parameter and are not appended to it.
  EXPECT_EQ(m.parameter_count(), 2);
  EXPECT_EQ(m.find("old"), nullptr);
  EXPECT_EQ(m.get_length_param("B", 0, 0), 2.0);
  // The unknown code 99 fails this read as well, and the two parameters held before it are gone
  // too.
  EXPECT_FALSE(m.read_parameters_from(hs.list({record(99, "x")})));
  EXPECT_FALSE(m.has_parameters());
}

TEST_F(parameter_memo, an_unknown_type_code_fails_the_whole_read) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(m.read(hs, {number(4, "old", 1)}));
  // The bad record stands in the middle, so the read must give up a parameter it has already made.
  // The earlier list is not brought back either.
  EXPECT_FALSE(m.read(hs, {number(4, "a", 1), record(16, "b"), number(4, "c", 1)}));
  EXPECT_FALSE(m.has_parameters());
  EXPECT_EQ(m.parameter_count(), 0);
  EXPECT_EQ(m.find("a"), nullptr);
  EXPECT_EQ(m.find("old"), nullptr);
}

// A memo that cannot be loaded behaves as an empty list, whatever it holds.
TEST_F(parameter_memo, a_memo_that_cannot_be_loaded_is_an_empty_list) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(
      m.read(hs, {number(2, "ac_length", 1), array(2, "ac_list", 2, 1, hs.doubles({1, 2}))}));
  // This must come before anything loads the memo, because memo_load no longer looks at loadable
  // once the memo is loaded.
  m.loadable = false;
  EXPECT_TRUE(m.has_parameters()) << "does not load";
  EXPECT_EQ(m.parameter_count(), 0);
  EXPECT_EQ(m.parameter(0), nullptr);
  EXPECT_EQ(m.find("ac_length"), nullptr);
  // Typed access throws as it does for a missing name, while the size queries and resize below
  // answer quietly.
  EXPECT_THROW(m.get_length_param("ac_length", 0, 0), Archi_except_param);
  EXPECT_THROW(m.set_length_param("ac_length", 1, 0, 0, true), Archi_except_param);
  EXPECT_EQ(m.rows("ac_list"), 0);
  EXPECT_EQ(m.columns("ac_list"), 0);
  EXPECT_FALSE(m.resize("ac_list", 3, 1));
  host::element_memo_record memo;
  // The write gives up before it puts a handle into the record, so there is nothing to release
  // here.
  EXPECT_FALSE(m.write_parameters(memo));
  EXPECT_EQ(memo.get<em::parameters>(), nullptr);
  test_memo other;
  // The other memo is fresh and can be loaded. The comparison is still false in both directions,
  // so one side that fails to load is enough.
  EXPECT_FALSE(m == other);
  EXPECT_FALSE(other == m);
  test_memo receiver;
  ASSERT_TRUE(receiver.read(hs, {number(2, "ac_length", 5)}));
  receiver.copy_matching(m, false);
  EXPECT_EQ(receiver.get_length_param("ac_length", 0, 0), 5.0) << "nothing copied";
  EXPECT_EQ(m.modified, 0);
}

TEST_F(parameter_memo, the_index_of_a_position_is_checked) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(m.read(hs, {number(2, "a", 1), number(2, "b", 2)}));
  // Valid positions run from 0 to the count less one, here 0 and 1. Outside them the answer is
  // null.
  EXPECT_EQ(m.parameter(-1), nullptr);
  EXPECT_EQ(m.parameter(2), nullptr);
  ASSERT_NE(m.parameter(1), nullptr);
  EXPECT_EQ(m.parameter(1)->name(), "b");
}

TEST_F(parameter_memo, copies_and_assignments_clone_and_equality_compares_in_order) {
  handles hs;
  test_memo a;
  ASSERT_TRUE(a.read(hs, {number(2, "x", 1), array(4, "y", 2, 1, hs.doubles({1, 2}))}));
  // Raises the flag on the source first; otherwise the check that b is not loaded would hold even
  // if the assignment copied the flag.
  ASSERT_TRUE(a.memo_load());
  test_memo b;
  // The cast selects the base class's assignment alone. The plain b = a further down also copies
  // the test's own fields, such as loadable and the counters.
  static_cast<Archi_parameter_memo&>(b) = a;
  EXPECT_FALSE(b.loaded()) << "the list's assignment leaves the loaded flag";
  EXPECT_TRUE(a == b);
  ASSERT_TRUE(b.set_real_param("y", 5, 1, 0, false));
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.get_real_param("y", 1, 0), 2.0) << "the copy owns its parameters";
  b = a;
  EXPECT_TRUE(a == b);
  // Assigning a memo to itself must not destroy the parameters before they are cloned.
  b = b;
  EXPECT_TRUE(a == b);
  // One parameter differing, the first as any other, makes the memos unequal.
  for (const char* name : {"x", "y"}) {
    // Restores b in each pass, so that exactly one parameter differs. The real setter works for x
    // too, since a length is a real.
    b = a;
    ASSERT_TRUE(b.set_real_param(name, 7, 0, 0, false)) << name;
    EXPECT_FALSE(a == b) << name;
    EXPECT_FALSE(b == a) << name;
  }

  test_memo shorter;
  ASSERT_TRUE(shorter.read(hs, {number(2, "x", 1)}));
  EXPECT_FALSE(a == shorter);
  test_memo reordered;
  // The same two parameters with y ahead of x: equality goes position by position, not by name.
  ASSERT_TRUE(reordered.read(hs, {array(4, "y", 2, 1, hs.doubles({1, 2})), number(2, "x", 1)}));
  EXPECT_FALSE(a == reordered);

  test_memo copy(a);
  EXPECT_TRUE(copy == a);
  // Clearing the original shows that the copy holds parameters of its own.
  a.clear();
  EXPECT_FALSE(a.has_parameters());
  EXPECT_EQ(copy.parameter_count(), 2);
}

TEST_F(parameter_memo, copy_matching_between_memos_takes_the_sources_spelling) {
  handles hs;
  test_memo receiving, source;
  ASSERT_TRUE(receiving.read(hs, {number(2, "A", 1), number(1, "B", 4)}));
  ASSERT_TRUE(source.read(hs, {number(2, "a", 2.5), number(4, "B", 9)}));
  // Only the two lengths pair up. B is an integer on one side and a real on the other, so it keeps
  // its 4.
  receiving.copy_matching(source, false);
  EXPECT_EQ(receiving.get_length_param("A", 0, 0), 2.5);
  EXPECT_EQ(receiving.parameter(0)->name(), "a");
  EXPECT_EQ(receiving.get_integer_param("b", 0, 0), 4.0);
  // Copying by name does not report a change to the receiver's owner.
  EXPECT_EQ(receiving.modified, 0);
  EXPECT_EQ(receiving.find("a"), receiving.parameter(0)) << "found under its new spelling";

  test_memo bare;
  ASSERT_TRUE(bare.read(hs, {number(2, "a", 0)}));
  // The vector only borrows the pointer, and the parameter still belongs to source. This form of
  // copy_matching takes a plain list instead of a memo.
  std::vector<Archi_parameter*> list = {source.parameter(0)};
  bare.copy_matching(list, false);
  EXPECT_EQ(bare.get_length_param("a", 0, 0), 2.5);
}

// After renames through the parameters the memo hands out, find answers what the plain scan
// answers on the same list.
TEST_F(parameter_memo, find_answers_what_the_plain_scan_answers_after_renames) {
  std::mt19937 random(7);
  const std::vector<std::string> stems = {"ac_a", "AC_b", "ac_Width", "x"};
  auto spelling = [&](const std::string& stem) { return random_spelling(random, stem); };
  for (int round = 0; round < 10; ++round) {
    handles hs;
    std::vector<host::parameter_record> records;
    const int n = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < n; ++i) records.push_back(number(2, spelling(stems[random() % 4]), i));
    test_memo m;
    ASSERT_TRUE(m.read(hs, records));
    // The view shares the memo's own pointers. It stays good for all steps because assign changes
    // a parameter in place and does not replace it.
    std::vector<Archi_parameter*> oracle_view;
    for (int i = 0; i < n; ++i) oracle_view.push_back(m.parameter(i));
    for (int step = 0; step < 5; ++step) {
      for (const auto& stem : stems) {
        const std::string asked = spelling(stem);
        const int32_t want = scan_first(oracle_view, asked);
        // Pointers are compared, not values, so finding a later twin of the same name counts as
        // wrong.
        EXPECT_EQ(m.find(asked), want < 0 ? nullptr : oracle_view[want]) << asked;
      }
      // This rename goes through the parameter and not through the memo, which gets no call to
      // notice it by. The finds of the next step have to discover it themselves.
      m.parameter(static_cast<int32_t>(random() % n))
          ->assign(Archi_length_parameter(number(2, spelling(stems[random() % 4]), 0)), false);
    }
  }
}

// A value handle the host cannot give: the memo record keeps the list with that record naming
// no handle, the write answers false, and the memo's owner releases it all.
TEST_F(parameter_memo, a_value_handle_that_cannot_be_made_fails_the_write_and_leaks_nothing) {
  handles hs;
  test_memo m;
  ASSERT_TRUE(m.read(
      hs, {array(4, "a", 2, 1, hs.doubles({1, 2})), array(4, "b", 2, 1, hs.doubles({3, 4}))}));
  host::element_memo_record memo;
  // Armed only after the read, so that the handles made for the input are not counted.
  hostsim::memory::fail_allocation(3);  // the list, a's values, then b's values fail
  EXPECT_FALSE(m.write_parameters(memo));
  // The list handle is in the record although the write answered false, so the caller must release
  // it even after a failure.
  HostHandle list = memo.get<em::parameters>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(record_at(list, 1).get<hp::array>(), nullptr);
  free_list(list);

  // No list handle at all: false, and the memo record's field keeps what it held.
  hostsim::memory::fail_allocation(1);
  // The list has just been freed, and the record would still name it. With null in the field, the
  // check below also shows that the failed write put nothing there.
  memo.set<em::parameters>(nullptr);
  EXPECT_FALSE(m.write_parameters(memo));
  EXPECT_EQ(memo.get<em::parameters>(), nullptr);
}

}  // namespace

namespace {

// Adds what the plain memo tests do without: an element store and the host calls that create an
// element and fetch its memo.
class parameter_memo_host : public testkit::element_fixture {};

// Written into a memo, stored with an element, read back from the element's memo: the same
// list; the store holds its own copies, and both memos released leave nothing allocated.
TEST_F(parameter_memo_host, a_list_written_into_a_memo_comes_back_equal_from_a_stored_element) {
  handles hs;
  test_memo m;
  // The list mixes single values, arrays of numbers and of texts, an empty text among them, and a
  // record given no value, so that each form makes the trip.
  ASSERT_TRUE(m.read(hs, {number(2, "ac_Thickness", 0.02), number(13, "ac_flag", 1),
                          array(2, "ac_coords", 2, 2, hs.doubles({0, 0, 1.5, 2})),
                          array(12, "ac_names", 2, 1, hs.texts({u"left", u""})),
                          text("ac_text", u"covering"), record(14, "sep")}));
  // Grows the 2 by 2 array to three rows. Its new row is 0, 3, so the write must carry the memo's
  // current state and not just the records it was read from.
  ASSERT_TRUE(m.set_length_param("ac_coords", 3, 2, 1, true));
  host::element_memo_record memo;
  ASSERT_TRUE(m.write_parameters(memo));
  host::element_record r;
  r.set<host::element_header::type>(6);
  r.set<host::object_element::library_index>(1);  // an object places a loaded part
  ASSERT_EQ(host_element_create(r.data(), memo.data()), host::no_error);
  // Released before the store is looked at, so whatever is found there cannot depend on these
  // handles.
  ASSERT_EQ(host_dispose_element_memo(memo.data()), host::no_error);

  // The guid is taken after the create call, which fills it into the element record.
  const host::guid g = r.get<host::element_header::guid>();
  const auto kept = hostsim::parameters_of(*store().find(g));
  ASSERT_NE(hostsim::find_parameter(kept, "ac_thickness"), nullptr);
  EXPECT_EQ(hostsim::find_parameter(kept, "ac_thickness")->number(), 0.02);
  // The cells lie row by row, with the grown row 0, 3 at the end.
  EXPECT_THAT(hostsim::find_parameter(kept, "ac_coords")->numbers(),
              ElementsAre(0, 0, 1.5, 2, 0, 3));
  EXPECT_THAT(hostsim::find_parameter(kept, "ac_names")->texts(), ElementsAre(u"left", u""));

  host::element_memo_record back;
  ASSERT_EQ(host_element_get_memo(g.bytes.data(), back.data(), em::all_parts), host::no_error);
  test_memo n;
  ASSERT_TRUE(n.read_parameters(back, 0));
  // Compares position by position, so the order of the list has to survive the trip too.
  EXPECT_TRUE(n == m);
  EXPECT_EQ(n.get_length_param("AC_COORDS", 2, 1), 3.0);
  // The memo fetched from the element has handles of its own and needs a release separate from the
  // first one.
  ASSERT_EQ(host_dispose_element_memo(back.data()), host::no_error);
}

}  // namespace
