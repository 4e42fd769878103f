// The XML reader: kinds, texts and layout, references that survive the parser, refusals (errors,
// oversize files, entity declarations, deep nesting) and the first tag of a file.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "framework/io/xml_reader.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"

using namespace Archi_frame;
namespace files = hostsim::files;
using ::testing::MatchesRegex;

namespace {

// Feeds small documents to the XML reader and checks the tree that comes back, or the null answer
// together with what went to standard error. load stores the bytes at one fixed path in the
// simulated file system and reads them through load_file, so most cases cover file access and
// parsing together. load_reporting wraps load in a capture of standard error for the refusals. The
// parameterized cases reuse the same load, while the tests of the first tag, of raw bytes and of
// text in memory call the reader directly. googletest allows one capture of standard error at a
// time, so each capture must be fetched before the next load_reporting.
class xml_reader_test : public iotest::io_fixture {
 protected:
  std::unique_ptr<Archi_xml_element> load(const std::string& bytes) {
    files::put_file("X:\\doc.xml", bytes);
    return Archi_xml_reader().load_file(u"X:\\doc.xml");
  }
  // The load's answer and what it wrote to standard error.
  std::pair<std::unique_ptr<Archi_xml_element>, std::string> load_reporting(
      const std::string& bytes) {
    ::testing::internal::CaptureStderr();
    // The root is held in a local so that the load has finished before the captured text is
    // fetched, which also ends the capture.
    auto root = load(bytes);
    return {std::move(root), ::testing::internal::GetCapturedStderr()};
  }
};

// One document whose root must be an r without children, with the kind, attribute count and text
// expected of it.
struct kind_case {
  const char* document;
  uint32_t kind;
  int32_t attributes;
  const char16_t* text;
};

class xml_reader_kind_test : public xml_reader_test,
                             public ::testing::WithParamInterface<kind_case> {};

TEST_P(xml_reader_kind_test, kinds_follow_attributes_and_text) {
  auto c = GetParam();
  auto root = load(c.document);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), u"r");
  EXPECT_EQ(root->kind(), c.kind);
  EXPECT_EQ(root->attribute_count(), c.attributes);
  EXPECT_EQ(root->text(), c.text);
  EXPECT_EQ(root->child_count(), 0);
  EXPECT_EQ(root->parent(), nullptr);
}

// Text alone decides between the kinds here: two attributes without text still give 1, and any
// text gives 2. Inside CDATA the XML parser leaves references alone, so the decoding seen there is
// the reader's own: decimal &#65; becomes A, while hexadecimal &#x41; stays as written.
INSTANTIATE_TEST_SUITE_P(
    cases, xml_reader_kind_test,
    ::testing::Values(kind_case{"<r/>", 1, 0, u""},
                      kind_case{"<?xml version=\"1.0\"?>\n<!-- c --><r></r>", 1, 0, u""},
                      kind_case{"<r a=\"1\" b=\"2\"/>", 1, 2, u""},
                      kind_case{"<r a=\"1\">text</r>", 2, 1, u"text"},
                      kind_case{"<r>a&amp;b &#233; &lt;</r>", 2, 0, u"a&b \u00e9 <"},
                      kind_case{"<r>caf\xc3\xa9</r>", 2, 0, u"caf\u00e9"},
                      kind_case{"<r>one\ntwo</r>", 2, 0, u"onetwo"},  // the line break is lost
                      kind_case{"<r><![CDATA[&#65;]]></r>", 2, 0, u"A"},
                      kind_case{"<r><![CDATA[&amp;]]></r>", 2, 0, u"&"},
                      kind_case{"<r><![CDATA[&#1;]]></r>", 2, 0, u"&#1;"},  // no XML character
                      kind_case{"<r><![CDATA[&#x41;]]></r>", 2, 0, u"&#x41;"}));

// Layout blanks after a line break stay in the parent's text; children come in document order.
TEST_F(xml_reader_test, layout_blanks_stay_in_the_parents_text) {
  auto root = load("<r>\r\n   <a k=\"v\">1</a>\r\n   <b><c/></b>\r\n</r>");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->kind(), 2u);
  // Three blanks before a and three before b make six; the line breaks themselves are dropped.
  // These blanks also count as text, hence kind 2 above.
  EXPECT_EQ(root->text(), u"      ");
  ASSERT_EQ(root->child_count(), 2);
  EXPECT_EQ(root->child(0)->name(), u"a");
  EXPECT_EQ(root->child(0)->text(), u"1");
  EXPECT_EQ(root->child(0)->parent(), root.get());
  EXPECT_EQ(root->child(1)->child(0)->name(), u"c");
  EXPECT_EQ(root->child(1)->child(0)->parent(), root->child(1));
  EXPECT_EQ(root->child(1)->text(), u"");
}

