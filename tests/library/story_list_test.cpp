// The story list and the story commands through the simulated host's 'GSTO' and 'CSTO'.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/library/story_list.h"
#include "host/story_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/project/stories.h"
#include "library_fixture.h"

using namespace Archi_frame;
namespace stories = hostsim::stories;

namespace {

// The four stories start below ground, so a story's index and its position in the list differ by
// one: index 1 is at position 2. A lookup that mixes the two up gives a wrong story.
class story_list_test : public library_test::library_fixture {
 protected:
  void SetUp() override {
    library_fixture::SetUp();
    auto& s = stories::current();
    s.stories = {
        {-1, -3.0, "Basement"}, {0, 0.0, "Ground"}, {1, 3.0, "first floor"}, {2, 6.0, "Roof"}};
    // This is a story index, not a position; the list has to translate it, and current_position()
    // then answers 2.
    s.current = 1;
  }
  // At least one command must have been sent before, since back() of an empty vector is undefined.
  const host::story_command_record& last_command() { return stories::current().commands.back(); }
  std::string command_name(const host::story_command_record& c) {
    // The name sits in a field of fixed size and need not be terminated, so the length is searched
    // within the field only.
    const char* at = reinterpret_cast<const char*>(c.data() + host::story_command::name_offset);
    return std::string(at, strnlen(at, host::story_command::name_size));
  }
};

TEST_F(story_list_test, holds_the_hosts_records_in_order_with_the_current_position) {
  Archi_story_list list;
  ASSERT_EQ(list.count(), 4u);
  const int16_t indices[] = {-1, 0, 1, 2};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.at(i).index(), indices[i]);
    EXPECT_FALSE(list.at(i).is_empty());
    EXPECT_EQ(list.at(i).owner(), &list);
  }
  EXPECT_EQ(list.at(2).name(), "first floor");
  EXPECT_EQ(list.at(2).level(), 3.0);
  EXPECT_EQ(list.current_position(), 2u);
  // Addresses are compared, not values: the lookups by position and by index and the current story
  // must lead to the same object in the list, not to copies.
  EXPECT_EQ(&list.current(), &list.at(2));
  EXPECT_EQ(&list.story(1), &list.at(2));
}

TEST_F(story_list_test, lookups_that_find_nothing_answer_the_empty_story) {
  Archi_story_list list;
  // A lookup returns a reference even when it finds nothing, so the caller has to ask is_empty().
  // Index 3 and positions 4 and -1 lie just outside the list, and the last asks for an unknown
  // name.
  for (Archi_story* s : {&list.story(3), &list.at(4), &list.at(-1), &list.story_by_name("Attic")}) {
    EXPECT_TRUE(s->is_empty());
    EXPECT_EQ(s->index(), 0);
    EXPECT_EQ(s->level(), 0.0);
    EXPECT_EQ(s->name(), "");
    EXPECT_EQ(s->owner(), nullptr);
  }
  // A change a caller makes to an empty story does not reach the next failed lookup.
  EXPECT_TRUE(list.at(9).story_command_4(7.5));
  EXPECT_EQ(list.at(9).level(), 0.0);
}

TEST_F(story_list_test, name_lookup_ignores_case_and_the_first_of_equal_stories_wins) {
  // Two stories share index 1 and, apart from case, the name. Both the lookup by index and the one
  // by name must stop at position 1, even for the spelling that matches position 2 exactly.
  stories::current().stories = {{0, 0.0, "Ground"}, {1, 3.0, "Upper"}, {1, 4.0, "upper"}};
  Archi_story_list list;
  // Two failed lookups answer the same empty story, so equal addresses here mean that neither name
  // was found.
  EXPECT_EQ(&list.story_by_name("FIRST FLOOR"), &list.story_by_name("Attic")) << "not in this list";
  EXPECT_EQ(&list.story_by_name("UPPER"), &list.at(1));
  EXPECT_EQ(&list.story_by_name("upper"), &list.at(1));
  EXPECT_EQ(&list.story(1), &list.at(1));
}

