// Product lists: finding by path and by list name, leaves, setting and putting at paths that
// make Vectors on the way, removing, merging and copying.
#include <gtest/gtest.h>

#include "product_dump.h"

using namespace Archi_frame;
using namespace iotest;

namespace {

// A:String(a) V:Vector[B W:Vector[C]] E:Vector[] N:Vector-
class product_list_tree : public ::testing::Test {
 protected:
  // Inner Vectors are built first because each one is moved into its parent. E holds an empty
  // child list and N none at all, a difference the path tests rely on. The list names (AL, VL, BL,
  // WL) differ from the names, so a match shows which of the two was used; C, E and N have none.
  product_list_tree() {
    auto w = vector_record("W", list_of(number_record("C", 1)), "", "WL");
    auto v =
        vector_record("V", list_of(text_record("B", "b", 0, "", "BL"), std::move(w)), "", "VL");
    list = list_of(text_record("A", "a", 0, "", "AL"), std::move(v),
                   vector_record("E", std::make_unique<Archi_product_list>()),
                   vector_record("N", nullptr));
  }
  std::string found(const Archi_product_record* r) const { return r ? r->name() : "none"; }
  std::unique_ptr<Archi_product_list> list;
};

// Each part of the path up to a backslash is looked up in the current Vector. A record that cannot
// be entered ends the walk and is itself the answer: V\B\Z stops at B, and N\X stops at N, which
// has no child list. A name missing from a list, even an empty one as in E\X, gives null. One
// trailing backslash is ignored, while a leading one makes an empty first name that matches
// nothing.
TEST_F(product_list_tree, find_walks_vectors_and_stops_at_other_records) {
  const struct {
    const char* path;
    const char* record;
  } cases[] = {{"A", "A"},       {"A\\B", "A"},    {"V", "V"},       {"V\\B", "B"},
               {"V\\W\\C", "C"}, {"V\\X", "none"}, {"V\\B\\Z", "B"}, {"E\\X", "none"},
               {"N\\X", "N"},    {"X", "none"},    {"", "none"},     {"V\\", "V"},
               {"\\A", "none"},  {"V\\W\\", "W"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(found(list->find(c.path)), c.record);
  }
  EXPECT_EQ(Archi_product_list().find("A"), nullptr);
}

// Every part may match by either text on its own, so V\WL\C mixes a name, a list name and a name.
// C has no list name and is still found.
TEST_F(product_list_tree, find_by_list_name_takes_the_list_name_or_the_name) {
  const struct {
    const char* path;
    const char* record;
  } cases[] = {{"AL", "A"},    {"A", "A"},        {"VL\\BL", "B"}, {"V\\WL\\C", "C"},
               {"VL\\B", "B"}, {"VL\\X", "none"}, {"XL", "none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(found(list->find_by_list_name(c.path)), c.record);
  }
}

TEST_F(product_list_tree, at_and_count) {
  EXPECT_EQ(found(list->at(3)), "N");
  // Four records take the indexes 0 to 3, so 4 is the first one past the end and must give null.
  EXPECT_EQ(list->at(4), nullptr);
  EXPECT_EQ(product_db_child_count(list.get()), 4);
  EXPECT_EQ(product_db_child_count(nullptr), 0);
}

// The search goes depth first in list order. For X it enters V, passes the inner Vector X without
// matching it, finds only Y and Z there, then enters W and stops at the X holding 2. The top-level
// X holding 3 comes too late.
TEST(product_list_leaf, searches_vectors_in_place_and_never_matches_their_names) {
  auto list = list_of(vector_record("V", list_of(vector_record("X", list_of(text_record("Y", "1"))),
                                                 text_record("Z", "z"))),
                      vector_record("W", list_of(text_record("X", "2"))), text_record("X", "3"));
  EXPECT_EQ(dump(*list->find_leaf("X")), "X:String(2)");
  EXPECT_EQ(dump(*list->find_leaf("Y")), "Y:String(1)");
  EXPECT_EQ(list->find_leaf("V"), nullptr);
  EXPECT_EQ(list->find_leaf("Q"), nullptr);
}

TEST(product_list_set, a_number_at_a_new_path_makes_the_vectors_with_the_calls_texts) {
  Archi_product_list list;
  EXPECT_TRUE(list.set("A\\B\\C", product_type::number, "T", "L", true, false, "", 7.9, "u", "1",
                       "9", true));
  EXPECT_EQ(dump(&list), "[A:Vector[B:Vector[C:Number(7)]]]");
  for (const char* path : {"A", "A\\B", "A\\B\\C"}) {
    SCOPED_TRACE(path);
    const auto* r = list.find(path);
    EXPECT_EQ(r->type_name(), "T");
    EXPECT_EQ(r->list_name(), "L");
    EXPECT_TRUE(r->limit_to_list() && !r->is_locked() && r->is_null());
  }
  // The unit reaches only the record at the end of the path, not the Vectors made on the way.
  EXPECT_EQ(list.find("A\\B\\C")->unit_of_measure(), "u");
  EXPECT_EQ(list.find("A")->unit_of_measure(), "");
}

TEST(product_list_set, at_existing_records) {
  Archi_product_list list;
  // The temporary record is gone after this statement, so put must leave the list with a record of
  // its own.
  list.put("S",
           std::make_unique<Archi_product_record>("S", "s", "T", "L", true, true, 0, false).get());
  auto number =
      std::make_unique<Archi_product_record>("N", 1, "", "", false, false, "mm", "0", "9", false);
  list.put("N", number.get());
  list.put("P", text_record("P", "p").get());

  // A number on a String makes a Decimal; the flags and texts stay unless given.
  list.set("S", product_type::number, "", "NL", false, false, "", 2.5, "x", "x", "x", false);
  // The empty type name left T alone and NL replaced L. The false flags did not clear the true
  // ones, so set cannot be used to unlock this record.
  const auto* s = list.find("S");
  EXPECT_EQ(dump(*s), "S:Decimal(2.5)");
  EXPECT_EQ(s->type_name(), "T");
  EXPECT_EQ(s->list_name(), "NL");
  EXPECT_TRUE(s->limit_to_list() && s->is_locked());
  // The call gave x as the unit, but the record that became a Decimal holds none.
  EXPECT_EQ(s->unit_of_measure(), "");
  // A text on a Number makes a String; a Decimal on a Number keeps it a Number.
  list.set("N", product_type::decimal, "", "", false, false, "", 3.5, "", "", "", false);
  EXPECT_EQ(dump(*list.find("N")), "N:Number(3.5)");
  EXPECT_EQ(list.find("N")->unit_of_measure(), "mm");
  list.set("N", product_type::string, "", "", false, false, "t", 0, "", "", "", false);
  EXPECT_EQ(dump(*list.find("N")), "N:String(t)");
  // A path below a String makes it a Vector.
  list.set("P\\Q", product_type::list, "", "", false, false, "q", 0, "", "", "", false);
  // The text p is lost: P now has a child list in place of its value.
  EXPECT_EQ(dump(*list.find("P")), "P:Vector[Q:List(q)]");
}

TEST(product_list_set, type_6_makes_only_the_vectors_and_a_trailing_backslash_stays_in_the_name) {
  Archi_product_list list;
  EXPECT_TRUE(
      list.set("A\\B", product_type::vector, "", "", false, false, "", 0, "", "", "", false));
  // With the Vector type the last part of the path is not created: A is made, B is not, and the
  // call still answers true.
  EXPECT_EQ(dump(&list), "[A:Vector[]]");
  list.set("X\\", product_type::string, "", "", false, false, "x", 0, "", "", "", false);
  EXPECT_EQ(dump(&list), "[A:Vector[] X\\:String(x)]");
  // find splits at the backslash and looks for X, but the record's name is the whole of X\, so
  // neither spelling reaches it.
  EXPECT_EQ(list.find("X\\"), nullptr);
  EXPECT_EQ(list.find("X"), nullptr);
  // Setting at A\ finds A by its head.
  list.set("A\\", product_type::string, "", "", false, false, "a", 0, "", "", "", false);
  EXPECT_EQ(dump(*list.find("A")), "A:String(a)");
}

TEST(product_list_put, makes_vectors_with_the_records_texts_and_assigns_existing_ones) {
  Archi_product_list list;
  Archi_product_record r("R", "v", "T", "L", true, false, 0, false);
  EXPECT_TRUE(list.put("P\\Q\\R", &r));
  EXPECT_EQ(dump(&list), "[P:Vector[Q:Vector[R:String(v)]]]");
  EXPECT_EQ(list.find("P\\Q")->type_name(), "T");
  EXPECT_TRUE(list.find("P")->limit_to_list());
  // A null record is refused even though P exists, and the list stays as it was.
  EXPECT_FALSE(list.put("P", nullptr));
  // The record at the path takes the given one, name included.
  auto n = number_record("M", 3);
  // The assignment brings the name M along, so the record leaves its old path and answers only at
  // P\Q\M.
  list.put("P\\Q\\R", n.get());
  EXPECT_EQ(dump(&list), "[P:Vector[Q:Vector[M:Number(3)]]]");
  EXPECT_EQ(list.find("P\\Q\\R"), nullptr) << "R is gone";
  EXPECT_EQ(dump(*list.find("P\\Q\\M")), "M:Number(3)");
}

// Putting a record named A at B gives two records of one name, in their old places. Lookup must
// then forget B and still prefer the A that comes first in the list.
TEST(product_list_put, a_renamed_record_is_found_by_its_new_name_first_of_its_name) {
  auto list = list_of(text_record("A", "1"), text_record("B", "2"), text_record("C", "3"));
  auto renamed = text_record("A", "2");
  list->put("B", renamed.get());
  EXPECT_EQ(dump(list.get()), "[A:String(1) A:String(2) C:String(3)]");
  EXPECT_EQ(dump(*list->find("A")), "A:String(1)");
  EXPECT_EQ(list->find("B"), nullptr);
  EXPECT_EQ(dump(*list->find("C")), "C:String(3)");
  // Removing takes every record of the name.
  EXPECT_TRUE(list->remove("A"));
  EXPECT_EQ(dump(list.get()), "[C:String(3)]");
  EXPECT_EQ(list->find("A"), nullptr);
  // Copying keeps one record of each name, with the last one's value.
  auto twice = list_of(text_record("X", "1"), number_record("N", 1), text_record("Y", "2"),
                       number_record("M", 2));
  // Both puts rename, giving X, N, X, N. A copy keeps the place of the first record of each name
  // and the value of the last, so four records become X with 2 and N with 2. Copying a list with
  // repeated names therefore does not reproduce it.
  twice->put("Y", text_record("X", "2").get());
  twice->put("M", number_record("N", 2).get());
  EXPECT_EQ(dump(twice.get()), "[X:String(1) N:Number(1) X:String(2) N:Number(2)]");
  Archi_product_list copy(*twice);
  EXPECT_EQ(dump(&copy), "[X:String(2) N:Number(2)]");
  Archi_product_list assigned;
  assigned = *twice;
  EXPECT_EQ(dump(&assigned), "[X:String(2) N:Number(2)]");
}

// Unlike find, which answers S for S\B, remove must not stop at S and take it: a path through a
// record that is no Vector removes nothing.
TEST(product_list_remove, every_record_of_the_name_or_below_a_vector) {
  auto list = list_of(text_record("S", "s"),
                      vector_record("V", list_of(text_record("B", "b"), text_record("C", "c"))));
  EXPECT_FALSE(list->remove("S\\B")) << "S is no Vector";
  EXPECT_FALSE(list->remove("X"));
  EXPECT_FALSE(list->remove("V\\X"));
  EXPECT_TRUE(list->remove("V\\B"));
  EXPECT_EQ(dump(list.get()), "[S:String(s) V:Vector[C:String(c)]]");
  EXPECT_TRUE(list->remove("S"));
  EXPECT_EQ(dump(list.get()), "[V:Vector[C:String(c)]]");
  list->delete_all();
  EXPECT_EQ(dump(list.get()), "[]");
}

// The name of the given record is read as a path, so the one named V\B puts its value into B
// inside V, and B keeps its own name. The answer tells whether the list changed: a second merge of
// the same value gives false, and a name not yet there adds a record.
TEST(product_list_merge, takes_the_value_into_the_record_at_the_name_as_a_path) {
  auto list = list_of(text_record("A", "a"), vector_record("V", list_of(text_record("B", "b"))));
  EXPECT_TRUE(list->merge(text_record("A", "z").get()));
  EXPECT_FALSE(list->merge(text_record("A", "z").get())) << "no change";
  EXPECT_TRUE(list->merge(text_record("V\\B", "y").get()));
  EXPECT_TRUE(list->merge(text_record("C", "c").get()));
  EXPECT_FALSE(list->merge(nullptr));
  EXPECT_EQ(dump(list.get()), "[A:String(z) V:Vector[B:String(y)] C:String(c)]");
}

TEST(product_list_assign, from_a_list_inside_itself) {
  auto list = list_of(vector_record("V", list_of(text_record("B", "b"))), text_record("C", "c"));
  Archi_product_list* inner = nullptr;
  // inner belongs to V, which belongs to the list about to be overwritten. The assignment has to
  // take over the new content before it lets the old records go, and inner must not be used after
  // it.
  ASSERT_TRUE(list->find("V")->get_vector(inner));
  *list = *inner;
  EXPECT_EQ(dump(list.get()), "[B:String(b)]");
  *list = *list;
  EXPECT_EQ(dump(*list->find("B")), "B:String(b)");
  // The records know their new list: a rename there is seen.
  list->put("B", text_record("D", "d").get());
  EXPECT_EQ(dump(*list->find("D")), "D:String(d)");
}

}  // namespace
