// The drafting memo mixins (cut line, text, dimension points, spline and group) through
// test-local element classes over elements of their types in the simulated store.
#include <gmock/gmock.h>

#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "kit/fault_sweep.h"
#include "memo_classes.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace memo_classes;
using testkit::bytes_of;
using testkit::handed_memo;
using testkit::values_of;
using xy = std::array<double, 2>;
using ::testing::ElementsAre;
namespace eh = host::element_header;
namespace em = host::element_memo;

using point_list = std::vector<std::array<double, 3>>;

// Turns a path into plain triples that gmock can compare and print. Arc angles and the closed flag
// are left out, so a test that cares about closing checks is_closed itself.
point_list points_of(const Archi_path& path) {
  point_list out;
  for (int32_t i = 0; i < path.point_count(); ++i)
    out.push_back({path[i]->x(), path[i]->y(), path[i]->z()});
  return out;
}

// Keeps the points in the order given and leaves the path open unless asked. Tests pass a z such
// as 5 here to show what becomes of it in the host's two-number coordinates.
Archi_path path_of(const point_list& points, bool closed = false) {
  Archi_path p(5, closed);
  for (const auto& q : points) p.add_point({q[0], q[1], q[2]});
  return p;
}

// Only the type and the layer are set. A test that needs a point count in the record sets it on
// the returned copy, as seed_cut_plane does.
host::element_record record_of(uint32_t type) {
  host::element_record r;
  r.set<eh::type>(type);
  r.set<eh::layer>(1);
  return r;
}

class drafting_memos_test : public testkit::element_fixture {
 protected:
  // The element stands for one the store already holds, so its first data access can fetch the
  // memo from the host.
  template <class E>
  std::unique_ptr<E> wrap(const hostsim::stored_element& e) {
    return std::make_unique<E>(e.record.full(), &plan_);
  }
  // No stored element stands behind this one until create is called. Tests use it to hand a memo
  // of their own straight to the read and write methods.
  template <class E>
  std::unique_ptr<E> fresh(uint32_t type) {
    return std::make_unique<E>(record_of(type), &plan_);
  }
  // The elements are given this plan's address. As a fixture member it outlives the wrappers a
  // test body makes.
  Archi_plan plan_{nullptr, 0, true};
};

// ---- The cut line ----

class drafting_memos_cut_line : public drafting_memos_test {
 protected:
  // A cut plane whose coordinate part and cut-line block differ: the reader takes the block.
  const hostsim::stored_element& seed_cut_plane(uint16_t count, const std::vector<xy>& block) {
    // The count travels in the record and the points in the memo, so a test can make the two
    // disagree.
    host::element_record r = record_of(25);
    r.set<cut_plane::count_field>(count);
    hostsim::memo_parts parts;
    // A 9 in a result would show that the points came from this part.
    parts[em::coords::offset] = bytes_of(std::vector<xy>{{9, 9}, {9, 9}, {9, 9}});
    parts[em::cut_line::offset] = bytes_of(block);
    return seed(25, r, parts);
  }
};

TEST_F(drafting_memos_cut_line, reads_the_counted_points_from_the_block_in_order_at_z_0) {
  // The block has no unused leading element: with a count of 3 the line is made of elements 0, 1
  // and 2, and {7, 7} at element 3 stays out.
  auto e = wrap<cut_plane>(seed_cut_plane(3, {{1, 2}, {1, 2}, {3, 4}, {7, 7}}));
  const Archi_path* line = e->get_path();
  ASSERT_NE(line, nullptr);
  EXPECT_THAT(points_of(*line),
              ElementsAre(std::array<double, 3>{1, 2, 0}, std::array<double, 3>{1, 2, 0},
                          std::array<double, 3>{3, 4, 0}))
      << "duplicates kept, the fourth coordinate not counted";
  EXPECT_FALSE(line->is_closed());
}

