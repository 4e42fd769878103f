// Trees the reader builds in their document's memory against the same trees built by hand on the
// heap, on seeded documents: long names and texts, characters beyond ASCII, wide elements, edits
// after the read (texts, attributes, children from the heap), several documents alive at once,
// and documents cut short. The sanitizer run shows every node and block released once.
#include <gmock/gmock.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/io/utf8.h"
#include "framework/io/xml_reader.h"
#include "framework/io/xml_writer.h"
#include "hostsim/files/files.h"
#include "io_fixture.h"

using namespace Archi_frame;
namespace files = hostsim::files;

namespace {

// What a document's generator wrote: the tree as the reader should give it. pieces[i] is the
// text before child i, the last one after them all.
struct written {
  std::u16string name;
  std::vector<std::pair<std::u16string, std::u16string>> attributes;
  std::vector<std::u16string> pieces;
  std::vector<written> children;

  std::u16string text() const {
    std::u16string all;
    for (const auto& piece : pieces) all += piece;
    return all;
  }
};

class document_maker {
 public:
  explicit document_maker(uint64_t seed) : rng_(seed) {}

  // A root of up to `depth` levels; a wide one holds thousands of leaves.
  written tree(int depth, bool wide) {
    written w;
    w.name = name();
    for (int i = pick(0, 3); i > 0; --i) w.attributes.emplace_back(name() + u"_" + tag(i), value());
    const int children = wide ? 3000 : (depth > 0 ? pick(0, 4) : 0);
    for (int i = 0; i <= children; ++i) {
      w.pieces.push_back(pick(0, 2) == 0 ? text(!wide) : u"");
      if (i < children) w.children.push_back(tree(wide ? 0 : depth - 1, false));
    }
    return w;
  }

