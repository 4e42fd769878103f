// Selection sets and picks against the simulated host: ownership of the elements, removal,
// marks, the one-call selection, deletion, apply, and the drawing's use_set.
#include <gmock/gmock.h>

#include "element_support.h"
#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
using namespace element_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace eh = host::element_header;

// What selection_select received, call by call.
struct select_call {
  // The count as passed, kept apart from the guids because a call may come with a null handle.
  int32_t count;
  bool add;
  std::vector<host::guid> guids;
};
// Global because the spy stands in for a plain host function and has no object to reach; SetUp
// empties it for each test.
std::vector<select_call> g_selects;
host::fn::selection_select g_real_select = nullptr;

// Copies the guids while the handle is valid, then passes the call on, so the simulated host's
// selection still changes and can be checked too.
int32_t spy_select(host::module_token t, host::handle neigs, int32_t count, bool add) {
  select_call c{count, add, {}};
  for (int32_t i = 0; neigs && i < count; ++i)
    c.guids.push_back(host::read<host::neig::guid>(*neigs + i * host::neig::size));
  g_selects.push_back(c);
  return g_real_select(t, neigs, count, add);
}

class selection_set_test : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    g_selects.clear();
    // The real function has to be fetched before the slot is redirected, or the spy would call
    // itself without end.
    g_real_select = host_stub<host::fn::selection_select>(host::slot::selection_select);
    redirect(host::slot::selection_select, reinterpret_cast<void*>(&spy_select));
  }
  // A new wrapper of a new stored line.
  Archi_line* line(double x = 1) {
    // The caller owns the wrapper until it is added to a set that owns its elements.
    return new Archi_line(seed_line(0, 0, x, 0).record, &plan_, nullptr);
  }
  // Counts the wrappers made with new that are still alive. Picks do not show up here: two lines
  // held by three picks count as 2.
  std::size_t live_objects() {
    std::size_t n = 0;
    for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
      n += b.kind == "object";
    return n;
  }
  std::vector<host::guid> host_selection() {
    std::vector<host::guid> out;
    for (const auto& n : store().selection()) out.push_back(n.get<host::neig::guid>());
    return out;
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(selection_set_test, clearing_deletes_each_owned_element_once_and_never_a_copys) {
  Archi_select set(&plan_, 4);
  Archi_line* a = line();
  set.add(a, false);
  set.add(line(), false);
  set.add_pick(new Archi_pick(*set.pick_at(0)), false);  // a copy shares a's element
  // A null pick is ignored, so the count stays at 3.
  set.add_pick(nullptr, false);
  ASSERT_EQ(set.count(), 3);
  EXPECT_TRUE(set.pick_at(2)->is_copy());
  EXPECT_EQ(set.pick_at(2)->get_element(), a);
  EXPECT_EQ(live_objects(), 2u);
  set.clear(false);
  EXPECT_EQ(set.count(), 0);
  EXPECT_EQ(live_objects(), 0u) << "each element deleted once (a second time is a bad release)";
  EXPECT_THAT(g_selects, IsEmpty()) << "the host selection stays";

  Archi_line kept_by_caller(seed_line(0, 0, 1, 0).record, &plan_, nullptr);
  {
    Archi_select borrowed(&plan_, 0);
    // The set ends with this block while its element lives on the stack, so a set that owned it
    // would delete something never made with new.
    borrowed.disown_elements();
    borrowed.add(&kept_by_caller, false);
  }
  EXPECT_EQ(kept_by_caller.get_index(), 3) << "a set that does not own leaves its elements";
}

TEST_F(selection_set_test, removal_answers_false_for_what_is_not_there) {
  Archi_select set(&plan_, 0);
  Archi_line* a = line(1);
  // Never joins the set, so the test has to free it.
  std::unique_ptr<Archi_line> b(line(2));
  set.add(a, false);
  EXPECT_FALSE(set.remove_at(1, false)) << "index == count";
  EXPECT_FALSE(set.remove_at(-1, false));
  EXPECT_FALSE(set.remove(b.get(), false));
  EXPECT_FALSE(set.remove(nullptr, false));
  EXPECT_EQ(set.count(), 1);

  Archi_line same_element(*a);  // another wrapper of the same host element
  // The element is matched by its place in the host and not by pointer, so a different wrapper
  // finds the pick that holds a.
  ASSERT_TRUE(set.remove(&same_element, true));
  EXPECT_EQ(set.count(), 0);
  // The single call comes from the true argument; the refused removals before it made none.
  ASSERT_EQ(g_selects.size(), 1u) << "deselected now";
  EXPECT_FALSE(g_selects[0].add);
  std::unique_ptr<Archi_line> back(a);  // the element went back to the caller
}

TEST_F(selection_set_test, add_all_moves_the_ownership) {
  Archi_select first(&plan_, 0), second(&plan_, 0);
  first.add(line(1), false);
  first.add(line(2), false);
  second.add_all(first);
  EXPECT_EQ(first.count(), 2) << "the other set keeps its picks";
  EXPECT_FALSE(first.owns_elements());
  ASSERT_EQ(second.count(), 2);
  EXPECT_EQ(second.pick_at(1)->get_element(), first.pick_at(1)->get_element());
  // The first set no longer owns anything, so clearing it only drops its picks. It goes first
  // because those picks point to the elements that the second set deletes.
  first.clear(false);
  EXPECT_EQ(live_objects(), 2u);
  second.clear(false);
  EXPECT_EQ(live_objects(), 0u);
}

TEST_F(selection_set_test, select_all_is_one_host_call_with_every_pick_even_none) {
  Archi_select set(&plan_, 0);
  ASSERT_TRUE(set.select_all());
  ASSERT_EQ(g_selects.size(), 1u);
  // An empty set still calls the host, with a count of 0.
  EXPECT_EQ(g_selects[0].count, 0);
  EXPECT_TRUE(g_selects[0].add);

  Archi_line* a = line(1);
  Archi_line* b = line(2);
  set.add(a, false);
  set.add(b, true);  // selected now: one call of its own
  ASSERT_TRUE(set.select_all());
  // One call for the empty set, one for adding b and one for both lines.
  ASSERT_EQ(g_selects.size(), 3u);
  EXPECT_EQ(g_selects[2].count, 2);
  EXPECT_THAT(g_selects[2].guids, ElementsAre(a->get_guid(), b->get_guid()));
  // The host keeps the order of selection: b was selected on its own first, then the call for both
  // adds a and does not list b twice.
  EXPECT_THAT(host_selection(), ElementsAre(b->get_guid(), a->get_guid()));
  ASSERT_TRUE(set.deselect_all());
  EXPECT_THAT(host_selection(), IsEmpty());
  hostsim::memory::fail_allocation(1);
  EXPECT_FALSE(set.select_all()) << "no handle: no call";
  // The fourth call was deselect_all; the failed select_all added none.
  EXPECT_EQ(g_selects.size(), 4u);
}

TEST_F(selection_set_test, delete_elements_deletes_them_in_the_host_and_clears) {
  Archi_select set(&plan_, 0);
  Archi_line* a = line(1);
  set.add(a, false);
  set.add(line(2), false);
  // Taken now, because delete_elements also deletes the wrapper that a points to.
  const host::guid g = a->get_guid();
  set.delete_elements();
  EXPECT_EQ(set.count(), 0);
  EXPECT_EQ(store().find(g), nullptr);
  EXPECT_EQ(store().find(19, 2), nullptr);
  EXPECT_EQ(live_objects(), 0u);
}

TEST_F(selection_set_test, marks_remove_and_keep) {
  Archi_select set(&plan_, 0);
  std::vector<Archi_line*> lines;
  for (int i = 0; i < 5; ++i) {
    lines.push_back(line(i + 1));
    set.add(lines.back(), false);
  }
  set.mark_all(true);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(set.pick_at(i)->is_marked());
  set.mark_all(false);
  set.pick_at(1)->set_marked(true);
  set.pick_at(3)->set_marked(true);

  Archi_select copy(&plan_, 0);
  // The set beside it holds the same lines, so only one of the two may own them.
  copy.disown_elements();
  // A copied pick carries its mark along, which is what keep_marked goes by here.
  for (int i = 0; i < 5; ++i) copy.add_pick(new Archi_pick(*set.pick_at(i)), false);
  copy.keep_marked();
  ASSERT_EQ(copy.count(), 2);
  std::vector<Archi_element*> kept = {copy.pick_at(0)->get_element(),
                                      copy.pick_at(1)->get_element()};
  // Compared without regard to order, so the test does not fix where the kept picks end up.
  EXPECT_THAT(kept, ::testing::UnorderedElementsAre(lines[1], lines[3]));

  set.remove_marked();
  ASSERT_EQ(set.count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(set.pick_at(i)->is_marked());
  EXPECT_EQ(live_objects(), 5u) << "removing picks leaves the elements";
  // The removed picks no longer tie these two lines to the set, so they are freed here; the set
  // still owns the other three.
  delete lines[1];
  delete lines[3];
}

TEST_F(selection_set_test, apply_clears_the_host_selection_only_when_asked) {
  const host::guid other = seed_line(0, 0, 9, 9).guid();
  host::neig_record n;
  n.set<host::neig::guid>(other);
  // Goes straight to the store, so the spy does not count it.
  store().select(n, true);
  Archi_select set(&plan_, 0);
  Archi_line* a = line();
  set.add(a, false);
  ASSERT_TRUE(set.apply(false));
  EXPECT_THAT(host_selection(), ElementsAre(other, a->get_guid()));
  ASSERT_TRUE(set.apply(true));
  EXPECT_THAT(host_selection(), ElementsAre(a->get_guid()));
  // The first apply is one call; the second is two, one to clear the host selection and one to
  // select.
  EXPECT_EQ(g_selects.size(), 3u);
  set.clear(true);
  EXPECT_THAT(host_selection(), IsEmpty());
}

// ---- The drawing's use_set and the visitor ----

TEST_F(selection_set_test, use_set_of_another_drawing_changes_nothing) {
  // A second drawing, so the set belongs to one drawing and is offered to another.
  Archi_plan other(nullptr, 0, true);
  Archi_select set(&other, 0);
  set.add(line(), false);
  EXPECT_FALSE(plan_.use_set(&set));
  EXPECT_FALSE(plan_.use_set(nullptr));
  EXPECT_THAT(g_selects, IsEmpty());
  EXPECT_TRUE(plan_.neig_list().empty());
}

TEST_F(selection_set_test, use_set_makes_the_set_the_host_selection_with_list_mode_off) {
  const host::guid before = seed_line(0, 0, 9, 9).guid();
  host::neig_record n;
  n.set<host::neig::guid>(before);
  n.set<host::neig::type>(40);
  store().select(n, true);
  Archi_select set(&plan_, 0);
  Archi_line* a = line(1);
  Archi_line* b = line(2);
  set.add(a, false);
  set.add(b, false);
  ASSERT_TRUE(plan_.use_set(&set));
  EXPECT_THAT(host_selection(), ElementsAre(a->get_guid(), b->get_guid()));
  EXPECT_FALSE(plan_.list_mode());
  // Asking for the count reads the host selection into the list and turns list mode on, so
  // list_mode has to be checked on both sides of this line.
  EXPECT_EQ(plan_.list_count(), 2u) << "read back from the host";
  EXPECT_TRUE(plan_.list_mode());

  ASSERT_TRUE(plan_.use_set(&set)) << "in list mode: the list is left";
  EXPECT_FALSE(plan_.list_mode());
}

TEST_F(selection_set_test, for_each_element_through_the_visitor_fills_a_set) {
  const host::guid a = seed_line(0, 0, 1, 0).guid(), b = seed_line(0, 0, 2, 0).guid();
  Archi_select set(&plan_, 0);
  // The visitor works on the set it is given, so the wrappers made during the walk end up there
  // and are freed with the set.
  select_visitor visitor(set);
  ASSERT_TRUE(plan_.for_each_element(visitor));
  ASSERT_EQ(set.count(), 2);
  EXPECT_EQ(set.pick_at(0)->get_element()->get_guid(), a);
  EXPECT_EQ(set.pick_at(1)->get_element()->get_guid(), b);
  EXPECT_EQ(live_objects(), 2u) << "the set keeps the wrappers";
}

}  // namespace
