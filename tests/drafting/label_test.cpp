// Labels: memo data by kind, parameters of symbol labels, points, settings, pens and fonts, the
// tool's defaults, and the store and change through the simulated host.
#include <gmock/gmock.h>

#include "drafting/drafting_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/label.h"
#include "framework/geometry/polar.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "library/placed_part_fixture.h"

namespace {

using namespace Archi_frame;
namespace lb = host::label;
namespace em = host::element_memo;
namespace eh = host::element_header;
namespace lib = hostsim::library;
using element_support::signed_attribute;
using placed_part_test::length;

constexpr uint32_t label_part = 4;      // the standard label part of a fresh host
constexpr uint32_t general_object = 9;  // another part

// Parts 4 and 9 get parameter lists with no name in common, so a test can tell from the names
// alone which part a label's parameters came from.
class label_element : public drafting_test::drafting_fixture {
 protected:
  void SetUp() override {
    drafting_fixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a part 4
    // that is not of the label subtype.
    ASSERT_EQ(lib::find(label_part)->own_id(), host::standard_subtype::label);
    lib::find(label_part)->parameters = {length("arrow", 1.5), length("gap", 0.25)};
    lib::find(general_object)->parameters = {length("ac_length", 2.0)};
  }
  // The defaults of the label tool turned into a text label with its text in the memo.
  void text_label_defaults(uint32_t text_kind, const std::string& text) {
    // The reference is to the store's own record, so each set below changes the tool's defaults in
    // place, and labels made afterwards see it.
    host::element_record& d = store().defaults(lb::type, 0);
    d.set<lb::kind>(lb::text_kind_code);
    d.set<lb::text_kind>(text_kind);
    // The closing zero goes into the memo bytes with the text: "Hi" is stored as three bytes.
    const std::string bytes = text + '\0';
    // The assignment replaces the whole default memo, so the text is its one part afterwards and
    // parameters kept there before are gone.
    store().default_memo(lb::type, 0) = {{em::text::offset, {bytes.begin(), bytes.end()}}};
  }
  // A label stored in the host of a kind, its memo parts given.
  Archi_label stored(uint32_t kind, uint32_t text_kind, hostsim::memo_parts memo) {
    // The record starts as a copy of the tool's defaults, so fields other than the two kinds hold
    // what a new label would have.
    host::element_record r = store().defaults(lb::type, 0);
    r.set<lb::kind>(kind);
    r.set<lb::text_kind>(text_kind);
    return Archi_label(seed(lb::type, r, std::move(memo)).record.full(), &plan(), nullptr);
  }
  // Asking for the count may itself load the parameters: in create_default_by_kind_and_part a
  // label without parameters answers its part's list here. Check has_parameters() before calling
  // this, not after.
  static std::vector<std::string> names(Archi_label& l) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < l.parameter_count(); ++i) out.push_back(l.parameter(i)->name());
    return out;
  }
  // Reads the parameters out of the memo the host keeps, not out of the label object, so it shows
  // what was really written. The element must be in the store, since the result of find is used
  // unchecked.
  std::vector<std::string> host_parameter_names(const Archi_element& e) {
    std::vector<std::string> out;
    for (const auto& p : hostsim::kept_parameters(store().find(e.get_guid())->memo))
      out.push_back(p.name());
    return out;
  }
};

struct memo_data_row {
  uint32_t kind;
  uint32_t text_kind;
  bool has_memo_data;
};

// The text kind counts only under text_kind_code, where 0 has memo data and 1 has none. A symbol
// label has memo data with text kind 0 and 3 alike, and the two kinds that are neither have none.
const memo_data_row memo_data_rows[] = {
    {lb::symbol_kind, 0, true},     {lb::symbol_kind, 3, true}, {lb::text_kind_code, 0, true},
    {lb::text_kind_code, 1, false}, {'ABCD', 0, false},         {0, 0, false},
};

