// The language file the application makes on first request: what it met in reading is told in
// one error alert titled "Error", with the file's own text, and only when the file is made.
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "framework/app/application.h"
#include "framework/io/language_file.h"
#include "hostsim/files/files.h"
#include "io/io_fixture.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string user_file =
    "X:\\Users\\User\\AppData\\HostCAD\\VeltraneTools\\HostCAD 14\\Veltrane_Language.xml";

struct language_case {
  const char* name;
  std::optional<std::string> user_side;  // none: no file at all
  std::optional<std::string> alert;      // the text told, none for no alert
};

const language_case cases[] = {
    {"no_file", std::nullopt, "Error Parsing Language File. Language will Default to English."},
    {"broken", "<Language_File>", "Error Parsing Language File. Language will Default to English."},
    {"another_root", "<Languages/>", "Invalid Language File. Language will Default to English."},
    {"valid", "<Language_File><Current_Language>Deutsch</Current_Language></Language_File>",
     std::nullopt},
};

class language_alert_test : public iotest::io_addon_fixture,
                            public ::testing::WithParamInterface<language_case> {};

TEST_P(language_alert_test, the_first_request_tells_what_reading_met) {
  const language_case& c = GetParam();
  if (c.user_side) files::put_file(user_file, *c.user_side);
  Archi_application app;
  ::testing::internal::CaptureStderr();
  Archi_language_file& language = app.get_language_file();
  ::testing::internal::GetCapturedStderr();
  if (c.alert) {
    EXPECT_THAT(alerts(), ElementsAre("alert error \"Error\": \"" + *c.alert + "\" [OK] -> 1"));
  } else {
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_EQ(language.current_language(), u"Deutsch");
  }
  const auto told = alerts().size();
  EXPECT_EQ(&app.get_language_file(), &language);
  EXPECT_EQ(alerts().size(), told) << "a later request tells nothing";
}

INSTANTIATE_TEST_SUITE_P(files, language_alert_test, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