  static void write(const written& w, std::string& out) {
    out += "<" + utf8_from_wide(w.name);
    for (const auto& [name, value] : w.attributes)
      out += " " + utf8_from_wide(name) + "=\"" + escaped(value) + "\"";
    out += ">";
    for (std::size_t i = 0; i < w.pieces.size(); ++i) {
      out += escaped(w.pieces[i]);
      if (i < w.children.size()) write(w.children[i], out);
    }
    out += "</" + utf8_from_wide(w.name) + ">";
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  static std::u16string tag(int i) { return std::u16string(1, char16_t(u'a' + i)); }

  std::u16string from(const std::vector<std::u16string>& alphabet, int length) {
    std::u16string s;
    for (int i = 0; i < length; ++i) s += alphabet[std::size_t(pick(0, int(alphabet.size()) - 1))];
    return s;
  }
  // From one letter to well past the short forms, beyond ASCII now and then.
  std::u16string name() {
    return from({u"a", u"h", u"X", u"Z"}, 1) +
           from({u"a", u"c", u"x", u"_", u"0", u"9", u"\u00e9", u"\u4e2d"}, pick(0, 24));
  }
  std::u16string value() {
    return from({u"a", u" ", u"1", u"&", u"<", u">", u"\"", u"'", u"\u00e9", u"\u20ac"},
                pick(0, 30));
  }
  // Runs the parser hands over in pieces: escapes, two-, three- and four-byte characters, and
  // now and then a text far longer than a block's small pieces.
  std::u16string text(bool long_ones) {
    const int length = long_ones && pick(0, 10) == 0 ? pick(9000, 12000) : pick(1, 40);
    return from({u"a", u"z", u" ", u"<", u">", u"\"", u"\u00e9", u"\u20ac", u"\U0001d11e"}, length);
  }
  static std::string escaped(const std::u16string& text) {
    std::string out;
    std::u16string run;
    auto flush = [&] {
      out += utf8_from_wide(run);
      run.clear();
    };
    for (char16_t c : text) {
      const char* escape = c == u'&'        ? "&amp;"
                           : c == u'<'      ? "&lt;"
                           : c == u'"'      ? "&quot;"
                           : c == u'\u00e9' ? "&#233;"
                                            : nullptr;
      if (!escape) {
        run += c;
        continue;
      }
      flush();
      out += escape;
    }
    flush();
    return out;
  }

  std::mt19937_64 rng_;
};

// The tree by hand: elements and attributes made with new, texts and lists on the heap.
std::unique_ptr<Archi_xml_element> built(const written& w, Archi_xml_element* parent = nullptr) {
  auto element = std::make_unique<Archi_xml_element>(w.name);
  element->set_parent(parent);
  for (const auto& [name, value] : w.attributes)
    element->add_attribute(new Archi_xml_attribute(name, value));
  if (!w.text().empty()) element->append_text(w.text());
  for (const written& c : w.children) element->add_child(built(c, element.get()).release());
  if (element->kind() == 0) element->set_kind(1);
  return element;
}

void expect_same(const Archi_xml_element& got, const Archi_xml_element& want,
                 const Archi_xml_element* parent, const std::string& where) {
  ASSERT_EQ(got.name(), want.name()) << where;
  EXPECT_EQ(got.kind(), want.kind()) << where;
  EXPECT_EQ(got.text(), want.text()) << where;
  EXPECT_EQ(got.parent(), parent) << where;
  ASSERT_EQ(got.attribute_count(), want.attribute_count()) << where;
  for (int32_t i = 0; i < got.attribute_count(); ++i) {
    EXPECT_EQ(got.attribute(i)->name(), want.attribute(i)->name()) << where;
    EXPECT_EQ(got.attribute(i)->value(), want.attribute(i)->value()) << where;
  }
  ASSERT_EQ(got.child_count(), want.child_count()) << where;
  for (int32_t i = 0; i < got.child_count(); ++i)
    expect_same(*got.child(i), *want.child(i), &got, where + "/" + std::to_string(i));
}

// The same edits on any tree: texts set and lengthened, attributes replaced and added, children
// from the heap with children of their own.
void edit(Archi_xml_element& e, int& count) {
  const int n = count++;
  if (n % 3 == 0) e.set_text("edited " + std::to_string(n));
  if (n % 40 == 1) e.append_text(std::u16string(5000 + n, u'\u00e9'));
  if (n % 5 == 2 && e.attribute_count() > 0)
    e.put_attribute(utf8_from_wide(e.attribute(0)->name()), "replaced");
  if (n % 5 == 3) e.put_attribute("added", std::to_string(n));
  const int32_t children = e.child_count();
  for (int32_t i = 0; i < children; ++i) edit(*e.child(i), count);
  if (n % 6 == 4) {
    e.set_child_text("note", "from the heap", false);
    auto* branch = new Archi_xml_element(u"branch");
    branch->set_parent(&e);
    branch->add_attribute(new Archi_xml_attribute(u"k", u"v"));
    branch->set_child_text("leaf", std::string(300, 'x'), false);
    e.add_child(branch);
  }
}

class xml_document_memory_test : public iotest::io_fixture {
 protected:
  std::unique_ptr<Archi_xml_element> read(const std::string& bytes) {
    files::put_file("X:\\doc.xml", bytes);
    return Archi_xml_reader().load_file(u"X:\\doc.xml");
  }
  std::unique_ptr<Archi_xml_element> read(const written& w) {
    std::string bytes;
    document_maker::write(w, bytes);
    return read(bytes);
  }
};

TEST_F(xml_document_memory_test, read_trees_match_trees_built_by_hand_before_and_after_edits) {
  std::vector<std::unique_ptr<Archi_xml_element>> kept;  // alive while the next ones are read
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    document_maker maker(seed);
    const written w = maker.tree(4, seed % 4 == 0);
    std::string bytes;
    document_maker::write(w, bytes);
    const std::string where = "seed " + std::to_string(seed);

    auto got = read(bytes);
    ASSERT_NE(got, nullptr) << where;
    auto want = built(w);
    expect_same(*got, *want, nullptr, where);

    int got_count = 0, want_count = 0;
    edit(*got, got_count);
    edit(*want, want_count);
    expect_same(*got, *want, nullptr, where + " edited");
    std::u16string got_text, want_text;
    xml_document_text(*got, got_text);
    xml_document_text(*want, want_text);
    EXPECT_EQ(got_text, want_text) << where;

    // A copy outlives its tree; a read attribute takes a copy's value.
    if (got->attribute_count() > 0) {
      Archi_xml_attribute out_of_tree(*got->attribute(0));
      *got->attribute(0) = Archi_xml_attribute(u"ignored", u"assigned");
      EXPECT_EQ(got->attribute(0)->value(), u"assigned") << where;
      if (seed % 2) got.reset();
      EXPECT_EQ(out_of_tree.value(), want->attribute(0)->value()) << where;
    }
    if (seed % 3 == 0 && got) kept.push_back(std::move(got));
    if (seed % 5 == 0) kept.erase(kept.begin(), kept.begin() + long(kept.size() / 2));
  }
}

// Names and values of every length from empty to past a block's small pieces, ASCII or ending in
// characters beyond it (names only in two- and three-byte ones), over enough elements
// that the edge of a block falls inside every kind: each is measured as it is written, and one that
// does not fit, or is not ASCII, goes the long way.
TEST_F(xml_document_memory_test, names_and_values_across_the_edges_of_blocks_read_whole) {
  const std::u16string tails[] = {u"", u"\u00e9", u"\u4e2d\u00e9", u"\U0001d11e"};
  written w;
  w.name = u"r";
  w.pieces.push_back(u"");
  for (int i = 0; i < 20000; ++i) {
    written e;
    e.name = u"e" + std::u16string(std::size_t(i % 29), u'n') + tails[i % 7 == 0 ? (i / 7) % 3 : 0];
    std::u16string value(std::size_t(i % 41), u'v');
    if (i % 1000 == 999) value = std::u16string(9000, u'w');
    value += tails[i % 5 == 0 ? (i / 5) % 4 : 0];
    e.attributes.emplace_back(u"k" + std::u16string(std::size_t(i % 3), u'k'), value);
    if (i % 2) e.attributes.emplace_back(u"empty", u"");
    e.pieces.push_back(i % 3 ? std::u16string(std::size_t(i % 17 + 1), u'x') : u"");
    w.children.push_back(std::move(e));
    w.pieces.push_back(u"");
  }
  auto got = read(w);
  ASSERT_NE(got, nullptr);
  expect_same(*got, *built(w), nullptr, "edges");
}

// Elements of 0 to 40 attributes (and one of 3,000, past a block), whose names, values and texts
// are ASCII or hold a character beyond it at the start, inside or at the end, in the first, a
// middle or the last attribute, and texts in several runs (escapes, references): an element
// written whole in a block's room and one that goes the long way after part of it was written
// read as the tree built by hand.
TEST_F(xml_document_memory_test, elements_written_whole_or_the_long_way_read_the_same) {
  std::mt19937_64 rng(59);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  const int counts[] = {0, 1, 2, 5, 17, 40};
  const std::u16string beyond[] = {u"\u00e9", u"\u4e2d", u"\U0001d11e"};
  // ASCII of 0 to `longest` units, now and then with one character beyond it placed anywhere.
  auto ascii_or_not = [&](const std::u16string& first, int longest, bool names) {
    std::u16string s = first + std::u16string(std::size_t(pick(0, longest)), u'q');
    if (pick(0, 5) == 0) {
      const std::u16string& c = beyond[std::size_t(pick(0, names ? 1 : 2))];
      s.insert(std::size_t(pick(int(first.size()), int(s.size()))), c);
    }
    return s;
  };
  written w;
  w.name = u"r";
  w.pieces.push_back(u"");
  for (int i = 0; i < 6000; ++i) {
    written e;
    e.name = ascii_or_not(u"e", 20, true);
    const int count = i == 2999 ? 3000 : counts[std::size_t(pick(0, 5))];
    for (int a = 0; a < count; ++a)
      e.attributes.emplace_back(ascii_or_not(u"a", 12, true) + u"_" +
                                    std::u16string(1, u'A' + a % 26) +
                                    std::u16string(std::size_t(a / 26), u'z'),
                                ascii_or_not(u"", 30, false));
    std::u16string text;
    for (int run = pick(0, 4); run > 0; --run) {
      const std::u16string pieces[] = {u"&", u"<", u"\"", u"\u00e9", u"x", u" y"};
      text += ascii_or_not(u"", 9, false) + pieces[std::size_t(pick(0, 5))];
    }
    e.pieces.push_back(text);
    w.children.push_back(std::move(e));
    w.pieces.push_back(u"");
  }
  auto got = read(w);
  ASSERT_NE(got, nullptr);
  auto want = built(w);
  expect_same(*got, *want, nullptr, "whole or not");
  // Edits on the read tree, nodes from the heap among them, go as on the tree built by hand.
  int got_count = 0, want_count = 0;
  edit(*got, got_count);
  edit(*want, want_count);
  expect_same(*got, *want, nullptr, "whole or not, edited");
}

// Each way a node from the heap joins a read tree, alone: the tree writes as the tree built by
// hand with the same node, and the sanitizer run shows the node deleted with the tree.
TEST_F(xml_document_memory_test, a_node_from_the_heap_in_a_read_tree_goes_with_it) {
  document_maker maker(7);
  const written w = maker.tree(3, false);
  std::string bytes;
  document_maker::write(w, bytes);
  using add = void (*)(Archi_xml_element&);
  const add ways[] = {
      [](Archi_xml_element& e) { e.set_child_text("note", "a text", false); },
      [](Archi_xml_element& e) {
        auto* branch = new Archi_xml_element(u"branch");
        branch->set_child_text("leaf", "x", false);
        e.add_child(branch);
      },
      [](Archi_xml_element& e) { e.put_attribute("added_here", "v"); },
      [](Archi_xml_element& e) { e.add_attribute(new Archi_xml_attribute(u"made", u"w")); },
  };
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    auto got = read(bytes);
    ASSERT_NE(got, nullptr);
    auto want = built(w);
    Archi_xml_element* got_deep = got.get();
    Archi_xml_element* want_deep = want.get();
    while (got_deep->child_count() > 0) {
      got_deep = got_deep->child(got_deep->child_count() - 1);
      want_deep = want_deep->child(want_deep->child_count() - 1);
    }
    ways[i](*got_deep);
    ways[i](*want_deep);
    std::u16string got_text, want_text;
    xml_document_text(*got, got_text);
    xml_document_text(*want, want_text);
    EXPECT_EQ(got_text, want_text) << "way " << i;
  }
}

// A document cut short after thousands of elements, or with a stray tag deep inside, gives no
// tree: the elements read so far go with their memory.
TEST_F(xml_document_memory_test, a_document_cut_short_gives_nothing_and_leaves_nothing) {
  document_maker maker(99);
  const written w = maker.tree(4, true);
  std::string bytes;
  document_maker::write(w, bytes);
  const std::string::size_type last_open = bytes.rfind('<');
  const std::string cases[] = {bytes.substr(0, bytes.size() / 2), bytes.substr(0, last_open),
                               bytes.substr(0, last_open) + "<x></y>" + bytes.substr(last_open)};
  for (const std::string& doc : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read(doc), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  }
  auto whole = read(bytes);
  ASSERT_NE(whole, nullptr);
  expect_same(*whole, *built(w), nullptr, "after the failures");
}

}  // namespace
