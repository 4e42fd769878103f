// The library cursor over the simulated host's loaded parts: the walk, its filter, the count
// and the lookups by unique ID, file name and document name.
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "framework/library/library.h"
#include "library_fixture.h"

using namespace Archi_frame;
namespace lib = hostsim::library;
using ::testing::ElementsAre;

namespace {

// Drives Archi_library over parts held by the simulated host and checks where its cursor ends up.
// Each test loads parts, which take indexes from 1 in the order they are added, then moves the
// cursor with first, last, next, previous or set_filter and reads the current part back. The
// lookups leave the walk aside: they are judged by the index found and by the query record the
// host last received. The fixture loads the standard parts before each test, so a test that counts
// on its own indexes clears the library first.
class library_cursor_test : public library_test::library_fixture {
 protected:
  // Five parts, "Part 1" to "Part 5"; part 3 cannot be read.
  void five_parts_with_a_hole() {
    lib::clear();
    for (int i = 1; i <= 5; ++i)
      add_part(u"Part " + std::u16string(1, char16_t(u'0' + i)), id_of(i));
    // The part stays in the library and keeps index 3; only reading it fails. That makes it a hole
    // inside the walk rather than a shorter library.
    lib::find(3)->read_error = host::err_deleted;
  }
  // Every index the cursor visits from the first on.
  static std::vector<int32_t> walk(Archi_library& library) {
    std::vector<int32_t> seen;
    // first() obeys the filter in force, so the same loop serves filtered and plain walks. The
    // failing next() that ends it adds nothing to the list.
    for (bool on = library.first(); on; on = library.next())
      seen.push_back(library.current_index());
    return seen;
  }
};

TEST_F(library_cursor_test, steps_over_five_parts_with_a_hole) {
  five_parts_with_a_hole();
  Archi_library library(nullptr);
  EXPECT_EQ(library.current_index(), 1) << "made with a project, it stands on the first part";
  EXPECT_THAT(walk(library), ElementsAre(1, 2, 4, 5));

  ASSERT_TRUE(library.last());
  EXPECT_EQ(library.current_index(), 5);
  EXPECT_EQ(library.current_name(), u"Part 5");
  EXPECT_EQ(library.current_file_name(), u"Part 5.lpo");
  ASSERT_TRUE(library.previous());
  EXPECT_EQ(library.current_index(), 4);
  ASSERT_TRUE(library.next());
  // A failed step must leave the cursor usable: it still stands on 5 and still answers that part's
  // name.
  EXPECT_FALSE(library.next()) << "no part after 5";
  EXPECT_EQ(library.current_index(), 5);
  EXPECT_EQ(library.current_name(), u"Part 5");
  ASSERT_TRUE(library.previous());
  ASSERT_TRUE(library.previous());
  EXPECT_EQ(library.current_index(), 2) << "the hole is skipped, not an end";
  ASSERT_TRUE(library.previous());
  EXPECT_FALSE(library.previous());
  EXPECT_EQ(library.current_index(), 1);
}

TEST_F(library_cursor_test, next_before_any_step_acts_as_first_and_previous_fails) {
  five_parts_with_a_hole();
  // Index 0 means the cursor stands on no part yet. From there previous() has nowhere to go, while
  // next() lands on part 1.
  Archi_library idle;
  EXPECT_EQ(idle.current_index(), 0) << "the default constructor does not move";
  EXPECT_FALSE(idle.previous());
  EXPECT_EQ(idle.current_index(), 0);
  ASSERT_TRUE(idle.next());
  EXPECT_EQ(idle.current_index(), 1);

  // New cursors are needed here because idle already stands on part 1, which would hide whether
  // reading the name or the definition moves the cursor by itself.
  Archi_library named;
  EXPECT_EQ(named.current_name(), u"Part 1") << "the current name moves to the first part";
  Archi_library defined;
  auto definition = defined.current_definition();
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->index(), 1);
}

TEST_F(library_cursor_test, an_empty_library_never_moves_and_its_count_is_always_asked) {
  lib::clear();
  Archi_library library(nullptr);
  EXPECT_FALSE(library.first());
  EXPECT_FALSE(library.last());
  EXPECT_FALSE(library.next());
  EXPECT_FALSE(library.previous());
  EXPECT_EQ(library.current_index(), 0);
  EXPECT_EQ(library.current_name(), u"");
  EXPECT_EQ(library.current_definition(), nullptr);
  library.cache_count();
  // Taken after cache_count(), so a host call made by the caching itself is not mixed in. Two
  // calls to count() must then add exactly two to the log.
  const int before = calls("libpart_count");
  EXPECT_EQ(library.count(), 0);
  EXPECT_EQ(library.count(), 0);
  EXPECT_EQ(calls("libpart_count"), before + 2) << "a count of 0 is never cached";
}