TEST_F(label_element, memo_data_by_kind_in_the_has_memo_byte_and_what_reaches_the_host) {
  for (const memo_data_row& row : memo_data_rows) {
    SCOPED_TRACE(std::to_string(row.kind) + " / " + std::to_string(row.text_kind));
    Archi_label l;
    l.record().set<lb::kind>(row.kind);
    l.set_text_kind(row.text_kind);
    // Each row gets a text, also those without memo data. For these the checks below show that the
    // text stays in the object: the write passes no memo and the host's memo remains empty.
    l.set_text("Label text");
    EXPECT_EQ(l.has_memo_data(), row.has_memo_data);
    ASSERT_TRUE(l.create(&plan()));
    const hostsim::stored_element& e = *store().find(l.get_guid());
    EXPECT_EQ(e.record.get<eh::has_memo>(), row.has_memo_data ? 1 : 0);
    // The byte has to agree in both copies, the host's record and the label's own, because create
    // brings the label's copy up to date as well.
    EXPECT_EQ(l.record().get<eh::has_memo>(), row.has_memo_data ? 1 : 0);
    EXPECT_EQ(memo_of_last_write(), row.has_memo_data ? "ptr" : "null");
    EXPECT_EQ(!e.memo.empty(), row.has_memo_data);
    if (!row.has_memo_data) {
      EXPECT_FALSE(l.memo_load());
      EXPECT_FALSE(l.memo_read());
    }
  }
}

TEST_F(label_element, default_parameters_of_a_symbol_label_and_none_of_a_text_label) {
  Archi_label l;
  // A label built without arguments comes up as a symbol label of part 4, so the load below finds
  // the two names given in SetUp.
  ASSERT_EQ(l.kind(), lb::symbol_kind);
  ASSERT_EQ(l.record().get<lb::library_index>(), label_part);
  EXPECT_TRUE(l.load_default_parameters());
  EXPECT_TRUE(l.loaded());
  EXPECT_THAT(names(l), ::testing::ElementsAre("arrow", "gap"));

  // The label still holds "arrow" and "gap" from the load before. A failing load drops that list
  // and clears the flag, so no parameters of a former part stay with the new index.
  l.record().set<lb::library_index>(77);  // names no part
  EXPECT_FALSE(l.load_default_parameters());
  EXPECT_FALSE(l.has_parameters());
  EXPECT_FALSE(l.loaded());

  Archi_label t;
  t.record().set<lb::kind>(lb::text_kind_code);
  // The flag is set by hand first, so that finding it still true shows that the refusal of a text
  // label comes without touching it.
  t.set_loaded(true);
  EXPECT_FALSE(t.load_default_parameters());
  EXPECT_FALSE(t.has_parameters());
  EXPECT_TRUE(t.loaded()) << "the flag stays for another kind";
}

TEST_F(label_element, points_and_the_segment_angle) {
  Archi_label l;
  // The first point is absolute; the other two are offsets, both added to the first: (1, 2) + (3,
  // 0) = (4, 2) and (1, 2) + (3, 4) = (4, 6). The z values of 9 have no field to go to.
  l.set_points({1, 2, 9}, {3, 0, 9}, {3, 4, 9});
  const auto& r = l.record();
  EXPECT_EQ(r.get<lb::first_x>(), 1.0);
  EXPECT_EQ(r.get<lb::first_y>(), 2.0);
  EXPECT_EQ(r.get<lb::second_x>(), 4.0);
  EXPECT_EQ(r.get<lb::second_y>(), 2.0);
  EXPECT_EQ(r.get<lb::third_x>(), 4.0);
  EXPECT_EQ(r.get<lb::third_y>(), 6.0);
  // The segment runs from the second point to the third, (4, 6) - (4, 2) = (0, 4). The angle is
  // compared exactly with the one Archi_polar gives for that vector.
  EXPECT_EQ(l.segment_angle(), Archi_polar(Archi_point(0, 4, 0)).angle);
}

TEST_F(label_element, take_settings_copies_exactly_the_listed_fields_of_a_label) {
  host::element_record other;
  // Each byte holds the low part of its own offset, for example 80 at 336 (336 - 256), so a field
  // copied to a neighbouring place shows up as a wrong value.
  for (std::size_t i = 104; i < lb::copied_size; ++i)
    other.data()[i] = static_cast<unsigned char>(i);
  Archi_label l;
  // Plain auto makes a copy here, which the calls on the label below cannot change.
  const auto before = l.record();
  other.set<eh::type>(15);
  l.take_settings(other);
  EXPECT_EQ(l.record(), before) << "a text's record changes nothing";

  other.set<eh::type>(lb::type);
  l.take_settings(other);
  // Pairs of offset and width in bytes: {336, 4} stands for bytes 336 to 339. A field added to
  // take_settings needs its pair here, or the loop reports its bytes.
  const std::vector<std::pair<std::size_t, std::size_t>> copied = {
      {336, 4}, {362, 2}, {364, 2}, {368, 8}, {384, 2}, {386, 2},
      {388, 1}, {389, 1}, {390, 1}, {392, 4}, {398, 2}, {400, 8}};
  // The loop visits the bytes outside the list too, and these must still equal the label's former
  // ones. The check therefore covers both a listed field left out and an unlisted one overwritten.
  for (std::size_t i = 0; i < lb::copied_size; ++i) {
    bool in = false;
    for (const auto& [at, width] : copied) in = in || (i >= at && i < at + width);
    EXPECT_EQ(l.record().data()[i], in ? other.data()[i] : before.data()[i]) << "byte " << i;
  }
}