TEST_F(story_list_test, a_failed_query_leaves_an_empty_list) {
  // This fault stays until it is cleared: it fails the query made by the constructor as well as
  // the explicit read(). The same list can be filled later, with no need to build a new one.
  host().inject({"environment_call", 'GSTO', 0, host::err_generic});
  Archi_story_list list;
  EXPECT_EQ(list.count(), 0u);
  EXPECT_TRUE(list.current().is_empty());
  EXPECT_FALSE(list.read());
  host().clear_faults();
  EXPECT_TRUE(list.read());
  EXPECT_EQ(list.count(), 4u);
}

TEST_F(story_list_test, commands_send_the_code_index_and_the_other_storys_level_and_name) {
  Archi_story_list list;
  // The name is longer than a command can carry: of its 40 letters 31 are sent.
  const Archi_story other(5, 12.5, std::string(40, 'n'));
  // The copy has no owner, so its commands concern no list. The index sent is its own, 1, while
  // the level 12.5 and the name come from the other story.
  Archi_story mine(list.at(2), true);
  ASSERT_TRUE(mine.story_command_2(other));
  EXPECT_EQ(last_command().get<host::story_command::code>(), 2u);
  EXPECT_EQ(last_command().get<host::story_command::index>(), 1);
  EXPECT_EQ(last_command().get<host::story_command::value>(), 12.5);
  EXPECT_EQ(command_name(last_command()), std::string(31, 'n'));
  ASSERT_TRUE(mine.story_command_3(other));
  EXPECT_EQ(last_command().get<host::story_command::code>(), 3u);
  EXPECT_EQ(command_name(last_command()), std::string(31, 'n'));
  ASSERT_TRUE(mine.story_command_1());
  EXPECT_EQ(command_name(last_command()), "");
  EXPECT_EQ(last_command().get<host::story_command::value>(), 0.0);

  // The empty story sends only code 0, with index 0.
  Archi_story empty;
  // The number of commands sent so far is the proof that the three refusals below never reached
  // the host.
  const auto sent = stories::current().commands.size();
  EXPECT_FALSE(empty.story_command_1());
  EXPECT_FALSE(empty.story_command_2(other));
  EXPECT_FALSE(empty.story_command_3(other));
  EXPECT_EQ(stories::current().commands.size(), sent);
  EXPECT_TRUE(empty.story_command_0());
  EXPECT_EQ(last_command().get<host::story_command::code>(), 0u);
  EXPECT_EQ(last_command().get<host::story_command::index>(), 0);

  // A negative index refuses code 4 without sending it; a host error changes nothing.
  EXPECT_FALSE(Archi_story(list.at(0)).story_command_4(1.0));
  // The one command more is code 0 from the empty story above; story -1 added none.
  EXPECT_EQ(stories::current().commands.size(), sent + 1);
  host().inject({"environment_call", 'CSTO', 0, host::err_generic});
  EXPECT_FALSE(mine.story_command_4(9.0));
  EXPECT_EQ(mine.level(), 3.0);
}

TEST_F(story_list_test, a_copy_keeps_its_owner_unless_told_to_drop_it) {
  Archi_story_list list;
  EXPECT_EQ(Archi_story(list.at(1)).owner(), &list);
  EXPECT_EQ(Archi_story(list.at(1), true).owner(), nullptr);
  EXPECT_EQ(Archi_story(list.at(1), true).name(), "Ground");
}

// The host keeps a level of its own for the value sent; with growth it also gains stories, so the
// owner's re-read moves every record (the sanitizer build sees a write to the old ones), without
// it the re-read fills the same places.
class story_command_4_test : public story_list_test, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    story_list_test::SetUp();
    // The added 0.25 tells a level read back from the host from the value that was sent: after
    // sending 3.5, a fresh read gives 3.75.
    host().set_family_handler("environment_call", 'CSTO',
                              [added = GetParam()](void* p1, void*, void*) {
                                host::story_command_record c(p1);
                                auto& s = stories::current();
                                for (auto& story : s.stories)
                                  if (story.index == c.get<host::story_command::index>())
                                    story.level = c.get<host::story_command::value>() + 0.25;
                                // With 20 more stories the list grows from 4 to 24 records, more
                                // than its old storage need hold, so references into it from
                                // before the command may no longer be valid.
                                for (int16_t i = 0; i < added; ++i)
                                  s.stories.push_back({int16_t(10 + i), 1.0, "added"});
                                // The handler answers in place of the usual one, so it has to
                                // record the command itself for last_command() to find it.
                                s.commands.push_back(c);
                                return host::no_error;
                              });
  }
};

