// The drawing against the simulated host's store: the walk, lookups and the list neig, the
// neig list from the selection, what creation and change send, and the database requests.
#include <gmock/gmock.h>

#include <algorithm>
#include <bit>

#include "element_support.h"
#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
using namespace element_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace eh = host::element_header;

// The type number under which the store keeps the elements that seed_line makes.
constexpr uint32_t line = 19;

class drawing_test : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    // Calls are counted from the log, so it has to be on before a test makes its plan.
    host().set_call_log(true);
  }
  // The types whose elements were counted since the last look, in order.
  std::vector<uint32_t> counted() { return args_of("element_count"); }
  // The first ten characters of a logged call are its first argument in hexadecimal: "0x00000013"
  // gives 19. The look moves seen_ to the end of the log, so calls of other operations made in
  // between are passed over too and cannot be asked for afterwards.
  std::vector<uint32_t> args_of(const std::string& op) {
    std::vector<uint32_t> out;
    for (std::size_t i = seen_; i < host().calls().size(); ++i)
      if (host().calls()[i].op == op)
        out.push_back(uint32_t(std::stoul(host().calls()[i].args.substr(0, 10), nullptr, 16)));
    seen_ = host().calls().size();
    return out;
  }
  // Used just before the step under test, so that the host calls of the setup are not counted.
  void forget_calls() { seen_ = host().calls().size(); }
  // Each look starts where the last one ended. A second question in a row counts just the calls
  // made since the first, which is how the cache test gets 1 twice.
  int calls_of(const std::string& op) {
    int n = 0;
    for (std::size_t i = seen_; i < host().calls().size(); ++i) n += host().calls()[i].op == op;
    seen_ = host().calls().size();
    return n;
  }
  // Selects the elements in the host.
  void select(std::initializer_list<host::guid> guids) {
    // The elements are selected one by one, so the order of the guids becomes the order of the
    // selection and later of the list walk.
    for (const auto& g : guids) {
      host::neig_record n;
      n.set<host::neig::type>(40);
      n.set<host::neig::guid>(g);
      store().select(n, true);
    }
  }
  // Index in the host's call log of the first call not yet looked at. args_of, calls_of and
  // forget_calls share it.
  std::size_t seen_ = 0;
};

// ---- The walk ----

class drawing_walk_test : public drawing_test {
 protected:
  // Leaves two lines that a walk can stop on, at indices 1 and 3, and three elements whose types
  // have no class and must be passed over.
  void SetUp() override {
    drawing_test::SetUp();
    seed(31);  // a type without an element class
    l1 = seed_line(0, 0, 1, 0).guid();
    seed_line(0, 0, 2, 0);
    l3 = seed_line(0, 0, 3, 0).guid();
    // Removing the second line leaves a hole: the third keeps index 3 and the host still counts 3
    // for the type.
    store().remove(*store().find(line, 2));
    seed(27);
    seed(34);  // above 27, without an element class
  }
  // Reads the guid at each stop before stepping on. The walk ends at the first false, and the plan
  // then still holds the last element.
  std::vector<host::guid> walk_forward(Archi_drawing& d) {
    std::vector<host::guid> out;
    for (bool on = d.first(); on; on = d.next()) out.push_back(d.current_record().get<eh::guid>());
    return out;
  }
  // The lines at index 1 and index 3, known by guid so that the tests do not depend on where the
  // records lie in the store.
  host::guid l1, l3;
};

TEST_F(drawing_walk_test, first_and_next_visit_types_in_order_and_skip_holes_and_classless_types) {
  Archi_plan plan(nullptr, 0, true);
  forget_calls();
  EXPECT_THAT(walk_forward(plan), ElementsAre(l1, l3));
  // A type may show up more than once, since the plan asks for its count again at a step. The
  // check is therefore for sorted order and not for distinct values.
  std::vector<uint32_t> types = counted();
  EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
  EXPECT_EQ(types.back(), 42u) << "the walk ends after type 42";
  EXPECT_EQ(plan.current_type(), line) << "an ended walk keeps the last element";
  // Position is the host's index within the type. The second stop of the walk is at 3, not 2,
  // because of the hole.
  EXPECT_EQ(plan.position(), 3u);
}

// The third argument decides whether the constructor moves to the first element. With true, as in
// the other tests, the plan starts nowhere and has type 0.
TEST_F(drawing_walk_test, a_plan_made_without_the_flag_stands_on_the_first_element) {
  Archi_plan plan(nullptr, 0, false);
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l1);
  EXPECT_EQ(plan.position(), 1u);
}

