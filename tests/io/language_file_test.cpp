// The language file: which copy is read, the defaults and their file, the current language and
// its checks, the reading rules, and the text each failure leaves for the caller to show.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/charset.h"
#include "framework/io/language_file.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"
#include "sweep.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Places language files in the simulated library, builds an Archi_language_file over them and
// checks the settings, the bytes on disk and the failure text. The constructor reads at once:
// user_file comes first, then addon_file, and with neither it takes English defaults and writes
// them to user_file. set_current_language checks a name against the offered ones, keeps it and
// writes the file. Nothing is shown to the user: failure() holds the message for the caller, and
// loaded() tells whether a file was read.
const std::string user_file =
    "X:\\Users\\User\\AppData\\HostCAD\\VeltraneTools\\HostCAD 14\\Veltrane_Language.xml";
const std::string addon_file = "X:\\Host\\Add-Ons\\VeltraneTools\\Veltrane_Language.xml";

// Gives the bytes exactly as the class writes them, so it serves both as input and as expected
// output; spacing, element spelling and CR LF all count. The arguments go in unescaped: for
// expected output, a character from 128 has to be passed as its reference, such as "&#233;".
std::string file_of(const std::string& current, const std::string& languages = "English") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<Language_File>\r\n"
         "  <Avaliable_Languages>\r\n"
         "    <Avaliable_Language>" +
         languages +
         "</Avaliable_Language>\r\n"
         "  </Avaliable_Languages>\r\n"
         "  <Default_Language>English</Default_Language>\r\n"
         "  <Current_Language>" +
         current +
         "</Current_Language>\r\n"
         "  <Show_on_Startup>true</Show_on_Startup>\r\n"
         "</Language_File>\r\n";
}

class language_file_test : public iotest::io_addon_fixture {};

TEST_F(language_file_test, paths_of_the_two_files) {
  EXPECT_EQ(Archi_language_file::addon_file_path(), widen(addon_file));
  EXPECT_EQ(Archi_language_file::user_file_path(), widen(user_file));
}

TEST_F(language_file_test, with_neither_file_the_english_defaults_are_written) {
  Archi_language_file language;
  EXPECT_FALSE(language.loaded());
  EXPECT_THAT(language.available_languages(), ElementsAre(u"English"));
  EXPECT_EQ(language.current_language(), u"English");
  EXPECT_EQ(language.default_language(), u"English");
  EXPECT_TRUE(language.show_on_startup());
  EXPECT_EQ(*files::read(user_file), file_of("English"));
  EXPECT_EQ(language.failure(), "Error Parsing Language File. Language will Default to English.");
  EXPECT_THAT(alerts(), IsEmpty()) << "the caller tells the user";
}

TEST_F(language_file_test, a_valid_addon_side_file_alone_is_read_and_nothing_written) {
  // The file has no list of languages and is valid all the same. Deutsch is taken as read; the
  // check against the list belongs to set_current_language.
  files::put_file(addon_file,
                  "<Language_File><Current_Language>Deutsch</Current_Language>"
                  "<Show_on_Startup>false</Show_on_Startup></Language_File>");
  Archi_language_file language;
  EXPECT_TRUE(language.loaded());
  EXPECT_TRUE(language.load());  // once loaded, nothing is read again
  EXPECT_EQ(language.current_language(), u"Deutsch");
  EXPECT_FALSE(language.show_on_startup());
  EXPECT_FALSE(files::exists(user_file));
  EXPECT_EQ(language.failure(), "");
}

TEST_F(language_file_test, the_user_side_file_comes_first) {
  files::put_file(addon_file, file_of("Deutsch"));
  files::put_file(user_file, file_of("Italiano"));
  EXPECT_EQ(Archi_language_file().current_language(), u"Italiano");
}

TEST_F(language_file_test, characters_from_128_are_written_as_references_and_read_back) {
  files::put_file(user_file, file_of("English", "&#233;"));
  Archi_language_file language;
  // Accepted because the list was decoded on reading: "&#233;" became U+00E9, which is 233.
  // Writing turns both the list and the current language back into decimal references.
  ASSERT_TRUE(language.set_current_language(u"\u00e9"));
  EXPECT_EQ(*files::read(user_file), file_of("&#233;", "&#233;"));
  EXPECT_EQ(Archi_language_file().current_language(), u"\u00e9");
}

