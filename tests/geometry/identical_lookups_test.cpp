// The look-ups by rounded coordinates give the scans' answers: the shared vertex of two paths
// (every offset, crossings only or not), the reading back of host polygon records with repeated
// vertices, and the collection merge that asks only pairs whose boxes meet.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon_host.h"
#include "framework/geometry/vertex_lookup.h"
#include "geometry/plain/compare.h"
#include "geometry/plain/inputs.h"
#include "geometry/plain/paths.h"
#include "kit/handle_of.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;
using testkit::handle_of;

namespace {

// Two paths sharing some vertices exactly, some a 6-digit step apart (equal or not), with
// repeats; each open or closed.
TEST(identical_lookups, shared_vertices_of_two_paths) {
  std::mt19937_64 rng(161);
  std::uniform_real_distribution<double> unit(0, 1);
  const std::vector<double>& steps = plain::band_offsets();
  int found = 0;
  for (int i = 0; i < 300; ++i) {
    plain::outline_kind kind{unit(rng) < 0.3, unit(rng) < 0.5, 10.0};
    Archi_path a = plain::random_outline(rng, kind).contour();
    Archi_path b = plain::random_outline(rng, kind).contour();
    for (int k = 0; k < a.point_count(); ++k) {
      if (unit(rng) < 0.3) {
        Archi_point v = a.point(k);
        double step = steps[static_cast<size_t>(unit(rng) * steps.size())];
        b.add_point(v + Archi_point(step, unit(rng) < 0.5 ? 0 : step, 0),
                    static_cast<int32_t>(unit(rng) * b.point_count()));
      }
    }
    a.set_closed(unit(rng) < 0.7);
    b.set_closed(unit(rng) < 0.7);
    SCOPED_TRACE("pair " + std::to_string(i));
    for (int32_t offset = -1; offset <= a.point_count() + 1; ++offset)
      for (bool crossing : {false, true}) {
        int32_t fast = a.find_shared_vertex(b, offset, crossing);
        ASSERT_EQ(fast, plain::find_shared_vertex(a, b, offset, crossing));
        found += fast != -1;
      }
  }
  EXPECT_GT(found, 1000);
}

// The first index, counted from a start, of b's points equal to p in plan at 6 digits: the scan.
int32_t first_in_plan(const Archi_path& b, int32_t first, const Archi_point& p) {
  for (int32_t j = 0; j < b.point_count(); ++j)
    if (b.point((first + j) % b.point_count()).equal_2d(p, 6)) return j;
  return -1;
}

// Both ways at once, each path counted from a start of its own, with repeats on either side.
TEST(identical_lookups, two_paths_matched_both_ways_from_their_starts) {
  std::mt19937_64 rng(1717);
  std::uniform_real_distribution<double> unit(0, 1);
  const std::vector<double>& steps = plain::band_offsets();
  int found = 0;
  for (int i = 0; i < 200; ++i) {
    plain::outline_kind kind{false, unit(rng) < 0.5, 10.0};
    Archi_path a = plain::random_outline(rng, kind).contour();
    Archi_path b = plain::random_outline(rng, kind).contour();
    for (int k = 0; k < a.point_count(); ++k) {
      double step = steps[static_cast<size_t>(unit(rng) * steps.size())];
      Archi_point v = a.point(k) + Archi_point(step, unit(rng) < 0.5 ? 0 : step, unit(rng));
      if (unit(rng) < 0.3) b.add_point(v, static_cast<int32_t>(unit(rng) * b.point_count()));
      if (unit(rng) < 0.1) a.add_point(v, static_cast<int32_t>(unit(rng) * a.point_count()));
    }
    int32_t a_first = static_cast<int32_t>(unit(rng) * a.point_count());
    int32_t b_first = static_cast<int32_t>(unit(rng) * b.point_count());
    std::vector<int32_t> a_in_b, b_in_a;
    vertex_lookup::match(a, a_first, b, b_first, a_in_b, b_in_a);
    SCOPED_TRACE("pair " + std::to_string(i));
    ASSERT_EQ(a_in_b.size(), static_cast<size_t>(a.point_count()));
    ASSERT_EQ(b_in_a.size(), static_cast<size_t>(b.point_count()));
    for (int32_t k = 0; k < a.point_count(); ++k) {
      int32_t expected = first_in_plan(b, b_first, a.point((a_first + k) % a.point_count()));
      ASSERT_EQ(a_in_b[static_cast<size_t>(k)], expected);
      found += expected != -1;
    }
    for (int32_t k = 0; k < b.point_count(); ++k)
      ASSERT_EQ(b_in_a[static_cast<size_t>(k)],
                first_in_plan(a, a_first, b.point((b_first + k) % b.point_count())));
  }
  EXPECT_GT(found, 300);
}

TEST(identical_lookups, the_lookup_answers_the_lowest_index_or_none) {
  vertex_lookup empty(false);
  EXPECT_EQ(empty.find({1, 2, 3}), -1);
  vertex_lookup plan(true);
  EXPECT_TRUE(plan.insert({1, 2, 3}, 4));
  EXPECT_FALSE(plan.insert({1.0000001, 2, 9}, 2));  // the same in plan; the lower index stays
  EXPECT_EQ(plan.find({1, 2, 0}), 2);
  EXPECT_EQ(plan.find({1, 2.00001, 0}), -1);
  vertex_lookup full(false);
  full.insert({1, 2, 3}, 0);
  EXPECT_EQ(full.find({1, 2, 3.0000004}), 0);
  EXPECT_EQ(full.find({1, 2, 0}), -1);
}

// Points a few places apart in plan, at heights and offsets inside and beside the 6-digit step,
// held one by one (the table grows on the way): each find answers the scan's lowest index, the
// plan lookup over x and y, the full one over z too.
TEST(identical_lookups, grown_lookups_answer_the_scan_in_plan_and_in_height) {
  std::mt19937_64 rng(2027);
  std::uniform_real_distribution<double> unit(0, 1);
  const std::vector<double>& steps = plain::band_offsets();
  auto near_step = [&] { return steps[static_cast<size_t>(unit(rng) * steps.size())]; };
  for (bool plan : {true, false}) {
    SCOPED_TRACE(plan ? "plan" : "full");
    vertex_lookup lookup(plan);
    std::vector<Archi_point> held;
    int found = 0;
    for (int i = 0; i < 600; ++i) {
      Archi_point p(std::floor(unit(rng) * 4) + near_step(), std::floor(unit(rng) * 3),
                    std::floor(unit(rng) * 3) + near_step());
      auto scan = [&](const Archi_point& q) {
        for (size_t k = 0; k < held.size(); ++k)
          if (plan ? held[k].equal_2d(q, 6) : held[k] == q) return static_cast<int32_t>(k);
        return -1;
      };
      int32_t before = scan(p);
      ASSERT_EQ(lookup.find(p), before) << "point " << i;
      ASSERT_EQ(lookup.insert(p, static_cast<int32_t>(held.size())), before == -1);
      found += before != -1;
      held.push_back(p);
    }
    for (const Archi_point& q : held) {
      int32_t k = lookup.find(q);
      ASSERT_NE(k, -1);
      ASSERT_TRUE(plan ? held[static_cast<size_t>(k)].equal_2d(q, 6)
                       : held[static_cast<size_t>(k)] == q);
    }
    EXPECT_GT(found, 50);
  }
}

// A lookup emptied, whether it held a few points in a large table or filled it, answers as a new
// one: nothing held before is found, and points held anew answer their new indices.
TEST(identical_lookups, a_cleared_lookup_answers_as_a_new_one) {
  std::mt19937_64 rng(164);
  std::uniform_real_distribution<double> unit(0, 1);
  for (size_t before : {3u, 40u, 700u}) {
    SCOPED_TRACE("points before " + std::to_string(before));
    vertex_lookup lookup(true);
    lookup.reserve(700);
    std::vector<Archi_point> old;
    for (size_t i = 0; i < before; ++i) {
      old.emplace_back(std::floor(unit(rng) * 30), std::floor(unit(rng) * 30), 0.0);
      lookup.insert(old.back(), static_cast<int32_t>(i));
    }
    lookup.clear();
    for (const Archi_point& q : old) ASSERT_EQ(lookup.find(q), -1);
    std::vector<Archi_point> held;
    for (int i = 0; i < 300; ++i) {
      Archi_point p(std::floor(unit(rng) * 20) + (unit(rng) < 0.3 ? 4e-7 : 0.0),
                    std::floor(unit(rng) * 20), 0.0);
      int32_t scan = -1;
      for (size_t k = 0; k < held.size() && scan < 0; ++k)
        if (held[k].equal_2d(p, 6)) scan = static_cast<int32_t>(k);
      ASSERT_EQ(lookup.insert(p, static_cast<int32_t>(held.size())), scan == -1) << "point " << i;
      ASSERT_EQ(lookup.find(p), scan == -1 ? static_cast<int32_t>(held.size()) : scan);
      held.push_back(p);
    }
  }
}

class identical_host_lookups : public testkit::bare_host_fixture {};

// Records of polygons with repeated vertices (at and beside the 6-digit step) and holes, read
// back by both forms.
TEST_F(identical_host_lookups, reading_back_a_record) {
  std::mt19937_64 rng(162);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200; ++i) {
    plain::outline_kind kind{unit(rng) < 0.4, true, unit(rng) < 0.5 ? 1.0 : 1e4};
    Archi_polygon p = plain::random_polygon(rng, kind);
    // Repeats, some far from where they first stood.
    for (int k = 0; k < 4; ++k) {
      const Archi_point& v = p.get_vertex(static_cast<int32_t>(unit(rng) * p.vertex_count()));
      p.add_vertex(v + Archi_point(unit(rng) < 0.5 ? 4e-7 : 0, 0, 0),
                   static_cast<int32_t>(unit(rng) * p.vertex_count()));
    }
    Polygon2DData data = p.to_polygon_data();
    SCOPED_TRACE("polygon " + std::to_string(i));
    Archi_polygon fast(data), slow = plain::read_polygon(data);
    FreePolygon2DData(&data);
    ASSERT_TRUE(plain::same_polygon(fast, slow));
  }
}