TEST_F(xml_reader_test, an_empty_path_or_a_missing_file_gives_null_quietly) {
  uint64_t before = files::calls();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Archi_xml_reader().load_file(u""), nullptr);
  EXPECT_EQ(files::calls(), before);  // no file was touched
  EXPECT_EQ(Archi_xml_reader().load_file(u"X:\\missing.xml"), nullptr);
  EXPECT_EQ(Archi_xml_reader().read_first_tag(u""), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The pattern must match the whole output, so a second line, or a missing line number, fails the
// case.
TEST_F(xml_reader_test, an_ill_formed_document_gives_null_and_one_error_line) {
  const char* documents[] = {"<r><a></r>", "", "<r>", "<r/><s/>", "<r>\xff</r>", "<a>\n<b>\n</a>"};
  for (auto doc : documents) {
    auto [root, err] = load_reporting(doc);
    EXPECT_EQ(root, nullptr) << doc;
    EXPECT_THAT(err, MatchesRegex("[^\n]+ at line [0-9]+\n")) << doc;
  }
  auto [root, err] = load_reporting("<a>\n<b>\n</a>");
  EXPECT_EQ(err, "mismatched tag at line 3\n");
}

// The reader takes files from folders users write: size, entities and depth are bounded.
TEST_F(xml_reader_test, oversize_entity_declaring_and_too_deep_documents_are_refused) {
  // The two tags take 3 + 4 = 7 bytes, so the blanks bring the file exactly to the limit. One more
  // blank after the root keeps the document well formed, which leaves size as the only ground for
  // refusing it.
  std::string at_cap = "<r>" + std::string(Archi_xml_reader::max_file_size - 7, ' ') + "</r>";
  ASSERT_EQ(at_cap.size(), Archi_xml_reader::max_file_size);
  EXPECT_NE(load(at_cap), nullptr);
  auto [over, over_err] = load_reporting(at_cap + " ");
  EXPECT_EQ(over, nullptr);
  EXPECT_EQ(over_err, "");  // as for a file that cannot be read

  // Expanded, b would be only 16 characters, so the refusal does not hang on a large expansion.
  // The parameter entity below is never even referenced, and declaring it is enough.
  auto [entity, entity_err] =
      load_reporting("<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>");
  EXPECT_EQ(entity, nullptr);
  EXPECT_THAT(entity_err, MatchesRegex("[^\n]+ at line 1\n"));
  auto [parameter, parameter_err] = load_reporting("<!DOCTYPE r [<!ENTITY % p \"x\">]><r/>");
  EXPECT_EQ(parameter, nullptr);

  auto nested = [](int depth) {
    std::string doc;
    for (int i = 0; i < depth; ++i) doc += "<e>";
    for (int i = 0; i < depth; ++i) doc += "</e>";
    return doc;
  };
  EXPECT_NE(load(nested(Archi_xml_reader::max_depth)), nullptr);
  auto [deep, deep_err] = load_reporting(nested(Archi_xml_reader::max_depth + 1));
  EXPECT_EQ(deep, nullptr);
  EXPECT_THAT(deep_err, MatchesRegex("[^\n]+ at line 1\n"));
}

// The input is UTF-16 here, with characters that take two and three bytes in UTF-8, and both must
// come back unchanged.
TEST_F(xml_reader_test, parse_takes_a_text_in_memory) {
  auto root = Archi_xml_reader().parse(u"<r k=\"\u00e9\">\u20ac</r>");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->attribute(0)->value(), u"\u00e9");
  EXPECT_EQ(root->text(), u"\u20ac");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Archi_xml_reader().parse(u"<r>"), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
}

// Only the bytes the file has are scanned; "<?" and "<!" start no tag.
TEST_F(xml_reader_test, the_first_tag_of_a_short_file) {
  const std::string forty = "<?x?><!--c--><Tag name=\"v\" k=\"a b\">rest.";
  ASSERT_EQ(forty.size(), 40u);
  files::put_file("X:\\t.xml", forty);
  auto tag = Archi_xml_reader().read_first_tag(u"X:\\t.xml");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->name(), u"Tag");
  // The kind stays 0 for a first tag, whereas load gives at least 1 even for an empty element.
  EXPECT_EQ(tag->kind(), 0u);
  ASSERT_EQ(tag->attribute_count(), 2);
  EXPECT_EQ(tag->attribute(0)->name(), u"name");
  EXPECT_EQ(tag->attribute(0)->value(), u"v");
  EXPECT_EQ(tag->attribute(1)->name(), u"k");
  EXPECT_EQ(tag->attribute(1)->value(), u"a b");

  files::put_file("X:\\none.xml", "<?x?><!-- no tag -->");
  EXPECT_EQ(Archi_xml_reader().read_first_tag(u"X:\\none.xml"), nullptr);
  files::put_file("X:\\cut.xml", "<open name=\"v\"");  // no end within the file
  EXPECT_EQ(Archi_xml_reader().read_first_tag(u"X:\\cut.xml"), nullptr);
  // Neither element is closed, yet the first tag is still returned: scanning ends at its own
  // bracket, so the attribute of b is not counted for a.
  files::put_file("X:\\plain.xml", "<a><b c=\"d\">");
  tag = Archi_xml_reader().read_first_tag(u"X:\\plain.xml");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->name(), u"a");
  EXPECT_EQ(tag->attribute_count(), 0);
}

TEST_F(xml_reader_test, read_file_copies_the_first_bytes) {
  files::put_file("X:\\raw.bin", "0123456789");
  HostHandle h = BMAllocateHandle(4, 2, 0);
  EXPECT_TRUE(Archi_xml_reader().read_file(u"X:\\raw.bin", h, 4));
  // The length is passed explicitly because the copied bytes carry no terminating zero.
  EXPECT_EQ(std::string(*h, 4), "0123");
  // The file has ten bytes, so this request does not fail for want of data.
  EXPECT_FALSE(Archi_xml_reader().read_file(u"X:\\raw.bin", h, 5));
  EXPECT_FALSE(Archi_xml_reader().read_file(u"", h, 1));
  EXPECT_FALSE(Archi_xml_reader().read_file(u"X:\\missing", h, 1));
  BMKillHandle(&h);
}

}  // namespace