TEST_F(library_cursor_test, a_cached_count_stays_until_reset_and_last_starts_from_it) {
  five_parts_with_a_hole();
  Archi_library library(nullptr);
  library.cache_count();
  // Added after the count was cached, so the cached 5 and the host's 6 differ and each later call
  // shows which of them it uses.
  add_part(u"Part 6", id_of(6));
  EXPECT_EQ(library.count(), 5);
  library.cache_count();
  EXPECT_EQ(library.count(), 5) << "caching again keeps the cached value";
  ASSERT_TRUE(library.last());
  EXPECT_EQ(library.current_index(), 5) << "last starts below the cached count";
  ASSERT_TRUE(library.next());
  EXPECT_EQ(library.current_index(), 6) << "the walk asks the host's count at every step";
  library.reset_count();
  EXPECT_EQ(library.count(), 6);
  // Being unreadable does not lower the count, so an index within the count is no promise that the
  // part can be read.
  lib::find(6)->read_error = host::err_deleted;
  EXPECT_EQ(library.count(), 6) << "a hole still counts";
  // A failing host count reads as an empty library: count() gives 0 and first() fails, but the
  // cursor keeps the index 6 it reached above.
  host().inject({"libpart_count", std::nullopt, 0, host::err_generic});
  EXPECT_EQ(library.count(), 0);
  EXPECT_FALSE(library.first());
  EXPECT_EQ(library.current_index(), 6);
}

TEST_F(library_cursor_test, the_name_prefix_is_exact_and_case_sensitive) {
  lib::clear();
  // The number in each ID equals the part's index, since it is the count before adding plus one.
  // Of the seven names, 1, 2 and 6 begin with "Door"; 3 and 5 differ in case, 4 is shorter than
  // the prefix and 7 is empty.
  for (const char16_t* name : {u"Door", u"Doorway", u"door", u"Doo", u"DOOR x", u"Doors x", u""})
    add_part(name, id_of(int(lib::count()) + 1));
  Archi_library library(nullptr);
  ASSERT_TRUE(library.set_filter(0, nullptr, u"Door"));
  EXPECT_THAT(walk(library), ElementsAre(1, 2, 6));
}

TEST_F(library_cursor_test, a_filter_nothing_passes_leaves_the_cursor_where_it_was) {
  five_parts_with_a_hole();
  Archi_library library(nullptr);
  ASSERT_TRUE(library.last());
  // The five parts derive from the general object, so none passes type 3. The false answer means
  // no part was found, and the cursor stays on 5 instead of dropping to 0.
  EXPECT_FALSE(library.set_filter(3, nullptr, u""));
  EXPECT_EQ(library.current_index(), 5);
  EXPECT_FALSE(library.next());
}

TEST_F(library_cursor_test, filter_type_3_accepts_the_door_and_parts_derived_from_it) {
  // The standard parts are 1 to 9; the door is 1.
  add_part(u"Garage Door", id_of(10), host::standard_subtype::door);          // 10
  // It derives from the door and would pass, but the read error keeps it out of the walk.
  add_part(u"Hole", id_of(11), host::standard_subtype::door).read_error = 1;  // 11
  // Its parent is part 10, not the door, so it passes only if the chain of parents is followed for
  // more than one step.
  add_part(u"Roller Door", id_of(12), id_of(10));                             // 12
  // A GUID in braces takes 38 characters and the hyphen after it makes 39, so this parent ID
  // shares the door's first GUID and differs in the second. The part must still count as derived
  // from the door.
  add_part(u"Door revision", std::string(host::standard_subtype::door).substr(0, 39) +
                                 "{00000000-0000-0000-0000-000000000001}");  // 13
  add_part(u"Orphan", id_of(14), "");                                        // 14
  Archi_library library(nullptr);
  ASSERT_TRUE(library.set_filter(3, nullptr, u""));
  EXPECT_THAT(walk(library), ElementsAre(1, 10, 12, 13));
  // Type and prefix must both hold: of 1, 10, 12 and 13 only "Garage Door" begins with "Garage".
  ASSERT_TRUE(library.set_filter(3, nullptr, u"Garage"));
  EXPECT_THAT(walk(library), ElementsAre(10));
  ASSERT_TRUE(library.set_filter(2, nullptr, u""));
  EXPECT_THAT(walk(library), ElementsAre(2));
}

