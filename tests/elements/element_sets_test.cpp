// Host element sets through the framework's copy: built from elements and stored, loaded from
// the host on first use, changed locally and written back by delete and create, and found by
// the elements they hold.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "elements/element_support.h"
#include "framework/app/application.h"
#include "framework/elements/element_set.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/elements/visitor.h"
#include "hostsim/elements/sets.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
namespace hs = hostsim::element_sets;

// Exercises the framework's copy of a host element set, which tracks three separate states:
// loaded, modified and stored. A set built from elements starts loaded and modified; one built
// from a GUID starts stored and reads its members only when they are needed. Changes stay local
// until store() writes them. The fixture supplies three lines, plants ready-made sets straight in
// the simulator, and counts element-set calls after mark() to show when the host was not asked. It
// owns the elements, so tests only borrow their pointers.
class element_sets : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    host().set_call_log(true);
    for (int i = 0; i < 3; ++i) {
      host::element_record r;
      r.set<host::element_header::type>(19);
      r.set<host::element_header::layer>(1);
      elements_.push_back(std::make_unique<element_support::whole_record_element>(
          store().add(r, {}).record.full(), nullptr));
    }
  }
  // The wrappers and then the project are closed while the simulated host is still up; the base
  // teardown comes last.
  void TearDown() override {
    elements_.clear();
    the_application().close_project();
    element_fixture::TearDown();
  }
  Archi_element* element(int i) { return elements_[std::size_t(i)].get(); }
  // The null in the middle lets tests check that missing elements are left out and don't stop the
  // build.
  std::vector<Archi_element*> first_two() { return {element(0), nullptr, element(1)}; }
  // Slot calls since the mark, of the element-set operations.
  int set_calls() {
    int n = 0;
    // Finding the prefix at position 0 means "starts with"; calls logged before the mark are not
    // looked at.
    for (std::size_t i = mark_; i < host().calls().size(); ++i)
      n += host().calls()[i].op.rfind("element_set_", 0) == 0;
    return n;
  }
  void mark() { mark_ = host().calls().size(); }
  // A set as the host already keeps it.
  host::guid host_set(std::vector<host::guid> members, std::vector<unsigned char> data = {}) {
    // Goes around the host's own create call. Version 7 and the platform sign are what the loading
    // test expects to read back.
    hs::stored_set s;
    s.guid = store().next_guid();
    s.members = std::move(members);
    host::user_data_record record;
    record.set<host::user_data::version>(7);
    record.set<host::user_data::platform>(host::user_data::platform_sign);
    s.user_data = record;
    s.data = std::move(data);
    hs::put(s);
    return s.guid;
  }
  static std::unique_ptr<element_set_user_data> user_data(uint16_t version,
                                                          std::vector<unsigned char> bytes) {
    auto data = std::make_unique<element_set_user_data>(version);
    HostHandle h = BMAllocateHandle(int32_t(bytes.size()), 2, 0);
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    data->set_data(h);
    // The handle is freed as soon as it has been given, so set_data must have taken the bytes by
    // then.
    BMKillHandle(&h);
    return data;
  }

 private:
  std::vector<std::unique_ptr<element_support::whole_record_element>> elements_;
  std::size_t mark_ = 0;
};

