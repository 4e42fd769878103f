// The simulated host's library and stories on their own: what each operation and code answers
// and hands out.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/story_records.h"
#include "hostsim/library/library.h"
#include "hostsim/core/memory.h"
#include "hostsim/project/stories.h"
#include "kit/hostsim_fixture.h"

namespace lib = hostsim::library;
namespace id = host::standard_subtype;
using ::testing::ElementsAre;

namespace {

class library_cursor_hostsim : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    // The walks here cover the standard parts alone, without the add-on's built-in ones.
    hostsim::library::clear();
    // The standard parts take indices 1 to 9, so the first part a test adds gets index 10. The
    // tests below rely on these numbers.
    hostsim::library::add_standard_parts();
    connect_forwarders();
  }
  // Builds a search query that holds just a document name and a type code. The id and file name
  // stay empty, so the search has to work from the name.
  static host::libpart_record query_document(std::u16string_view name, uint32_t type = 0) {
    host::libpart_record q;
    lib::put_wide(q, host::libpart::document_name_offset, name);
    q.set<host::libpart::type_code>(type);
    return q;
  }
  static std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
};

TEST_F(library_cursor_hostsim, a_fresh_host_holds_the_standard_parts) {
  int32_t count = 0;
  ASSERT_EQ(host_libpart_count(&count), 0);
  ASSERT_EQ(count, 9);
  // Both tables follow library order: entry i - 1 describes the part with index i. For example,
  // index 3 is the light, with type 5.
  const char* ids[] = {id::door,      id::window, id::light,    id::label,         id::zone_stamp,
                       id::plan_sign, id::macro,  id::property, id::general_object};
  const uint32_t types[] = {3, 2, 5, 9, 6, 8, 10, 7, 4};
  for (int32_t i = 1; i <= 9; ++i) {
    host::libpart_record r;
    r.set<host::libpart::library_index>(i);
    ASSERT_EQ(host_libpart_get(r.data()), 0);
    const lib::part& p = *lib::find(i);
    EXPECT_EQ(p.own_id(), ids[i - 1]);
    EXPECT_EQ(p.type(), types[i - 1]);
    // The general object at index 9 is the root of the parent chain and has no parent. The other
    // eight parts name it as theirs.
    EXPECT_EQ(p.parent_id(), i == 9 ? "" : id::general_object);
    EXPECT_EQ(r, p.record);
    // The location names a file of the project library, kept by the host.
    char path[256];
    ASSERT_EQ(IOLocationToPath(r.get<host::libpart::location>(), path), 0);
    const std::u16string file = p.file_name();
    EXPECT_EQ(std::string(path),
              "X:\\Host\\Libraries\\Project Library\\" + std::string(file.begin(), file.end()));
  }
  EXPECT_EQ(lib::find(1)->document_name(), u"Door (Wall)");
  EXPECT_EQ(lib::find(2)->document_name(), u"Window (Wall)");
  EXPECT_EQ(lib::find(3)->document_name(), u"Light");
  EXPECT_EQ(lib::find(5)->document_name(), u"Zone Stamp");

  // The German door is a part of its own. It descends from the general object like the English
  // one, but its id differs from id::door, so code that looks for that id will not find it.
  const int32_t german = lib::add_german_standard_parts();
  EXPECT_EQ(lib::find(german)->document_name(), u"T\u00fcr (Wand)");
  EXPECT_EQ(lib::check_subtype(lib::find(german)->own_id(), id::general_object), 0);
  EXPECT_NE(lib::compare_ids(lib::find(german)->own_id(), id::door), 0);
}