TEST_F(label_element, pens_share_a_field_and_replace_writes_all_three) {
  Archi_label l;
  l.set_pen_1(signed_attribute(1, 11));
  // set_pen_1 and set_pen_3 write the same field, so 12 takes the place of 11, and pen 11 is no
  // longer in use.
  l.set_pen_3(signed_attribute(1, 12));
  EXPECT_EQ(l.record().get<lb::pen_1>(), 12);
  EXPECT_FALSE(l.uses_pen(signed_attribute(1, 11)));
  EXPECT_NE(l.record().get<lb::pen>(), 12);
  l.set_pen_2(signed_attribute(1, 13));
  EXPECT_EQ(l.record().get<lb::pen_2>(), 13);
  EXPECT_TRUE(l.uses_pen(signed_attribute(1, 13)));
  // No setter used here writes this field, so it is set in the record directly, to show that
  // uses_pen looks at it as well.
  l.record().set<lb::pen>(14);
  EXPECT_TRUE(l.uses_pen(signed_attribute(1, 14)));
  // replace_pen is told only the new pen. It overwrites the three fields whatever they held, here
  // 14, 12 and 13.
  l.replace_pen(signed_attribute(1, 15));
  EXPECT_EQ(l.record().get<lb::pen>(), 15);
  EXPECT_EQ(l.record().get<lb::pen_1>(), 15);
  EXPECT_EQ(l.record().get<lb::pen_2>(), 15);
  l.set_font(signed_attribute(10, 3));
  EXPECT_EQ(l.record().get<lb::font>(), 3);
  EXPECT_TRUE(l.uses_font(signed_attribute(10, 3)));
  l.replace_font(signed_attribute(10, 4));
  EXPECT_EQ(l.record().get<lb::font>(), 4);
  EXPECT_TRUE(l.is_modified());
}

TEST_F(label_element, fonts_by_name_and_index) {
  Archi_label l;
  l.set_font_by_name("Courier New Greek");
  const int16_t index = l.record().get<lb::font_index>();
  EXPECT_EQ(l.font_name(), "Courier New Greek");
  // A name the host does not know leaves the index as it was, so the label keeps its last valid
  // font.
  l.set_font_by_name("No Such Font");
  EXPECT_EQ(l.record().get<lb::font_index>(), index);
  // An index without a font answers an empty name instead of failing.
  l.record().set<lb::font_index>(99);
  EXPECT_EQ(l.font_name(), "");
}

TEST_F(label_element, create_default_by_kind_and_part) {
  std::unique_ptr<Archi_label> own(Archi_label::create_default(lb::symbol_kind, label_part));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->get_index(), 0);
  EXPECT_THAT(names(*own), ::testing::ElementsAre("arrow", "gap")) << "the defaults' own part";

  // Part 9 is not the part of the defaults, so the default parameters are not taken over. The
  // names appear only once they are asked for, read from part 9 itself.
  std::unique_ptr<Archi_label> other(Archi_label::create_default(lb::symbol_kind, general_object));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->record().get<lb::library_index>(), general_object);
  EXPECT_FALSE(other->has_parameters()) << "another part's are not the defaults'";
  EXPECT_THAT(names(*other), ::testing::ElementsAre("ac_length")) << "loaded on first need";

  // The tool's defaults are changed only after the two symbol labels are made, because
  // create_default takes the kind from them.
  text_label_defaults(0, "Hi");
  std::unique_ptr<Archi_label> text(Archi_label::create_default(lb::text_kind_code, label_part));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->kind(), lb::text_kind_code);
  EXPECT_FALSE(text->has_parameters());
  std::unique_ptr<Archi_label> ignored(Archi_label::create_default('ABCD', general_object));
  EXPECT_EQ(ignored->kind(), lb::text_kind_code) << "the kind argument is not used";
  // With text defaults the part argument has no effect either: 9 was passed, and the defaults'
  // part 4 stays.
  EXPECT_EQ(ignored->record().get<lb::library_index>(), label_part);

  // When the host refuses to hand out its defaults, create_default answers null and no label is
  // built.
  host().inject({"element_get_defaults", std::nullopt, 1, host::err_generic});
  EXPECT_EQ(Archi_label::create_default(lb::symbol_kind, label_part), nullptr);
}