TEST_F(drawing_walk_test, last_starts_at_type_27_and_walks_back) {
  Archi_plan plan(nullptr, 0, true);
  forget_calls();
  ASSERT_TRUE(plan.last());
  // Type 27 has an element but no class for it, so last moves down through the types until it
  // reaches the lines and takes the highest index there.
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l3);
  std::vector<uint32_t> types = counted();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), 27u);
  EXPECT_LE(*std::max_element(types.begin(), types.end()), 27u) << "never above 27";
  ASSERT_TRUE(plan.previous());
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l1);
  // A step back that finds nothing leaves the cursor on l1, so the plan still has a valid element
  // after the walk has run out.
  EXPECT_FALSE(plan.previous()) << "no element of a class before it";
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l1);
}

TEST_F(drawing_walk_test, a_filter_type_ends_next_at_that_types_end) {
  Archi_plan plan(nullptr, 0, true);
  // The second argument is the filter type. The call also moves to the first match, so no first()
  // is needed after it.
  ASSERT_TRUE(plan.begin_enumeration(0, line, nullptr, 0));
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l1);
  forget_calls();
  ASSERT_TRUE(plan.next());
  EXPECT_FALSE(plan.next());
  // One count for each next: the first step goes from 1 over the hole to 3, the second finds that
  // 3 was the end.
  EXPECT_THAT(counted(), ElementsAre(line, line)) << "no other type is asked";
  EXPECT_FALSE(plan.begin_enumeration(0, 5, nullptr, 0)) << "a filter type without elements";
}

TEST_F(drawing_walk_test, go_to_restricts_later_steps_to_the_elements_type) {
  Archi_plan plan(nullptr, 0, true);
  // Giving a type to go_to also sets the filter type, so the steps that follow stay among the
  // lines.
  ASSERT_TRUE(plan.go_to(1, line));
  EXPECT_EQ(plan.filter_type(), line);
  ASSERT_TRUE(plan.next());
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l3);
  EXPECT_FALSE(plan.next());
  EXPECT_FALSE(plan.go_to(2, 0)) << "the hole";
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l3) << "a refused read leaves the cursor";
  ASSERT_TRUE(plan.go_to_guid(l1, 0));
  EXPECT_EQ(plan.position(), 1u);
}

TEST_F(drawing_walk_test, go_to_without_a_type_finds_nothing_before_the_walk_has_one) {
  Archi_plan plan(nullptr, 0, true);
  // Type 0 falls back on the cursor's type, and a plan that has not moved yet has none. Both
  // lookups below fail for that reason, though l1 is in the store.
  ASSERT_EQ(plan.current_type(), 0u);
  EXPECT_FALSE(plan.go_to(1, 0)) << "no type to look the index up in";
  EXPECT_FALSE(plan.go_to_guid(l1, 0));
  EXPECT_EQ(plan.current_record().get<eh::guid>(), host::guid()) << "the cursor stands nowhere";
  EXPECT_EQ(plan.filter_type(), 0u);
}

// A filter object: accepts lines longer than a length; counts what it was asked.
class longer_than : public Screen_elem {
 public:
  // The plan takes ownership of the filter, so the count is kept outside through a pointer that
  // the test can still read.
  explicit longer_than(double l, int* asked) : length_(l), asked_(asked) {}
  // The question is counted before the length is looked at, so refused elements count as well. An
  // element that cannot give a length is refused.
  bool accept(Archi_element& e) override {
    ++*asked_;
    double l = 0;
    return e.get_length(l) && l > length_;
  }

 private:
  double length_;
  int* asked_;
};

TEST_F(drawing_walk_test, a_filter_object_is_asked_for_every_element_the_cursor_stops_on) {
  Archi_plan plan(nullptr, 0, true);
  int asked = 0;
  // begin_enumeration walks on until the filter accepts. The first line has length 1 and is
  // refused, the other has length 3, more than 2, and is taken: two questions in all.
  ASSERT_TRUE(plan.begin_enumeration(0, 0, std::make_unique<longer_than>(2, &asked), 0));
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l3);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(plan.next());
  // The plan makes a wrapper for each question and deletes it afterwards, so a filter must not
  // keep a reference to the element it was shown.
  EXPECT_THAT(testkit::live_addon_blocks(), IsEmpty()) << "every asked wrapper is deleted";
}