TEST_F(library_cursor_hostsim, reads_refuse_unknown_indices_and_unreadable_parts) {
  host::libpart_record r;
  host::libpart_details_record d;
  // Indices count from 1, so 0 and -1 lie below the range and 10 lies just past the nine parts.
  for (int32_t index : {0, -1, 10}) {
    r.set<host::libpart::library_index>(index);
    EXPECT_EQ(host_libpart_get(r.data()), host::err_bad_parameter) << index;
    EXPECT_EQ(host_libpart_get_details(index, d.data()), host::err_bad_parameter);
  }
  // A read error set on a part is returned by both the record read and the details read, although
  // the index itself is valid.
  lib::find(4)->read_error = host::err_deleted;
  lib::find(4)->details.set<host::libpart_details::flag>(3);
  r.set<host::libpart::library_index>(4);
  EXPECT_EQ(host_libpart_get(r.data()), host::err_deleted);
  EXPECT_EQ(host_libpart_get_details(4, d.data()), host::err_deleted);
  // With the error removed the part can be read again, and the flag set in the meantime comes
  // through.
  lib::find(4)->read_error = 0;
  EXPECT_EQ(host_libpart_get_details(4, d.data()), 0);
  EXPECT_EQ(d.get<host::libpart_details::flag>(), 3);
  EXPECT_EQ(host_libpart_count(nullptr), host::err_bad_parameter);
}

TEST_F(library_cursor_hostsim, search_by_id_document_name_or_file_name) {
  lib::add({4, u"door (wall)", u"Other.lpo", "{X}-{Y}", ""});            // 10
  lib::add({11, u"Door (Wall)", u"Picture.gif", "{P}-{Q}", ""});         // 11
  lib::add({4, std::u16string(255, u'n'), u"Long.lpo", "{L}-{M}", ""});  // 12
  // Part 10 has the same document name as part 1 apart from case, and it cannot be read. The name
  // searches below are expected to answer 1 or 11 and not this part.
  lib::find(10)->read_error = host::err_deleted;
  struct search_case {
    const char* name;
    host::libpart_record query;
    int32_t index;
  };
  host::libpart_record by_id, by_file, by_nothing, by_id_and_name;
  lib::put_id(by_id, host::libpart::own_id_offset, id::light);
  lib::put_wide(by_file, host::libpart::file_name_offset, u"LIGHT.lpo");
  // The id belongs to part 11 and the name to part 3, so the answer shows which of the two
  // decides.
  lib::put_id(by_id_and_name, host::libpart::own_id_offset, "{P}-{Q}");
  lib::put_wide(by_id_and_name, host::libpart::document_name_offset, u"Light");
  host::libpart_record too_long = query_document(std::u16string(255, u'N'));
  // 256 units with no terminator: only the first 255 count.
  for (std::size_t i = 0; i < host::libpart::name_units; ++i)
    std::memcpy(too_long.data() + host::libpart::document_name_offset + 2 * i, u"N", 2);
  // The type code acts differently for the two kinds of match. For the document name "Door
  // (Wall)", type 11 picks part 11 over part 1, while type 2 fits neither and part 1 still comes
  // back. When the document name field holds a file name, a wrong type rules the part out:
  // "Light.lpo" is found with type 5 but not with type 4.
  const search_case cases[] = {
      {"id", by_id, 3},
      {"document, case aside", query_document(u"WINDOW (wall)"), 2},
      {"document, type 11", query_document(u"Door (Wall)", 11), 11},
      {"document, type 2 not honoured", query_document(u"Door (Wall)", 2), 1},
      {"file, case aside", by_file, 3},
      {"id wins over the name", by_id_and_name, 11},
      {"255 units", too_long, 12},
      {"document name naming a file", query_document(u"light.LPO"), 3},
      {"document name naming a file, its type", query_document(u"Light.lpo", 5), 3},
      {"document name naming a file, another type", query_document(u"Light.lpo", 4), 0},
      {"unknown", query_document(u"Nothing"), 0},
      {"empty query", by_nothing, 0},
  };
  for (const search_case& c : cases) {
    SCOPED_TRACE(c.name);
    host::libpart_record q = c.query;
    // 77 is no valid index here, so the check below proves that the search writes the field in
    // each case, with 0 when nothing is found.
    q.set<host::libpart::library_index>(77);
    const int32_t answer = host_libpart_search(q.data(), false);
    EXPECT_EQ(q.get<host::libpart::library_index>(), c.index);
    if (c.index) {
      EXPECT_EQ(answer, 0);
      // The query record doubles as the answer: on success its search fields are overwritten by
      // those of the part found.
      EXPECT_EQ(q, lib::find(c.index)->record) << "the part's whole record comes back";
    } else {
      EXPECT_EQ(answer, host::err_libpart_not_found);
    }
  }
  EXPECT_EQ(host_libpart_search(nullptr, false), host::err_bad_parameter);
}

