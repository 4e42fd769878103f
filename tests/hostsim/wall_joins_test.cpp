// The simulated host's join graph: the five lists of a wall's relation record with their flags,
// the connection polygon mitred at a corner, the graph following edits and deletions, a
// neighbourhood question on a large plan, short answers and the release of the record.
#include <gmock/gmock.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/forwarders.h"
#include "host/outline_records.h"
#include "host/wall_records.h"
#include "host/wall_relation_records.h"
#include "hostsim/elements/wall_joins.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"

namespace {

namespace wl = host::wall;
namespace wr = host::wall_relations;
namespace cw = host::connected_wall;
namespace eh = host::element_header;

class wall_joins_host : public testkit::element_fixture {
 protected:
  host::guid wall(double x1, double y1, double x2, double y2, double arc = 0) {
    host::element_record r;
    r.set<eh::type>(wl::type);
    r.set<wl::begin_x>(x1);
    r.set<wl::begin_y>(y1);
    r.set<wl::end_x>(x2);
    r.set<wl::end_y>(y2);
    r.set<wl::arc_angle>(arc);
    r.set<wl::thickness>(0.2);
    r.set<wl::ref_line_location>(1);  // centred
    EXPECT_EQ(host_element_create(r.data(), nullptr), host::no_error);
    names_.push_back(r.get<eh::guid>());
    return r.get<eh::guid>();
  }
  std::string name(const host::guid& g) {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == g) return "w" + std::to_string(i + 1);
    return "?";
  }
  // Each list as "name/flag ...", in the record's order.
  std::vector<std::string> lists(const host::guid& g) {
    wr_record r;
    EXPECT_EQ(host_element_get_relations(g.bytes.data(), 1, r.data()), host::no_error);
    std::vector<std::string> out;
    for (int k = 0; k < 5; ++k) {
      HostHandle h = nullptr;
      int32_t n = 0;
      std::memcpy(&h, r.data() + wr::list_offsets[k], sizeof h);
      std::memcpy(&n, r.data() + wr::count_offsets[k], sizeof n);
      std::string s;
      for (int32_t i = 0; i < n; ++i)
        s += (i ? " " : "") + name(host::read<cw::guid>(*h + i * cw::size)) + "/" +
             std::to_string(host::read<cw::flag>(*h + i * cw::size));
      out.push_back(s);
    }
    EXPECT_EQ(host_dispose_element_relations(r.data()), host::no_error);
    EXPECT_EQ(r, wr_record{});
    return out;
  }
  std::vector<std::pair<double, double>> polygon(const host::guid& g) {
    wr_record r;
    EXPECT_EQ(host_element_get_relations(g.bytes.data(), 1, r.data()), host::no_error);
    std::vector<std::pair<double, double>> out;
    HostHandle h = r.get<wr::coords>();
    for (int32_t i = 1; i <= r.get<wr::coord_count>(); ++i)
      out.emplace_back(host::read<host::coord::x>(*h + i * 16),
                       host::read<host::coord::y>(*h + i * 16));
    host_dispose_element_relations(r.data());
    return out;
  }
  using wr_record = host::wall_relations_record;
  std::vector<host::guid> names_;
};

TEST_F(wall_joins_host, lists_name_the_joined_walls_with_their_flags) {
  const host::guid w1 = wall(0, 0, 4, 0);
  wall(4, 0, 4, 3);   // w2 begins at w1's end
  wall(0, 3, 0, 0);   // w3 ends at w1's begin
  wall(2, 0, 2, -3);  // w4 begins on w1's reference line
  wall(1, 1, 1, -1);  // w5 crosses w1
  wall(6, 0, 6, 2);   // w6 apart
  EXPECT_THAT(lists(w1), ::testing::ElementsAre("w3/0", "w2/1", "", "w4/1", "w5/0"));
  EXPECT_THAT(lists(names_[3]), ::testing::ElementsAre("", "", "w1/0", "", ""));
  EXPECT_THAT(lists(names_[1]), ::testing::ElementsAre("w1/0", "", "", "", ""));
}

