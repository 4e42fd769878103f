// The wall as an element: the creator per kind, the default wall, the record fields and
// attribute slots, the ID text, the gables of copies, write-back, and the duplication in the
// host with the doors and windows listed from the source's memo.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "construction/wall_fixture.h"
#include "elements/element_support.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"
#include "hostsim/project/attributes.h"
#include "hostsim/core/faults.h"
#include "kit/fault_sweep.h"

namespace {

using namespace Archi_frame;
using namespace wall_test;
using element_support::signed_attribute;
using testing::ElementsAre;
namespace eh = host::element_header;
namespace op = host::opening;

TEST(wall_element, the_creator_builds_the_class_of_the_kind) {
  // Both values have to fit: type 1 with an unlisted kind gives null, and so does a valid kind
  // under another element type.
  const struct {
    uint32_t type, kind;
    const char* built;  // null: none
  } cases[] = {
      {1, wl::straight, "wall"}, {1, wl::trapezoid, "trapezoid"}, {1, wl::polygon, "polygon"},
      {1, 3, nullptr},           {1, 0x80000000u, nullptr},       {19, wl::straight, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.kind);
    host::element_record r = wall_record({0, 0, 1, 0}, c.kind);
    r.set<eh::type>(c.type);
    // The caller owns what the creator returns, hence the smart pointer, and has to expect null
    // for a record it does not accept.
    const std::unique_ptr<Archi_element> e(Archi_wall::creator(r, nullptr, nullptr));
    if (!c.built) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    Archi_wall* w = Archi_wall::from_element(e.get());
    ASSERT_NE(w, nullptr);
    // A plain wall is what remains once both casts to the derived classes have failed, since the
    // pointer itself is already an Archi_wall.
    const std::string built = dynamic_cast<Archi_polygon_wall*>(w)     ? "polygon"
                              : dynamic_cast<Archi_trapezoid_wall*>(w) ? "trapezoid"
                                                                       : "wall";
    EXPECT_EQ(built, c.built);
    EXPECT_EQ(w->record(), Archi_wall::wall_record(r.data())) << "the leading 408 bytes";
  }
}

class wall_element_test : public wall_fixture {
 protected:
  // The project's composite of index 3 (the default project has two).
  void SetUp() override {
    // The base set-up has to come first, as the loop then tops up the host's table. It stops at
    // three composites, so a stored -3 names one.
    wall_fixture::SetUp();
    while (host().attributes().count(5) < 3) host().attributes().add_composite("third", {});
  }
  // The bytes count up from 0 and wrap at 256 across the whole block, so a gable read from the
  // wrong position differs from the expected one.
  static std::vector<unsigned char> gables(int n) {
    std::vector<unsigned char> g(std::size_t(n) * host::gable::size);
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = static_cast<unsigned char>(i);
    return g;
  }
  std::vector<host::guid> asked_;  // what element_get was asked, while spied
};

TEST_F(wall_element_test, a_default_wall_carries_the_hosts_settings) {
  Archi_wall w;
  EXPECT_EQ(w.get_index(), 0);
  EXPECT_EQ(w.get_type(), wl::type);
  EXPECT_EQ(w.thickness(), 0.3);
  EXPECT_EQ(w.height(), 3);
  EXPECT_EQ(w.end_point(), Archi_point(5, 0, 0));
  EXPECT_EQ(w.get_fill_index(0), 1);
  EXPECT_TRUE(w.memo_load()) << "a new wall needs no gables from the host";

  // The start point's z becomes the wall's base level, which is why 0.5 is read back below after
  // the wall has been created.
  w.set_start_point({1, 1, 0.5});
  w.set_height(2.5);
  // Creating stores the wall, gives it the GUID by which it is found here, and leaves it
  // unmodified with a record that the host has completed.
  ASSERT_TRUE(w.create(&plan_));
  const hostsim::stored_element* stored = store().find(w.get_guid());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->record.get<wl::height>(), 2.5);
  EXPECT_FALSE(w.is_modified());
  w.set_height(2);
  EXPECT_FALSE(w.is_modified()) << "the height is set without marking the wall";
  EXPECT_EQ(w.base_level(), 0.5);
  EXPECT_EQ(w.record().get<wl::contour_count>(), 1) << "the record comes back from the host";
  EXPECT_NE(w.plan_polygon(), nullptr) << "and carries the host's key";

