// The carry-over of the INI settings into the tools configuration: what is carried, that it
// happens once, and when nothing is written.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "framework/app/application.h"
#include "framework/app/config_migration.h"
#include "hostsim/files/files.h"
#include "io/io_fixture.h"
#include "io/sweep.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string ini = "X:\\Host\\Add-Ons\\VRNTools.ini";
// The file the carry-over writes. Its existence is also the mark that the work is done, so tests
// that expect a write must start without it.
const std::string user_copy =
    "X:\\Users\\User\\AppData\\HostCAD\\VeltraneTools\\HostCAD 14\\VRNTools.xml";
// Read as the starting content when present, and left unwritten.
const std::string addon_copy = "X:\\Host\\Add-Ons\\VeltraneTools\\VRNTools.xml";
// Starts each configuration written here, even when the add-on copy it was based on has no
// declaration.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

class config_migration_test : public iotest::io_addon_fixture {
 protected:
  void migrate() { migrate_tools_configuration(the_application()); }
};

// The keys match without regard to case: "ZONECAT-" here and "ZoneCat-" in later tests both work.
// The part after the dash becomes the element name, and the unrelated key "Other" is dropped.
TEST_F(config_migration_test, zone_categories_and_base_hotspots_are_carried_once) {
  files::put_file(ini, "ZONECAT-Living=12\r\nBaseHotSpots=3\r\nOther=1\r\n");
  migrate();
  const std::string carried = declaration +
                              "<Veltrane>\r\n"
                              "   <ZoneCategory>\r\n"
                              "      <Living>12</Living>\r\n"
                              "   </ZoneCategory>\r\n"
                              "   <BaseHotspots>3</BaseHotspots>\r\n"
                              "</Veltrane>";
  EXPECT_EQ(*files::read(user_copy), carried);
  // A second run finds the user copy and changes nothing, whatever the INI says now.
  files::put_file(ini, "BaseHotSpots=9\r\n");
  migrate();
  EXPECT_EQ(*files::read(user_copy), carried);
  EXPECT_THAT(alerts(), IsEmpty());
}

// Text after the digits is ignored, and a value with no leading digits gives 0 instead of being
// skipped: "12abc" becomes 12, while "abc" and the empty value become 0.
TEST_F(config_migration_test, base_hotspots_take_the_leading_integer) {
  struct {
    const char* value;
    const char* written;
  } cases[] = {{"abc", "0"}, {"12abc", "12"}, {"-4", "-4"}, {"", "0"}};
  for (auto& c : cases) {
    // The copy written in the previous round would stop this one from carrying anything.
    std::filesystem::remove(*files::local(user_copy));
    files::put_file(ini, std::string("basehotspots=") + c.value + "\r\n");
    migrate();
    EXPECT_EQ(*files::read(user_copy), declaration + "<Veltrane>\r\n   <BaseHotspots>" + c.written +
                                           "</BaseHotspots>\r\n</Veltrane>")
        << c.value;
  }
}

// The presence of the INI decides whether a file is written, not its content. A commented-out
// category is not carried, so the root stays empty, and the file still prevents a later run.
TEST_F(config_migration_test, an_ini_of_comments_and_empty_lines_still_writes_the_configuration) {
  files::put_file(ini, "; old settings\r\n\r\n   \r\n;ZoneCat-Hall=1\r\n");
  migrate();
  EXPECT_EQ(*files::read(user_copy), declaration + "<Veltrane></Veltrane>");
}

// Existing elements of the add-on copy stay first and the carried ones are appended after them.
// The add-on copy must stay byte for byte as it was.
TEST_F(config_migration_test, the_addon_copy_is_read_and_the_user_copy_written) {
  files::put_file(ini, "ZoneCat-Hall=2\r\n");
  files::put_file(addon_copy, "<Veltrane><Extra>kept</Extra></Veltrane>");
  migrate();
  EXPECT_EQ(*files::read(user_copy), declaration +
                                         "<Veltrane>\r\n   <Extra>kept</Extra>\r\n"
                                         "   <ZoneCategory>\r\n      <Hall>2</Hall>\r\n"
                                         "   </ZoneCategory>\r\n</Veltrane>");
  EXPECT_EQ(*files::read(addon_copy), "<Veltrane><Extra>kept</Extra></Veltrane>");
}

