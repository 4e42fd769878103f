// Library-part definitions: the class chosen by the part's unique ID, the record's fields, the
// missing flag, and the sections through the simulated host.
#include <gmock/gmock.h>

#include <cstring>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/elements/memo_release.h"
#include "framework/library/library.h"
#include "host/forwarders.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/parameters.h"
#include "library_fixture.h"

using namespace Archi_frame;
namespace lib = hostsim::library;
namespace id = host::standard_subtype;

namespace {

// Checks part definitions against a simulated host: a test plants or alters a part in the host's
// store, builds a definition from it by index, name or record, and compares the answers with the
// store and with counts of host calls. The library chooses a creator by unique ID and returns the
// concrete class, or null, while a definition constructed directly keeps its static class and
// reports an absent part as missing. Parameters load on first use, so changes in the store show
// only after a reload. Injected faults and short answers stay in the host, so a test clears them
// before calls that must succeed.
class libpart_definition_test : public library_test::library_fixture {};

// A full ID is two braced GUIDs joined by one character. A braced GUID takes 38 characters, so the
// first 39 keep the main ID and the joint, and the second GUID is replaced by one that differs
// from the standard's.
std::string revision_of(const char* standard) {
  return std::string(standard).substr(0, 39) + "{99999999-0000-0000-0000-000000000000}";
}

// The class made for a part, by its unique ID and parent, in the order the library tests them.
TEST_F(libpart_definition_test, the_class_follows_the_first_standard_subtype_the_part_is_of) {
  // One row of the table: the part's own ID, its parent's ID (empty for none) and the exact class
  // expected. The class is held as a type_index because a type_info can't be copied into a
  // vector's element.
  struct kind_case {
    const char* name;
    std::string own_id;
    std::string parent;
    std::type_index made;
  };
  // Row order matters. Each row adds its part to the host as it is tested, so "derived twice"
  // reaches the window through the id_of(50) part that the row before it added. The row that is a
  // window revision under a door parent expects a door, since the door is tested before the
  // window.
  const std::vector<kind_case> cases = {
      {"door", id::door, id::general_object, typeid(Archi_door_definition)},
      {"window", id::window, id::general_object, typeid(Archi_window_definition)},
      {"light", id::light, id::general_object, typeid(Archi_light_definition)},
      {"label", id::label, id::general_object, typeid(Archi_label_definition)},
      {"zone stamp", id::zone_stamp, id::general_object, typeid(Archi_room_definition)},
      {"plan sign", id::plan_sign, id::general_object, typeid(Archi_plan_sign_definition)},
      {"macro", id::macro, id::general_object, typeid(Archi_macro_definition)},
      {"property", id::property, id::general_object, typeid(Archi_property_definition)},
      {"general object", id::general_object, "", typeid(Archi_object_definition)},
      {"derived window", id_of(50), id::window, typeid(Archi_window_definition)},
      {"derived twice", id_of(51), id_of(50), typeid(Archi_window_definition)},
      {"door revision", revision_of(id::door), "", typeid(Archi_door_definition)},
      {"window revision of a door", revision_of(id::window), id::door,
       typeid(Archi_door_definition)},
      {"unrelated", id_of(52), "", typeid(Archi_object_definition)},
  };
  for (const kind_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& part = add_part(u"Part", c.own_id, c.parent);
    // make_definition gives back a creator function, and calling that with the record and details
    // builds the object. definition() below goes the other way, fetching both from the host by
    // index, and the two paths must agree on the class.
    auto chosen = Archi_library::make_definition(c.own_id)(part.record, part.details);
    EXPECT_EQ(std::type_index(typeid(*chosen)), c.made);
    Archi_library library;
    auto made = library.definition(uint32_t(part.index()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::type_index(typeid(*made)), c.made);
  }
}

TEST_F(libpart_definition_test, same_part_counts_a_revision_as_the_same_and_tests_in_order) {
  // Two IDs that differ just in the second GUID still name the same part, so a newer revision of a
  // standard subtype keeps its class. Different main IDs do not match.
  EXPECT_TRUE(Archi_library::same_part(id::door, id::door));
  EXPECT_TRUE(Archi_library::same_part(id::door, revision_of(id::door)));
  EXPECT_FALSE(Archi_library::same_part(id::door, id::window));
  // The order of the arguments counts: swapping the general object and the window turns the answer
  // from true to false. A door and a window are unrelated here although both descend from the
  // general object.
  EXPECT_FALSE(Archi_library::is_subtype(id::door, id::window));
  EXPECT_TRUE(Archi_library::is_subtype(id::general_object, id::window)) << "the part comes first";
  EXPECT_FALSE(Archi_library::is_subtype(id::window, id::general_object));

  // The door is the first tested: one 'COMP' decides it, no 'CLST' is asked.
  const int comps = family_calls("utility_call", "'COMP'");
  const int clsts = family_calls("utility_call", "'CLST'");
  // A match on the first comparison must end the search. The counters are taken just before, so
  // the expected difference is one comparison and no subtype query.
  Archi_library::make_definition(id::door);
  EXPECT_EQ(family_calls("utility_call", "'COMP'"), comps + 1);
  EXPECT_EQ(family_calls("utility_call", "'CLST'"), clsts);
  // Every other answer than 0 and the revision code is no match.
  host().inject({"utility_call", 'COMP', 0, host::err_bad_parameter});
  host().inject({"utility_call", 'CLST', 0, host::err_generic});
  // With both kinds of query failing, even the door's own ID matches nothing, and the choice falls
  // through to the object class instead of reporting an error.
  EXPECT_EQ(Archi_library::make_definition(id::door), &Archi_object_definition::creator);
  host().clear_faults();
  host().inject({"utility_call", 'COMP', 0, host::err_id_revision_differs});
  // id_of(1) is no door's ID, but the host now answers the revision code to the first comparison,
  // which is the one with the door, so the door's creator is chosen.
  EXPECT_EQ(Archi_library::make_definition(id_of(1)), &Archi_door_definition::creator);
}

TEST(libpart_definition_types, standard_ids_and_the_type_ring) {
  // Types outside 2, 3 and 5 to 10 share the general object's ID. That takes in 99, which lies
  // beyond the ring of types tested below, so an unknown number still gets a usable ID and not
  // null.
  for (uint32_t type : {0u, 1u, 4u, 11u, 12u, 99u})
    EXPECT_STREQ(Archi_library::standard_subtype_id(type), id::general_object) << type;
  const std::pair<uint32_t, const char*> ids[] = {
      {2, id::window},   {3, id::door},      {5, id::light}, {6, id::zone_stamp},
      {7, id::property}, {8, id::plan_sign}, {9, id::label}, {10, id::macro}};
  for (auto [type, standard] : ids)
    EXPECT_STREQ(Archi_library::standard_subtype_id(type), standard);
  // The types form a ring of 13 values, 0 to 12: stepping on from 12 gives 0, and stepping back
  // from 0 gives 12. The unsigned type makes the second case one that plain subtraction would get
  // wrong.
  EXPECT_EQ(next_libpart_type(12), 0u);
  EXPECT_EQ(next_libpart_type(0), 1u);
  EXPECT_EQ(next_libpart_type(11), 12u);
  EXPECT_EQ(previous_libpart_type(0), 12u);
  EXPECT_EQ(previous_libpart_type(12), 11u);
  EXPECT_EQ(previous_libpart_type(1), 0u);
}

// Doors, windows and their base have no details flag; the object kinds do.
template <class T>
constexpr bool has_details_flag = requires(const T& d) {
  d.details_flag();
};
// These checks run at compile time, so moving the flag to the shared base would stop the build.
// The requires expression turns an absent member into false where a direct call would be an error.
static_assert(!has_details_flag<Archi_libpart_definition>);
static_assert(!has_details_flag<Archi_joinery_definition>);
static_assert(!has_details_flag<Archi_door_definition>);
static_assert(!has_details_flag<Archi_window_definition>);
static_assert(has_details_flag<Archi_object_definition>);
static_assert(has_details_flag<Archi_macro_definition>);
static_assert(has_details_flag<Archi_room_definition>);

TEST_F(libpart_definition_test, reads_the_records_fields_and_the_details_flag) {
  auto& part = lib::add({host::libpart::picture_type, u"Logo", u"logo.gif", id_of(1), id_of(2)});
  Archi_library library;
  // The flag is one byte and any non-zero value counts as set; 0x80 catches a test of the lowest
  // bit alone. The store is changed in place, so the definition is made anew in each round to read
  // the new byte.
  for (unsigned char flag : {0, 1, 0x80}) {
    part.details.set<host::libpart_details::flag>(flag);
    auto definition = library.definition(uint32_t(part.index()));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->type(), host::libpart::picture_type);
    EXPECT_EQ(definition->document_name(), u"Logo");
    EXPECT_EQ(definition->file_name(), u"logo.gif");
    EXPECT_EQ(definition->unique_id(), id_of(1));
    EXPECT_EQ(definition->parent_id(), id_of(2));
    EXPECT_EQ(definition->location(), part.location->data()) << "the host's own location";
    EXPECT_FALSE(definition->missing());
    // The flag is not on the base class, so the pointer must be cast down first. The cast succeeds
    // because this part's ID matches no standard subtype and it therefore gets the object class.
    auto* object = dynamic_cast<Archi_object_definition*>(definition.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->details_flag(), flag != 0);
  }
  // For an index the host does not know, the library returns null. It does not hand out a
  // definition marked missing, so callers have to test the pointer.
  EXPECT_EQ(library.definition(99), nullptr);
}

TEST_F(libpart_definition_test, a_part_the_host_does_not_give_is_missing_with_its_index) {
  auto& part = add_part(u"Gone", id_of(1));
  // The part stays in the store and keeps its index, but reading it now fails with the deleted
  // error.
  part.read_error = host::err_deleted;
  Archi_object_definition by_index(host::libpart_record{}, host::libpart_details_record{});
  by_index.load(uint32_t(part.index()));
  // A failed load marks the record missing and still keeps the index asked for, so the definition
  // can say which part is gone. The other fields stay empty, as the document name shows.
  EXPECT_EQ(by_index.record().get<host::libpart::missing>(), 1);
  EXPECT_EQ(by_index.index(), part.index());
  EXPECT_EQ(by_index.document_name(), u"");

  const Archi_libpart_definition loaded(uint32_t(1));
  EXPECT_FALSE(loaded.missing());
  EXPECT_EQ(loaded.unique_id(), id::door);
  // The library refuses the same unreadable part with null, where the load above left an object
  // marked missing.
  EXPECT_EQ(Archi_library().definition(uint32_t(part.index())), nullptr);
}

TEST_F(libpart_definition_test, by_name_through_the_projects_library) {
  const Archi_libpart_definition window(u"Window (Wall)");
  EXPECT_EQ(window.index(), 2);
  EXPECT_FALSE(window.missing());
  // The same constructor takes a document name or a file name; both lookups here end at part 2.
  const Archi_libpart_definition by_file(u"window (wall).LPO");
  EXPECT_EQ(by_file.index(), 2);
  const Archi_libpart_definition unknown(u"Nothing Like It");
  // A failed lookup does not throw. It leaves index 0, the missing mark and an empty unique ID,
  // and index 0 is what later keeps such a definition from asking the host for parameters.
  EXPECT_EQ(unknown.index(), 0);
  EXPECT_EQ(unknown.record().get<host::libpart::missing>(), 1);
  EXPECT_EQ(unknown.unique_id(), "");
}

TEST_F(libpart_definition_test, a_clone_is_a_copy_of_the_same_class) {
  Archi_library library;
  for (uint32_t index = 1; index <= 9; ++index) {
    auto made = library.definition(index);
    ASSERT_NE(made, nullptr);
    auto copy = made->clone();
    // The copy is made through a base pointer, so its dynamic type is compared. A class that did
    // not override clone() would come back as its base, with equal records and the wrong
    // behaviour.
    EXPECT_EQ(std::type_index(typeid(*copy)), std::type_index(typeid(*made)));
    EXPECT_EQ(copy->record(), made->record());
    EXPECT_EQ(copy->details(), made->details());
    EXPECT_FALSE(copy->spare_slot(1));
  }
  // The joinery base and the plain definition are built directly, so that their own clone() is
  // checked for the exact class as well.
  const Archi_joinery_definition joinery(host::libpart_record{}, host::libpart_details_record{});
  auto joinery_copy = joinery.clone();
  EXPECT_EQ(std::type_index(typeid(*joinery_copy)), std::type_index(typeid(joinery)));
  const Archi_libpart_definition plain;
  auto plain_copy = plain.clone();
  EXPECT_EQ(std::type_index(typeid(*plain_copy)), std::type_index(typeid(plain)));
}

// ---- Sections ----

class libpart_section_test : public libpart_definition_test {
 protected:
  // The sections go into the store under type and sub ID: one with a text, one without, and a
  // parameter section. The tests below rely on these bytes and on the host listing sub ID -1
  // before 4, with the parameter section last.
  void SetUp() override {
    libpart_definition_test::SetUp();
    auto& part = *lib::find(1);
    part.sections[{'GIFF', -1}] = {{1, 2, 3}, u"picture"};
    part.sections[{'GIFF', 4}] = {{4}, u""};
    part.sections[{host::parameter_section, 0}] = {{9, 9}, u""};
    definition = Archi_library().definition(1);
  }
  void TearDown() override {
    // gtest destroys the fixture's members after TearDown, so without this reset the definition
    // would outlive the base fixture's teardown.
    definition.reset();
    libpart_definition_test::TearDown();
  }
  std::unique_ptr<Archi_libpart_definition> definition;
};

TEST_F(libpart_section_test, a_section_is_handed_out_and_its_text_released) {
  // The handle handed out belongs to the caller, which is why each one is killed after use. Sub ID
  // 4 has no text and -1 has one, so both forms of the host's answer are covered.
  host::handle data = definition->section('GIFF', 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(BMGetHandleSize(data), 1);
  EXPECT_EQ((*data)[0], 4);
  BMKillHandle(&data);
  data = definition->section('GIFF', -1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(BMGetHandleSize(data), 3);
  BMKillHandle(&data);
  // Type and sub ID must both match: a known type with an unknown sub ID gives null, and so does
  // an unknown type with a known sub ID.
  EXPECT_EQ(definition->section('GIFF', 5), nullptr);
  EXPECT_EQ(definition->section('TEXT', -1), nullptr);
}

TEST_F(libpart_section_test, the_list_appends_every_header_in_the_hosts_order) {
  // The list starts with one blank header to show that new ones are appended. The return value
  // counts the added ones, 3, while the list grows to 4.
  std::vector<host::section_header_record> headers(1);
  EXPECT_EQ(definition->section_list(headers), 3);
  ASSERT_EQ(headers.size(), 4u);
  EXPECT_EQ(headers[1].get<host::section_header::type>(), host::fourcc('GIFF'));
  EXPECT_EQ(headers[1].get<host::section_header::sub_id>(), -1);
  EXPECT_EQ(headers[2].get<host::section_header::sub_id>(), 4);
  EXPECT_EQ(headers[3].get<host::section_header::type>(), host::parameter_section);
  host().inject({"libpart_list_sections", std::nullopt, 0, host::err_generic});
  // When the host refuses, the result is 0 and the list is left as it was, so 0 alone does not
  // tell an empty part from a failed call.
  EXPECT_EQ(definition->section_list(headers), 0);
  EXPECT_EQ(headers.size(), 4u);
}

TEST_F(libpart_section_test, a_rewrite_writes_the_section_back_unchanged) {
  const int updates = calls("libpart_update_section");
  EXPECT_TRUE(definition->rewrite_section('GIFF', -1));
  EXPECT_EQ(calls("libpart_update_section"), updates + 1);
  const auto& kept = lib::find(1)->sections.at({'GIFF', -1});
  EXPECT_EQ(kept.data, (std::vector<unsigned char>{1, 2, 3}));
  // A rewrite reads the section and sends its bytes back, but the text "picture" is not carried
  // over. Rewriting therefore loses a section's text even though its data survives.
  EXPECT_EQ(kept.text, u"") << "written back with an empty text";
  EXPECT_FALSE(definition->rewrite_section('GIFF', 7));
  EXPECT_EQ(calls("libpart_update_section"), updates + 1) << "nothing read, nothing written";
  host().inject({"libpart_update_section", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(definition->rewrite_section('GIFF', -1));
}

}  // namespace

namespace {

// ---- The object tool's default ----

// Sees what the definition sends before the host takes it.
struct defaults_spy {
  // The members are static because the operation table holds plain function pointers, which leave
  // no room for an object to carry this state.
  static inline host::fn::element_change_defaults host_operation = nullptr;
  static inline host::element_record record, mask;
  // Takes both records while the call is running, then passes the caller's arguments on unchanged,
  // so the definition gets the host's real answer.
  static int32_t call(host::module_token token, const void* r, const void* memo, const void* m) {
    record = host::element_record(r);
    mask = host::element_record(m);
    return host_operation(token, r, memo, m);
  }
};

TEST_F(libpart_definition_test, default_element_sends_the_object_record_and_a_cleared_mask) {
  host::operation_table table = host().table();
  const auto slot = std::size_t(host::slot::element_change_defaults);
  // The host's own entry must be saved before the slot is overwritten, or the spy would forward to
  // itself without end.
  defaults_spy::host_operation = reinterpret_cast<host::fn::element_change_defaults>(table[slot]);
  table[slot] = reinterpret_cast<void*>(&defaults_spy::call);
  host::import_table(table.data());

  const host::element_record before = host().elements().defaults(6, 0);
  HostHandle parameters = BMAllocateHandle(1080, 2, 0);
  host::element_memo_record memo;
  memo.set<host::element_memo::parameters>(parameters);
  const Archi_libpart_definition light(uint32_t(3));
  EXPECT_TRUE(light.default_element(memo));
  BMKillHandle(&parameters);
  // Puts the host's own table back, so later calls in this test no longer go through the spy.
  host::import_table(host().table().data());

  EXPECT_EQ(defaults_spy::record.get<host::element_header::type>(), 6u);
  EXPECT_EQ(defaults_spy::record.get<host::object_element::library_index>(), 3);
  // Starting from a blank record with just these two fields set and comparing whole records shows
  // that no other field was sent.
  host::element_record expected;
  expected.set<host::element_header::type>(6);
  expected.set<host::object_element::library_index>(3);
  EXPECT_EQ(defaults_spy::record, expected) << "nothing else is set";
  // The mask names the record fields to change. Sent cleared, it leaves the host's stored defaults
  // equal to the snapshot taken earlier, while the parameters in the memo still get through.
  EXPECT_EQ(defaults_spy::mask, host::element_record()) << "the mask is cleared";
  EXPECT_EQ(host().elements().defaults(6, 0), before) << "nothing of the record is taken";
  EXPECT_EQ(host().elements().default_memo(6, 0).count(32), 1u) << "the memo's parameters are";

  host().inject({"element_change_defaults", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(light.default_element(memo));
}

// ---- Bad input: short lists ----

TEST_F(libpart_section_test, a_header_list_shorter_than_its_count_is_read_by_whole_headers) {
  std::vector<host::section_header_record> headers;
  // The answer is cut by 13 bytes, which ends inside a header. Of the three, one is left whole,
  // and a partial header is never read as one. The later cut of 36 leaves none, so nothing is
  // appended.
  host().short_answer("libpart_list_sections", 13);
  EXPECT_EQ(definition->section_list(headers), 1);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].get<host::section_header::sub_id>(), -1);
  host().elements().clear_short_answers();
  host().short_answer("libpart_list_sections", 36);
  EXPECT_EQ(definition->section_list(headers), 0);
  EXPECT_EQ(headers.size(), 1u);
}

}  // namespace

namespace {

TEST_F(libpart_section_test, write_section_replaces_the_parameter_section_only_when_it_reads) {
  // Four plain letters stand in for the parameters, which makes the bytes easy to find again in
  // the section that is built.
  HostHandle parameters = BMAllocateHandle(4, 0, 0);
  std::memcpy(*parameters, "abcd", 4);
  host::element_memo_record memo;
  memo.set<host::element_memo::parameters>(parameters);

  ASSERT_TRUE(definition->write_section(memo));
  lib::parameter_section_view view;
  ASSERT_TRUE(lib::read_parameter_section(
      lib::find(1)->sections.at({host::parameter_section, 0}).data, view));
  // The two sizes come from the definition's defaults, because the memo was given nothing but
  // parameters.
  EXPECT_EQ(view.a, definition->default_a());
  EXPECT_EQ(view.b, definition->default_b());
  EXPECT_EQ(view.parameter_bytes, (std::vector<unsigned char>{'a', 'b', 'c', 'd'}));

  // A part without a parameter section is not given one.
  const int updates = calls("libpart_update_section");
  auto window = Archi_library().definition(2);
  EXPECT_FALSE(window->write_section(memo));
  EXPECT_EQ(calls("libpart_update_section"), updates);
  EXPECT_TRUE(lib::find(2)->sections.empty());

  // Each failing call ends it: nothing after a failed build, no update after a failed read.
  struct failure {
    const char* op;
    int gets, updates;
  };
  // The counts trace the order build, read, update. A failed build gives 0 and 0, a failed read 1
  // and 0, and a failed update 1 and 1, as a call that fails is still counted.
  for (const failure& f :
       {failure{"libpart_build_parameter_section", 0, 0}, failure{"libpart_get_section", 1, 0},
        failure{"libpart_update_section", 1, 1}}) {
    SCOPED_TRACE(f.op);
    const int gets_before = calls("libpart_get_section");
    const int updates_before = calls("libpart_update_section");
    host().inject({f.op, std::nullopt, 0, host::err_generic});
    EXPECT_FALSE(definition->write_section(memo));
    host().clear_faults();
    EXPECT_EQ(calls("libpart_get_section"), gets_before + f.gets);
    EXPECT_EQ(calls("libpart_update_section"), updates_before + f.updates);
  }
  // write_section leaves the memo's handle with the caller, which is why the same memo could serve
  // several calls and is released here once.
  BMKillHandle(&parameters);
}

}  // namespace

namespace {

// ---- Default parameters ----

// The label (4) and the macro (7) with default sizes and a length and an array of lengths.
class libpart_defaults_test : public libpart_definition_test {
 protected:
  // Sizes and parameters are written to the host's store before any definition exists. The macro
  // gets the same values as the label, so a 0.0 from it later can't be blamed on an empty part.
  void SetUp() override {
    libpart_definition_test::SetUp();
    for (int32_t index : {4, 7}) {
      auto& part = *lib::find(index);
      part.a = 0.9;
      part.b = 2.1;
      part.parameters = {width(0.5), widths({1.0, 2.0})};
    }
  }
  static hostsim::stored_parameter width(double value) {
    hostsim::stored_parameter p;
    p.record.set<host::parameter::type_code>(2);
    // 8 is the length of the name without its terminator; the longer name below takes 9.
    std::memcpy(p.record.data() + host::parameter::name_offset, "ac_width", 8);
    p.record.set<host::parameter::number>(value);
    return p;
  }
  static hostsim::stored_parameter widths(const std::vector<double>& values) {
    hostsim::stored_parameter p;
    p.record.set<host::parameter::type_code>(2);
    std::memcpy(p.record.data() + host::parameter::name_offset, "ac_widths", 9);
    p.record.set<host::parameter::type_modifier>(host::parameter::array_modifier);
    // The array is one column with a row for each value, 8 bytes apiece: {1.0, 2.0} gives 2 rows
    // and 16 bytes. The row count and the data size must agree.
    p.record.set<host::parameter::rows>(int32_t(values.size()));
    p.record.set<host::parameter::columns>(1);
    p.array_data.resize(8 * values.size());
    std::memcpy(p.array_data.data(), values.data(), p.array_data.size());
    p.has_array = true;
    return p;
  }
  int reads() const { return calls("libpart_get_parameters"); }
};

TEST_F(libpart_defaults_test, sizes_and_parameters_are_read_once_on_first_use) {
  const int before = reads();
  Archi_libpart_definition label(uint32_t(4));
  EXPECT_FALSE(label.loaded());
  EXPECT_EQ(reads(), before) << "nothing is read before it is used";
  EXPECT_EQ(label.default_a(), 0.9);
  EXPECT_EQ(label.default_b(), 2.1);
  // The name is found whatever its letter case, as the stored one is "ac_width". Array positions
  // count from 0, so row 1 below is the second value, 2.0.
  EXPECT_EQ(label.get_length_param("AC_WIDTH", 0, 0), 0.5);
  EXPECT_EQ(label.get_length_param("ac_widths", 1, 0), 2.0);
  EXPECT_EQ(reads(), before + 1);

  // A clone holds the same parameters and reads them again on its first use.
  auto copy = label.clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->loaded());
  EXPECT_EQ(copy->parameter_count(), 2);
  EXPECT_EQ(reads(), before + 2);

  // A reload reads again and takes what the host holds now.
  lib::find(4)->parameters = {width(0.75)};
  // Without the reload, label would go on answering from the two parameters it already read.
  EXPECT_TRUE(label.memo_reload());
  EXPECT_EQ(label.parameter_count(), 1);
  EXPECT_EQ(label.get_length_param("ac_width", 0, 0), 0.75);
  EXPECT_EQ(reads(), before + 3);
}

TEST_F(libpart_defaults_test, index_0_and_the_macro_never_ask_the_host) {
  const int before = reads();
  Archi_libpart_definition empty;
  Archi_libpart_definition unknown(u"Nothing Like It");
  for (Archi_libpart_definition* d : {&empty, &unknown}) {
    EXPECT_FALSE(d->memo_load());
    EXPECT_FALSE(d->memo_reload());
    EXPECT_EQ(d->default_a(), 0.0);
    EXPECT_EQ(d->default_b(), 0.0);
    EXPECT_EQ(d->parameter_count(), 0);
  }
  // An index 0 definition that holds parameters counts as loaded.
  auto held = Archi_library().definition(4);
  ASSERT_NE(held, nullptr);
  ASSERT_TRUE(held->memo_load());
  // Copying a loaded definition brings its parameters along, and clear() then sets the index to 0.
  // With no part to ask, memo_load() answers true from what is held and adds no host call.
  Archi_libpart_definition moved(*held);
  moved.clear();
  EXPECT_EQ(moved.index(), 0);
  EXPECT_TRUE(moved.memo_load());
  EXPECT_EQ(moved.default_a(), 0.9) << "the sizes came with the copy";
  const int after_copy = reads();

  auto macro = Archi_library().definition(7);
  ASSERT_NE(dynamic_cast<Archi_macro_definition*>(macro.get()), nullptr);
  // Part 7 holds sizes and parameters in the store, so false and 0.0 come from the macro class
  // itself. The unchanged read count shows that the host was not asked.
  EXPECT_FALSE(macro->memo_load());
  EXPECT_EQ(macro->default_a(), 0.0);
  EXPECT_EQ(macro->default_b(), 0.0);
  EXPECT_EQ(reads(), after_copy);
  EXPECT_EQ(after_copy, before + 1);
}

TEST_F(libpart_defaults_test, a_refused_or_unreadable_list_leaves_the_definition_unloaded) {
  Archi_libpart_definition label(uint32_t(4));
  host().inject({"libpart_get_parameters", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(label.memo_load());
  // While the fault lasts, the size reads as 0.0 and not the 0.9 in the store, so a caller has to
  // check the load to tell the two apart.
  EXPECT_EQ(label.default_a(), 0.0);
  host().clear_faults();

  // A list shorter than its count is refused whole; every handle handed out is released.
  host().short_answer("libpart_get_parameters", 1);
  EXPECT_FALSE(label.memo_read());
  EXPECT_EQ(label.parameter_count(), 0);
  host().elements().clear_short_answers();
  // A refused read leaves no lasting mark: the same definition reads both parameters once the host
  // answers in full.
  EXPECT_TRUE(label.memo_read());
  EXPECT_EQ(label.parameter_count(), 2);

  // A part the host does not give is asked by its index like any other.
  lib::find(4)->read_error = host::err_deleted;
  Archi_libpart_definition gone(uint32_t(4));
  // The missing mark does not prevent a load by itself. The index is still 4, so the host is asked
  // and its refusal makes the load fail.
  EXPECT_TRUE(gone.missing());
  EXPECT_FALSE(gone.memo_load());
}

TEST_F(libpart_defaults_test, loaded_parameters_become_the_parameter_section) {
  // Writing replaces an existing parameter section and does not create one, so a placeholder byte
  // is planted first.
  lib::find(4)->sections[{host::parameter_section, 0}] = {{1}, u""};
  Archi_libpart_definition label(uint32_t(4));
  EXPECT_FALSE(label.write_parameters()) << "not loaded";
  EXPECT_EQ(calls("libpart_build_parameter_section"), 0);
  ASSERT_TRUE(label.memo_load());
  ASSERT_TRUE(label.set_length_param("ac_width", 0.25, 0, 0, false));
  ASSERT_TRUE(label.write_parameters());
  lib::parameter_section_view view;
  ASSERT_TRUE(lib::read_parameter_section(
      lib::find(4)->sections.at({host::parameter_section, 0}).data, view));
  EXPECT_EQ(view.a, 0.9);
  EXPECT_EQ(view.b, 2.1);
  // Two parameters take two records here, and the array's values are not part of these bytes.
  // ac_width comes first, so its changed value 0.25 is read from the start.
  ASSERT_EQ(view.parameter_bytes.size(), 2 * host::parameter::size);
  EXPECT_EQ(host::parameter_record(view.parameter_bytes.data()).get<host::parameter::number>(),
            0.25);

  // The memo it fills holds the parameters; the caller releases it.
  host::element_memo_record memo;
  ASSERT_TRUE(label.memo_fill(memo));
  EXPECT_NE(memo.get<host::element_memo::parameters>(), nullptr);
  release_memo(memo);

  // Parameters from a list the caller holds.
  HostHandle list = hostsim::hand_out_parameter_list({width(1.5)});
  // 1.5 can come only from this list, as the host holds 0.5 and the definition 0.25. The
  // definition does not take the list over; the caller disposes of it afterwards.
  EXPECT_TRUE(label.load_parameters_from(list));
  EXPECT_EQ(label.get_length_param("ac_width", 0, 0), 1.5);
  hostsim::dispose_parameter_list(list);
}

}  // namespace