TEST_P(story_command_4_test, a_story_of_the_list_carries_the_hosts_reread_level) {
  Archi_story_list list;
  // The story being commanded lives inside the list that its owner reads again during the call.
  // The level must be set before that read or not touched after it, or 3.5 would replace the 3.75
  // of the host.
  ASSERT_TRUE(list.story(1).story_command_4(3.5));
  EXPECT_EQ(list.count(), 4u + GetParam()) << "the owner read the stories again";
  EXPECT_EQ(list.story(1).level(), 3.75);
  EXPECT_EQ(last_command().get<host::story_command::value>(), 3.5);
}

TEST_P(story_command_4_test, a_copy_with_an_owner_keeps_the_value_and_its_owner_reads_again) {
  Archi_story_list list;
  // The copy lies outside the list, so the new read does not reach it: it keeps 3.5, while the
  // story in the list gets 3.75.
  Archi_story copy(list.story(1));
  ASSERT_TRUE(copy.story_command_4(3.5));
  EXPECT_EQ(copy.level(), 3.5);
  EXPECT_EQ(list.count(), 4u + GetParam());
  EXPECT_EQ(list.story(1).level(), 3.75);
}

INSTANTIATE_TEST_SUITE_P(growth, story_command_4_test, ::testing::Values(0, 20));

// ---- Bad input from the host ----

TEST_F(story_list_test, highest_below_lowest_gives_no_stories_and_the_handle_is_released) {
  // The pair is lowest and highest: 1 - 2 + 1 gives no stories.
  stories::current().bounds = std::make_pair(int16_t(2), int16_t(1));
  Archi_story_list list;
  EXPECT_EQ(list.count(), 0u);
}

TEST_F(story_list_test, a_handle_shorter_than_its_count_is_read_by_whole_records) {
  // The bounds -1 to 40 announce 42 stories, but the handle holds four records, and the smaller
  // number decides.
  stories::current().bounds = std::make_pair(int16_t(-1), int16_t(40));
  Archi_story_list list;
  EXPECT_EQ(list.count(), 4u);
  EXPECT_EQ(list.at(3).name(), "Roof");
}

TEST_F(story_list_test, a_short_handle_gives_only_its_whole_records) {
  // Four records of 64 bytes make 256. One or 64 bytes less leave 255 or 192, which is three whole
  // records; 65 less leave 191, which is two; 256 less leave none.
  for (int32_t short_by : {1, 64, 65, 256}) {
    SCOPED_TRACE(short_by);
    // The shortening of the pass before is taken away first, so each pass tests its own number.
    host().elements().clear_short_answers();
    host().short_answer("GSTO", short_by);
    Archi_story_list list;
    EXPECT_EQ(list.count(), std::size_t(short_by == 256 ? 0 : short_by > 64 ? 2 : 3));
    if (list.count()) {
      EXPECT_EQ(list.at(0).name(), "Basement");
    }
  }
}

TEST_F(story_list_test, an_unterminated_name_is_read_within_its_field) {
  host().set_family_handler("environment_call", 'GSTO', [](void* p1, void*, void*) {
    HostHandle records = BMAllocateHandle(int32_t(host::story::size) + 10, 0, 0);
    // Every byte, including the ten after the record, is a letter, so a read that looks for a
    // terminator would run past the field and give a longer name.
    std::memset(*records, 'x', host::story::size + 10);
    host::write<host::story::index>(*records, int16_t(4));
    // Lowest, highest and current are all 4: one story, found at position 0 although its index is
    // 4.
    host::write<host::story_info::lowest>(p1, int16_t(4));
    host::write<host::story_info::highest>(p1, int16_t(4));
    host::write<host::story_info::current>(p1, int16_t(4));
    host::write<host::story_info::records>(p1, records);
    return host::no_error;
  });
  Archi_story_list list;
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list.at(0).name(), std::string(host::story::name_size, 'x'));
  EXPECT_EQ(list.current_position(), 0u);
}

}  // namespace
