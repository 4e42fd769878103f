// The XML writer: the fixed layout byte for byte, texts and values that round-trip, characters
// XML cannot hold, and saving over files.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "framework/io/xml_reader.h"
#include "framework/io/xml_writer.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"

using namespace Archi_frame;
namespace files = hostsim::files;

namespace {

class xml_writer_test : public iotest::io_fixture {};

TEST_F(xml_writer_test, the_six_line_layout_byte_for_byte) {
  Archi_xml_element root("root");
  root.set_child_text("first", "text", false);
  auto* second = new Archi_xml_element("second");
  second->set_child_text("inner", "deep", false);
  root.add_child(second);
  root.set_text(" \t\r\n");  // blank text is never written
  ASSERT_TRUE(root.save(u"X:\\out.xml"));
  EXPECT_EQ(*files::read("X:\\out.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<root>\r\n"
            "   <first>text</first>\r\n"
            "   <second>\r\n"
            "      <inner>deep</inner>\r\n"
            "   </second>\r\n"
            "</root>");
  EXPECT_EQ(xml_write_element(*second, 1),
            u"\r\n   <second>\r\n      <inner>deep</inner>\r\n   </second>");
  // Attributes follow the name; text with children stands on the end tag's line.
  Archi_xml_element e("e");
  e.put_attribute("a", "1");
  e.put_attribute("b", "2");
  EXPECT_EQ(xml_write_element(e, 0), u"\r\n<e a=\"1\" b=\"2\"></e>");
  e.set_child_text("c", "", false);
  e.set_text("t");
  EXPECT_EQ(xml_write_element(e, 0), u"\r\n<e a=\"1\" b=\"2\">\r\n   <c></c>\r\nt</e>");
}

TEST_F(xml_writer_test, markup_characters_and_characters_from_128_round_trip) {
  const char16_t* texts[] = {
      u"a<b", u"x & y", u"say \"hi\"", u"it's > 2", u"caf\u00e9 \u20ac \u4e2d", u"\U0001F600"};
  for (auto text : texts) {
    Archi_xml_element root("r");
    auto* child = new Archi_xml_element(u"c");
    child->append_text(text);
    child->add_attribute(new Archi_xml_attribute(u"v", text));
    root.add_child(child);
    ASSERT_TRUE(root.save(u"X:\\rt.xml"));
    std::string bytes = *files::read("X:\\rt.xml");
    for (unsigned char b : bytes) EXPECT_LT(b, 128) << "the file holds only ASCII";
    auto back = Archi_xml_reader().load_file(u"X:\\rt.xml");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->child_count(), 1);
    EXPECT_EQ(back->child(0)->text(), text);
    EXPECT_EQ(back->child(0)->attribute(0)->value(), text);
  }
}

// The writer never writes a file its own reader rejects.
TEST_F(xml_writer_test, characters_xml_cannot_hold_are_written_as_the_replacement) {
  const std::u16string bad[] = {std::u16string(1, char16_t(1)), u"\uFFFE", u"\uFFFF",
                                std::u16string(1, char16_t(0xD800)),
                                u"a\x1b"
                                u"b"};
  for (const auto& text : bad) {
    Archi_xml_element root("r");
    root.append_text(text);
    root.add_attribute(new Archi_xml_attribute(u"v", text));
    ASSERT_TRUE(root.save(u"X:\\bad.xml"));
    EXPECT_THAT(*files::read("X:\\bad.xml"), ::testing::HasSubstr("&#65533;"));
    auto back = Archi_xml_reader().load_file(u"X:\\bad.xml");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->text().find(u'\uFFFD'), std::u16string::npos);
  }
  // Tab, LF and CR are characters of XML.
  Archi_xml_attribute tab("v", "a\tb");
  EXPECT_EQ(tab.text(), u"v=\"a\tb\"");
}

TEST_F(xml_writer_test, save_replaces_an_old_file_and_fails_on_a_protected_one) {
  files::put_file("X:\\D\\s.xml", std::string(500, 'x'));
  Archi_xml_element root("r");
  ASSERT_TRUE(root.save(u"X:\\D\\s.xml"));
  EXPECT_EQ(*files::read("X:\\D\\s.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r></r>");
  files::set_write_protected("X:\\D\\s.xml", true);
  root.set_text("changed");
  EXPECT_FALSE(root.save(u"X:\\D\\s.xml"));
  EXPECT_EQ(*files::read("X:\\D\\s.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r></r>");
  EXPECT_FALSE(root.save(u"X:\\None\\s.xml"));  // no folder to create it in
  EXPECT_FALSE(files::exists("X:\\None"));
}

// A new file that could not be filled is not left behind to read as a broken document.
TEST_F(xml_writer_test, a_failed_save_leaves_no_new_file) {
  Archi_xml_element root("r");
  files::make_folders("X:\\D");
  ASSERT_TRUE(root.save(u"X:\\D\\made.xml"));
  for (const char* function : {"IOFileWriteBin", "IOFileOpen", "IOFileClose"}) {
    files::inject({function, 1, host::err_access_denied});
    EXPECT_FALSE(root.save(u"X:\\D\\new.xml")) << function;
    files::clear_faults();
    EXPECT_FALSE(files::exists("X:\\D\\new.xml")) << function;
  }
  files::put_file("X:\\D\\old.xml", "<old/>");
  files::inject({"IOFileWriteBin", 1, host::err_access_denied});
  EXPECT_FALSE(root.save(u"X:\\D\\old.xml"));
  files::clear_faults();
  EXPECT_TRUE(files::exists("X:\\D\\old.xml"));  // a file the user had stays
}

}  // namespace
