// The placed library part: its definition's sizes and names, its memo for new and stored parts,
// the actual parameters read through the parameter editing, and the library-part factory.
#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/base/exception.h"
#include "framework/library/libpart_definition.h"
#include "framework/library/library.h"
#include "placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;
namespace id = host::standard_subtype;

// Follows a placed part's parameters from their possible sources: a list handed in, the element's
// stored memo, the host's parameter editing calls and the library part's defaults. Tests tell the
// sources apart by the parameter count, by distinct ac_length values and by which host calls were
// made. Later tests cover the factory, the choice of a part's kind from its subtype IDs, and
// assignment. The kind tests use a derived fixture that replaces the host's subtype check.
class lib_part_test : public placed_part_fixture {};

TEST_F(lib_part_test, a_part_without_definition_has_the_fallback_sizes_and_no_names) {
  // Neither index leads to a definition, so sizes fall back to 1.0 and 0.0 and the names to empty
  // strings, without an exception. The general object further down has 2.0 and 0.5, which cannot
  // be mistaken for the fallback.
  for (int32_t index : {0, 77}) {
    host::libpart_record record;
    record.set<host::libpart::library_index>(index);
    Archi_object part(record);
    EXPECT_EQ(part.default_a(), 1.0) << index;
    EXPECT_EQ(part.default_b(), 0.0);
    EXPECT_EQ(part.name(), "");
    EXPECT_EQ(part.unique_id(), "");
    EXPECT_EQ(part.parent_id(), "");
    EXPECT_EQ(part.lib_part_name(), "");
  }
  host::libpart_record record;
  record.set<host::libpart::library_index>(general_object);
  Archi_object part(record);
  EXPECT_EQ(part.default_a(), 2.0);
  EXPECT_EQ(part.default_b(), 0.5);
  EXPECT_EQ(part.unique_id(), id::general_object);
  EXPECT_EQ(part.parent_id(), lib::find(general_object)->parent_id());
  EXPECT_FALSE(part.name().empty());
  EXPECT_EQ(part.lib_part_name(), part.name()) << "the parameter exceptions name the part";
  try {
    // An unknown parameter name throws; it does not answer zero.
    part.get_angle_param("missing", 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const Archi_except_param&) {
  }
}

TEST_F(lib_part_test, a_new_part_keeps_the_parameters_it_holds_and_a_reload_takes_the_defaults) {
  host::libpart_record record;
  record.set<host::libpart::library_index>(general_object);
  Archi_object part(record);
  HostHandle list = hostsim::hand_out_parameter_list({length("ac_length", 9.0)});
  ASSERT_TRUE(part.read_parameters_from_handle(list));
  // The list is released before the part is used again, so the part must have copied the
  // parameter.
  hostsim::dispose_parameter_list(list);
  // Clearing the flag gives memo_load something to do: it must accept the one parameter already
  // held without asking the host.
  part.set_loaded(false);
  const std::size_t before = host().calls().size();
  EXPECT_TRUE(part.memo_load());
  EXPECT_EQ(part.parameter_count(), 1);
  EXPECT_EQ(host().calls().size(), before) << "no host call";
  EXPECT_TRUE(part.memo_read()) << "a new part reads as it loads";
  EXPECT_EQ(part.parameter_count(), 1);

  // A reload discards what the part holds, so the single ac_length of 9.0 gives way to the four
  // defaults, where it is 1.0.
  EXPECT_TRUE(part.memo_reload());
  EXPECT_EQ(part.parameter_count(), 4);
  EXPECT_EQ(part.get_length_param("ac_length", 0, 0), 1.0);
  EXPECT_EQ(calls_of("libpart_get_parameters"), 1);

  host().inject({"libpart_get_parameters", std::nullopt, 0, host::err_generic});
  // The old parameters are gone even when the defaults cannot be fetched: a failed reload leaves
  // the part empty and unloaded, whereas a failed memo_read on a stored part keeps them.
  EXPECT_FALSE(part.memo_reload());
  EXPECT_FALSE(part.loaded());
  EXPECT_EQ(part.parameter_count(), 0);
}

TEST_F(lib_part_test, a_stored_part_reads_its_memo_and_its_actual_parameters) {
  hostsim::placed_parts::set_script(general_object, double_the_length);
  const hostsim::stored_element& stored = seed_object();
  Archi_object part(stored.record, &plan_, nullptr);
  EXPECT_FALSE(part.loaded());
  ASSERT_TRUE(part.memo_load());
  EXPECT_EQ(part.parameter_count(), 4);
  EXPECT_EQ(part.gables().size(), 2u);

  // The actual parameters come through one editing session; its list is released.
  ASSERT_TRUE(part.set_length_param("ac_length", 4.0, 0, 0, false));
  mark_calls();
  ASSERT_TRUE(part.load_parameters());
  EXPECT_EQ(part.get_length_param("ac_length", 0, 0), 1.0) << "the host's, not the edited one";
  // Each of the three calls of the session must happen exactly once, and the defaults must not be
  // fetched on top.
  for (const char* code : {"'OPAR'", "'GPAR'", "'CPAR'"}) EXPECT_EQ(family_calls_of(code), 1);
  EXPECT_EQ(calls_of("libpart_get_parameters"), 0);

  // A failed memo read keeps the parameters and leaves the part unloaded.
  host().inject({"element_get_memo", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(part.memo_read());
  EXPECT_FALSE(part.loaded());
  EXPECT_TRUE(part.has_parameters());
  EXPECT_EQ(part.gables().size(), 2u);
}

// Every way the host's query can fail ends with the library part's defaults.
TEST_F(lib_part_test, load_parameters_falls_back_to_the_defaults_when_the_query_fails) {
  // Each row's arrange step breaks the query at a different point. It runs after the part is built
  // and just before load_parameters, so that only the query meets the fault.
  struct failure {
    const char* name;
    std::function<void(hostsim::Host&, hostsim::stored_element&)> arrange;
  };
  using element = hostsim::stored_element;
  const std::vector<failure> failures = {
      {"OPAR refused",
       [](hostsim::Host& h, element&) {
         h.inject({"utility_call", 'OPAR', 0, 1});
       }},
      {"GPAR refused",
       [](hostsim::Host& h, element&) {
         h.inject({"utility_call", 'GPAR', 0, 1});
       }},
      {"a list of a type no kind knows",
       [](hostsim::Host&, element& e) {
         // The query itself succeeds here, but the list holds a parameter of type 99 that cannot
         // be turned into an object, so the whole list is given up.
         hostsim::keep_parameter_list({parameter(99, "odd", 1)}, e.memo);
       }},
      {"no list at 16",  // last: the handler stays replaced
       [](hostsim::Host& h, element&) {
         // The handler reports success without supplying a list, so a zero return code alone is
         // not enough to accept the answer. clear_faults does not undo a replaced handler, hence
         // the place at the end.
         h.set_family_handler("utility_call", 'GPAR', [](void*, void*, void*) { return 0; });
       }},
  };
  for (const failure& f : failures) {
    SCOPED_TRACE(f.name);
    const hostsim::stored_element& stored = seed_object();
    // seed_object gives a const reference; looking the element up by its GUID gives access for
    // changing the same element.
    hostsim::stored_element& changed = *store().find(stored.guid());
    // The element stores 6.0 while the library part's default is 1.0, so the value read at the end
    // shows that the defaults were used.
    hostsim::keep_parameter_list({length("ac_length", 6.0)}, changed.memo);
    Archi_object part(changed.record, &plan_, nullptr);
    f.arrange(host(), changed);
    mark_calls();
    EXPECT_TRUE(part.load_parameters());
    host().clear_faults();
    host().elements().clear_short_answers();
    EXPECT_EQ(calls_of("libpart_get_parameters"), 1);
    EXPECT_EQ(part.parameter_count(), 4);
    EXPECT_EQ(part.get_length_param("ac_length", 0, 0), 1.0);
  }
  // A part without a drawing asks for the defaults at once.
  Archi_object alone(seed_object().record, nullptr, nullptr);
  mark_calls();
  EXPECT_TRUE(alone.load_parameters());
  EXPECT_EQ(family_calls_of("'OPAR'"), 0);
}

// ---- The factory

TEST_F(lib_part_test, create_by_name_makes_an_object_that_takes_the_defaults_on_first_load) {
  // Opening the library first keeps its own reads of parts out of the count below.
  the_application().get_project().get_library();
  mark_calls();
  EXPECT_EQ(Archi_lib_part::create_by_name("Nothing Like It", nullptr, 0), nullptr);
  EXPECT_EQ(calls_of("libpart_get"), 0) << "an unknown name reads no part";

  const std::string name = narrow_string(lib::find(general_object)->document_name());
  std::unique_ptr<Archi_element> made(Archi_lib_part::create_by_name(name, nullptr, 0));
  auto* object = Archi_object::cast(made.get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->get_index(), 0);
  EXPECT_EQ(object->library_index(), general_object);
  // Both the object's index and the one inside its record must name the part, as they are kept
  // separately; the assignment test shows them differing.
  EXPECT_EQ(object->record_library_index(), general_object);
  EXPECT_FALSE(object->is_mirrored());
  EXPECT_EQ(object->angle(), 0.0);
  // Creation fetches no parameters. The first memo_load does, with a single call for the defaults.
  EXPECT_FALSE(object->has_parameters());
  mark_calls();
  ASSERT_TRUE(object->memo_load());
  EXPECT_EQ(calls_of("libpart_get_parameters"), 1);
  EXPECT_EQ(object->parameter_count(), 4);

  // A door comes from its own kind's creator.
  const std::unique_ptr<Archi_element> door(Archi_lib_part::create_by_index(1, 0));
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->get_type(), 5u);
  // Creation starts from the host's element defaults, so when these cannot be read the answer is
  // null and not a half-filled object.
  host().inject({"element_get_defaults", std::nullopt, 0, host::err_generic});
  EXPECT_EQ(Archi_lib_part::create_by_index(general_object, 0), nullptr);
}

// Replaces the host's subtype check with one that records what it is asked and can be told to
// accept an ID for every subtype. The helpers add a part with chosen own and parent IDs and return
// the kind found for it.
class lib_part_kind_test : public lib_part_test {
 protected:
  void SetUp() override {
    // The base setup comes first, since it prepares the host on which the handler is installed.
    lib_part_test::SetUp();
    // Records every 'CLST' the host is asked, then answers as the library does.
    host().set_family_handler("utility_call", 'CLST', [this](void* p1, void* p2, void*) {
      if (!p1 || !p2) return host::err_bad_parameter;
      sent_.push_back(static_cast<const char*>(p2));
      // An own ID listed in both_ passes every check with 0, which means a match. This builds a
      // part that belongs to several subtypes, so the order of the checks becomes visible.
      if (both_.count(static_cast<const char*>(p1))) return 0;
      return lib::check_subtype(static_cast<const char*>(p1), static_cast<const char*>(p2));
    });
  }
  int32_t kind_of(const std::string& own, const std::string& parent) {
    // Every call adds one more part to the library, so tests use a fresh number in id_of for each
    // part that needs its own identity.
    auto& part = lib::add({4, u"Part", u"Part.lpo", own, parent});
    return Archi_lib_part::kind_of(part.record);
  }
  static std::string id_of(int n) {
    char text[80];
    // The result is two braced GUIDs of 38 characters joined by a hyphen, 77 characters and the
    // terminator, which fits the 80 bytes. id_of(1) ends its first GUID in 000000000001.
    std::snprintf(text, sizeof text,
                  "{00000000-0000-0000-0000-%012d}-{00000000-0000-0000-0000-000000000000}", n);
    return text;
  }
  std::vector<std::string> sent_;
  std::set<std::string> both_;
};

TEST_F(lib_part_kind_test, a_part_takes_the_kind_of_the_first_subtype_it_is_of) {
  both_.insert(id_of(90));
  // The first 38 characters are the door's first GUID with its braces; only the part after them is
  // changed.
  const std::string door_revision = std::string(id::door).substr(0, 38) + "-{other}";
  struct kind_case {
    const char* name;
    std::string own, parent;
    int32_t kind;
  };
  // Either the own or the parent ID can decide the kind. Light is tried before door, so a part
  // matching both becomes a light, and a part matching nothing falls back to the object kind.
  const std::vector<kind_case> cases = {
      {"light", id::light, "", Archi_lib_part::light_kind},
      {"derived door", id_of(1), id::door, Archi_lib_part::door_kind},
      {"window", id::window, "", Archi_lib_part::window_kind},
      {"zone", id_of(2), id::zone_stamp, Archi_lib_part::zone_kind},
      {"object", id_of(3), id::general_object, Archi_lib_part::object_kind},
      {"both light and door", id_of(90), "", Archi_lib_part::light_kind},
      {"parent differing after 38", id_of(4), door_revision, Archi_lib_part::door_kind},
      {"no parent", id_of(5), "", Archi_lib_part::object_kind},
  };
  for (const kind_case& c : cases) EXPECT_EQ(kind_of(c.own, c.parent), c.kind) << c.name;
  EXPECT_EQ(Archi_lib_part::standard_id(Archi_lib_part::light_kind), id::light);
}

TEST_F(lib_part_kind_test, the_german_standard_parts_win) {
  const int32_t first = lib::add_german_standard_parts();
  // The standard IDs must be looked up again after the parts are added; the door ID then becomes
  // that of the first German part, and parts derived from it count as doors.
  Archi_lib_part::find_standard_subtypes();
  EXPECT_EQ(Archi_lib_part::standard_id(Archi_lib_part::door_kind), lib::find(first)->own_id());
  EXPECT_NE(lib::find(first)->own_id(), id::door);
  EXPECT_EQ(kind_of(id_of(6), lib::find(first)->own_id()), Archi_lib_part::door_kind);
}

TEST_F(lib_part_kind_test, a_subtype_never_found_matches_nothing_and_is_never_sent) {
  // A library without the light: its ID stays empty, and is searched again each time.
  lib::clear();
  lib::add({4, u"Door (Wall)", u"Door.lpo", id::door, id::general_object});
  lib::add({4, u"Zone Stamp", u"Zone.lpo", id::zone_stamp, id::general_object});
  mark_calls();
  EXPECT_EQ(kind_of(id_of(7), ""), Archi_lib_part::object_kind);
  EXPECT_EQ(kind_of(id_of(8), ""), Archi_lib_part::object_kind);
  // The missing light does not stop the search: the later zone subtype is still matched.
  EXPECT_EQ(kind_of(id_of(9), id::zone_stamp), Archi_lib_part::zone_kind);
  EXPECT_GT(calls_of("libpart_search"), 8) << "the standard parts are searched at every call";
  // An unfound ID is skipped and never passed to the host as an empty string. The next check, that
  // the door's ID was sent, keeps this one from passing merely because nothing was recorded.
  EXPECT_THAT(sent_, ::testing::Not(::testing::Contains(std::string())));
  EXPECT_THAT(sent_, ::testing::Contains(std::string(id::door)));
  EXPECT_EQ(Archi_lib_part::standard_id(Archi_lib_part::light_kind), "");
}

TEST_F(lib_part_test, assignment_takes_element_parameters_gables_and_library_index) {
  const hostsim::stored_element& stored = seed_object();
  Archi_object source(stored.record, &plan_, nullptr);
  ASSERT_TRUE(source.memo_load());
  host::libpart_record record;
  record.set<host::libpart::library_index>(4);
  Archi_object target(record);
  // Assigning through the base reference runs the base class's assignment. It replaces the library
  // index but leaves the subclass's record at 4, so the two indexes differ afterwards.
  Archi_lib_part& part = target;
  part = source;
  EXPECT_EQ(target.get_guid(), source.get_guid());
  EXPECT_EQ(target.get_drawing(), &plan_);
  EXPECT_EQ(target.library_index(), general_object);
  EXPECT_EQ(target.record_library_index(), 4) << "the record copy is the subclass's";
  ASSERT_NE(target.parameter(0), nullptr);
  // The target gets parameter objects of its own, so changing or destroying one part does not
  // touch the other.
  EXPECT_NE(target.parameter(0), source.parameter(0)) << "clones";
  EXPECT_EQ(target.gables().size(), 2u);
  const Archi_lib_part& same = part;
  // Both names refer to the same object. A self-assignment must leave the two gables in place;
  // releasing the old data before copying would lose them.
  part = same;
  EXPECT_EQ(target.gables().size(), 2u);
}

}  // namespace
