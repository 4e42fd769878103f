// The add-on's own name, places and version, through the simulated host's files and version
// information.
#include <gmock/gmock.h>

#include <string>

#include "framework/app/addon_module.h"
#include "framework/app/application.h"
#include "hostsim/files/files.h"
#include "hostsim/system/windows.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;

namespace {

const std::string tools = "X:\\Host\\Add-Ons\\VeltraneTools";

std::string product_file(const std::string& version) {
  return "<Product><ProductName>Coverings</ProductName><Version>" + version +
         "</Version><MDID>1001</MDID><ReleaseID>3</ReleaseID><Type>Tool</Type></Product>";
}

class addon_test : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
  }
  // The add-on installed as tools\<file> with that name stored at initialisation.
  void install(const std::string& file) {
    hostsim::files::set_own_file(tools + "\\" + file);
    app.init("Coverings", "Veltrane Coverings", file, 1, 2, 3, "");
  }
  Archi_application app;
};

TEST_F(addon_test, name_comes_from_the_string_resources) {
  EXPECT_EQ(addon_name(app), "Veltrane Coverings");
}

TEST_F(addon_test, the_three_paths) {
  install("Tool.apx");
  EXPECT_EQ(addon_location(app), "X:\\Host\\Add-Ons");
  EXPECT_EQ(module_path(app), hostsim::files::own_file());
  // The product file is found beside the add-on, named after it.
  hostsim::files::put_file(tools + "\\Tool.Version", product_file("2.5.1"));
  EXPECT_EQ(product_version(app), "2.5.1");
}

TEST_F(addon_test, a_location_the_host_cannot_give_is_the_empty_path) {
  install("Tool.apx");
  hostsim::files::set_own_file("");
  EXPECT_EQ(addon_location(app), "");
  EXPECT_EQ(module_path(app), "\\VeltraneTools\\Tool.apx");
  EXPECT_EQ(file_version(app), "");
}

struct base_case {
  const char* file;
  const char* product_file;  // the one that is read
};

class addon_base_test : public addon_test, public ::testing::WithParamInterface<base_case> {};

// The name is cut at its last dot; a name without one (past the first character) gives an empty
// base.
TEST_P(addon_base_test, product_file_name_is_cut_at_the_last_dot) {
  auto c = GetParam();
  install(c.file);
  for (auto name : {"a.Version", "a.b.Version", "Tool.Version", ".Version"})
    hostsim::files::put_file(tools + "\\" + name, product_file(name));
  EXPECT_EQ(product_version(app), c.product_file);
}

INSTANTIATE_TEST_SUITE_P(cases, addon_base_test,
                         ::testing::Values(base_case{"a.b.apx", "a.b.Version"},
                                           base_case{"Tool.apx", "Tool.Version"},
                                           base_case{"Tool", ".Version"},
                                           base_case{".apx", ".Version"}));

TEST_F(addon_test, product_file_comes_before_the_version_record) {
  install("Tool.apx");
  hostsim::windows::set_file_version(module_path(app), {14, 0, 104, 0});
  EXPECT_EQ(product_version(app), "14.0.104.0");  // no product file yet
  hostsim::files::put_file(tools + "\\Tool.Version", product_file("15.1"));
  EXPECT_EQ(product_version(app), "15.1");
  // An invalid product file falls back as a missing one does.
  hostsim::files::put_file(tools + "\\Tool.Version", "<Product><Version>16</Version></Product>");
  EXPECT_EQ(product_version(app), "14.0.104.0");
  hostsim::files::put_file(tools + "\\Tool.Version", "<Product><Version>16</Vers");
  EXPECT_EQ(product_version(app), "14.0.104.0");
}

// The add-on's own file carries the version resource; a stored name naming another file there
// reads that file's (missing) version information.
TEST_F(addon_test, no_version_anywhere_is_the_empty_text) {
  install("Tool.apx");
  EXPECT_EQ(file_version(app), "14.0.104.0");  // the add-on's version resource
  app.init("Coverings", "Veltrane Coverings", "Other.apx", 1, 2, 3, "");
  EXPECT_EQ(file_version(app), "");  // no such file
  hostsim::files::put_file(tools + "\\Other.apx");
  EXPECT_EQ(file_version(app), "");
  EXPECT_EQ(product_version(app), "");
}

struct version_case {
  hostsim::windows::file_version record;
  const char* text;
};

class addon_version_test : public addon_test, public ::testing::WithParamInterface<version_case> {};

// Each part is one 16-bit half of the two version words, printed unsigned.
TEST_P(addon_version_test, the_record_gives_four_parts) {
  install("Tool.apx");
  hostsim::windows::set_file_version(module_path(app), GetParam().record);
  EXPECT_EQ(file_version(app), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(cases, addon_version_test,
                         ::testing::Values(version_case{{14, 0, 104, 0}, "14.0.104.0"},
                                           version_case{{1, 2, 3, 4}, "1.2.3.4"},
                                           version_case{{40000, 65535, 32768, 1},
                                                        "40000.65535.32768.1"},
                                           version_case{{0, 0, 0, 0}, "0.0.0.0"}));

}  // namespace