// Records what it is shown and passes the parts whose details flag is set.
struct flag_screen : Screen_libpart {
  // The lists belong to the test, because the library owns the screen and deletes it; what was
  // recorded has to outlive it.
  std::vector<int32_t>* seen;
  std::vector<bool>* objects;
  explicit flag_screen(std::vector<int32_t>* s, std::vector<bool>* o) : seen(s), objects(o) {}
  bool accept(const Archi_libpart_definition& definition) override {
    seen->push_back(definition.index());
    // The cast shows whether the definition passed in is of the kind that carries details. Any
    // other kind is recorded as false and rejected.
    auto* object = dynamic_cast<const Archi_object_definition*>(&definition);
    objects->push_back(object != nullptr);
    return object && object->details_flag();
  }
};

TEST_F(library_cursor_test, a_predicate_sees_each_candidate_with_its_details) {
  five_parts_with_a_hole();
  // The flags 1 and 7 must both pass, so a nonzero value is enough.
  lib::find(2)->details.set<host::libpart_details::flag>(1);
  lib::find(5)->details.set<host::libpart_details::flag>(7);
  std::vector<int32_t> seen;
  std::vector<bool> objects;
  Archi_library library(nullptr);
  const auto objects_before = live_objects();
  ASSERT_TRUE(library.set_filter(0, std::make_unique<flag_screen>(&seen, &objects), u"Part"));
  EXPECT_EQ(library.current_index(), 2);
  // The search stops at the first part accepted: 1 is shown and rejected, 2 is accepted, and
  // nothing beyond it is read ahead.
  EXPECT_THAT(seen, ElementsAre(1, 2));
  EXPECT_EQ(live_objects(), objects_before) << "the definition shown is deleted after the answer";
  EXPECT_TRUE(library.next());
  EXPECT_EQ(library.current_index(), 5);
  // Going on from 2, the unreadable part 3 is never shown to the predicate, 4 is rejected and 5
  // accepted.
  EXPECT_THAT(seen, ElementsAre(1, 2, 4, 5));
  EXPECT_THAT(objects, ElementsAre(true, true, true, true));

  // A new predicate replaces the old one, which the library deletes.
  ASSERT_TRUE(library.set_filter(0, nullptr, u""));
  // The cursor stood on 5, so a successful set_filter starts over from the first part rather than
  // going on from the current one.
  EXPECT_EQ(library.current_index(), 1);
}

// ---- Lookups ----

TEST_F(library_cursor_test, find_file_index_searches_by_file_name_when_the_text_has_a_dot) {
  lib::clear();
  // add_part appends ".lpo", so this part's file name is "Beta.lpo.lpo" and a search by file name
  // for "Beta.lpo" must pass it by and find part 2.
  add_part(u"Beta.lpo", id_of(1));                     // 1: a document name
  lib::add({4, u"Alpha", u"Beta.lpo", id_of(2), ""});  // 2: its file name
  lib::add({4, u"Beta", u"Gamma.lpo", id_of(3), ""});  // 3
  lib::add({4, u"Logo", u"Logo.gif", id_of(4), ""});   // 4
  lib::add({host::libpart::picture_type, u"Logo", u"Logo2.gif", id_of(5), ""});  // 5
  Archi_library library;

  struct lookup {
    std::u16string text;
    uint32_t type;
    int32_t index;
    std::size_t field;   // where the query carries the text
    uint32_t sent_type;  // the type field of the query
  };
  const std::size_t document = host::libpart::document_name_offset;
  const std::size_t file = host::libpart::file_name_offset;
  // A dot sends the text to the file name field, where case is ignored and type 11 is dropped.
  // Without a dot the document name is searched, and type 11 is sent on, which moves "Logo" from
  // part 4 to part 5; type 4 goes out as 0.
  const lookup lookups[] = {
      {u"Beta.lpo", 0, 2, file, 0},    {u"beta.LPO", 11, 2, file, 0},  {u"Beta", 0, 3, document, 0},
      {u"Logo", 0, 4, document, 0},    {u"Logo", 11, 5, document, 11}, {u"Logo", 4, 4, document, 0},
      {u"Nothing", 0, 0, document, 0},
  };
  for (const lookup& l : lookups) {
    SCOPED_TRACE(std::string(l.text.begin(), l.text.end()) + " type " + std::to_string(l.type));
    EXPECT_EQ(library.find_file_index(l.text, l.type), l.index);
    const host::libpart_record& query = lib::last_query();
    EXPECT_EQ(host::libpart::name_at(query, l.field), l.text);
    // The other name field must be empty, or the host would be given two names to match.
    EXPECT_EQ(host::libpart::name_at(query, l.field == file ? document : file), u"");
    EXPECT_EQ(query.get<host::libpart::type_code>(), l.sent_type);
  }
  auto by_file = library.definition_by_file(u"Gamma.lpo");
  ASSERT_NE(by_file, nullptr);
  EXPECT_EQ(by_file->index(), 3);
  auto typed = library.definition_by_file_typed(u"Logo");
  ASSERT_NE(typed, nullptr);
  // The same text without a type finds part 4, so the typed lookup must be asking for a picture.
  EXPECT_EQ(typed->index(), 5);
  EXPECT_EQ(library.definition_by_file(u"Nothing.lpo"), nullptr);
}