TEST_F(element_sets, a_new_set_is_created_with_its_members_and_user_data) {
  Archi_element_set set(first_two(), user_data(3, {1, 2, 3}));
  EXPECT_TRUE(set.is_loaded());
  EXPECT_TRUE(set.is_modified());
  EXPECT_FALSE(set.is_stored());
  ASSERT_TRUE(set.store());
  EXPECT_TRUE(set.is_stored());
  EXPECT_TRUE(set.is_modified()) << "store leaves the modified flag";
  const hs::stored_set* kept = hs::find(set.guid());
  ASSERT_NE(kept, nullptr);
  // Three pointers went in, one of them null, so two members are kept in the order given.
  EXPECT_EQ(kept->members, (std::vector{element(0)->get_guid(), element(1)->get_guid()}));
  ASSERT_TRUE(kept->user_data);
  EXPECT_EQ(kept->user_data->get<host::user_data::version>(), 3);
  EXPECT_EQ(kept->user_data->get<host::user_data::platform>(), host::user_data::platform_sign);
  EXPECT_EQ(kept->data, (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(element_sets, a_set_of_picks_skips_picks_without_an_element) {
  Archi_plan plan(nullptr, 0, true);
  Archi_select picks(&plan, 4);
  // The elements belong to the fixture, which would otherwise delete them a second time.
  picks.disown_elements();
  picks.add(element(2), false);
  // A pick without an element: it stays among the three picks counted below but adds no member.
  picks.add_pick(new Archi_pick(nullptr), false);
  picks.add(element(0), false);
  Archi_element_set set(picks, nullptr);
  EXPECT_EQ(set.members(), (std::vector{element(2)->get_guid(), element(0)->get_guid()}));
  EXPECT_EQ(picks.count(), 3) << "the picks stay the caller's";
}

TEST_F(element_sets, storing_a_stored_unchanged_set_calls_no_host_operation) {
  const host::guid g = host_set({element(0)->get_guid()});
  Archi_element_set from_guid(g);
  // The set isn't loaded yet: being stored and unmodified is enough for store() to answer true at
  // once.
  mark();
  EXPECT_TRUE(from_guid.store());
  EXPECT_EQ(set_calls(), 0);

  ASSERT_TRUE(from_guid.load());
  EXPECT_FALSE(from_guid.is_modified());
  // Marked again so that the calls made by load() are not counted against store().
  mark();
  EXPECT_TRUE(from_guid.store());
  EXPECT_EQ(set_calls(), 0);
  EXPECT_EQ(from_guid.guid(), g);
}

TEST_F(element_sets, every_store_after_a_change_makes_the_set_anew_under_a_new_guid) {
  const host::guid g = host_set({element(0)->get_guid()}, {9, 9});
  Archi_element_set set(g);
  // add() loads the set first; without that, the store below would write only the new member and
  // lose the one the host held.
  ASSERT_TRUE(set.add(element(1)));
  EXPECT_TRUE(set.is_loaded());
  ASSERT_TRUE(set.store());
  // Storing changes the set's GUID, so one kept from before a store no longer finds anything.
  const host::guid second = set.guid();
  EXPECT_NE(second, g);
  EXPECT_EQ(hs::find(g), nullptr) << "the old set is deleted first";
  ASSERT_NE(hs::find(second), nullptr);
  EXPECT_EQ(hs::find(second)->members,
            (std::vector{element(0)->get_guid(), element(1)->get_guid()}));
  EXPECT_EQ(hs::find(second)->data, (std::vector<unsigned char>{9, 9}))
      << "the user data goes along";

  ASSERT_TRUE(set.store()) << "still modified: made anew again";
  EXPECT_NE(set.guid(), second);
  // The intermediate set was deleted too, so repeated stores don't pile up sets in the host.
  EXPECT_EQ(hs::sets().size(), 1u);
}

TEST_F(element_sets, adding_a_member_twice_answers_false_and_leaves_the_modified_flag) {
  Archi_element_set set(host_set({element(0)->get_guid()}));
  // A duplicate is found only by looking at the members, so the set gets loaded although nothing
  // changes.
  EXPECT_FALSE(set.add(element(0)));
  EXPECT_TRUE(set.is_loaded());
  EXPECT_FALSE(set.is_modified());
  EXPECT_FALSE(set.add(nullptr));
  // The third element was never a member; refusing it must not mark the set, or the next store
  // would remake it for nothing.
  EXPECT_FALSE(set.remove_element(element(2)));
  EXPECT_FALSE(set.is_modified());
  EXPECT_TRUE(set.remove_element(element(0)));
  EXPECT_TRUE(set.is_modified());
  EXPECT_TRUE(set.members().empty());
  // Replaces the whole list, leaves out the null and keeps the order given.
  ASSERT_TRUE(set.set_members({element(2), nullptr, element(1)}));
  EXPECT_EQ(set.members(), (std::vector{element(2)->get_guid(), element(1)->get_guid()}));
}

TEST_F(element_sets, a_set_of_the_null_guid_cannot_load) {
  Archi_element_set set{host::guid{}};
  mark();
  EXPECT_FALSE(set.load());
  EXPECT_FALSE(set.add(element(0)));
  EXPECT_FALSE(set.remove_element(element(0)));
  EXPECT_FALSE(set.set_members({element(0)}));
  EXPECT_EQ(set.get_user_data(), nullptr);
  // Would accept whatever it is shown, so a false from for_each means that no member was handed
  // out.
  struct keep_all : element_visitor {
    bool visit(Archi_element*, int32_t) override { return true; }
  } visitor;
  EXPECT_FALSE(set.for_each(visitor));
  EXPECT_TRUE(set.members().empty());
  EXPECT_TRUE(set.remove()) << "nothing to delete";
  // Covers everything since the mark: with a null GUID none of these calls reaches the host.
  EXPECT_EQ(set_calls(), 0);
}

TEST_F(element_sets, loading_takes_members_and_a_copy_of_the_user_data) {
  Archi_element_set set(host_set({element(2)->get_guid(), element(0)->get_guid()}, {4, 5, 6}));
  // Asking for the user data loads the set. The pointer is not freed here; the set keeps it.
  element_set_user_data* data = set.get_user_data();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->get_version(), 7);
  EXPECT_EQ(data->get_platform(), host::user_data::platform_sign);
  ASSERT_NE(data->get_handle(), nullptr);
  ASSERT_EQ(BMGetHandleSize(data->get_handle()), 3);
  EXPECT_EQ((*data->get_handle())[2], 6);
  EXPECT_EQ(set.members(), (std::vector{element(2)->get_guid(), element(0)->get_guid()}));

  // With separate handles, the copy and the original can each be changed or destroyed without
  // touching the other.
  element_set_user_data copy(*data);
  EXPECT_NE(copy.get_handle(), data->get_handle()) << "a handle of its own";
  EXPECT_EQ((*copy.get_handle())[0], 4);
  element_set_user_data empty(2);
  copy = empty;
  EXPECT_EQ(copy.get_version(), 2);
  EXPECT_NE(copy.get_handle(), nullptr) << "an empty source leaves the handle";
}

TEST_F(element_sets, a_failed_load_leaves_the_set_as_it_was) {
  const host::guid g = host_set({element(0)->get_guid()});
  Archi_element_set set(g);
  host().inject({"element_set_get_data", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(set.load());
  EXPECT_FALSE(set.is_loaded());
  // Adding to a set that could not be read must fail too: otherwise a later store would replace
  // the host's members with the new one alone.
  EXPECT_FALSE(set.add(element(1)));
  EXPECT_TRUE(set.members().empty());
}

TEST_F(element_sets, remove_refused_by_the_host_still_clears_the_stored_flag) {
  const host::guid g = host_set({element(0)->get_guid()});
  Archi_element_set set(g);
  host().inject({"element_set_delete", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(set.remove());
  // After a refusal the copy and the host disagree: the set still exists there, but this object no
  // longer counts it as stored.
  EXPECT_FALSE(set.is_stored());
  EXPECT_NE(hs::find(g), nullptr);
  // With the fault gone a delete would succeed, so the zero count below shows that none was tried.
  host().clear_faults();
  mark();
  EXPECT_TRUE(set.remove()) << "not stored any more: nothing asked";
  EXPECT_EQ(set_calls(), 0);
}

TEST_F(element_sets, the_sets_of_an_element_are_appended_in_the_hosts_order) {
  const host::guid a = host_set({element(0)->get_guid(), element(1)->get_guid()});
  const host::guid b = host_set({element(1)->get_guid()});
  const host::guid c = host_set({element(0)->get_guid()});
  Archi_plan plan(nullptr, 0, true);
  std::vector<Archi_element_set> out;
  EXPECT_EQ(plan.get_element_sets(out, element(2)), 0) << "in no set";
  EXPECT_TRUE(out.empty());
  out.emplace_back(a);
  EXPECT_EQ(plan.get_element_sets(out, element(2)), 1) << "the output's size";
  EXPECT_EQ(out.size(), 1u) << "the output stays";

  // One entry was held and two are found, which makes 3; the set holding only the second element
  // is left out.
  EXPECT_EQ(plan.get_element_sets(out, element(0)), 3);
  EXPECT_EQ(out[1].guid(), a);
  EXPECT_EQ(out[2].guid(), c);
  // Found sets carry just their GUID and the stored state; their members are read on first use.
  EXPECT_TRUE(out[1].is_stored());
  EXPECT_FALSE(out[1].is_loaded());

  out.clear();
  // A null element means no filter, unlike in add(), where it is refused.
  EXPECT_EQ(plan.get_element_sets(out, nullptr), 3) << "every set";
  EXPECT_EQ(out[1].guid(), b);

  host().inject({"element_set_find", std::nullopt, 0, host::err_generic});
  // A failed query answers 0 and not the output's size of 3, so 0 can't be used as the size of the
  // vector.
  EXPECT_EQ(plan.get_element_sets(out, element(0)), 0);
  EXPECT_EQ(out.size(), 3u);
}

TEST_F(element_sets, for_each_hands_out_members_of_several_types_through_the_plan) {
  host::element_record column;
  column.set<host::element_header::type>(2);
  const host::guid c = store().add(column, {}).guid();
  host::element_record object;
  object.set<host::element_header::type>(6);
  const host::guid o = store().add(object, {}).guid();
  // Taken before the element is deleted; the host's set goes on listing this GUID.
  const host::guid gone = element(1)->get_guid();
  Archi_element_set set(host_set({o, element(0)->get_guid(), gone, c}));
  store().remove(*store().find(gone));

  struct keep_columns : element_visitor {
    std::vector<uint32_t> types;
    std::vector<std::unique_ptr<Archi_element>> kept;
    // The answer decides ownership: on true the visitor takes the element and must free it, here
    // through kept; on false it must not hold on to the pointer.
    bool visit(Archi_element* e, int32_t flag) override {
      EXPECT_EQ(flag, 0);
      types.push_back(e->get_type());
      if (e->get_type() != 2) return false;
      kept.emplace_back(e);
      return true;
    }
  } visitor;
  EXPECT_TRUE(set.for_each(visitor));
  // Members come in the set's order, and the visitor sees each existing one even after refusing
  // the first.
  EXPECT_EQ(visitor.types, (std::vector<uint32_t>{6, 19, 2})) << "a deleted member is skipped";
  ASSERT_EQ(visitor.kept.size(), 1u);
  EXPECT_EQ(visitor.kept[0]->get_guid(), c);

  struct keep_none : element_visitor {
    bool visit(Archi_element*, int32_t) override { return false; }
  } none;
  EXPECT_FALSE(set.for_each(none)) << "none kept";
}

// Lists the host hands out short are read by whole 16-byte entries within their handles.
TEST_F(element_sets, short_guid_lists_are_read_by_whole_entries) {
  Archi_element_set set(host_set({element(0)->get_guid(), element(1)->get_guid()}));
  // Two GUIDs take 32 bytes; 9 less leaves 23, which holds one whole entry.
  host().short_answer("element_set_get_data", 9);
  ASSERT_TRUE(set.load());
  EXPECT_EQ(set.members(), (std::vector{element(0)->get_guid()}));

  // The first element is now in two sets, so the find answer is 32 bytes; one less leaves a single
  // whole GUID.
  host_set({element(0)->get_guid()});
  host().short_answer("element_set_find", 1);
  Archi_plan plan(nullptr, 0, true);
  std::vector<Archi_element_set> out;
  EXPECT_EQ(plan.get_element_sets(out, element(0)), 1);
}

}  // namespace