TEST_F(drawing_walk_test, counting_an_empty_type_turns_the_count_cache_off) {
  Archi_plan plan(nullptr, 0, true);
  ASSERT_TRUE(plan.go_to(1, line));
  forget_calls();
  // Turning the cache on asks for the count at once. The hole is included, so the answer is 3 for
  // two lines, and both get_count calls reuse it.
  EXPECT_EQ(plan.enable_count_cache(), 3u);
  EXPECT_EQ(plan.get_count(), 3u);
  EXPECT_EQ(plan.get_count(), 3u);
  EXPECT_EQ(calls_of("element_count"), 1) << "cached";
  plan.disable_count_cache();
  plan.get_count();
  // With the cache off, this get_count went to the host again. The calls before the last look are
  // not counted twice.
  EXPECT_EQ(calls_of("element_count"), 1);

  Archi_plan empty(nullptr, 0, true);
  EXPECT_FALSE(empty.begin_enumeration(0, 5, nullptr, 0));
  forget_calls();
  EXPECT_EQ(empty.enable_count_cache(), 0u);
  EXPECT_EQ(empty.get_count(), 0u);
  EXPECT_EQ(empty.get_count(), 0u);
  // Three questions make three calls: enable_count_cache and both get_count calls each went to the
  // host.
  EXPECT_EQ(calls_of("element_count"), 3) << "a count of 0 turned caching off";
}

// ---- Lookups ----

TEST_F(drawing_walk_test, get_element_answers_the_hosts_type_and_null_for_the_unknown) {
  Archi_plan plan(nullptr, 0, true);
  // The cursor's type is now 31, so the type 0 in the next call falls back on the wrong type for
  // l3. The wrapper still comes out as a line, because the host's answer decides the class.
  ASSERT_TRUE(plan.go_to(1, 31));  // the cursor stands on the element without a class
  auto e = plan.get_element(l3, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->get_type(), line);
  EXPECT_NE(Archi_line::from_element(e.get()), nullptr);
  EXPECT_EQ(e->get_drawing(), &plan);
  host::guid unknown;
  unknown.bytes[2] = 2;
  EXPECT_EQ(plan.get_element(unknown, line), nullptr);
  EXPECT_EQ(plan.get_element(store().find(27, 1)->guid(), 27), nullptr) << "no class";
  auto at = plan.get_element_at(3, line);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->get_guid(), l3);
  EXPECT_EQ(plan.get_element_at(2, line), nullptr);
  // The take methods put the new wrapper into the caller's pointer. The second call replaces the
  // first wrapper, which the unique_ptr then deletes.
  std::unique_ptr<Archi_element> owner;
  plan.take_element(owner, l1, line);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->get_guid(), l1);
  plan.take_element_at(owner, 3, line);
  EXPECT_EQ(owner->get_guid(), l3);
  Archi_plan no_type(nullptr, 0, true);
  no_type.set_position(0);  // current type 0
  EXPECT_EQ(no_type.get_element(l1, 0), nullptr) << "no type to look in";
}

TEST_F(drawing_walk_test, the_list_neig_goes_only_with_the_element_it_names) {
  // l3 is selected before l1, against the order in the store, so a walk that begins with l3 must
  // be following the list.
  select({l3, l1});
  Archi_plan plan(nullptr, 0, true);
  ASSERT_TRUE(plan.use_selection());
  ASSERT_TRUE(plan.first());
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l3);
  auto current = plan.get_current();
  ASSERT_NE(current->held_neig(), nullptr);
  EXPECT_EQ(current->held_neig()->get<host::neig::guid>(), l3);

  // Asked for by guid, the element still gets the list's neig because the cursor stands on that
  // same guid.
  auto same = plan.get_element(l3, 0);
  ASSERT_NE(same->held_neig(), nullptr);
  EXPECT_EQ(*same->held_neig(), plan.neig_list()[0]);
  // l1 is in the list too, but the cursor is on l3. Handing over the cursor's neig would make this
  // wrapper name the wrong element.
  auto other = plan.get_element(l1, 0);
  EXPECT_EQ(other->held_neig(), nullptr) << "the cursor's neig names another element";
  EXPECT_EQ(other->get_neig().get<host::neig::type>(), 40u) << "built from its own type";
  ASSERT_TRUE(plan.next());
  EXPECT_EQ(plan.current_record().get<eh::guid>(), l1);
  EXPECT_FALSE(plan.next()) << "the list's end";
}

TEST_F(drawing_walk_test, for_each_element_hands_each_wrapper_over_and_deletes_the_refused) {
  struct keep_first : element_visitor {
    std::vector<std::unique_ptr<Archi_element>> kept;
    int seen = 0;
    // The answer decides ownership. With true the visitor has taken the wrapper and must delete
    // it; with false the plan deletes it, so a visitor that refuses must not keep the pointer.
    bool visit(Archi_element* e, int32_t flag) override {
      EXPECT_EQ(flag, 0);
      // seen is 0 for the first wrapper, which is kept. The second finds 1 and is refused, but is
      // still counted.
      if (seen++) return false;
      kept.emplace_back(e);
      return true;
    }
  } visitor;
  Archi_plan plan(nullptr, 0, true);
  ASSERT_TRUE(plan.for_each_element(visitor));
  EXPECT_EQ(visitor.seen, 2);
  ASSERT_EQ(visitor.kept.size(), 1u);
  EXPECT_EQ(visitor.kept[0]->get_guid(), l1);
  EXPECT_EQ(testkit::live_addon_blocks().size(), 1u) << "the refused wrapper is gone";
  // The kept wrapper is released before its element is removed from the store.
  visitor.kept.clear();
  store().remove(*store().find(l1));
  store().remove(*store().find(l3));
  // The elements that are left have types without a class, so nothing is visited and the answer is
  // false.
  EXPECT_FALSE(plan.for_each_element(visitor));
}