TEST_F(library_cursor_test, a_text_of_300_units_is_sent_as_its_first_255) {
  Archi_library library;
  // The second text has its dot at position 299, past the cut at 255, yet it must go to the file
  // name field: the field is chosen from the whole text before it is shortened.
  for (const std::u16string& text :
       {std::u16string(300, u'x'), std::u16string(299, u'x') + u".lpo"}) {
    EXPECT_EQ(library.find_file_index(text, 0), 0);
    const host::libpart_record& query = lib::last_query();
    const std::size_t field =
        text.back() == u'o' ? host::libpart::file_name_offset : host::libpart::document_name_offset;
    EXPECT_EQ(host::libpart::name_at(query, field), text.substr(0, 255));
  }
}

TEST_F(library_cursor_test, definition_by_id_finds_loaded_parts_only) {
  Archi_library library;
  auto door = library.definition_by_id(host::standard_subtype::door);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->index(), 1);
  EXPECT_EQ(door->unique_id(), host::standard_subtype::door);
  EXPECT_EQ(library.find_index(host::standard_subtype::window), 2);
  EXPECT_EQ(library.definition_by_id(id_of(77).c_str()), nullptr);
  EXPECT_EQ(library.definition_by_id(nullptr), nullptr);

  // An ID that cannot fit the record's field is not sent at all.
  const int searches = calls("libpart_search");
  const std::string long_id(200, '{');
  EXPECT_EQ(library.find_index(long_id.c_str()), 0);
  EXPECT_EQ(library.definition_by_id(long_id.c_str()), nullptr);
  // The boundary: 128 characters would fill the field and leave no room for the terminator.
  EXPECT_EQ(library.find_index(std::string(128, 'a').c_str()), 0);
  EXPECT_EQ(calls("libpart_search"), searches);
  EXPECT_EQ(library.find_index(std::string(127, 'a').c_str()), 0);
  EXPECT_EQ(calls("libpart_search"), searches + 1) << "127 characters fit with the terminator";
}

TEST_F(library_cursor_test, names_and_ids_are_read_within_their_fields) {
  lib::clear();
  auto& part = add_part(u"x", id_of(1));
  // Each UTF-16 unit is a letter byte followed by a zero byte, so both name fields are filled to
  // the last unit with no terminator. Reading must stop at 256 units by itself.
  for (std::size_t i = 0; i < 2 * host::libpart::name_units; ++i) {
    part.record.data()[host::libpart::document_name_offset + i] = i % 2 ? 0 : 'd';
    part.record.data()[host::libpart::file_name_offset + i] = i % 2 ? 0 : 'f';
  }
  // One fill covers both IDs because the parent ID lies directly behind the own ID. A read that
  // ran on past 128 characters would return more than the expected length.
  std::memset(part.record.data() + host::libpart::own_id_offset, 'i', 2 * host::libpart::id_size);
  Archi_library library(nullptr);
  EXPECT_EQ(library.current_name(), std::u16string(256, u'd'));
  EXPECT_EQ(library.current_file_name(), std::u16string(256, u'f'));
  auto definition = library.current_definition();
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->unique_id(), std::string(128, 'i'));
  EXPECT_EQ(definition->parent_id(), std::string(128, 'i'));
}

TEST(library_cursor_text, wide_helpers) {
  // A start at or past the end gives an empty text, where the standard substr would throw for a
  // start of 7 in a text of 3.
  EXPECT_EQ(wide_substr(u"abc", 3, 1), u"");
  EXPECT_EQ(wide_substr(u"abc", 7, 1), u"");
  EXPECT_EQ(wide_substr(u"abc", 1, 10), u"bc");
  EXPECT_EQ(wide_substr(u"abc", 0, 2), u"ab");
  EXPECT_EQ(wide_substr(u"", 0, 2), u"");
  std::u16string target = u"old";
  // The byte 0xFC becomes the unit U+00FC, each byte widened by its value. The returned reference
  // is the target itself, so calls can be nested.
  EXPECT_EQ(&assign_wide(target, "T\xfcr"), &target);
  EXPECT_EQ(target, u"T\u00fcr");
  EXPECT_EQ(assign_wide(target, nullptr), u"");
  EXPECT_EQ(wide_char(46), u'.');
  EXPECT_EQ(wide_char(0x20AC), u'\u20ac');
}

}  // namespace