// Records written as a host writes them: several contours whose vertices come from a small pool
// (repeats in a contour, and the same places in other contours, which the reading keeps), some a
// 6-digit step off, arcs on some edges; both forms read them back alike.
TEST_F(identical_host_lookups, reading_back_records_of_many_contours) {
  namespace pd = host::polygon2d;
  namespace pa = host::polygon2d_arc;
  std::mt19937_64 rng(165);
  std::uniform_real_distribution<double> unit(0, 1);
  const std::vector<double>& steps = plain::band_offsets();
  for (int i = 0; i < 150; ++i) {
    std::vector<host_coord> vertices(1);
    std::vector<int32_t> ends(1, 0);
    std::vector<unsigned char> arcs(pa::size, 0);
    int32_t contours = 1 + static_cast<int32_t>(unit(rng) * 5);
    double pool = 3 + std::floor(unit(rng) * 40);
    for (int32_t c = 0; c < contours; ++c) {
      int32_t n = 1 + static_cast<int32_t>(unit(rng) * 60), first = int32_t(vertices.size());
      for (int32_t k = 0; k < n; ++k) {
        double step = steps[static_cast<size_t>(unit(rng) * steps.size())];
        vertices.emplace_back(std::floor(unit(rng) * pool) + (unit(rng) < 0.3 ? step : 0.0),
                              std::floor(unit(rng) * 4) * 1e3 - (unit(rng) < 0.2 ? step : 0.0));
        if (unit(rng) < 0.2) {
          unsigned char r[pa::size] = {};
          host::write<pa::begin>(r, int32_t(vertices.size() - 1));
          host::write<pa::end>(r, int32_t(vertices.size()));
          host::write<pa::angle>(r, unit(rng) - 0.5);
          arcs.insert(arcs.end(), r, r + pa::size);
        }
      }
      vertices.push_back(vertices[static_cast<size_t>(first)]);
      ends.push_back(int32_t(vertices.size() - 1));
    }
    Polygon2DData data;
    InitPolygon2DData(&data);
    data.set<pd::vertex_count>(int32_t(vertices.size() - 1));
    data.set<pd::vertices>(handle_of(vertices.data(), vertices.size() * sizeof(host_coord)));
    data.set<pd::contour_count>(contours);
    data.set<pd::contour_ends>(handle_of(ends.data(), ends.size() * sizeof(int32_t)));
    data.set<pd::arc_count>(int32_t(arcs.size() / pa::size - 1));
    data.set<pd::arcs>(handle_of(arcs.data(), arcs.size()));
    SCOPED_TRACE("record " + std::to_string(i));
    Archi_polygon fast(data), slow = plain::read_polygon(data);
    FreePolygon2DData(&data);
    ASSERT_TRUE(plain::same_polygon(fast, slow));
  }
}