TEST_F(language_file_test, the_current_language_must_be_offered_trimmed_with_case) {
  files::put_file(user_file, file_of("English"));
  Archi_language_file language;
  // Trimmed for the comparison only; the spaces and the tab are kept in the object and the file.
  // The refused "english" changes neither.
  ASSERT_TRUE(language.set_current_language(u"  English\t"));
  EXPECT_EQ(*files::read(user_file), file_of("  English\t"));
  EXPECT_FALSE(language.set_current_language(u"english"));
  EXPECT_EQ(language.current_language(), u"  English\t");
  EXPECT_EQ(*files::read(user_file), file_of("  English\t"));
  EXPECT_EQ(language.failure(),
            "The Given language is not avaliable, the language could not be changed.");
  ASSERT_TRUE(language.set_current_language(u"English"));
  EXPECT_EQ(language.failure(), "") << "a change that succeeds leaves no failure";
  EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(language_file_test, settings_are_read_at_any_depth_by_their_names) {
  // The names of the elements inside the list do not matter: a, b and c each give a language, in
  // their order. Raw UTF-8 is read as well as references, and the current language keeps its outer
  // spaces.
  files::put_file(user_file,
                  "<Language_File><Wrapper><Show_on_Startup>True</Show_on_Startup>"
                  "<Current_Language> Fran&#231;ais </Current_Language></Wrapper>"
                  "<Avaliable_Languages><a>English</a><b>Deutsch</b><c>\xe2\x82\xac</c>"
                  "</Avaliable_Languages></Language_File>");
  Archi_language_file language;
  EXPECT_TRUE(language.loaded());
  EXPECT_FALSE(language.show_on_startup());  // only "true" is true
  EXPECT_EQ(language.current_language(), u" Fran\u00e7ais ");
  EXPECT_THAT(language.available_languages(), ElementsAre(u"English", u"Deutsch", u"\u20ac"));
}

TEST_F(language_file_test, another_root_gives_its_message_and_writes_nothing) {
  // An existing file with the wrong root is not treated like a missing one: no defaults are filled
  // in, and the user's file is not written over.
  files::put_file(user_file, "<Languages><Current_Language>X</Current_Language></Languages>");
  Archi_language_file language;
  EXPECT_FALSE(language.loaded());
  EXPECT_THAT(language.available_languages(), IsEmpty());
  EXPECT_EQ(language.current_language(), u"");
  EXPECT_TRUE(language.show_on_startup());
  EXPECT_EQ(*files::read(user_file),
            "<Languages><Current_Language>X</Current_Language></Languages>");
  EXPECT_EQ(language.failure(), "Invalid Language File. Language will Default to English.");
}

TEST_F(language_file_test, a_failed_write_gives_its_message_and_keeps_the_language) {
  // Deutsch is offered, so the check passes and just the write fails. The object then says Deutsch
  // while the file still says English, so the object's language is no proof that it was saved.
  files::put_file(user_file, file_of("English", "Deutsch"));
  files::set_write_protected(user_file, true);
  Archi_language_file language;
  EXPECT_FALSE(language.set_current_language(u"Deutsch"));
  EXPECT_EQ(language.current_language(), u"Deutsch");
  EXPECT_EQ(*files::read(user_file), file_of("English", "Deutsch"));
  EXPECT_EQ(language.failure(),
            "Failed to update the language file, the language could not be changed.");
}

TEST_F(language_file_test, without_the_addons_place_nothing_is_read_or_shown) {
  files::set_own_file("");
  // A valid user file is in place, so the empty language shows that it was not read. No message is
  // left either: here loaded() is the one sign.
  files::put_file(user_file, file_of("Deutsch"));
  Archi_language_file language;
  EXPECT_FALSE(language.loaded());
  EXPECT_EQ(language.current_language(), u"");
  EXPECT_EQ(language.failure(), "");
}

// A read that fails leaves its text, unless it read nothing at all; a write that answers true
// left the whole file.
TEST_F(language_file_test, fault_sweeps_over_reading_and_writing) {
  std::vector<std::u16string> available;
  std::string failure;
  iotest::sweep_file_calls({[&] { files::put_file(user_file, file_of("English", "Deutsch")); },
                            [&] {
                              // The constructor does the reading, so it must run inside the swept
                              // step; the results are copied out because the object ends with it.
                              Archi_language_file read;
                              available = read.available_languages();
                              failure = read.failure();
                              return read.loaded();
                            },
                            [&](bool answered, uint64_t call) {
                              if (answered) {
                                EXPECT_THAT(available, ElementsAre(u"Deutsch")) << call;
                              } else {
                                // English defaults after a failure must come with a message;
                                // silence is allowed only if no language is offered.
                                EXPECT_TRUE(!failure.empty() || available.empty()) << call;
                              }
                            }});
  std::unique_ptr<Archi_language_file> language;
  iotest::sweep_file_calls({[&] {
                              files::put_file(user_file, file_of("English", "Deutsch"));
                              // Built in the preparing step, after the file is put back, so the
                              // swept step holds just the change. The new language stays in the
                              // object whether or not the write succeeds.
                              language = std::make_unique<Archi_language_file>();
                            },
                            [&] { return language->set_current_language(u"Deutsch"); },
                            [&](bool answered, uint64_t call) {
                              EXPECT_EQ(language->current_language(), u"Deutsch") << call;
                              if (answered) {
                                EXPECT_EQ(*files::read(user_file), file_of("Deutsch", "Deutsch"))
                                    << call;
                              }
                            }});
  language.reset();
}

}  // namespace