TEST_F(wall_joins_host, curved_walls_join_at_their_ends_and_stand_on_their_arcs) {
  const host::guid arc = wall(4, 0, 0, 4, M_PI / 2);  // about the origin
  wall(0, 4, -3, 4);                                  // joins its end
  const double c = 4 / std::sqrt(2.0);
  wall(c, c, 6, 6);  // begins on the arc
  EXPECT_THAT(lists(arc), ::testing::ElementsAre("", "w2/1", "", "w3/1", ""));
}

// Each side line of the wall runs on to the other wall's side line, whichever end of either
// wall the corner is at; the wall's far end keeps its band.
TEST_F(wall_joins_host, a_corner_of_two_walls_is_mitred_whichever_ends_meet) {
  using points = std::vector<std::pair<double, double>>;
  const points at_end = {{0, 0.1}, {3.9, 0.1}, {4.1, -0.1}, {0, -0.1}, {0, 0.1}};
  const points at_begin = {{0.1, 0.1}, {4, 0.1}, {4, -0.1}, {-0.1, -0.1}, {0.1, 0.1}};
  const struct {
    const char* name;
    double x1, y1, x2, y2;  // the other wall
    const points& expected;
  } cases[] = {
      {"other begins at the wall's end", 4, 0, 4, 3, at_end},
      {"other ends at the wall's end", 4, 3, 4, 0, at_end},
      {"other begins at the wall's begin", 0, 0, 0, 3, at_begin},
      {"other ends at the wall's begin", 0, 3, 0, 0, at_begin},
  };
  double y = 0;  // each corner well apart from the others
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const host::guid w1 = wall(0, y, 4, y);
    wall(c.x1, c.y1 + y, c.x2, c.y2 + y);
    const auto p = polygon(w1);
    ASSERT_EQ(p.size(), c.expected.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(p[i].first, c.expected[i].first, 1e-12) << i;
      EXPECT_NEAR(p[i].second, c.expected[i].second + y, 1e-12) << i;
    }
    y += 100;
  }
}

TEST_F(wall_joins_host, the_graph_follows_changes_and_deletions) {
  const host::guid w1 = wall(0, 0, 4, 0);
  const host::guid w2 = wall(4, 0, 4, 3);
  host::element_record moved;
  moved.set<eh::guid>(w2);
  moved.set<wl::begin_x>(40.0);
  moved.set<wl::end_x>(40.0);
  host::element_record mask;
  mask.set<wl::begin_x>(-1.0);
  mask.set<wl::end_x>(-1.0);
  ASSERT_EQ(host_element_change(moved.data(), mask.data(), nullptr, 0, false), host::no_error);
  EXPECT_EQ(lists(w1)[1], "");
  wall(4, 0, 5, 5);  // w3
  EXPECT_EQ(lists(w1)[1], "w3/1");
  host::element_header_record h;
  h.set<eh::guid>(names_[2]);
  HostHandle one = BMAllocateHandle(int32_t(h.size), 0, 0);
  std::memcpy(*one, h.data(), h.size);
  ASSERT_EQ(host_element_delete(one, 1), host::no_error);
  BMKillHandle(&one);
  EXPECT_EQ(lists(w1)[1], "");
}

TEST_F(wall_joins_host, a_question_looks_at_the_neighbourhood_only) {
  for (int i = 0; i < 400; ++i)
    wall(10.0 * (i % 20), 10.0 * (i / 20), 10.0 * (i % 20) + 3, 10.0 * (i / 20));
  const host::guid w = wall(0, 0, 0, 3);  // joins the first at its begin
  EXPECT_EQ(lists(w)[0], "w1/1");
  EXPECT_LE(hostsim::wall_joins::last_candidates(), 4u);
}

TEST_F(wall_joins_host, seeded_walls_join_the_graph_at_the_next_question) {
  host::element_record r;
  r.set<eh::type>(wl::type);
  r.set<wl::end_x>(4.0);
  const host::guid seeded = store().add(r, {}).guid();
  names_.push_back(seeded);
  const host::guid w2 = wall(4, 0, 4, 3);
  EXPECT_EQ(lists(w2)[0], "w1/0");
}