// ---- The neig list ----

TEST_F(drawing_test, use_selection_lists_the_hosts_selection) {
  const host::guid a = seed_line(0, 0, 1, 1).guid(), b = seed_line(0, 0, 2, 2).guid();
  Archi_plan plan(nullptr, 0, true);
  EXPECT_FALSE(plan.use_selection()) << "nothing selected";
  EXPECT_FALSE(plan.list_mode());
  EXPECT_EQ(plan.list_count(), 0u);

  forget_calls();
  select({a, b});
  store().set_selection_answer(host::code(0x810600CE));
  // Asking for the count is enough to read the selection in; no use_selection has to come first.
  EXPECT_EQ(plan.list_count(), 2u) << "0x810600CE is success";
  EXPECT_TRUE(plan.list_mode());
  EXPECT_TRUE(plan.use_selection()) << "already listed: nothing asked";
  EXPECT_EQ(calls_of("selection_get"), 1);

  const auto& c = seed_line(0, 0, 3, 3);
  // This line is not selected in the host. Adding it makes the plan's list longer than the
  // selection it was read from.
  Archi_line extra(c.record, &plan, nullptr);
  ASSERT_TRUE(plan.add_to_list(extra));
  ASSERT_EQ(plan.list_count(), 3u);
  EXPECT_EQ(plan.neig_list()[2].get<host::neig::guid>(), c.guid());
  EXPECT_TRUE(plan.commit_list(extra));
  plan.empty_list();
  EXPECT_EQ(plan.list_count(), 0u);
  EXPECT_TRUE(plan.list_mode()) << "emptied, not left";
  // Emptying keeps the plan in list mode with nothing to walk, while leaving ends the mode, so
  // that a later question reads the selection again.
  plan.leave_list();
  EXPECT_FALSE(plan.list_mode());

  store().set_selection_answer(host::err_generic);
  EXPECT_FALSE(plan.use_selection());
  EXPECT_THAT(testkit::live_addon_blocks(), IsEmpty()) << "both handles freed on every way";
  // This clears the selection in the host. Leaving the list above ended only the plan's own list
  // mode.
  plan.clear_selection();
  EXPECT_EQ(store().selection_size(), 0u);
}

TEST_F(drawing_test, a_short_neig_list_is_read_by_whole_neigs) {
  const host::guid a = seed_line(0, 0, 1, 1).guid(), b = seed_line(0, 0, 2, 2).guid();
  select({a, b});
  // Two neigs are selected but the answer is too short for both. The list goes by what is there in
  // full, not by the number selected.
  host().short_answer("selection_get", 1);
  Archi_plan plan(nullptr, 0, true);
  EXPECT_EQ(plan.list_count(), 1u);
  EXPECT_EQ(plan.neig_list()[0].get<host::neig::guid>(), a);
}

TEST_F(drawing_test, add_to_list_outside_list_mode_reads_the_selection_first) {
  const auto& a = seed_line(0, 0, 1, 1);
  const host::guid b = seed_line(0, 0, 2, 2).guid();
  select({b});
  Archi_plan plan(nullptr, 0, true);
  Archi_line line_a(a.record, &plan, nullptr);
  ASSERT_TRUE(plan.add_to_list(line_a));
  // The added line is not selected, so it lands behind the selection: b at 0, then a.
  ASSERT_EQ(plan.neig_list().size(), 2u);
  EXPECT_EQ(plan.neig_list()[0].get<host::neig::guid>(), b);
  EXPECT_EQ(plan.neig_list()[1], line_a.get_neig());
}

// ---- What creation and change send ----

struct sent_subelements {
  // Starts at -1 so that a spy that was never reached differs from one called with a count of 0.
  int32_t count = -1;
  std::vector<host::subelement_record> records;
  bool memo = false;
};
// The spies are plain functions put into a host slot and cannot capture anything, so what they see
// goes into globals.
sent_subelements g_subs;
host::fn::element_create_with_subelements g_real_create_subs = nullptr;

