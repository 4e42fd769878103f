// Settings files are replaced, never cut: each writer (the INI-style file, the tools
// configuration, the language file) writes its new content to a file beside the old one and puts
// it in place only once it is whole. With each call of the file library failing in turn, each
// line's write among them, the file holds its old content or its new one byte for byte, and
// nothing is left beside it. A file that does not read is kept beside under its name and ".bak"
// before the defaults (or the settings held) are written over it, and the notice says so.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/base/charset.h"
#include "framework/io/config_file.h"
#include "framework/io/ini_file.h"
#include "framework/io/language_file.h"
#include "host/lib/files.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"
#include "sweep.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::HasSubstr;

namespace {

const std::string user_folder = "X:\\Users\\User\\AppData\\HostCAD\\VeltraneTools\\HostCAD 14";
const std::string config_file = user_folder + "\\VRNTools.xml";
const std::string language_file = user_folder + "\\Veltrane_Language.xml";
const std::string ini_file = "X:\\Host\\Add-Ons\\VRNTools.ini";

std::string language_text(const std::string& current) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<Language_File>\r\n"
         "  <Avaliable_Languages>\r\n"
         "    <Avaliable_Language>English</Avaliable_Language>\r\n"
         "    <Avaliable_Language>Deutsch</Avaliable_Language>\r\n"
         "  </Avaliable_Languages>\r\n"
         "  <Default_Language>English</Default_Language>\r\n"
         "  <Current_Language>" +
         current +
         "</Current_Language>\r\n"
         "  <Show_on_Startup>true</Show_on_Startup>\r\n"
         "</Language_File>\r\n";
}

std::string config_text(int hotspots) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Veltrane>\r\n   <BaseHotspots>" +
         std::to_string(hotspots) +
         "</BaseHotspots>\r\n   <ZoneCategory>\r\n      <Living>12</Living>\r\n"
         "   </ZoneCategory>\r\n</Veltrane>";
}

int lines_in(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n');
}

// One writer: the old file put in place and read, the change made; the write it then makes.
struct writer_case {
  const char* label;
  std::string path;
  std::string old_text;
  std::string new_text;
  std::function<std::function<bool()>()> prepare;
};
void PrintTo(const writer_case& c, std::ostream* out) { *out << c.label; }

std::vector<writer_case> writers() {
  return {
      {"ini_file", ini_file, "a=1\r\n;c=2\r\n\r\n b = x y \r\n[s]\r\n",
       "a=9\r\n;c=2\r\n\r\n b = x y \r\n[s]\r\n",
       [] {
         auto ini = std::make_shared<Archi_ini_file>();
         ini->read_from_add_ons("VRNTools.ini");
         ini->set("a", "9");
         return [ini] { return ini->write(); };
       }},
      {"tools_configuration", config_file, config_text(4), config_text(8),
       [] {
         auto config = std::make_shared<Archi_config_file>();
         std::string error;
         config->read(error);
         config->set_base_hotspots(8);
         return [config] {
           std::string failed;
           return config->write(failed);
         };
       }},
      {"language_file", language_file, language_text("English"), language_text("Deutsch"),
       [] {
         auto language = std::make_shared<Archi_language_file>();
         return [language] { return language->set_current_language(u"Deutsch"); };
       }},
  };
}

class settings_writes : public iotest::io_addon_fixture,
                        public ::testing::WithParamInterface<writer_case> {};

TEST_P(settings_writes, a_write_failing_anywhere_leaves_the_old_file_whole) {
  const writer_case& c = GetParam();
  std::function<bool()> write;
  const int refused = iotest::sweep_file_calls(
      {[&] {
         files::put_file(c.path, c.old_text);
         write = c.prepare();
       },
       [&] { return write(); },
       [&](bool answered, uint64_t call) {
         EXPECT_EQ(*files::read(c.path), answered ? c.new_text : c.old_text) << "call " << call;
         EXPECT_FALSE(files::exists(c.path + ".new")) << "call " << call;
       }},
      host::err_generic);
  // Among the writes that fail: each line's.
  EXPECT_GE(refused, lines_in(c.new_text));
  write = nullptr;
}