// The collection merge, plain: every pair the head meets is asked whether they overlap.
void plain_merge(std::vector<Archi_polygon>& list) {
  if (list.size() < 2) return;
  Archi_polygon scratch(false, 5);
  size_t before;
  do {
    before = list.size();
    Archi_polygon first = list.front();
    std::vector<Archi_polygon> kept;
    for (size_t j = 1; j < list.size(); ++j) {
      if (Archi_polygon::overlaps(first, list[j]) && first.unify(list[j], scratch))
        first = scratch;
      else
        kept.push_back(list[j]);
    }
    kept.push_back(first);
    list = kept;
  } while (list.size() > 1 && list.size() != before);
}

TEST_F(identical_host_lookups, collection_merge_asks_only_pairs_whose_boxes_meet) {
  std::mt19937_64 rng(163);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 40; ++i) {
    std::vector<Archi_polygon> list;
    int k = 1 + static_cast<int>(12 * unit(rng));
    for (int j = 0; j < k; ++j) {
      double x = 8 * unit(rng), y = 8 * unit(rng), w = 0.5 + 2 * unit(rng);
      Archi_polygon p;
      p.add_vertices({{x, y, 0}, {x + w, y, 0}, {x + w, y + w, 0}, {x, y + w, 0}});
      if (unit(rng) < 0.3) p.get_vertex(1).set_angle(0.5);
      list.push_back(p);
    }
    SCOPED_TRACE("collection " + std::to_string(i));
    Archi_poly_collection c(list);
    c.merge();
    plain_merge(list);
    ASSERT_EQ(c.count(), static_cast<int32_t>(list.size()));
    for (int32_t j = 0; j < c.count(); ++j) ASSERT_TRUE(plain::same_polygon(*c[j], list[j]));
  }
}

}  // namespace
