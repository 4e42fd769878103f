// The tools configuration: where it is read from and written to, its layout, the two settings,
// and the texts a copy that does not read or a write that fails answers to the caller.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "framework/io/config_file.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"
#include "sweep.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the tools configuration over the simulated disk, with a user copy and an add-on copy as
// the two possible sources. read() builds a document in memory from one of them, the getters and
// setters work on that document, and write() puts it into the user copy; until then a changed
// setting is not on disk. A failure comes back as false with a text in the error argument, and the
// expected texts are built from the path of the user copy.
const std::string user_folder = "X:\\Users\\User\\AppData\\HostCAD\\VeltraneTools\\HostCAD 14";
const std::string user_copy = user_folder + "\\VRNTools.xml";
const std::string addon_copy = "X:\\Host\\Add-Ons\\VeltraneTools\\VRNTools.xml";

// One line without an XML declaration, unlike what write() produces, so a test can tell an
// untouched file from a rewritten one.
std::string document(const std::string& body) { return "<Veltrane>" + body + "</Veltrane>"; }

class config_file_test : public iotest::io_addon_fixture {};

TEST_F(config_file_test, paths_of_the_two_copies) {
  EXPECT_EQ(Archi_config_file::addon_side_path(), addon_copy);
  EXPECT_FALSE(files::exists(user_folder));
  EXPECT_EQ(Archi_config_file::user_path(), user_copy);
  EXPECT_TRUE(files::is_folder(user_folder));  // asking for the path makes its folders
}

TEST_F(config_file_test, without_a_copy_a_new_document_is_written_to_the_user_copy) {
  Archi_config_file config;
  std::string error;
  // Before read() the object holds no document: the getter falls back to 1, the setter refuses,
  // and write() succeeds without making a file.
  EXPECT_EQ(config.get_base_hotspots(), 1);
  EXPECT_FALSE(config.set_base_hotspots(3));  // no document yet
  EXPECT_TRUE(config.write(error));           // nothing to write
  EXPECT_FALSE(files::exists(user_copy));
  ASSERT_TRUE(config.read(error));
  EXPECT_EQ(config.document()->name(), u"Veltrane");
  EXPECT_EQ(config.document()->kind(), 1u);
  EXPECT_TRUE(config.set_base_hotspots(3));
  EXPECT_TRUE(config.set_zone_category(u"Living", u"12"));
  ASSERT_TRUE(config.write(error));
  // Lines end in CR LF, each level indents by three spaces, and nothing follows the closing tag.
  EXPECT_EQ(*files::read(user_copy),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<Veltrane>\r\n"
            "   <BaseHotspots>3</BaseHotspots>\r\n"
            "   <ZoneCategory>\r\n"
            "      <Living>12</Living>\r\n"
            "   </ZoneCategory>\r\n"
            "</Veltrane>");
  EXPECT_FALSE(files::exists(addon_copy));
  EXPECT_EQ(error, "");
}

// A broken user copy is not replaced by the add-on copy: the user's settings are not lost.
TEST_F(config_file_test, a_broken_user_copy_fails_with_the_read_text) {
  // The end tag does not match, so this copy is not well-formed. The add-on copy is valid and
  // holds 7, so falling back to it would show as 7 where the default 1 is expected below.
  files::put_file(user_copy, "<Veltrane><BaseHotspots>5</Veltrane>");
  files::put_file(addon_copy, document("<BaseHotspots>7</BaseHotspots>"));
  Archi_config_file config;
  std::string error;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(config.read(error));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(error,
            "An error has occurred while reading the configuration file '" + user_copy + "'.");
  EXPECT_EQ(config.document(), nullptr);
  EXPECT_EQ(config.get_base_hotspots(), 1);
  std::string value;
  EXPECT_FALSE(config.get_zone_category("Living", value));
  EXPECT_TRUE(config.write(error));
  EXPECT_THAT(alerts(), IsEmpty()) << "the caller tells the user";
  EXPECT_EQ(*files::read(user_copy), "<Veltrane><BaseHotspots>5</Veltrane>");
}

TEST_F(config_file_test, the_user_copy_comes_first_and_the_addon_copy_serves_alone) {
  files::put_file(addon_copy, document("<BaseHotspots>7</BaseHotspots><ZoneCategory><Hall>4</Hall>"
                                       "</ZoneCategory>"));
  Archi_config_file config;
  std::string error;
  ASSERT_TRUE(config.read(error));
  EXPECT_EQ(config.get_base_hotspots(), 7);
  std::string value;
  EXPECT_TRUE(config.get_zone_category("hall", value));
  EXPECT_EQ(value, "4");
  // The 7 read from the add-on copy now stands in the user copy too, so the 9 put into the add-on
  // copy next must not be seen.
  ASSERT_TRUE(config.write(error));  // the write makes the user copy
  files::put_file(addon_copy, document("<BaseHotspots>9</BaseHotspots>"));
  ASSERT_TRUE(config.read(error));
  EXPECT_EQ(config.get_base_hotspots(), 7);
}

