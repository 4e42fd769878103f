// The product file on the XML reader: its three error texts, the fields and components, the
// add-on component test and yes/no values.
#include <gmock/gmock.h>

#include <string>

#include "framework/io/product_file.h"
#include "framework/io/xml_reader.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"
#include "sweep.h"

using namespace Archi_frame;
namespace files = hostsim::files;

namespace {

const std::string path = "X:\\Host\\Add-Ons\\VeltraneTools\\Tool.Version";
// The elements a load requires, without a root element, so tests can add components after them or
// replace one.
const std::string five =
    "<ProductName>Tools</ProductName><Version>2.5</Version>"
    "<MDID>1-2</MDID><ReleaseID>180</ReleaseID><Type>Suite</Type>";

class product_file_test : public iotest::io_fixture {
 protected:
  // Each call overwrites the file at the one path before loading it, so a test can go through
  // several contents in turn.
  bool load(const std::string& bytes, std::string& error) {
    files::put_file(path, bytes);
    ::testing::internal::CaptureStderr();
    // The result is held back so that the capture can be ended before returning. GoogleTest allows
    // one stderr capture at a time, and a second load in the same test would otherwise abort.
    bool loaded = product.load(path, error);
    ::testing::internal::GetCapturedStderr();
    return loaded;
  }
  // Shared by all loads of a test, which is what lets values left from an earlier file show up.
  Archi_product_file product;
};

TEST_F(product_file_test, the_three_error_texts) {
  std::string error;
  // Must come before the first use of the helper, which would create the file.
  EXPECT_FALSE(product.load(path, error));
  EXPECT_EQ(error, "Missing configuration file '" + path +
                       "'. Error reported by Archi_product_file::load.");
  // Version is closed by the wrong tag, so the XML itself fails and no element is named in the
  // error.
  EXPECT_FALSE(load("<p><Version>1</p>", error));
  EXPECT_EQ(error, "An error occurred while reading configuration file '" + path + "'.");
  EXPECT_FALSE(
      load("<p><ProductName>Tools</ProductName><Version>2.5</Version><MDID>1-2</MDID>"
           "<Type>Suite</Type></p>",
           error));
  EXPECT_EQ(error, "Invalid configuration file '" + path + "'.\n\nMissing element 'ReleaseID'.");
  EXPECT_EQ(product.product_name(), "Tools");  // the fields taken before are kept
  EXPECT_EQ(product.version(), "2.5");
  EXPECT_EQ(product.mdid(), "1-2");
  EXPECT_EQ(product.release_id(), "0");
  // Type is present in the file but is looked for after ReleaseID, so the failure comes before it
  // is taken.
  EXPECT_EQ(product.type(), "");
  // Over the reader's cap, the file is one that cannot be read.
  EXPECT_FALSE(
      load("<p>" + five + std::string(Archi_xml_reader::max_file_size, ' ') + "</p>", error));
  EXPECT_EQ(error, "An error occurred while reading configuration file '" + path + "'.");
}

// Every load starts from cleared fields: a failed one keeps nothing of the file read before.
TEST_F(product_file_test, a_later_load_starts_from_cleared_fields) {
  std::string error;
  ASSERT_TRUE(load("<p>" + five +
                       "<Components><component><Name>C</Name><Type>APX</Type>"
                       "</component></Components></p>",
                   error));
  EXPECT_FALSE(load("<p><Version>3</Version></p>", error));
  // Four elements are missing and the first one looked for is named. Version is in the file, yet
  // stays empty below because the load stops before reaching it.
  EXPECT_EQ(error, "Invalid configuration file '" + path + "'.\n\nMissing element 'ProductName'.");
  EXPECT_EQ(product.product_name(), "");
  EXPECT_EQ(product.version(), "");
  EXPECT_EQ(product.mdid(), "");
  EXPECT_EQ(product.release_id(), "0");
  EXPECT_EQ(product.type(), "");
  EXPECT_TRUE(product.components().empty());
}

TEST_F(product_file_test, fields_and_components_with_names_in_any_case) {
  std::string error;
  // Cuts the shared text at Version so that a lower-case productname can take the place of the
  // usual one.
  ASSERT_TRUE(load("<p><productname>Tools</productname>" + five.substr(five.find("<Version>")) +
                       "<Components><Component><Name>Coverings</Name><Type>apx</Type></Component>"
                       "<other><Name>x</Name><Type>y</Type></other>"
                       "<COMPONENT><name>Help</name><type>CHM</type><mdid>9</mdid></COMPONENT>"
                       "</Components></p>",
                   error))
      << error;
  EXPECT_EQ(product.product_name(), "Tools");
  EXPECT_EQ(product.release_id(), "180");
  // Component and COMPONENT both count; the element named other is passed over although it has a
  // Name and a Type.
  ASSERT_EQ(product.components().size(), 2u);
  EXPECT_EQ(product.components()[0].name(), "Coverings");
  EXPECT_EQ(product.components()[0].mdid(), "");  // no MDID is no failure
  EXPECT_EQ(product.components()[1].mdid(), "9");
  EXPECT_TRUE(product.has_addon_component("Coverings"));
  EXPECT_FALSE(product.has_addon_component("coverings"));  // the name compares exactly
  // Help is in the list, but its type is CHM: the test needs the type to match as well as the
  // name.
  EXPECT_FALSE(product.has_addon_component("Help"));

  ASSERT_TRUE(load("<p>" + five + "</p>", error));
  // Leaving out Components altogether is no failure, and the two from the load before are gone.
  EXPECT_TRUE(product.components().empty());
  EXPECT_FALSE(load("<p>" + five +
                        "<Components><component><Name>Coverings</Name></component></Components>"
                        "</p>",
                    error));
  // A component must have a Type, while its MDID may be absent. The text is the one used for a
  // top-level element, so it does not say that a component is at fault.
  EXPECT_EQ(error, "Invalid configuration file '" + path + "'.\n\nMissing element 'Type'.");
}

TEST_F(product_file_test, apx_in_any_case_marks_an_addon_component) {
  for (const char* type : {"APX", "apx", "Apx"}) {
    std::string error;
    ASSERT_TRUE(load("<p>" + five + "<Components><component><Name>C</Name><Type>" + type +
                         "</Type></component></Components></p>",
                     error));
    EXPECT_TRUE(product.has_addon_component("C")) << type;
  }
}

TEST_F(product_file_test, yes_no_values) {
  struct {
    const char* text;
    bool flag;
  } cases[] = {{"TRUE", true}, {"Yes", true}, {"1", true},
               {"", false},    {"no", false}, {" yes", false}};
  for (auto& c : cases) {
    Archi_xml_element parent("p");
    parent.set_child_text("Flag", c.text, false);
    // Starts as the opposite of the expected value, so a call that left it unwritten would fail
    // the comparison.
    bool flag = !c.flag;
    std::string error;
    // Asks for "flag" where "Flag" was stored, so the name matches in any case. True here means
    // the element was found, even when it is empty; text that is not a yes gives false without an
    // error, and " yes" shows that blanks are not trimmed.
    EXPECT_TRUE(Archi_product_file::element_flag(parent, "flag", flag, error)) << c.text;
    EXPECT_EQ(flag, c.flag) << c.text;
  }
  Archi_xml_element parent("p");
  bool flag = true;
  std::string error;
  EXPECT_FALSE(Archi_product_file::element_flag(parent, "Flag", flag, error));
  EXPECT_EQ(error, "Missing element 'Flag'.");
  // A missing element leaves the caller's value alone, so a default set beforehand survives.
  EXPECT_TRUE(flag);
}

TEST_F(product_file_test, fault_sweep_over_loading) {
  std::string error;
  int failures = iotest::sweep_file_calls({[&] {
                                             // Brings the file, the product and the error back to
                                             // the same start, so whatever the check finds comes
                                             // from the load just made.
                                             files::put_file(path, "<p>" + five + "</p>");
                                             product.clear();
                                             error.clear();
                                           },
                                           [&] { return product.load(path, error); },
                                           [&](bool answered, uint64_t call) {
                                             if (answered) {
                                               // After clear() the field cannot still hold 180 from
                                               // an earlier round, so a load that reports success
                                               // must have read it.
                                               EXPECT_EQ(product.release_id(), "180") << call;
                                             } else {
                                               EXPECT_FALSE(error.empty()) << call;
                                             }
                                           }});
  // Guards against a sweep in which no load was made to fail, which would leave the error check
  // untried.
  EXPECT_GT(failures, 0);
}

}  // namespace
