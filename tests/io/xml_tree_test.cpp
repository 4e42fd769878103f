// The XML tree: lookups with and without case, values from attributes or child elements, setting
// child texts, indices at the bounds, attribute texts, and deleting a whole tree.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "framework/io/xml_element.h"
#include "io_fixture.h"

using namespace Archi_frame;

namespace {

class xml_tree_test : public iotest::io_fixture {
 protected:
  // <Root Name="attr"> <ZoneCategory/> <Name>child</Name> <Bare/> </Root>, Bare of kind 1.
  std::unique_ptr<Archi_xml_element> sample() {
    // Nodes are handed over as bare pointers: the parent owns them from add_child or add_attribute
    // on, and only the root needs a smart pointer. The call order fixes the indices used below:
    // ZoneCategory 0, Name 1, Bare 2.
    auto root = std::make_unique<Archi_xml_element>("Root");
    root->add_attribute(new Archi_xml_attribute("Name", "attr"));
    auto* zones = new Archi_xml_element("ZoneCategory");
    zones->set_kind(1);
    root->add_child(zones);
    auto* named = new Archi_xml_element("Name");
    named->set_text("child");
    root->add_child(named);
    auto* bare = new Archi_xml_element("Bare");
    bare->set_kind(1);
    root->add_child(bare);
    return root;
  }
};

TEST_F(xml_tree_test, find_child_ignores_case_and_get_attribute_does_not) {
  auto root = sample();
  ASSERT_NE(root->find_child(u"zonecategory"), nullptr);
  EXPECT_EQ(root->find_child(u"zonecategory")->name(), u"ZoneCategory");
  EXPECT_EQ(root->find_attribute(u"NAME"), root->attribute(0));
  std::u16string value = u"untouched";
  EXPECT_FALSE(root->get_attribute(u"zonecategory", value));
  // An attribute and a child called Name both exist here, so only the difference in case can make
  // this lookup fail.
  EXPECT_FALSE(root->get_attribute(u"name", value));
  EXPECT_EQ(value, u"untouched");
  EXPECT_EQ(root->find_child(u"missing"), nullptr);
}

TEST_F(xml_tree_test, an_attribute_is_preferred_to_a_child_and_a_child_of_kind_1_is_ignored) {
  auto root = sample();
  std::u16string value;
  EXPECT_TRUE(root->get_attribute(u"Name", value));
  EXPECT_EQ(value, u"attr");
  // The sample cannot show the fallback to a child, since its attribute answers first; this
  // element has the child alone.
  auto other = std::make_unique<Archi_xml_element>("Other");
  auto* child = new Archi_xml_element("Name");
  child->set_text("child");
  other->add_child(child);
  EXPECT_TRUE(other->get_attribute(u"Name", value));
  EXPECT_EQ(value, u"child");
  value = u"untouched";
  // Bare exists but is of kind 1, so the answer is false rather than true with an empty text.
  EXPECT_FALSE(root->get_attribute(u"Bare", value));
  EXPECT_EQ(value, u"untouched");
}

TEST_F(xml_tree_test, set_child_text_appends_unless_asked_to_overwrite) {
  auto root = sample();
  // Without overwriting, a fourth child is added at index 3 although Name at index 1 matches when
  // case is ignored.
  root->set_child_text("name", "second", false);
  EXPECT_EQ(root->child_count(), 4);
  EXPECT_EQ(root->child(3)->name(), u"name");
  EXPECT_EQ(root->child(3)->parent(), root.get());
  EXPECT_EQ(root->child(3)->kind(), 2u);
  root->set_child_text("NAME", "third", true);
  EXPECT_EQ(root->child_count(), 4);
  EXPECT_EQ(root->child(1)->text(), u"third");  // the first of that name, its name kept
  EXPECT_EQ(root->child(1)->name(), u"Name");
  root->set_child_text("New", "v", true);  // none there: a new one
  EXPECT_EQ(root->child_count(), 5);
  // NAME changes the existing Name in place, while Extra matches nothing and is added, which makes
  // two attributes.
  root->put_attribute("NAME", "changed");
  root->put_attribute("Extra", "e");
  EXPECT_EQ(root->attribute_count(), 2);
  EXPECT_EQ(root->attribute(0)->name(), u"Name");
  EXPECT_EQ(root->attribute(0)->value(), u"changed");
}

TEST_F(xml_tree_test, an_index_at_or_past_the_count_gives_null) {
  auto root = sample();
  EXPECT_NE(root->child(2), nullptr);
  EXPECT_EQ(root->child(3), nullptr);
  EXPECT_EQ(root->child(-1), nullptr);
  EXPECT_NE(root->attribute(0), nullptr);
  EXPECT_EQ(root->attribute(1), nullptr);
  EXPECT_EQ(root->attribute(-1), nullptr);
}

TEST_F(xml_tree_test, attribute_text_escapes_the_value_for_markup) {
  // The third value ends in the byte 0xE9, which is 233 and comes out as that numeric character
  // reference. An empty value still gets its quotes.
  struct {
    const char* value;
    const char16_t* text;
  } cases[] = {{"a\"b", u"k=\"a&quot;b\""},
               {"<&>'", u"k=\"&lt;&amp;&gt;&apos;\""},
               {"caf\xe9", u"k=\"caf&#233;\""},
               {"", u"k=\"\""}};
  for (auto& c : cases) EXPECT_EQ(Archi_xml_attribute("k", c.value).text(), c.text) << c.value;
}

// The sanitizer run shows every node released exactly once.
TEST_F(xml_tree_test, deleting_a_root_releases_the_whole_tree) {
  auto root = sample();
  // This only points into the tree that root owns, so it dangles after the reset below. Each pass
  // adds an element and a leaf, then steps down, which makes a chain 50 deep.
  Archi_xml_element* level = root.get();
  for (int depth = 0; depth < 50; ++depth) {
    auto* child = new Archi_xml_element("level");
    child->set_parent(level);
    child->add_attribute(new Archi_xml_attribute("d", std::to_string(depth)));
    level->add_child(child);
    level->set_child_text("leaf", "x", false);
    level = child;
  }
  root.reset();
  // Each node must be released exactly once, so the build stops here if elements ever become
  // copyable.
  static_assert(!std::is_copy_constructible_v<Archi_xml_element>);
  static_assert(!std::is_copy_assignable_v<Archi_xml_element>);
}

}  // namespace
