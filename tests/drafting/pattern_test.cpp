// The shared construction of the drafting classes, over a record-only class of the test's own:
// creators, checked conversion, ID text, attribute fields, the default creator and the plain
// bodies without memo data.
#include <gmock/gmock.h>

#include "framework/drafting/pattern.h"
#include "framework/elements/plan.h"
#include "elements/element_support.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;

// The fields below lie at places chosen for this test: 104 to 105, 150 to 151 and 160 to 163. They
// must not overlap each other or the ID text.
constexpr uint32_t probe_type = 24;
using probe_pen_a = host::field<int16_t, 104>;
using probe_pen_b = host::field<int16_t, 150>;
using probe_index = host::field<int32_t, 160>;
// The ID text takes 16 bytes, 120 to 135: at most 15 characters and a closing zero.
constexpr std::size_t probe_id = 120;

// The pattern is given the class itself, so creator and from_element work with probe_element
// without code of its own. The overrides only name the fields they stand for; the shared templates
// do the work.
class probe_element : public drafting_element<probe_element, Archi_element, 200> {
 public:
  probe_element() : drafting_element(probe_type, type_defaults::none) {}
  probe_element(const host::element_record& r, Archi_drawing* d, const host::neig_record* n)
      : drafting_element(r, d, n) {}
  // One matching field is enough: with 5 in probe_pen_b alone, pen 5 counts as used.
  bool uses_pen(const Archi_attribute& a) override { return uses<probe_pen_a, probe_pen_b>(a); }
  void replace_pen(const Archi_attribute& a) override { put<probe_pen_a, probe_pen_b>(a); }
  std::string get_id_string() override { return id_text<probe_id>(); }
  void set_id_string(const std::string& id) override { put_id_text<probe_id>(id); }
};

// No object of this class is made. It shares the base Archi_element with probe_element, so
// from_element has to tell the two apart by their class, not by their base.
class other_probe : public drafting_element<other_probe, Archi_element, 120> {
 public:
  other_probe(const host::element_record& r, Archi_drawing* d, const host::neig_record* n)
      : drafting_element(r, d, n) {}
};

// The first number is 1 for pens, as in the other drafting tests; only the index varies.
element_support::signed_attribute pen(uint16_t index) { return {1, index}; }

class element_pattern : public testkit::element_fixture {};

TEST_F(element_pattern, the_creator_builds_its_class_and_answers_null_when_memory_is_short) {
  host::element_record r;
  r.set<eh::type>(probe_type);
  r.set<eh::index>(3);
  r.set<probe_pen_b>(7);
  // creator returns a pointer to the base class that the caller owns, hence the unique_ptr at
  // once.
  std::unique_ptr<Archi_element> made(probe_element::creator(r, nullptr, nullptr));
  ASSERT_NE(probe_element::from_element(made.get()), nullptr);
  EXPECT_EQ(other_probe::from_element(made.get()), nullptr);
  EXPECT_EQ(probe_element::from_element(nullptr), nullptr);
  EXPECT_EQ(made->get_index(), 3);
  EXPECT_EQ(probe_element::from_element(made.get())->record().get<probe_pen_b>(), 7);

  // The next allocation fails, and creator has to answer null instead of letting an exception out.
  hostsim::memory::fail_allocation(1);
  Archi_element* none = probe_element::creator(r, nullptr, nullptr);
  EXPECT_EQ(none, nullptr);
  // Deleting null does nothing. Should the check above fail, the test goes on, and this line
  // releases the element made by mistake.
  delete none;
}