// Copies the records before passing the call on, since the array belongs to the caller and the
// host may write to it. Of the memo only its presence is noted. The real function still runs, so
// the store changes as usual.
int32_t spy_create_subs(host::module_token t, void* record, const void* memo, int32_t count,
                        void* subs) {
  g_subs = {count, {}, memo != nullptr};
  for (int32_t i = 0; i < count; ++i)
    g_subs.records.emplace_back(static_cast<unsigned char*>(subs) + i * host::subelement::size);
  return g_real_create_subs(t, record, memo, count, subs);
}

struct sent_change {
  std::vector<host::element_header_record> headers;
  host::element_record source, mask;
  // Compared with null and never followed, since the memo may be disposed of by the time the test
  // looks.
  const void* memo = nullptr;
};
sent_change g_change;
host::fn::element_change_several g_real_change = nullptr;

int32_t spy_change(host::module_token t, host::handle headers, int32_t count, const void* source,
                   const void* memo, const void* mask) {
  // Cleared first, so that the headers of an earlier call do not pile up.
  g_change = {};
  // The headers lie one after the other behind the handle, 104 bytes apart.
  for (int32_t i = 0; i < count; ++i) g_change.headers.emplace_back(*headers + i * 104);
  g_change.source = host::element_record(source);
  g_change.mask = host::element_record(mask);
  g_change.memo = memo;
  return g_real_change(t, headers, count, source, memo, mask);
}

TEST_F(drawing_test, create_with_markers_sends_the_marker_records_and_their_count) {
  // The real function is fetched before the spy takes its slot, because the spy needs it to pass
  // the call on.
  g_real_create_subs = host_stub<host::fn::element_create_with_subelements>(
      host::slot::element_create_with_subelements);
  redirect(host::slot::element_create_with_subelements, reinterpret_cast<void*>(&spy_create_subs));
  Archi_plan plan(nullptr, 0, true);
  host::element_record owner, first, second;
  owner.set<eh::type>(32);
  first.set<eh::type>(25);
  // A mark in the middle of the record, to recognise the first marker in what was sent.
  first.data()[700] = 7;
  second.set<eh::type>(25);
  host::element_memo_record first_memo, second_memo;

  ASSERT_TRUE(plan.create_with_markers(owner, nullptr, &first, &first_memo, &second, &second_memo));
  ASSERT_EQ(g_subs.count, 1) << "the second marker has no memo flag: one record";
  EXPECT_FALSE(g_subs.memo);
  const auto& s = g_subs.records[0];
  EXPECT_EQ(s.data()[700], 7);
  // The mask behind each marker record is filled with ones. One byte well inside it is looked at
  // as a sample.
  EXPECT_EQ(s.data()[host::subelement::mask_offset + 1234], 0xFF);
  EXPECT_EQ(s.get<host::subelement::kind>(), 1u);
  EXPECT_EQ(s.get<host::subelement::order>(), 0u);
  EXPECT_GT(owner.get<eh::index>(), 0) << "the host's header came back";

  // The flag in the record decides about the second marker. The first one went without it in both
  // calls, and here even without a memo.
  second.set<eh::has_memo>(1);
  // A new owner record is needed, because the first came back with the index of its created
  // element and would now stand for an existing one.
  host::element_record owner2;
  owner2.set<eh::type>(32);
  ASSERT_TRUE(plan.create_with_markers(owner2, nullptr, &first, nullptr, &second, &second_memo));
  ASSERT_EQ(g_subs.count, 2);
  EXPECT_EQ(g_subs.records[1].get<host::subelement::kind>(), 2u);
  EXPECT_EQ(g_subs.records[1].get<host::subelement::order>(), 1u);
  // One marker from the first call and two from the second.
  EXPECT_EQ(store().count(25), 3);
}