TEST_F(drafting_memos_cut_line, a_count_or_block_that_cannot_give_the_line_keeps_the_old_one) {
  struct row {
    const char* label;
    uint16_t count;
    std::optional<std::vector<xy>> block;  // none: no pointer
  };
  // The last row counts 3 points, which take 48 bytes at 16 each, while its block holds 32.
  const row rows[] = {
      {"count_0", 0, std::vector<xy>{{1, 1}}},
      {"no_block", 2, std::nullopt},
      {"block_short_of_the_count", 3, std::vector<xy>{{1, 1}, {2, 2}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    hostsim::memo_parts parts;
    if (r.block) parts[em::cut_line::offset] = bytes_of(*r.block);
    handed_memo memo(parts);
    auto e = fresh<cut_plane>(25);
    // A line set beforehand shows whether a failed read left the held line alone.
    e->set_path(path_of({{5, 6, 0}}));
    EXPECT_FALSE(e->read_path(r.count, memo.get()));
    // held_path looks at the line without loading it, whereas get_path may go to the host and so
    // hide what read_path did.
    EXPECT_THAT(points_of(e->held_path()), ElementsAre(std::array<double, 3>{5, 6, 0}));
  }
}

TEST_F(drafting_memos_cut_line, writes_its_points_from_element_0_with_the_count) {
  auto e = fresh<cut_plane>(25);
  host::element_memo_record memo;
  // The 7 is a value this path cannot produce, so finding it again proves that a refused write
  // leaves the count alone.
  uint16_t count = 7;
  EXPECT_FALSE(e->write_path(count, memo)) << "no point";
  EXPECT_EQ(count, 7);
  EXPECT_EQ(memo, host::element_memo_record());

  e->set_path(path_of({{1, 2, 5}, {3, 4, 5}, {5, 6, 5}}));
  ASSERT_TRUE(e->write_path(count, memo));
  EXPECT_EQ(count, 3);
  HostHandle h = memo.get<em::coords>();
  // Three points of two doubles make 48 bytes. The z of 5 is dropped, and no unused element goes
  // in front as it does in the polyline's array.
  ASSERT_EQ(BMGetHandleSize(h), 48);
  EXPECT_THAT(values_of<xy>(std::vector<unsigned char>(*h, *h + 48)),
              ElementsAre(xy{1, 2}, xy{3, 4}, xy{5, 6}));
  // After a successful write the handles in the memo are the caller's to dispose of.
  host_dispose_element_memo(memo.data());

  // The first allocation is the one for the points. When it fails the memo holds no coordinates,
  // so there is nothing to dispose of afterwards.
  hostsim::memory::fail_allocation(1);
  EXPECT_FALSE(e->write_path(count, memo));
  EXPECT_EQ(memo.get<em::coords>(), nullptr);
}

TEST_F(drafting_memos_cut_line, clear_path_empties_the_line_and_the_next_access_reads_the_host) {
  auto e = wrap<cut_plane>(seed_cut_plane(2, {{1, 0}, {2, 0}}));
  ASSERT_NE(e->get_path(), nullptr);
  // This point exists only in the wrapper. The count of 2 after clear_path shows that the edit was
  // dropped and the host's two points came back.
  e->get_path()->add_point({8, 8, 0});
  e->clear_path();
  EXPECT_FALSE(e->loaded());
  EXPECT_EQ(e->held_path().point_count(), 0);
  EXPECT_EQ(e->get_path()->point_count(), 2) << "read again";
}

TEST_F(drafting_memos_cut_line, a_marker_created_through_the_host_reads_back_equal) {
  // Both types go through the same class, so each must survive the full round trip.
  for (uint32_t type : {25u, 33u}) {
    SCOPED_TRACE(type);
    auto e = fresh<cut_plane>(type);
    e->set_path(path_of({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
    EXPECT_TRUE(e->memo_load()) << "a new marker with a point is loaded";
    ASSERT_TRUE(e->create(&plan_));
    EXPECT_EQ(e->record().get<cut_plane::count_field>(), 3);

    const hostsim::stored_element* s = store().find(e->get_guid());
    ASSERT_NE(s, nullptr);
    // write_path fills the coords part but the reader takes the cut-line block. The round trip
    // works because the store holds the same bytes under both.
    EXPECT_EQ(s->memo.at(em::cut_line::offset), s->memo.at(em::coords::offset));
    auto back = wrap<cut_plane>(*s);
    ASSERT_NE(back->get_path(), nullptr);
    EXPECT_EQ(points_of(*back->get_path()), points_of(*e->get_path()));

    // reload drops the held line instead of fetching it at once; get_path then brings the three
    // points in.
    ASSERT_TRUE(back->reload());
    EXPECT_EQ(back->held_path().point_count(), 0) << "empty until the next access";
    EXPECT_EQ(back->get_path()->point_count(), 3);
  }
}

TEST(drafting_memos_cut_line_sweep,
     a_failing_host_call_or_allocation_reads_false_and_leaks_nothing) {
  // The sweeps run this with a different host call or allocation failing each time, so it builds
  // its element, plan and wrapper anew on the host it is given.
  const auto session = [](hostsim::Host& h) {
    host::element_record r = record_of(25);
    r.set<cut_plane::count_field>(2);
    hostsim::memo_parts parts;
    parts[em::coords::offset] = bytes_of(std::vector<xy>{{1, 0}, {2, 0}});
    parts[em::cut_line::offset] = parts[em::coords::offset];
    const auto& s = h.elements().add(r, parts);
    Archi_plan plan(nullptr, 0, true);
    cut_plane e(s.record.full(), &plan);
    const bool read = e.memo_read();
    // Answer and contents must agree in each run: true with both points held, or false without
    // them.
    EXPECT_EQ(read, e.held_path().point_count() == 2);
  };
  // The 50 caps the number of runs. The lower bound guards against a session that ends early and
  // leaves the sweep with hardly anything to fail.
  EXPECT_GT(testkit::sweep_host_calls(session, 50), 2u);
  EXPECT_GT(testkit::sweep_allocations(session, 50), 2u);
}

// ---- The text ----

class drafting_memos_text : public drafting_memos_test {};

TEST_F(drafting_memos_text, abc_is_written_as_four_bytes_and_read_back) {
  auto e = fresh<text_block>(15);
  e->set_text("abc");
  ASSERT_TRUE(e->create(&plan_));
  const hostsim::stored_element* s = store().find(e->get_guid());
  // The ending zero is part of the stored bytes, so three characters take four; reading drops it
  // again.
  EXPECT_EQ(s->memo.at(em::text::offset), (std::vector<unsigned char>{'a', 'b', 'c', 0}));

  auto back = wrap<text_block>(*s);
  ASSERT_NE(back->get_text(), nullptr);
  EXPECT_EQ(*back->get_text(), "abc");
}

TEST_F(drafting_memos_text, read_text_stops_at_the_first_zero_or_takes_the_whole_handle) {
  struct row {
    const char* label;
    std::optional<std::vector<unsigned char>> handle;
    std::string text;
  };
  // The handle's size bounds the read when there is no zero, as in "xyz". An empty or absent
  // handle still counts as a good read and replaces the old text with an empty one.
  const row rows[] = {
      {"first_zero", std::vector<unsigned char>{'a', 'b', 0, 'c', 0}, "ab"},
      {"no_zero", std::vector<unsigned char>{'x', 'y', 'z'}, "xyz"},
      {"empty_handle", std::vector<unsigned char>{}, ""},
      {"no_handle", std::nullopt, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    hostsim::memo_parts parts;
    // This part has nothing to do with text. It is there to show that read_text releases the whole
    // memo and not just the handle it used.
    parts[em::gables::offset] = std::vector<unsigned char>(88, 1);
    if (r.handle) parts[em::text::offset] = *r.handle;
    handed_memo memo(parts);
    auto e = fresh<text_block>(15);
    e->set_text("old");
    EXPECT_TRUE(e->read_text(memo.get()));
    EXPECT_EQ(e->held_text(), r.text);
    EXPECT_EQ(memo.get(), host::element_memo_record()) << "released, every part";
  }
}

TEST_F(drafting_memos_text, an_empty_set_text_keeps_the_text_and_write_clears_the_memo_first) {
  auto e = fresh<text_block>(15);
  e->set_text("kept");
  // An empty argument is ignored, so set_text cannot be used to clear a text.
  e->set_text("");
  EXPECT_EQ(e->held_text(), "kept");

  host::element_memo_record memo;
  // write_text zeroes the memo without freeing what it held. The test therefore keeps its own copy
  // of the handle and kills it below; a caller must dispose of a filled memo before passing it in.
  HostHandle other = BMAllocateHandle(8, 2, 0);
  memo.set<em::gables>(other);
  ASSERT_TRUE(e->write_text(memo));
  EXPECT_EQ(memo.get<em::gables>(), nullptr) << "the whole memo is zeroed first";
  BMKillHandle(&other);
  // "kept" is four characters and the ending zero makes five.
  EXPECT_EQ(BMGetHandleSize(memo.get<em::text>()), 5);
  host_dispose_element_memo(memo.data());

  hostsim::memory::fail_allocation(1);
  EXPECT_FALSE(e->write_text(memo));
  EXPECT_EQ(memo, host::element_memo_record());
}

// ---- Dimension points ----

class drafting_memos_dimension : public drafting_memos_test {
 protected:
  // Every byte carries the mark, so looking at the first byte is enough to tell which record a
  // point came from.
  static host::dimension_point_record point_record(unsigned char mark) {
    host::dimension_point_record r;
    std::memset(r.data(), mark, r.size);
    return r;
  }
  // Lays the marked records end to end as in a host handle. The extra bytes stand for a record
  // that was cut off at the end.
  static std::vector<unsigned char> records(std::initializer_list<unsigned char> marks,
                                            std::size_t extra = 0) {
    std::vector<unsigned char> out;
    for (unsigned char m : marks) {
      const auto r = point_record(m);
      out.insert(out.end(), r.data(), r.data() + r.size);
    }
    out.insert(out.end(), extra, 0xEE);
    return out;
  }
};

TEST_F(drafting_memos_dimension, read_points_takes_whole_records_as_counted_or_all_for_0) {
  struct row {
    const char* label;
    uint32_t count;
    std::vector<unsigned char> handle;
    std::vector<unsigned char> marks;
  };
  // A record is 344 bytes, a third of 1032. Two records and 100 bytes give 788, which holds two
  // whole ones. In the last row 988 bytes also hold two, so a count of 5 is cut down to 2.
  const row rows[] = {
      {"count_0_over_1032_bytes", 0, records({1, 2, 3}), {1, 2, 3}},
      {"count_0_a_part_record_left_out", 0, records({1, 2}, 100), {1, 2}},
      {"count_below_the_records", 2, records({1, 2, 3}), {1, 2}},
      {"count_past_the_handle", 5, records({4, 5}, 300), {4, 5}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    handed_memo memo({{em::dimension_points::offset, r.handle}});
    auto e = fresh<dimension>(11);
    EXPECT_TRUE(e->read_points(memo.get(), r.count));
    std::vector<unsigned char> marks;
    for (int32_t i = 0; i < e->point_count(); ++i) marks.push_back(e->point(i).record().data()[0]);
    EXPECT_EQ(marks, r.marks);
  }
  handed_memo none;
  auto e = fresh<dimension>(11);
  // The point added here must be gone after the read: a memo without a handle means an empty list,
  // not a failure.
  e->add_point(Archi_dimension_point(point_record(9)));
  EXPECT_TRUE(e->read_points(none.get(), 0));
  EXPECT_FALSE(e->has_points()) << "no handle: no points";
}

TEST_F(drafting_memos_dimension, outside_indices_give_the_shared_empty_point) {
  auto e = fresh<dimension>(11);
  e->add_point(Archi_dimension_point(point_record(1)));
  e->add_point(Archi_dimension_point(point_record(2)));
  // Addresses are compared because two separate empty points would also be equal by value. With
  // two points held, index 2 is the first one past the end.
  Archi_dimension_point& below = e->point(-1);
  EXPECT_EQ(&below, &e->point(2));
  EXPECT_EQ(below.record(), host::dimension_point_record());
  EXPECT_EQ(e->point(1).record().data()[0], 2);

  EXPECT_FALSE(e->remove_point(2));
  EXPECT_FALSE(e->remove_point(-1));
  EXPECT_TRUE(e->remove_point(0));
  EXPECT_EQ(e->point(0).record().data()[0], 2) << "later points move up";
}

TEST_F(drafting_memos_dimension, adding_a_point_loads_the_dimension_whatever_the_load_said) {
  const auto& s = seed(11, record_of(11), {{em::dimension_points::offset, records({1})}});
  auto e = wrap<dimension>(s);
  // The host refuses the memo, so the stored point marked 1 never reaches the wrapper.
  host().inject({"element_get_memo", std::nullopt, 0, host::err_generic});
  EXPECT_TRUE(e->add_point(Archi_dimension_point(point_record(7))));
  EXPECT_TRUE(e->loaded());
  EXPECT_EQ(e->point_count(), 1);
  host().clear_faults();

  // The store sends just the point that was added. The host's record 1 is replaced by record 7 and
  // not joined with it, because the refused load left nothing to join.
  ASSERT_TRUE(e->store(nullptr, nullptr));
  EXPECT_EQ(e->record().get<dimension::count_field>(), 1u);
  EXPECT_EQ(store().find(e->get_guid())->memo.at(em::dimension_points::offset), records({7}));
}

// ---- Spline and group ----

class drafting_memos_no_data : public drafting_memos_test {};

TEST_F(drafting_memos_no_data, a_spline_or_group_never_loads_and_writes_the_hosts_own_memo) {
  const hostsim::memo_parts held = {{em::coords::offset, std::vector<unsigned char>(48, 3)}};
  for (uint32_t type : {23u, 28u}) {
    SCOPED_TRACE(type);
    // Both classes are handled through the Archi_memo base here, which is why the element methods
    // further down need a dynamic_cast to Archi_element.
    const auto make = [&](const host::element_record& r) -> std::unique_ptr<Archi_memo> {
      if (type == 23) return std::make_unique<spline>(r, &plan_);
      return std::make_unique<group>(r, &plan_);
    };
    auto stored = make(seed(type, record_of(type), held).record.full());
    auto fresh_one = make(record_of(type));
    for (Archi_memo* m : {stored.get(), fresh_one.get()}) {
      // With no data of its own the class answers false to both calls and leaves the memo blank.
      // The store below must still keep the 48 bytes the host had.
      EXPECT_FALSE(m->memo_load());
      host::element_memo_record memo;
      EXPECT_FALSE(m->memo_fill(memo));
      EXPECT_EQ(memo, host::element_memo_record());
    }

    auto* element = dynamic_cast<Archi_element*>(stored.get());
    ASSERT_TRUE(element->store(nullptr, nullptr));
    EXPECT_EQ(store().find(element->get_guid())->memo, held) << "the host's memo went back";

    auto* made = dynamic_cast<Archi_element*>(fresh_one.get());
    ASSERT_TRUE(made->create(&plan_));
    EXPECT_TRUE(store().find(made->get_guid())->memo.empty()) << "a new one has none";
  }
}

}  // namespace