TEST_P(settings_writes, a_file_the_host_will_not_replace_stays_as_it_was) {
  const writer_case& c = GetParam();
  files::put_file(c.path, c.old_text);
  std::function<bool()> write = c.prepare();
  files::set_write_protected(c.path, true);
  EXPECT_FALSE(write());
  EXPECT_EQ(*files::read(c.path), c.old_text);
  EXPECT_FALSE(files::exists(c.path + ".new"));
}

// A new file an earlier write could not put in place is written over, not added to.
TEST_P(settings_writes, a_new_file_left_beside_is_written_over) {
  const writer_case& c = GetParam();
  files::put_file(c.path, c.old_text);
  files::put_file(c.path + ".new", std::string(4096, 'x'));
  std::function<bool()> write = c.prepare();
  ASSERT_TRUE(write());
  EXPECT_EQ(*files::read(c.path), c.new_text);
  EXPECT_FALSE(files::exists(c.path + ".new"));
}

INSTANTIATE_TEST_SUITE_P(writers, settings_writes, ::testing::ValuesIn(writers()),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Files that do not read, kept beside before anything is written over them.

class settings_writes_kept : public iotest::io_addon_fixture {};

TEST_F(settings_writes_kept, a_language_file_that_does_not_parse_is_kept_beside_the_defaults) {
  const std::string broken = language_text("Deutsch").substr(0, 120);
  files::put_file(language_file, broken);
  files::put_file(language_file + ".bak", "an older copy");
  ::testing::internal::CaptureStderr();
  Archi_language_file language;
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(language.current_language(), u"English");
  EXPECT_EQ(*files::read(language_file + ".bak"), broken);
  EXPECT_THAT(*files::read(language_file), HasSubstr("<Current_Language>English<"));
  EXPECT_EQ(language.failure(),
            "Error Parsing Language File. Language will Default to English. The file that could "
            "not be read is kept as '" +
                language_file + ".bak'.");
}

// When no copy can be kept, the defaults are used but not written: the user's file stays.
TEST_F(settings_writes_kept, a_language_file_that_cannot_be_kept_is_not_written_over) {
  const std::string broken = "<Language_File><Current_Language>Deutsch";
  files::put_file(language_file, broken);
  host().inject({"IOFolderCopy", std::nullopt, 0, host::err_generic});
  ::testing::internal::CaptureStderr();
  Archi_language_file language;
  ::testing::internal::GetCapturedStderr();
  host().clear_faults();
  EXPECT_EQ(language.current_language(), u"English");
  EXPECT_EQ(*files::read(language_file), broken);
  EXPECT_FALSE(files::exists(language_file + ".bak"));
  EXPECT_EQ(language.failure(),
            "Error Parsing Language File. Language will Default to English. The file that could "
            "not be read is left as it is.");
}

// The add-on's own file that does not parse is not the user's: the defaults go to the user's
// side, which held nothing, so nothing is kept.
TEST_F(settings_writes_kept, an_addon_side_language_file_that_does_not_parse_keeps_nothing) {
  const std::string addon_file = "X:\\Host\\Add-Ons\\VeltraneTools\\Veltrane_Language.xml";
  files::put_file(addon_file, "<Language_File>");
  ::testing::internal::CaptureStderr();
  Archi_language_file language;
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(files::exists(addon_file + ".bak"));
  EXPECT_FALSE(files::exists(language_file + ".bak"));
  EXPECT_EQ(*files::read(addon_file), "<Language_File>");
  EXPECT_TRUE(files::exists(language_file));
}

TEST_F(settings_writes_kept, a_tools_configuration_that_does_not_parse_is_kept_beside) {
  files::put_file(config_file, config_text(4));
  Archi_config_file config;
  std::string error;
  ASSERT_TRUE(config.read(error));
  config.set_base_hotspots(8);
  const std::string broken = config_text(5).substr(0, 60);
  files::put_file(config_file, broken);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(config.write(error));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(*files::read(config_file + ".bak"), broken);
  EXPECT_EQ(*files::read(config_file), config_text(8));
  EXPECT_EQ(config.notice(), "The configuration file '" + config_file +
                                 "' could not be read. It is kept as '" + config_file + ".bak'.");
  // A copy that reads is written over without a copy kept.
  std::filesystem::remove(*files::local(config_file + ".bak"));
  ASSERT_TRUE(config.write(error));
  EXPECT_FALSE(files::exists(config_file + ".bak"));
  EXPECT_EQ(config.notice(), "");
}

}  // namespace