TEST_F(config_file_test, base_hotspots_are_an_integer_text_or_1) {
  // The whole text must be an optional minus and digits: blanks around 7, a decimal point or an
  // inner minus give the default 1. A lone minus still passes as a number and gives 0, and 0042 is
  // read as decimal 42.
  struct {
    const char* text;
    int32_t value;
  } cases[] = {{"7", 7}, {"-3", -3}, {" 7 ", 1}, {"2.5", 1}, {"abc", 1},
               {"-", 0}, {"", 1},    {"1-2", 1}, {"\t", 1},  {"0042", 42}};
  for (auto& c : cases) {
    files::put_file(user_copy,
                    document(std::string("<basehotspots>") + c.text + "</basehotspots>"));
    Archi_config_file config;
    std::string error;
    ASSERT_TRUE(config.read(error));
    EXPECT_EQ(config.get_base_hotspots(), c.value) << "'" << c.text << "'";
  }
  // The file left by the last case has a lower-case basehotspots element. Both set calls must find
  // and overwrite it; adding another element would raise the child count to 2.
  Archi_config_file config;
  std::string error;
  ASSERT_TRUE(config.read(error));
  EXPECT_TRUE(config.set_base_hotspots(2));
  EXPECT_TRUE(config.set_base_hotspots(5));
  EXPECT_EQ(config.document()->child_count(), 1);
  EXPECT_EQ(config.get_base_hotspots(), 5);
}

TEST_F(config_file_test, zone_categories_by_name_without_case) {
  Archi_config_file config;
  std::string error;
  ASSERT_TRUE(config.read(error));
  // The name is checked before the ZoneCategory element is made, so a refused name leaves no empty
  // parent behind.
  EXPECT_FALSE(config.set_zone_category(u"Living Room", u"5"));  // no element name
  EXPECT_EQ(config.document()->child_count(), 0);                // nothing changed
  EXPECT_TRUE(config.set_zone_category(u"Living", u"1"));
  // Overwrites the value of Living but keeps its first spelling, so two children remain once
  // Kitchen is added.
  EXPECT_TRUE(config.set_zone_category(u"LIVING", u"2"));
  EXPECT_TRUE(config.set_zone_category(u"Kitchen", u"3\n"));
  const Archi_xml_element* zones = config.document()->find_child(u"ZoneCategory");
  ASSERT_NE(zones, nullptr);
  ASSERT_EQ(zones->child_count(), 2);
  EXPECT_EQ(zones->child(0)->name(), u"Living");
  std::string value;
  EXPECT_TRUE(config.get_zone_category("living", value));
  EXPECT_EQ(value, "2");
  EXPECT_TRUE(config.get_zone_category("Kitchen", value));
  EXPECT_EQ(value, "3\n");  // line feeds are kept
  EXPECT_FALSE(config.get_zone_category("Hall", value));
  // Refused are an empty name, a leading digit, a markup character and a Chinese character. The
  // message takes one unit of the name, which for the empty one is its terminating zero.
  for (const char16_t* bad : {u"", u"1st", u"a<b", u"\u4e2d"})
    EXPECT_FALSE(config.set_zone_category(bad, u"1")) << std::string(bad, bad + 1);
}

TEST_F(config_file_test, a_write_protected_user_copy_is_left_as_it_was) {
  files::put_file(user_copy, document("<BaseHotspots>4</BaseHotspots>"));
  files::set_write_protected(user_copy, true);
  Archi_config_file config;
  std::string error;
  ASSERT_TRUE(config.read(error));
  // Changes the document in memory alone; the failing write must leave the 4 on disk.
  config.set_base_hotspots(8);
  EXPECT_FALSE(config.write(error));
  EXPECT_EQ(error, "An error occurred while writing configuration settings to '" + user_copy +
                       "'. Please check that the file is not marked as read-only. \r\n");
  EXPECT_THAT(alerts(), IsEmpty());
  EXPECT_EQ(*files::read(user_copy), document("<BaseHotspots>4</BaseHotspots>"));
}

// A read that fails leaves the document it held: a write then keeps the settings read before.
TEST_F(config_file_test, a_failed_read_keeps_the_document_held_before) {
  files::put_file(user_copy, document("<BaseHotspots>4</BaseHotspots>"));
  Archi_config_file config;
  std::string error;
  ASSERT_TRUE(config.read(error));
  // The root element is not closed, so parsing fails. The held document gives way to a new one
  // after a successful read alone, which is why 4 stays.
  files::put_file(user_copy, "<Veltrane>");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(config.read(error));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(config.get_base_hotspots(), 4);
}

TEST_F(config_file_test, fault_sweeps_over_reading_and_writing) {
  const std::string content = document("<BaseHotspots>7</BaseHotspots>");
  std::unique_ptr<Archi_config_file> config;
  std::string error;
  // Each round starts from fresh files, a new object and an empty error, so what the checks see
  // comes from this round alone. Both copies hold 7, so a success has one right value whichever
  // copy served it.
  iotest::sweep_file_calls({[&] {
                              files::put_file(user_copy, content);
                              files::put_file(addon_copy, content);
                              config = std::make_unique<Archi_config_file>();
                              error.clear();
                            },
                            [&] { return config->read(error); },
                            [&](bool answered, uint64_t call) {
                              if (answered) {
                                EXPECT_EQ(config->get_base_hotspots(), 7) << call;
                              } else {
                                EXPECT_EQ(config->document(), nullptr) << call;
                                EXPECT_NE(error, "") << call;
                              }
                            }});
  // Differs from content in the declaration and the indentation, so a write that claims success
  // without replacing the file is caught.
  const std::string written =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Veltrane>\r\n"
      "   <BaseHotspots>7</BaseHotspots>\r\n</Veltrane>";
  int failures = iotest::sweep_file_calls({[&] {
                                             files::put_file(user_copy, content);
                                             config = std::make_unique<Archi_config_file>();
                                             config->read(error);
                                             error.clear();
                                           },
                                           [&] { return config->write(error); },
                                           [&](bool answered, uint64_t call) {
                                             if (answered) {
                                               EXPECT_EQ(*files::read(user_copy), written) << call;
                                             } else {
                                               EXPECT_NE(error, "") << call;
                                             }
                                           }});
  // With no failure counted, the sweep would not have shown that a fault in the write is reported.
  EXPECT_GT(failures, 0);
  config.reset();
}

}  // namespace