// The two conditions are checked in turn: first neither file exists, then both do. The user copy
// wins even though it is empty and the INI has a value to offer.
TEST_F(config_migration_test, without_an_ini_or_with_a_user_copy_nothing_is_written) {
  migrate();
  EXPECT_FALSE(files::exists(user_copy));
  files::put_file(ini, "BaseHotSpots=3\r\n");
  files::put_file(user_copy, "<Veltrane/>");
  migrate();
  EXPECT_EQ(*files::read(user_copy), "<Veltrane/>");
}

// A category that is no element name would make a file that never reads again.
TEST_F(config_migration_test, a_category_that_is_no_element_name_is_skipped) {
  // "Living Room" contains a space, which XML does not allow in an element name. Only that entry
  // is lost; the category after it and the hotspots are still carried.
  files::put_file(ini, "ZoneCat-Living Room=5\r\nZoneCat-Hall=2\r\nBaseHotSpots=1\r\n");
  migrate();
  EXPECT_EQ(*files::read(user_copy), declaration +
                                         "<Veltrane>\r\n   <ZoneCategory>\r\n"
                                         "      <Hall>2</Hall>\r\n   </ZoneCategory>\r\n"
                                         "   <BaseHotspots>1</BaseHotspots>\r\n</Veltrane>");
}

TEST_F(config_migration_test, a_broken_addon_copy_stops_with_the_read_alert) {
  files::put_file(ini, "BaseHotSpots=3\r\n");
  // The root element is never closed, so parsing fails.
  files::put_file(addon_copy, "<Veltrane>");
  ::testing::internal::CaptureStderr();
  migrate();
  ::testing::internal::GetCapturedStderr();
  // Since no user copy appears, the carry-over is still open to a later run once the add-on copy
  // can be read.
  EXPECT_FALSE(files::exists(user_copy));
  EXPECT_THAT(alerts(), ElementsAre("alert error \"Veltrane Coverings\": \"An error has occurred "
                                    "while reading the configuration file '" +
                                    addon_copy + "'.\" [OK] -> 1"));
}

TEST_F(config_migration_test, a_failed_write_is_told_in_the_write_alert) {
  files::put_file(ini, "BaseHotSpots=3\r\n");
  // The fault hits the write itself, after the INI has been read, so the alert names the user copy
  // as the target and not the file that was read.
  files::inject({"IOFileWriteBin", 1, host::err_access_denied});
  migrate();
  // Cleared before the checks so that the fault cannot reach later file calls.
  files::clear_faults();
  EXPECT_THAT(alerts(), ElementsAre("alert error \"Veltrane Coverings\": \"An error occurred while "
                                    "writing configuration settings to '" +
                                    user_copy +
                                    "'. Please check that the file is not marked as read-only. "
                                    "\r\n\" [OK] -> 1"));
}

// Whatever call fails, a user copy that is written holds everything carried, so a failed run
// never stops a later one from carrying the settings.
TEST_F(config_migration_test, fault_sweep_writes_all_or_nothing) {
  // Holds one setting of each carried kind, so a file with only part of them differs from this
  // text.
  const std::string carried = declaration +
                              "<Veltrane>\r\n   <ZoneCategory>\r\n      <Hall>2</Hall>\r\n"
                              "   </ZoneCategory>\r\n   <BaseHotspots>3</BaseHotspots>\r\n"
                              "</Veltrane>";
  // The three functions prepare the files, run the carry-over and check its result. Preparation
  // has to remove the user copy, because one left by an earlier round would make the next run do
  // nothing.
  iotest::sweep_file_calls({[&] {
                              files::put_file(ini, "ZoneCat-Hall=2\r\nBaseHotSpots=3\r\n");
                              std::filesystem::remove(*files::local(user_copy));
                            },
                            [&] {
                              migrate();
                              return files::exists(user_copy);
                            },
                            [&](bool written, uint64_t call) {
                              // A run that leaves no user copy passes, as it can be repeated. A
                              // user copy with partial content is the failure looked for, because
                              // its existence would block every later run.
                              if (written) {
                                EXPECT_EQ(*files::read(user_copy), carried) << call;
                              }
                            }});
}

}  // namespace