TEST_F(wall_joins_host, refusals_and_short_answers) {
  const host::guid w1 = wall(0, 0, 4, 0);
  wall(4, 0, 4, 3);
  wr_record r;
  EXPECT_EQ(host_element_get_relations(w1.bytes.data(), 2, r.data()), host::err_bad_parameter);
  const host::guid unknown{};
  EXPECT_EQ(host_element_get_relations(unknown.bytes.data(), 1, r.data()), host::err_deleted);
  store().short_answer("element_get_relations", 24, 1);
  ASSERT_EQ(host_element_get_relations(w1.bytes.data(), 1, r.data()), host::no_error);
  EXPECT_EQ(r.get<wr::at_end_count>(), 1);
  EXPECT_EQ(BMGetHandleSize(r.get<wr::at_end>()), 0);
  host_dispose_element_relations(r.data());
}

// The lists as the grid answers them (each neighbour's line as the grid keeps it) against the
// same lists read wall by wall from the store, over seeded plans of straight, trapezoid and curved
// walls on a 1 m lattice (so ends meet, stand on and cross one another) that are added, seeded
// into the store, moved, turned into arcs, deleted by the add-on and removed from the store.
TEST_F(wall_joins_host, identical_relations_from_the_grid_and_the_store) {
  namespace wj = hostsim::wall_joins;
  auto text = [&](const wj::relations& r) {
    std::vector<std::string> out;
    for (const auto* list : {&r.at_begin, &r.at_end, &r.stands_on, &r.standing, &r.crossing}) {
      std::string s;
      for (const auto& j : *list) s += name(j.wall) + "/" + std::to_string(j.flag) + " ";
      out.push_back(s);
    }
    return out;
  };
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    auto at = [&] { return double(std::uniform_int_distribution<int>(0, 8)(rng)); };
    auto arc = [&] {
      const int pick = std::uniform_int_distribution<int>(0, 5)(rng);
      return pick == 0 ? M_PI / 2 : pick == 1 ? -M_PI / 3 : 0.0;
    };
    std::vector<host::guid> live;
    for (int step = 0; step < 60; ++step) {
      const int op = std::uniform_int_distribution<int>(0, 9)(rng);
      if (op < 4 || live.size() < 3) {
        double x1 = at(), y1 = at(), x2 = at(), y2 = at();
        if (x1 == x2 && y1 == y2) x2 += 1;
        live.push_back(wall(x1, y1, x2, y2, arc()));
      } else if (op == 4) {
        host::element_record r;
        r.set<eh::type>(wl::type);
        r.set<wl::kind>(wl::trapezoid);
        r.set<wl::begin_x>(at());
        r.set<wl::begin_y>(at());
        r.set<wl::end_x>(at() + 0.5);
        r.set<wl::end_y>(at());
        live.push_back(store().add(r, {}).guid());
        names_.push_back(live.back());
      } else if (op < 8) {
        const host::guid g =
            live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng)];
        host::element_record moved, mask;
        moved.set<eh::guid>(g);
        moved.set<wl::begin_x>(at());
        moved.set<wl::end_y>(at());
        moved.set<wl::arc_angle>(arc());
        mask.set<wl::begin_x>(-1.0);
        mask.set<wl::end_y>(-1.0);
        mask.set<wl::arc_angle>(-1.0);
        host_element_change(moved.data(), mask.data(), nullptr, 0, false);
      } else if (op == 9) {
        // Removed from the store as a test may, with no word to the graph.
        const std::size_t i = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng);
        store().remove(*store().find(live[i]));
        live.erase(live.begin() + std::ptrdiff_t(i));
      } else {
        const std::size_t i = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng);
        host::element_header_record h;
        h.set<eh::guid>(live[i]);
        HostHandle one = BMAllocateHandle(int32_t(h.size), 0, 0);
        std::memcpy(*one, h.data(), h.size);
        ASSERT_EQ(host_element_delete(one, 1), host::no_error);
        BMKillHandle(&one);
        live.erase(live.begin() + std::ptrdiff_t(i));
      }
      for (const host::guid& g : live) {
        const hostsim::stored_element* e = store().find(g);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(text(wj::relations_of(store(), *e)),
                  text(wj::relations_read_from_store(store(), *e)))
            << "seed " << seed << " step " << step << " wall " << name(g);
      }
    }
  }
}

}  // namespace