  // Unlike set_height, this setter marks the wall modified. The change reaches the host only with
  // the call to store.
  w.put_thickness(0.4);
  EXPECT_TRUE(w.is_modified());
  ASSERT_TRUE(w.store(nullptr, nullptr));
  EXPECT_EQ(store().find(w.get_guid())->record.get<wl::thickness>(), 0.4);
  // The stored record is altered directly, so the wall still holds 0.4 until the reload brings in
  // 0.6.
  store().find(w.get_guid())->record.set<wl::thickness>(0.6);
  ASSERT_TRUE(w.reload());
  EXPECT_EQ(w.thickness(), 0.6);
}

TEST_F(wall_element_test, fill_and_composite_share_the_structure_field) {
  Archi_wall w(wall_record({0, 0, 4, 0}), nullptr, nullptr);
  // The first pass goes through set_fill and the second through set_composite. Both must end in
  // the same field with the same value.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Putting 1 back first matters in the second pass: otherwise the -3 left by the first would
    // satisfy the checks even if set_composite wrote nothing.
    w.put_fill_index(1);
    const signed_attribute composite(5, 3, -1);
    pass == 0 ? w.set_fill(composite) : w.set_composite(composite);
    EXPECT_EQ(w.record().get<wl::structure>(), -3);
    EXPECT_EQ(w.get_fill_index(0), -3);
    const Archi_attribute* fill = w.get_fill(0);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->type(), 5u);
    EXPECT_EQ(fill->index(), 3);
    EXPECT_EQ(w.fill_name(), "third");
    EXPECT_TRUE(w.uses_fill(composite) && w.uses_composite(composite));
  }
  // 77 is positive, so it is looked up among the fills. No such fill exists, and the wall answers
  // with null and an empty name instead of failing.
  w.put_fill_index(77);
  EXPECT_EQ(w.get_fill(0), nullptr) << "no fill of that index";
  EXPECT_EQ(w.fill_name(), "");
}

TEST_F(wall_element_test, attribute_slots_test_and_replace_every_field_of_the_kind) {
  Archi_wall w(wall_record({0, 0, 4, 0}), nullptr, nullptr);
  const signed_attribute pen(2, 4);
  // Writing the record directly puts the value into one pen field alone, so the use can only be
  // found there.
  w.record().set<wl::pen_4>(4);
  EXPECT_TRUE(w.uses_pen(pen)) << "pen 4 alone";
  w.record().set<wl::pen_4>(9);
  EXPECT_FALSE(w.uses_pen(pen));
  // All four pens take the new value whatever they held before, including the 9 just written.
  w.replace_pen(pen);
  for (int16_t v : {w.record().get<wl::pen_1>(), w.record().get<wl::pen_2>(),
                    w.record().get<wl::pen_3>(), w.record().get<wl::pen_4>()})
    EXPECT_EQ(v, 4);
  const signed_attribute material(6, 7);
  w.replace_material(material);
  EXPECT_EQ(w.record().get<wl::material_1>(), 7);
  EXPECT_EQ(w.record().get<wl::material_3>(), 7);
  // Setting one slot leaves its neighbours alone: material 2 becomes 2, while 7 still counts as
  // used through materials 1 and 3.
  w.set_material_2(signed_attribute(6, 2));
  EXPECT_EQ(w.record().get<wl::material_2>(), 2);
  EXPECT_TRUE(w.uses_material(material));
  w.set_line_type(signed_attribute(3, 5));
  EXPECT_EQ(w.record().get<wl::line_type>(), 5);
  EXPECT_EQ(w.record().get<wl::pen_1>(), 4) << "one field each";
  EXPECT_TRUE(w.is_modified());
}

