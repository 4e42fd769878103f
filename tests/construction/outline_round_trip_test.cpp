// End to end through the simulated host: a slab with a hole and an arc edge created by the
// add-on, a roof with its edges created in the host, each read back by a fresh wrapper from the
// plan; and fault sweeps over a slab's create and a roof's reload and read.
#include <gmock/gmock.h>

#include "framework/construction/roof.h"
#include "framework/construction/slab.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "kit/fault_sweep.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
namespace eh = host::element_header;

const contour_list holed_and_curved = {
    {{0, 0}, {8, 0, 0, 0.75}, {8, 5}, {0, 5, 0, -1.5}},
    {{2, 2}, {2, 3}, {3, 3, 0, 0.25}, {3, 2}},
};

class slab_element_round_trip : public element_fixture {
 protected:
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(slab_element_round_trip, a_created_slab_reads_back_from_the_plan) {
  Archi_slab slab;
  slab.set_polygon(polygon_of(holed_and_curved));
  ASSERT_TRUE(slab.create(&plan_));
  ASSERT_NE(slab.get_index(), 0);
  const auto* stored = store().find(slab.get_guid());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(host::polygon_counts_record(stored->record.full().data() + host::slab::counts_offset),
            counts_of(10, 2, 3));
  EXPECT_EQ(slab.record().get<host::slab::height>(), 0.3);

  auto fresh = plan_.get_element(slab.get_guid(), host::slab::type);
  auto* back = dynamic_cast<Archi_slab*>(fresh.get());
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->loaded());
  ASSERT_NE(back->get_polygon(), nullptr);
  EXPECT_EQ(contours_of(*back->get_polygon()), holed_and_curved);
  EXPECT_TRUE(back->get_polygon()->get_hole(1).is_hole());
}

class roof_element_round_trip : public element_fixture {
 protected:
  Archi_plan plan_{nullptr, 0, true};
};

// A new roof never counts as loaded, so the add-on cannot create one with an outline: the host
// does, and the add-on reads it, changes its outline and stores it.
TEST_F(roof_element_round_trip, a_roof_made_in_the_host_reads_back_with_its_edges) {
  held_memo<Archi_roof_memo> w(true);
  w.set_polygon(polygon_of(holed_and_curved));
  for (unsigned char b : {0x11, 0x22, 0x33}) {
    host::roof_edge_record e;
    std::memset(e.data(), b, e.size);
    w.edges().push_back(e);
  }
  host::element_record r;
  r.set<eh::type>(host::roof::type);
  ASSERT_EQ(host_element_get_defaults(r.data(), nullptr), host::no_error);
  host::polygon_counts_record counts;
  {
    handed_memo m;
    ASSERT_TRUE(w.write_roof(counts, m.get()));
    std::memcpy(r.data() + host::roof::counts_offset, counts.data(), counts.size);
    ASSERT_EQ(host_element_create(r.data(), m.get().data()), host::no_error);
  }

  auto fresh = plan_.get_element(r.get<eh::guid>(), host::roof::type);
  Archi_roof* roof = Archi_roof::cast(fresh.get());
  ASSERT_NE(roof, nullptr);
  ASSERT_NE(roof->get_polygon(), nullptr);
  EXPECT_EQ(contours_of(*roof->get_polygon()), holed_and_curved);
  EXPECT_EQ(roof->edges(), w.edges());
  EXPECT_EQ(double(roof->pitch()), r.get<host::roof::pitch>());

  // Changed in place and stored, the next fresh wrapper reads the change.
  roof->get_polygon()->remove_hole(1);
  roof->edges().pop_back();
  ASSERT_TRUE(roof->store(nullptr, nullptr));
  auto again = plan_.get_element(r.get<eh::guid>(), host::roof::type);
  ASSERT_NE(Archi_roof::cast(again.get())->get_polygon(), nullptr);
  EXPECT_EQ(contours_of(*Archi_roof::cast(again.get())->get_polygon()),
            contour_list{holed_and_curved[0]});
  EXPECT_EQ(Archi_roof::cast(again.get())->edges().size(), 2u);
}

// ---------------------------------------------------------------- fault sweeps

constexpr uint64_t most_runs = 200;

void slab_create(hostsim::Host&) {
  const Archi_polygon outline = polygon_of(holed_and_curved);
  if (host_undo_open(u"Sweep") != host::no_error) return;
  {
    Archi_plan plan(nullptr, 0, true);
    Archi_slab slab;
    slab.set_polygon(outline);
    const bool made = slab.create(&plan);
    EXPECT_EQ(contours_of(slab.held_polygon()), holed_and_curved);
    EXPECT_EQ(made, slab.get_index() != 0);
  }
  host_undo_close();
}

// A roof whose outline was read once, reloaded and read again over a new outline in the host:
// it holds the new outline, or on failure the old one.
void roof_reload_and_read(hostsim::Host& h) {
  const contour_list first = {{{0, 0}, {4, 0}, {4, 4}}};
  auto stored_record = [](const outline_arrays& a) {
    host::element_record r;
    r.set<eh::type>(host::roof::type);
    std::memcpy(r.data() + host::roof::counts_offset, counts_of(a).data(), 24);
    return r;
  };
  outline_arrays before = outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}});
  before.edges = std::vector<unsigned char>(32, 0x44);
  auto& e = h.elements().add(stored_record(before), to_parts(before));
  Archi_plan plan(nullptr, 0, true);
  Archi_roof roof(e.record, &plan, nullptr);
  if (!roof.get_polygon()) {
    EXPECT_FALSE(roof.has_polygon());
    return;
  }
  EXPECT_EQ(contours_of(roof.held_polygon()), first);

  outline_arrays after =
      outline_arrays().contour({{0, 0}, {8, 0}, {8, 5}, {0, 5}}).contour({{2, 2}, {2, 3}, {3, 3}});
  after.edges = std::vector<unsigned char>(48, 0x55);
  hostsim::stored_element* s = h.elements().find(e.guid());
  s->memo = to_parts(after);
  s->record = stored_record(after);
  roof.reload();
  if (roof.memo_reload()) {
    EXPECT_EQ(contours_of(roof.held_polygon()),
              (contour_list{{{0, 0}, {8, 0}, {8, 5}, {0, 5}}, {{2, 2}, {2, 3}, {3, 3}}}));
    EXPECT_EQ(roof.edges().size(), 3u);
  } else {
    EXPECT_EQ(contours_of(roof.held_polygon()), first);
    EXPECT_FALSE(roof.loaded());
  }
}

TEST(slab_element_fault_sweep, a_create_failing_at_each_host_call) {
  EXPECT_GT(sweep_host_calls(slab_create, most_runs), 10u);
}

TEST(slab_element_fault_sweep, a_create_failing_at_each_allocation) {
  EXPECT_GT(sweep_allocations(slab_create, most_runs), 2u);
}

TEST(roof_element_fault_sweep, a_reload_and_read_failing_at_each_host_call) {
  EXPECT_GT(sweep_host_calls(roof_reload_and_read, most_runs), 10u);
}

TEST(roof_element_fault_sweep, a_reload_and_read_failing_at_each_allocation) {
  EXPECT_GT(sweep_allocations(roof_reload_and_read, most_runs), 4u);
}

}  // namespace