TEST_F(label_element, make_default_reaches_the_tools_defaults) {
  Archi_label l;
  l.record().set<lb::pen_2>(9);
  l.record().set<lb::library_index>(general_object);
  // The parameters of part 9 must be in the label before make_default, which sends them to the
  // host along with the record.
  ASSERT_TRUE(l.load_default_parameters());
  ASSERT_TRUE(l.make_default(&plan()));
  EXPECT_EQ(store().defaults(lb::type, 0).get<lb::pen_2>(), 9);
  EXPECT_EQ(store().defaults(lb::type, 0).get<lb::library_index>(), general_object);
  // The constructor takes only the record of the defaults. The parameters follow with
  // read_tool_defaults, which also sets the loaded flag.
  Archi_label fresh;
  EXPECT_EQ(fresh.record().get<lb::pen_2>(), 9);
  EXPECT_FALSE(fresh.has_parameters());
  fresh.read_tool_defaults();
  EXPECT_TRUE(fresh.loaded());
  EXPECT_THAT(names(fresh), ::testing::ElementsAre("ac_length"));
}

TEST_F(label_element, store_refreshes_the_parameters_from_the_host) {
  Archi_label l;
  ASSERT_TRUE(l.create(&plan()));
  EXPECT_THAT(host_parameter_names(l), ::testing::ElementsAre("arrow", "gap"));
  // The length of the call log is noted after create, so the list below holds only the calls that
  // store makes.
  const std::size_t from = host().calls().size();
  ASSERT_TRUE(l.store(nullptr, nullptr));
  std::vector<std::string> ops;
  for (std::size_t i = from; i < host().calls().size(); ++i)
    if (host().calls()[i].slot && host().calls()[i].op != "dispose_element_memo" &&
        host().calls()[i].op != "dispose_parameter_list")
      ops.push_back(host().calls()[i].op);
  // The order is the point: a first write, three utility calls that refresh the parameters, then a
  // second write that carries them.
  EXPECT_THAT(ops, ::testing::ElementsAre("element_change_several", "utility_call", "utility_call",
                                          "utility_call", "element_change_several"))
      << "'OPAR', 'GPAR', 'CPAR' between the writes";
  EXPECT_TRUE(l.loaded());
  EXPECT_THAT(names(l), ::testing::ElementsAre("arrow", "gap"));
}

TEST_F(label_element, change_makes_a_full_change_then_writes_with_a_fresh_memo) {
  Archi_label l;
  ASSERT_TRUE(l.create(&plan()));
  // Calls are counted from here, which leaves out the writes made by create.
  mark();
  l.record().set<lb::pen_2>(6);
  ASSERT_TRUE(l.change(&plan()));
  // A change takes two writes, element_change first and then one element_change_several with a
  // memo.
  EXPECT_EQ(calls_of("element_change"), 1);
  EXPECT_EQ(calls_of("element_change_several"), 1);
  EXPECT_EQ(memo_of_last_write(), "ptr");
  EXPECT_EQ(store().find(l.get_guid())->record.get<lb::pen_2>(), 6);
  EXPECT_THAT(host_parameter_names(l), ::testing::ElementsAre("arrow", "gap"));
  EXPECT_THAT(host().problems(), ::testing::IsEmpty()) << "no handle released twice";
}

TEST_F(label_element, a_text_label_without_a_text_part_reads_no_text) {
  // The memo has a parameters part without bytes and no text part at all. get_text must still
  // answer a string, an empty one, and not null.
  Archi_label l = stored(lb::text_kind_code, 0, {{em::parameters::offset, {}}});
  ASSERT_NE(l.get_text(), nullptr);
  EXPECT_EQ(*l.get_text(), "") << "read, with nothing in it; the memo released all the same";
  Archi_label t = stored(lb::text_kind_code, 0, {{em::text::offset, {'A', 'b', 0}}});
  ASSERT_NE(t.get_text(), nullptr);
  EXPECT_EQ(*t.get_text(), "Ab");
  ASSERT_TRUE(t.reload());
  EXPECT_FALSE(t.loaded());
}

}  // namespace