TEST_F(wall_element_test, each_put_writes_its_field_and_marks_the_wall_modified) {
  // Each row pairs a setter with a reader of the field it should reach. The readers return double
  // so that 16-bit indices and lengths fit one table, and the small indices convert exactly. The
  // offset is read through a qualified call, which uses Archi_wall's own version and not an
  // override.
  const struct {
    const char* name;
    std::function<void(Archi_wall&)> put;
    std::function<double(const Archi_wall&)> field;
    double value;
  } cases[] = {
      {"fill index", [](Archi_wall& w) { w.put_fill_index(-2); },
       [](const Archi_wall& w) { return w.record().get<wl::structure>(); }, -2},
      {"thickness", [](Archi_wall& w) { w.put_thickness(0.45); },
       [](const Archi_wall& w) { return w.thickness(); }, 0.45},
      {"end thickness", [](Archi_wall& w) { w.put_end_thickness(0.15); },
       [](const Archi_wall& w) { return w.end_thickness(); }, 0.15},
      {"offset", [](Archi_wall& w) { w.put_offset(0.05); },
       [](const Archi_wall& w) { return w.Archi_wall::get_offset(); }, 0.05},
      {"material 1", [](Archi_wall& w) { w.put_material_1(4); },
       [](const Archi_wall& w) { return w.record().get<wl::material_1>(); }, 4},
      {"material 2", [](Archi_wall& w) { w.put_material_2(5); },
       [](const Archi_wall& w) { return w.record().get<wl::material_2>(); }, 5},
      {"material 3", [](Archi_wall& w) { w.put_material_3(6); },
       [](const Archi_wall& w) { return w.record().get<wl::material_3>(); }, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new wall for each row keeps the modified flag clear beforehand, so the flag afterwards is
    // the work of that one setter.
    Archi_wall w(wall_record({0, 0, 4, 0}), nullptr, nullptr);
    ASSERT_FALSE(w.is_modified());
    c.put(w);
    EXPECT_EQ(c.field(w), c.value);
    EXPECT_TRUE(w.is_modified());
  }
}

TEST_F(wall_element_test, the_id_text_keeps_fifteen_characters) {
  Archi_wall w(wall_record({0, 0, 4, 0}), nullptr, nullptr);
  // Filling the field with a visible character removes any zero already there, so the terminators
  // checked below must have been written by set_id_string itself.
  std::memset(w.record().data() + wl::id_offset, 'x', wl::id_size);
  w.set_id_string("ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(w.get_id_string(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(w.record().data()[223], 0);
  w.set_id_string("");
  EXPECT_EQ(w.record().data()[wl::id_offset], 0);
  EXPECT_EQ(w.get_id_string(), "");
}

TEST_F(wall_element_test, a_copy_reads_the_gables_of_its_element_on_first_use) {
  hostsim::memo_parts memo;
  memo[host::element_memo::gables::offset] = gables(2);
  auto w = wrap(seed_wall(wall_record({0, 0, 4, 0}), memo));
  ASSERT_TRUE(w->memo_load());
  EXPECT_EQ(w->gables().size(), 2u);
  // The copy takes the record but neither the gables nor the loaded flag. Asking for its gables
  // does not fetch them: the list stays empty until memo_load reads them from the host through the
  // copied record.
  Archi_wall copy(*w);
  EXPECT_FALSE(copy.loaded());
  EXPECT_TRUE(copy.gables().empty());
  ASSERT_TRUE(copy.memo_load());
  EXPECT_EQ(copy.gables().size(), 2u);
  EXPECT_EQ(
      std::memcmp(copy.gables()[1].data(), gables(2).data() + host::gable::size, host::gable::size),
      0);
}

// ---------------------------------------------------------------- duplication

host::fn::element_get g_real_get = nullptr;
// The spy replaces a plain function pointer and cannot carry state, so its target list and the
// real function are kept in globals. spy() has to set both before the redirection takes effect.
std::vector<host::guid>* g_asked = nullptr;
int32_t spy_get(host::module_token t, void* record, uint32_t mask) {
  // The GUID is read before the call is passed on, because the host fills the same record with its
  // answer. Requests without a GUID are passed on but not listed.
  const host::guid g = host::read<eh::guid>(record);
  if (!g.is_null()) g_asked->push_back(g);
  return g_real_get(t, record, mask);
}

class wall_element_duplicate : public wall_element_test {
 protected:
  void SetUp() override {
    wall_element_test::SetUp();
    host::element_record r = wall_record({0, 0, 4, 0, 0.5});
    r.set<wl::thickness>(0.25);
    source_ = &seed_wall(r, {{host::element_memo::gables::offset, gables(1)}});
  }
  void with_openings() {
    // The window is stored before the doors on purpose of the order test: a duplication that
    // followed the order of storing would look it up first.
    window_ = seed_opening(op::window_type, source_->guid(), 3).guid();
    door_1_ = seed_opening(op::door_type, source_->guid(), 1).guid();
    door_2_ = seed_opening(op::door_type, source_->guid(), 2).guid();
  }
  void spy() {
    g_asked = &asked_;
    // The current function has to be fetched before the slot is redirected, or the spy would
    // forward to itself.
    g_real_get = host_stub<host::fn::element_get>(host::slot::element_get);
    redirect(host::slot::element_get, reinterpret_cast<void*>(&spy_get));
  }
  std::vector<const hostsim::stored_element*> walls() {
    std::vector<const hostsim::stored_element*> out;
    // Indices start at 1, and one without an element is skipped, so the result holds only walls
    // that exist.
    for (int32_t i = 1; i <= store().count(wl::type); ++i)
      if (const auto* e = store().find(wl::type, i)) out.push_back(e);
    return out;
  }
  hostsim::stored_element* source_ = nullptr;
  host::guid window_, door_1_, door_2_;
};

TEST_F(wall_element_duplicate, duplicate_at_moves_the_copy_and_leaves_the_source) {
  auto w = wrap(*source_);
  // This is a copy and not a reference, so it still shows the source as it was if the duplication
  // changes the stored record.
  const host::element_record before = source_->record;
  const std::unique_ptr<Archi_wall> d(w->duplicate_at({10, 5, 0}));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(typeid(*d), typeid(Archi_wall));
  EXPECT_EQ(d->start_point(), Archi_point(10, 5, 0));
  // The end moves with the start: the wall from (0, 0) to (4, 0) shifted to (10, 5) ends at (14,
  // 5). The start takes its z from the given point too, 0 in place of 0.5.
  EXPECT_EQ(d->end_point(), Archi_point(14, 5, 0));
  EXPECT_EQ(d->thickness(), 0.25);
  EXPECT_NE(d->get_guid(), w->get_guid());
  const hostsim::stored_element* made = store().find(d->get_guid());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->record.get<wl::begin_x>(), 10);
  EXPECT_EQ(made->memo.at(host::element_memo::gables::offset), gables(1)) << "the source's gables";
  EXPECT_EQ(host::element_record(source_->record), before);
  EXPECT_EQ(w->start_point(), Archi_point(0, 0, 0.5));
  EXPECT_EQ(walls().size(), 2u);
}

TEST_F(wall_element_duplicate, without_openings_the_copy_says_it_has_none) {
  with_openings();
  auto w = wrap(*source_);
  ASSERT_TRUE(w->has_doors() && w->has_windows());
  const std::unique_ptr<Archi_wall> d(w->duplicate(false));
  ASSERT_NE(d, nullptr);
  // The source's record says that it has doors and windows, so a duplicate without openings must
  // have both statements cleared rather than copied.
  EXPECT_FALSE(d->has_doors());
  EXPECT_FALSE(d->has_windows());
  EXPECT_EQ(d->start_point(), w->start_point()) << "in the same place";
  EXPECT_EQ(store().count(op::door_type), 2) << "nothing copied";
}

// Each door, then each window, is looked up and copied onto the new wall.
TEST_F(wall_element_duplicate, with_openings_the_doors_are_looked_up_before_the_windows) {
  with_openings();
  auto w = wrap(*source_);
  // The spy starts after the wall has been wrapped, so the list holds only requests made by the
  // duplication.
  spy();
  const std::unique_ptr<Archi_wall> d(w->duplicate(true));
  ASSERT_NE(d, nullptr);
  EXPECT_THAT(asked_, ElementsAre(door_1_, door_2_, window_));
  EXPECT_EQ(store().count(op::door_type), 4);
  EXPECT_EQ(store().count(op::window_type), 2);
  // The source's doors have the indices 1 and 2, so the copies are 3 and 4. Each must name the new
  // wall as its owner, not the source.
  for (int32_t i = 3; i <= 4; ++i) {
    const hostsim::stored_element* copy = store().find(op::door_type, i);
    ASSERT_NE(copy, nullptr) << "door #" << i;
    EXPECT_EQ(copy->record.get<op::owner>(), d->get_guid());
  }
  EXPECT_EQ(walls().size(), 2u);

  asked_.clear();
  const std::unique_ptr<Archi_wall> moved(w->duplicate_at({0, 9, 0}));
  ASSERT_NE(moved, nullptr);
  // Moving adds one request at the end: the new wall is read again by its own GUID after its
  // openings have been copied.
  EXPECT_THAT(asked_, ElementsAre(door_1_, door_2_, window_, moved->get_guid()))
      << "then the reload";
}

TEST_F(wall_element_duplicate, an_opening_that_names_no_element_is_not_copied) {
  with_openings();
  auto w = wrap(*source_);
  host::guid nowhere;
  // One byte set makes the GUID non-null while it still matches no element, so it is the lookup
  // that fails here, and nothing is created.
  nowhere.bytes[3] = 3;
  EXPECT_FALSE(w->copy_opening_to(w->get_guid(), nowhere, op::door_type));
  EXPECT_EQ(store().count(op::door_type), 2);
  EXPECT_TRUE(w->copy_opening_to(w->get_guid(), door_1_, op::door_type));
  EXPECT_EQ(store().count(op::door_type), 3) << "a second door in the same wall";
}

TEST_F(wall_element_duplicate, a_copy_whose_openings_cannot_be_listed_is_erased) {
  with_openings();
  auto w = wrap(*source_);
  host().inject({"element_get_memo", std::nullopt, 2, host::err_generic});  // after the gables
  // By the time the opening list fails, the new wall already exists in the host. The duplication
  // must delete it before it returns null, or half a copy would remain.
  EXPECT_EQ(w->duplicate(true), nullptr);
  EXPECT_EQ(walls().size(), 1u) << "the new wall is deleted again";
  // The first fault is cleared and injected afresh so that the second duplication fails at the
  // same point as the first.
  host().clear_faults();
  host().inject({"element_get_memo", std::nullopt, 2, host::err_generic});
  EXPECT_EQ(w->duplicate_at({1, 1, 0}), nullptr);
  EXPECT_EQ(walls().size(), 1u);
  EXPECT_EQ(store().count(op::door_type), 2) << "the source keeps its openings";
}

TEST_F(wall_element_duplicate, opening_lists_are_read_in_whole_entries_only) {
  with_openings();
  auto w = wrap(*source_);
  spy();
  // Each list handed out 8 bytes short: the last GUID of each is cut and not read.
  store().short_answer("element_get_memo", 8);
  const std::unique_ptr<Archi_wall> d(w->duplicate(true));
  store().clear_short_answers();
  ASSERT_NE(d, nullptr);
  // Two doors make a list of 32 bytes; 8 fewer leave 24, which is one whole 16-byte GUID and a
  // rest that is ignored. The single window's 16 bytes shrink to 8 and yield nothing.
  EXPECT_THAT(asked_, ElementsAre(door_1_));
}

// ---------------------------------------------------------------- fault sweeps

constexpr uint64_t most_runs = 200;

// A wall with two doors and a window, duplicated with its openings, then its outline asked.
void duplicate_and_outline(hostsim::Host& h) {
  host::element_record r = wall_record({0, 0, 4, 0});
  hostsim::stored_element& source = h.elements().add(r, {});
  hostsim::wall_stored(h.elements(), source);
  for (uint32_t type : {op::door_type, op::window_type, op::door_type}) {
    host::element_record o;
    o.set<eh::type>(type);
    o.set<op::owner>(source.guid());
    hostsim::wall_stored(h.elements(), h.elements().add(o, {}));
  }
  // The project and its plan, which the copies of openings use, are the framework's tasks: their
  // allocation may throw, as everywhere outside the duplication.
  try {
    the_application().get_project().get_plan();
  } catch (const host::out_of_memory&) {
    the_application().close_project();
    return;
  }
  // Without an open undo step the duplication is not tried, and this way out does not close one
  // either.
  if (host_undo_open(u"Sweep") != host::no_error) {
    the_application().close_project();
    return;
  }
  {
    // The inner block makes the walls and their plan go away before the project is closed below.
    Archi_plan plan(nullptr, 0, true);
    std::unique_ptr<Archi_wall> w(
        static_cast<Archi_wall*>(Archi_wall::creator(source.record, &plan, nullptr)));
    // The creator may have given null because of the injected failure, so the wall is tested
    // before each use.
    const std::unique_ptr<Archi_wall> d(w ? w->duplicate(true) : nullptr);
    int32_t walls = 0;
    for (int32_t i = 1; i <= h.elements().count(wl::type); ++i)
      walls += h.elements().find(wl::type, i) != nullptr;
    // Either the duplicate is returned and two walls exist, or null is returned and only the
    // source is left. This must hold wherever the failure strikes.
    EXPECT_EQ(walls, d ? 2 : 1) << "no new wall left behind";
    // A failure may also leave the outline null, which is accepted. An outline that is returned
    // must be complete, with all four corners.
    const std::unique_ptr<Archi_polygon> p = w ? w->plan_polygon() : nullptr;
    if (p) {
      EXPECT_EQ(p->vertex_count(Archi_polygon::all_contours), 4);
    }
  }
  the_application().close_project();
  host_undo_close();
}

TEST(wall_element_fault_sweep, duplicate_and_outline_failing_at_each_host_call) {
  // The lower bound makes the test fail if the sweep returns 8 or less, so that it cannot pass
  // after hardly any work.
  EXPECT_GT(testkit::sweep_host_calls(duplicate_and_outline, most_runs), 8u);
}

TEST(wall_element_fault_sweep, duplicate_and_outline_failing_at_each_allocation) {
  EXPECT_GT(testkit::sweep_allocations(duplicate_and_outline, most_runs), 3u);
}

}  // namespace