TEST_F(element_pattern, attribute_fields_and_the_id_text) {
  probe_element p;
  // Only the second of the two fields is set, so uses_pen must look past the first to find the
  // pen.
  p.record().set<probe_pen_b>(5);
  EXPECT_TRUE(p.uses_pen(pen(5)));
  EXPECT_FALSE(p.uses_pen(pen(6)));
  ASSERT_TRUE(p.is_modified()) << "a new element starts modified";
  p.replace_pen(pen(9));
  EXPECT_EQ(p.record().get<probe_pen_a>(), 9);
  EXPECT_EQ(p.record().get<probe_pen_b>(), 9);

  // Twenty characters are cut to fifteen, "A" to "O", and the byte after them, at 120 + 15 = 135,
  // is zero.
  p.set_id_string("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(p.get_id_string(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(p.record().data()[probe_id + 15], 0);
  p.set_id_string("");
  EXPECT_EQ(p.get_id_string(), "");
}

TEST_F(element_pattern, create_store_and_reload_without_memo_data) {
  Archi_plan plan(nullptr, 0, true);
  probe_element p;
  p.record().set<probe_pen_a>(2);
  ASSERT_TRUE(p.create(&plan));
  ASSERT_NE(p.get_index(), 0);
  EXPECT_EQ(p.record().get<eh::index>(), p.get_index()) << "the host's header in both copies";
  EXPECT_EQ(p.record().get<eh::guid>(), p.get_guid());
  EXPECT_FALSE(p.is_modified());
  const hostsim::stored_element* stored = store().find(p.get_guid());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->record.get<probe_pen_a>(), 2);
  EXPECT_TRUE(stored->memo.empty());

  p.record().set<probe_pen_a>(4);
  // The index is kept before the write, to show that store changes the same element and does not
  // replace it by a new one.
  const int32_t index = p.get_index();
  ASSERT_TRUE(p.store(nullptr, nullptr));
  EXPECT_EQ(p.get_index(), index) << "changed in place";
  EXPECT_EQ(store().find(p.get_guid())->record.get<probe_pen_a>(), 4);

  // A refused write leaves the copy as the host last answered it.
  p.record().set<probe_pen_a>(6);
  host().inject({"element_change_several", std::nullopt, 1, host::err_bad_parameter});
  EXPECT_FALSE(p.store(nullptr, nullptr));
  EXPECT_EQ(p.record().get<probe_pen_a>(), 6);
  EXPECT_EQ(p.record().get<eh::index>(), index);
  host().clear_faults();

  // Reload takes the host's record; of an element the host no longer has, it changes nothing.
  EXPECT_TRUE(p.reload());
  // The value is 4, the last one the host accepted; the 6 of the refused write is gone from the
  // copy as well.
  EXPECT_EQ(p.record().get<probe_pen_a>(), 4);
  p.record().set<probe_pen_a>(8);
  store().remove(*store().find(p.get_guid()));
  EXPECT_FALSE(p.reload());
  EXPECT_EQ(p.record().get<probe_pen_a>(), 8);
  EXPECT_EQ(p.get_index(), index);
}

TEST_F(element_pattern, the_default_creator_takes_the_defaults_and_the_part_index) {
  // Defaults are kept by type and variation, so the same 2 has to be passed to default_element
  // below.
  host::element_record& defaults = store().defaults(probe_type, 2);
  defaults.set<probe_pen_a>(3);
  host::libpart_record part;
  part.set<host::libpart::library_index>(5);
  std::unique_ptr<Archi_element> made(
      default_element<probe_element, probe_index>(probe_type, part, 2));
  auto* p = probe_element::from_element(made.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->record().get<probe_index>(), 5);
  EXPECT_EQ(p->record().get<probe_pen_a>(), 3);
  // The test sets no has_memo in the defaults, yet the element made from them carries 1.
  EXPECT_EQ(p->record().get<eh::has_memo>(), 1);
  EXPECT_EQ(p->get_variation(), 2u);

  host().inject({"element_get_defaults", std::nullopt, 1, host::err_bad_parameter});
  // The extra parentheses are needed: the macro would otherwise split its arguments at the comma
  // between the template arguments.
  EXPECT_EQ((default_element<probe_element, probe_index>(probe_type, part, 2)), nullptr);
  host().clear_faults();

  // The host's fault is cleared by now, so this null comes from the failed allocation. This call
  // also leaves out the index field, the other form of the template.
  hostsim::memory::fail_allocation(1);
  EXPECT_EQ((default_element<probe_element>(probe_type, part, 2)), nullptr);
}

}  // namespace