TEST_F(drawing_test, change_element_sends_one_header_the_source_the_memo_and_the_mask) {
  g_real_change = host_stub<host::fn::element_change_several>(host::slot::element_change_several);
  redirect(host::slot::element_change_several, reinterpret_cast<void*>(&spy_change));
  const auto& stored = seed_line(0, 0, 1, 1);
  Archi_plan plan(nullptr, 0, true);
  host::element_record rec = stored.record;
  rec.set<host::line::end_x>(5);
  // With three nulls the plan fills in the rest: the record serves as the source, no memo is sent,
  // and the mask covers every byte.
  ASSERT_TRUE(plan.change_element(rec, nullptr, nullptr, nullptr));
  ASSERT_EQ(g_change.headers.size(), 1u);
  EXPECT_EQ(g_change.headers[0], host::element_header_record(rec.data()));
  EXPECT_EQ(g_change.source, rec) << "the source defaults to the record";
  EXPECT_EQ(g_change.memo, nullptr);
  host::element_record all;
  std::memset(all.data(), 0xFF, host::element::size);
  EXPECT_EQ(g_change.mask, all);
  EXPECT_EQ(store().find(stored.guid())->record.get<host::line::end_x>(), 5);

  host::element_record source = rec, mask;
  source.set<host::line::end_y>(9);
  // The mask field is a double, so a double with all its bits set is made for it. Only end_y is
  // then taken from the source.
  host::write<host::line::end_y>(mask.data(), std::bit_cast<double>(~uint64_t(0)));
  host::element_memo_record memo;
  // The has-memo flag goes along with the memo here and stays set for the calls below, where no
  // memo is given.
  rec.set<eh::has_memo>(1);
  ASSERT_TRUE(plan.change_element(rec, &source, &memo, &mask));
  EXPECT_EQ(g_change.source, source);
  EXPECT_EQ(g_change.mask, mask);
  EXPECT_NE(g_change.memo, nullptr);
  EXPECT_EQ(store().find(stored.guid())->record.get<host::line::end_y>(), 9);

  forget_calls();
  ASSERT_TRUE(plan.change_element(rec, nullptr, nullptr, nullptr));
  EXPECT_NE(g_change.memo, nullptr) << "has-memo without a memo: the element's own is read";
  EXPECT_EQ(calls_of("element_get_memo"), 1);
  host().inject({"element_get_memo", std::nullopt, 1, host::err_generic});
  // Cleared so that an empty header list afterwards proves the change call was never reached. The
  // plan reads the element's memo first and gives up when that fails.
  g_change = {};
  EXPECT_FALSE(plan.change_element(rec, nullptr, nullptr, nullptr));
  EXPECT_TRUE(g_change.headers.empty()) << "no memo, no change";
}