TEST_F(library_cursor_hostsim, comp_and_clst_over_ids_and_the_parent_chain) {
  // Keeps the first 39 characters of the door's id and puts a different ending behind them. COMP
  // then answers that the revision differs, which is a separate code from the one for unrelated
  // ids.
  const std::string door_revision = std::string(id::door).substr(0, 39) + "{1}";
  lib::add({3, u"Garage", u"Garage.lpo", "{G}-{1}", id::door});
  // Roller's parent is Garage and Garage's parent is the door, so a CLST query from Roller has to
  // climb two steps to the door and one more to the general object.
  lib::add({3, u"Roller", u"Roller.lpo", "{R}-{1}", "{G}-{1}"});
  // Loops A and B name each other as parent. The walk up from A never meets the door, so it has to
  // notice the circle and refuse instead of running on.
  lib::add({4, u"Loop A", u"A.lpo", "{A}-{1}", "{B}-{1}"});
  lib::add({4, u"Loop B", u"B.lpo", "{B}-{1}", "{A}-{1}"});
  struct id_case {
    host::fourcc code;
    std::string first, second;
    int32_t answer;
  };
  // CLST asks whether the first id is the second or descends from it. The order matters: Roller
  // under door gives 0, door under Roller is refused. Unknown and empty ids are refused too, even
  // when both are empty and therefore equal.
  const id_case cases[] = {
      {'COMP', id::door, id::door, 0},
      {'COMP', id::door, door_revision, host::err_id_revision_differs},
      {'COMP', id::door, id::window, host::err_bad_parameter},
      {'COMP', "plain", "plain text", host::err_bad_parameter},
      {'CLST', id::door, id::door, 0},
      {'CLST', "{R}-{1}", id::door, 0},
      {'CLST', "{R}-{1}", id::general_object, 0},
      {'CLST', id::door, "{R}-{1}", host::err_bad_parameter},
      {'CLST', "{A}-{1}", id::door, host::err_bad_parameter},
      {'CLST', "{unknown}", id::door, host::err_bad_parameter},
      {'CLST', "", "", host::err_bad_parameter},
  };
  for (const id_case& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    // The utility call takes pointers to mutable data for its arguments, hence the casts on
    // strings that are meant as input.
    EXPECT_EQ(host_utility_call(c.code, const_cast<char*>(c.first.c_str()),
                                const_cast<char*>(c.second.c_str()), nullptr),
              c.answer);
  }
  EXPECT_EQ(host_utility_call('COMP', nullptr, nullptr, nullptr), host::err_bad_parameter);
}