TEST_F(drawing_test, create_element_replaces_an_indexed_one_only_after_creating_and_needs_a_memo) {
  Archi_plan plan(nullptr, 0, true);
  host::element_record flagged;
  flagged.set<eh::type>(line);
  flagged.set<eh::has_memo>(1);
  forget_calls();
  // The record says it has a memo but none is passed, so it is refused before the host is asked.
  EXPECT_FALSE(plan.create_element(flagged, nullptr));
  EXPECT_EQ(calls_of("element_create"), 0) << "no host call";

  const auto& stored = seed_line(0, 0, 1, 1);
  const host::guid old = stored.guid();
  const host::element_record before = stored.record;
  // This record carries the index of an element in the store, so creating it means replacing that
  // element.
  host::element_record again = before;
  host().inject({"element_create", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(plan.create_element(again, nullptr));
  EXPECT_NE(store().find(old), nullptr) << "a refused creation keeps the user's element";
  EXPECT_EQ(again, before) << "and the record as it was";

  // Here the creation works and deleting the old element fails. The plan then deletes the new one
  // and restores the record, which leaves the drawing as it was.
  host().inject({"element_delete", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(plan.create_element(again, nullptr));
  EXPECT_NE(store().find(old), nullptr);
  EXPECT_EQ(again, before);
  int live = 0;
  // The count includes holes left by deleted elements, so each index is tried and only those that
  // still give an element are added up.
  for (int32_t i = 1; i <= store().count(line); ++i) live += store().find(line, i) != nullptr;
  EXPECT_EQ(live, 1) << "the old one could not go: the new one went again";

  ASSERT_TRUE(plan.create_element(again, nullptr));
  EXPECT_EQ(store().find(old), nullptr);
  // The old element was still at index 1 when the new one was created, so the new one had to get
  // another index.
  EXPECT_NE(again.get<eh::index>(), 1);
  EXPECT_NE(store().find(again.get<eh::guid>()), nullptr);
}

// A worksheet marker re-created with its marker: when the old one cannot be deleted, the new one
// and the marker it brought go again, so the drawing holds the user's alone.
TEST_F(drawing_test, create_with_markers_takes_its_new_elements_back_when_the_old_one_stays) {
  constexpr uint32_t worksheet = 35, cut_plane = 25;
  // Counts the elements that are really there, as the host's own count also includes the holes.
  auto live = [&](uint32_t type) {
    int n = 0;
    for (int32_t i = 1; i <= store().count(type); ++i) n += store().find(type, i) != nullptr;
    return n;
  };
  Archi_plan plan(nullptr, 0, true);
  host::element_record marker;
  marker.set<eh::type>(cut_plane);
  const host::guid old = seed(worksheet).guid();
  const host::element_record before = store().find(old)->record.full();

  host::element_record again = before;
  // The deletion of the old worksheet is refused once. The deletions that take back the new
  // elements come after it and go through.
  host().inject({"element_delete", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(plan.create_with_markers(again, nullptr, &marker, nullptr, nullptr, nullptr));
  EXPECT_NE(store().find(old), nullptr) << "the user's element stays";
  EXPECT_EQ(again, before) << "and the record as it was";
  EXPECT_EQ(live(worksheet), 1) << "the new one went again";
  EXPECT_EQ(live(cut_plane), 0) << "with its marker";

  // The same record can be used again because the failed attempt put its index and guid back. This
  // time the old worksheet goes and one worksheet with one marker is left.
  ASSERT_TRUE(plan.create_with_markers(again, nullptr, &marker, nullptr, nullptr, nullptr));
  EXPECT_EQ(store().find(old), nullptr);
  EXPECT_NE(store().find(again.get<eh::guid>()), nullptr);
  EXPECT_EQ(live(worksheet), 1);
  EXPECT_EQ(live(cut_plane), 1);
}

TEST_F(drawing_test, memos_defaults_and_parameters) {
  hostsim::memo_parts parts;
  parts[host::element_memo::parameters::offset] = std::vector<unsigned char>(1080, 3);
  const auto& object = seed(6, {}, parts);
  Archi_plan plan(nullptr, 0, true);
  host::element_header_record header = object.record.header();
  host::element_memo_record memo;
  // Reading needs only the header. The handles in the memo are then the caller's, which is why it
  // is disposed of below.
  ASSERT_TRUE(Archi_drawing::read_memo(header, memo, host::element_memo::all_parts));
  EXPECT_NE(memo.get<host::element_memo::parameters>(), nullptr);
  host_dispose_element_memo(memo.data());
  // A header with the memo flag but index 0 belongs to an element not yet in the drawing, so there
  // is no memo to read.
  host::element_header_record new_one;
  new_one.set<eh::has_memo>(1);
  new_one.set<eh::type>(6);
  EXPECT_FALSE(Archi_drawing::read_memo(new_one, memo, host::element_memo::all_parts)) << "index 0";

  host::parameter_editing_record out;
  ASSERT_TRUE(plan.get_parameters(header, out));
  // The parameter handle stays with the caller after the session is closed, and must be killed
  // here.
  HostHandle params = out.get<host::parameter_editing::parameters>();
  EXPECT_EQ(BMGetHandleSize(params), 1080);
  BMKillHandle(&params);
  EXPECT_FALSE(store().editing) << "the session was closed";
  // The read fails while the session is open, so the plan has to close it on this way out as well.
  host().inject({"utility_call", 'GPAR', 1, host::err_generic});
  EXPECT_FALSE(plan.get_parameters(header, out));
  EXPECT_FALSE(store().editing) << "closed after a failed read too";
  host().inject({"utility_call", 'OPAR', 1, host::err_generic});
  forget_calls();
  EXPECT_FALSE(plan.get_parameters(header, out));
  // The single call is the failed 'OPAR'. No session was opened, so there is none to close.
  EXPECT_EQ(calls_of("utility_call"), 1) << "no 'CPAR' after a failed 'OPAR'";

  host::element_record defaults;
  defaults.set<eh::type>(line);
  defaults.set<host::line::pen_b>(6);
  ASSERT_TRUE(plan.set_defaults(defaults, nullptr));
  EXPECT_EQ(store().defaults(line, 0).get<host::line::pen_b>(), 6);
  const auto& l = seed_line(0, 0, 1, 1);
  // One call may take headers of different types, here a line and an object.
  ASSERT_TRUE(plan.delete_elements({l.record.header(), object.record.header()}));
  EXPECT_EQ(store().find(l.guid()), nullptr);
  hostsim::memory::fail_allocation(1);
  EXPECT_FALSE(plan.delete_element(header)) << "no handle: false";
}

// ---- Databases and windows ----

TEST_F(drawing_test, switch_to_plan_and_restore) {
  auto& dbs = store().dbs();
  // The start is a database other than the floor plan, so that both the switch and the way back
  // can be seen.
  dbs.current = dbs.all()[3];
  Archi_plan plan(nullptr, 0, true);
  EXPECT_TRUE(plan.restore_database()) << "nothing marked: nothing to do";
  EXPECT_EQ(dbs.current, dbs.all()[3]);
  ASSERT_TRUE(plan.switch_to_plan());
  EXPECT_EQ(dbs.current, dbs.floor_plan());
  EXPECT_TRUE(plan.switched());
  ASSERT_TRUE(plan.restore_database());
  EXPECT_EQ(dbs.current, dbs.all()[3]);
  // Moves away again without the plan knowing. The second restore still goes to the database
  // marked by the first switch, so restoring does not use the mark up.
  dbs.current = dbs.floor_plan();
  ASSERT_TRUE(plan.restore_database()) << "the mark stays";
  EXPECT_EQ(dbs.current, dbs.all()[3]);
}

TEST_F(drawing_test, show_plan_window_marks_the_switch_only_when_the_host_did_it) {
  auto& dbs = store().dbs();
  dbs.current = dbs.window = dbs.all()[1];
  Archi_plan plan(nullptr, 0, true);
  // The window change is refused, so no switch may be marked; otherwise a later restore_database
  // would go back from a change that never took place.
  host().inject({"action_call", 'CHWD', 1, host::err_generic});
  EXPECT_FALSE(plan.show_plan_window());
  EXPECT_FALSE(plan.switched());
  ASSERT_TRUE(plan.show_plan_window());
  EXPECT_TRUE(plan.switched());
  EXPECT_EQ(dbs.window, dbs.floor_plan());
  ASSERT_TRUE(plan.restore_database());
  EXPECT_EQ(dbs.current, dbs.all()[1]);

  host::database_info_record info;
  ASSERT_TRUE(plan.show_window_by_id(2, dbs.all()[2].id));
  ASSERT_TRUE(plan.get_window_info(info));
  EXPECT_EQ(info.get<host::database_info::id>(), dbs.all()[2].id);
  ASSERT_TRUE(plan.set_database_by_id(10, dbs.all()[3].id));
  ASSERT_TRUE(plan.get_database_info(info));
  EXPECT_EQ(info.get<host::database_info::type>(), 10);
  // The store knows this id, but not together with type 10. Type and id must both fit.
  EXPECT_FALSE(plan.set_database_by_id(10, dbs.all()[1].id)) << "no such database";
}

TEST_F(drawing_test, scale_zoom_id_lists_and_rebuilds) {
  Archi_plan plan(nullptr, 0, true);
  EXPECT_EQ(plan.get_scale(), 100);
  EXPECT_TRUE(plan.set_scale(50));
  EXPECT_EQ(plan.get_scale(), 50);
  // A negative scale is refused and leaves no entry in the request list at the end.
  EXPECT_FALSE(plan.set_scale(-1));
  host().inject({"database_call", 'GSCL', 1, host::err_generic});
  // A failed question gives 0 and not the 50 set before, so a caller can tell it from a real
  // scale.
  EXPECT_EQ(plan.get_scale(), 0);

  // The corners are given at z 5 and come back at z 0, as the zoom box keeps only x and y.
  ASSERT_TRUE(plan.set_zoom(Archi_rect(Archi_point(1, 2, 5), Archi_point(3, 4, 5))));
  Archi_rect box = plan.get_zoom();
  EXPECT_EQ(box.min_corner(), Archi_point(1, 2, 0));
  EXPECT_EQ(box.max_corner(), Archi_point(3, 4, 0));
  ASSERT_TRUE(plan.reset_zoom());
  EXPECT_EQ(plan.get_zoom().max_corner(), Archi_point(20, 20, 0));
  host().inject({"database_call", 'GZOM', 1, host::err_generic});
  // When the host does not answer, the box is empty at the origin instead of the last one known.
  EXPECT_EQ(plan.get_zoom().max_corner(), Archi_point(0, 0, 0));

  // The vector starts with one blank id to show that the ids found are added behind what it
  // already holds.
  std::vector<database_id> ids{database_id{}};
  ASSERT_TRUE(plan.list_ids_gsdi(ids));
  EXPECT_THAT(ids, ElementsAre(database_id{}, store().dbs().all()[1].id, store().dbs().all()[2].id))
      << "appended in order";
  host().short_answer("GSDI", 1);
  ids.clear();
  ASSERT_TRUE(plan.list_ids_gsdi(ids));
  EXPECT_EQ(ids.size(), 1u) << "whole ids within the block";
  store().dbs().id_lists['GWDI'] = {hostsim::make_database_id(4, 4)};
  ids.clear();
  // A list without ids still answers true. The seven calls give two ids in all, so at least five
  // of the lists are empty.
  ASSERT_TRUE(plan.list_ids_gwdi(ids) && plan.list_ids_gd3d(ids) && plan.list_ids_gddi(ids) &&
              plan.list_ids_gedi(ids) && plan.list_ids_gied(ids) && plan.list_ids_gldi(ids) &&
              plan.list_ids_gmdi(ids));
  EXPECT_EQ(ids.size(), 2u);
  host().inject({"database_call", 'GEDI', 1, host::err_generic});
  EXPECT_FALSE(plan.list_ids_gedi(ids));

  EXPECT_EQ(plan.rebuild_database(), host::no_error);
  plan.regenerate();
  EXPECT_TRUE(plan.action_doom());
  // The requests in the order they were sent: one scale change, since -1 left none, then the zoom,
  // its reset, the two rebuilds and the last action.
  EXPECT_THAT(store().dbs().requests,
              ElementsAre("CDRS 50.000000", "SZOM", "SZOM home", "RBDB", "RBLD 1", "DOOM"));
}

}  // namespace