TEST_F(library_cursor_hostsim, sections_are_handed_out_listed_built_and_updated) {
  auto& part = *lib::find(1);
  // Sections are keyed by type and sub id. This one holds two data bytes and a text of two
  // characters.
  part.sections[{'TEXT', 2}] = {{7, 8}, u"ab"};
  host::section_header_record header;
  header.set<host::section_header::type>('TEXT');
  header.set<host::section_header::sub_id>(2);
  host::handle data = nullptr, text = nullptr;
  ASSERT_EQ(host_libpart_get_section(1, header.data(), &data, &text), 0);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(BMGetHandleSize(data), 2);
  // The text comes with its terminator: three UTF-16 units of two bytes make 6. The next check
  // reads it as a terminated string and depends on that.
  EXPECT_EQ(BMGetHandleSize(text), 6);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(*text)), u"ab");
  BMKillHandle(&data);
  BMKillHandle(&text);
  ASSERT_EQ(host_libpart_get_section(1, header.data(), &data, nullptr), 0) << "no text asked";
  BMKillHandle(&data);

  header.set<host::section_header::sub_id>(3);
  // Puts a non-null value into the variable first, so that the null seen after the refused call
  // must have been written by that call. The value is not a real handle and must not be disposed
  // of.
  data = reinterpret_cast<host::handle>(&part);
  EXPECT_EQ(host_libpart_get_section(1, header.data(), &data, nullptr), host::err_bad_parameter);
  EXPECT_EQ(data, nullptr) << "cleared on a refusal";

  host::handle headers = nullptr;
  // Starts at -1 so that the 0 below is known to come from the call. A part without sections is no
  // error: the call succeeds with a null handle and a count of 0.
  int32_t count = -1;
  ASSERT_EQ(host_libpart_list_sections(2, &headers, &count), 0);
  EXPECT_EQ(headers, nullptr);
  EXPECT_EQ(count, 0);
  // 'AAAA' is added after 'TEXT' but is expected first in the list, so the headers do not come in
  // the order of insertion. Two headers of 12 bytes each give the 24 bytes checked below.
  part.sections[{'AAAA', 0}] = {};
  ASSERT_EQ(host_libpart_list_sections(1, &headers, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(BMGetHandleSize(headers), 24);
  EXPECT_EQ(host::read<host::section_header::type>(*headers), host::fourcc('AAAA'));
  BMKillHandle(&headers);

  // The parameter section: A, B and the list's bytes.
  HostHandle list = BMAllocateHandle(3, 0, 0);
  std::memcpy(*list, "xyz", 3);
  host::handle built = nullptr;
  ASSERT_EQ(
      host_libpart_build_parameter_section(part.record.data(), list, 1.5, 2.5, nullptr, &built), 0);
  // The list can go before the built section is read, because the section carries its own copy of
  // the three bytes.
  BMKillHandle(&list);
  // Copies the section out of its handle. The copy is used for the parse here and again below, to
  // compare with what the update stored.
  std::vector<unsigned char> bytes(*built, *built + BMGetHandleSize(built));
  lib::parameter_section_view view;
  ASSERT_TRUE(lib::read_parameter_section(bytes, view));
  EXPECT_EQ(view.a, 1.5);
  EXPECT_EQ(view.b, 2.5);
  EXPECT_EQ(view.parameter_bytes, (std::vector<unsigned char>{'x', 'y', 'z'}));

  header.set<host::section_header::type>(host::parameter_section);
  header.set<host::section_header::sub_id>(0);
  // An update replaces a section that is already there and does not create one, so it is refused
  // until the part has a parameter section.
  EXPECT_EQ(host_libpart_update_section(1, header.data(), built, nullptr), host::err_bad_parameter)
      << "the part has no parameter section yet";
  part.sections[{host::parameter_section, 0}] = {{1}, u"old"};
  // The null text handle does not mean that the text is kept: the old text "old" is replaced by an
  // empty one along with the data.
  ASSERT_EQ(host_libpart_update_section(1, header.data(), built, nullptr), 0);
  EXPECT_EQ(part.sections.at({host::parameter_section, 0}).data, bytes);
  EXPECT_EQ(part.sections.at({host::parameter_section, 0}).text, u"");
  BMKillHandle(&built);
}

TEST_F(library_cursor_hostsim, default_sizes_come_with_the_parameters) {
  lib::find(4)->a = 0.9;
  lib::find(4)->b = 2.1;
  double a = 0, b = 0;
  int32_t count = -1;
  host::handle list = nullptr;
  ASSERT_EQ(host_libpart_get_parameters(4, &a, &b, &count, &list), 0);
  EXPECT_EQ(a, 0.9);
  EXPECT_EQ(b, 2.1);
  // The part has no parameters, yet its default sizes are still delivered with a count of 0.
  EXPECT_EQ(count, 0);
  // Disposal takes the address of the handle and sets it to null, so the variable does not keep a
  // stale value.
  EXPECT_EQ(host_dispose_parameter_list(&list), 0);
  EXPECT_EQ(list, nullptr);
  // The part's read error stops the parameter read as well, with the same code as the record and
  // details reads.
  lib::find(4)->read_error = host::err_deleted;
  EXPECT_EQ(host_libpart_get_parameters(4, &a, &b, &count, &list), host::err_deleted);
}

// ---- Stories ----

class story_list_hostsim : public library_cursor_hostsim {};

TEST_F(story_list_hostsim, gsto_hands_out_the_stories_in_the_callers_name) {
  auto& s = hostsim::stories::current();
  ASSERT_EQ(s.stories.size(), 1u) << "a fresh host has its ground floor";
  // The middle name has 60 characters, more than a story record can hold, to show how it is cut.
  s.stories = {{-1, -3.0, "Cellar"}, {0, 0.0, std::string(60, 'g')}, {1, 3.0, "Top"}};
  s.current = 0;
  host::story_info_record info;
  ASSERT_EQ(host_environment_call('GSTO', info.data(), nullptr, nullptr), 0);
  EXPECT_EQ(info.get<host::story_info::lowest>(), -1);
  EXPECT_EQ(info.get<host::story_info::highest>(), 1);
  EXPECT_EQ(info.get<host::story_info::current>(), 0);
  HostHandle records = info.get<host::story_info::records>();
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(BMGetHandleSize(records), 3 * 64);
  // Each record is 64 bytes, so the story with index 0, the second in the list, starts at byte 64.
  const host::story_record second(*records + 64);
  EXPECT_EQ(second.get<host::story::level>(), 0.0);
  // The name starts at byte 16 of the record. That leaves 48 bytes, which is 47 characters and the
  // terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second.data() + 16)), std::string(47, 'g'))
      << "cut to its field with the terminator";
  BMKillHandle(&records);

  // Without stories the call still succeeds. The caller can tell from the null handle, or from a
  // highest index below the lowest, so a loop from lowest to highest runs zero times.
  s.stories.clear();
  ASSERT_EQ(host_environment_call('GSTO', info.data(), nullptr, nullptr), 0);
  EXPECT_EQ(info.get<host::story_info::records>(), nullptr);
  EXPECT_LT(info.get<host::story_info::highest>(), info.get<host::story_info::lowest>());
}

TEST_F(story_list_hostsim, csto_code_4_sets_a_level_and_the_others_are_only_recorded) {
  auto& s = hostsim::stories::current();
  s.stories = {{0, 0.0, "Ground"}, {1, 3.0, "Top"}};
  host::story_command_record c;
  // Codes 0 to 3 are accepted and leave the level at 3.0, although each command carries the value
  // 9.0.
  for (uint32_t code : {0u, 1u, 2u, 3u}) {
    c.set<host::story_command::code>(code);
    c.set<host::story_command::index>(1);
    c.set<host::story_command::value>(9.0);
    ASSERT_EQ(host_environment_call('CSTO', c.data(), nullptr, nullptr), 0);
  }
  EXPECT_EQ(s.stories[1].level, 3.0);
  // The record still holds index 1 and value 9.0 from the loop, so the code is all that changes,
  // and this time the level moves to 9.0.
  c.set<host::story_command::code>(4);
  ASSERT_EQ(host_environment_call('CSTO', c.data(), nullptr, nullptr), 0);
  EXPECT_EQ(s.stories[1].level, 9.0);
  // Four commands from the loop and one with code 4.
  EXPECT_EQ(s.commands.size(), 5u);
  // No story has index 7. The command is refused, and the last check shows that refused commands
  // are not recorded.
  c.set<host::story_command::index>(7);
  EXPECT_EQ(host_environment_call('CSTO', c.data(), nullptr, nullptr), host::err_bad_parameter);
  c.set<host::story_command::code>(5);
  // Goes back to a valid index, so that code 5 alone is the reason for the refusal.
  c.set<host::story_command::index>(1);
  EXPECT_EQ(host_environment_call('CSTO', c.data(), nullptr, nullptr), host::err_bad_parameter);
  EXPECT_EQ(s.commands.size(), 5u);
}

}  // namespace
