// The 3D reads of one rebuild go through the cache: each component of the wall's model is asked
// of the host at most once, and the outline is the one traced with every read going to the host.
#include <gmock/gmock.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "kit/element_fixture.h"
#include "kit/face_bodies.h"
#include "kit/model3d_shapes.h"

namespace {

using namespace coverings;
namespace c3 = host::component_3d;

host::fn::model3d_get_component g_real = nullptr;
int32_t g_body = 0;  // the body the host read last
std::map<std::tuple<int32_t, uint32_t, int32_t>, int32_t> g_asked;

int32_t spy_component(host::module_token t, void* component) {
  const uint32_t kind = host::read<c3::kind>(component);
  const int32_t index = host::read<c3::index>(component);
  const int32_t code = g_real(t, component);
  if (kind == c3::body && code == 0) g_body = index;
  ++g_asked[{kind == c3::body ? index : g_body, kind, index}];
  return code;
}

// A scripted host: a body answers unless its index is a multiple of 13; a part answers from the
// body read last (bytes made of the body, kind and index, within the part's fields) unless its
// index is a multiple of 17.
int32_t g_scripted_body = 0;
int32_t scripted_component(host::module_token, void* component) {
  const uint32_t kind = host::read<c3::kind>(component);
  const int32_t index = host::read<c3::index>(component);
  const bool body = kind == c3::body;
  if (body ? index % 13 == 0 : index % 17 == 0) return host::err_deleted;
  if (body) g_scripted_body = index;
  const std::size_t end = body ? c3::size : model_cache::part_bytes;
  auto* bytes = static_cast<unsigned char*>(component);
  for (std::size_t i = 8; i < end; ++i)
    bytes[i] = static_cast<unsigned char>(uint32_t(g_scripted_body) * 31u + kind * 7u +
                                          uint32_t(index) * 3u + uint32_t(i));
  return host::no_error;
}

class face_outline_cache_test : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    g_asked.clear();
    g_body = 0;
    g_real = host_stub<host::fn::model3d_get_component>(host::slot::model3d_get_component);
    redirect(host::slot::model3d_get_component, reinterpret_cast<void*>(&spy_component));
  }
  void TearDown() override {
    rebuild_model_cache().clear();
    model_cache::set_enabled(true);
    element_fixture::TearDown();
  }

  // Traced twice in one rebuild (the strict and the relaxed pass), as the rebuild runs them.
  std::vector<double> two_passes(int32_t wall, const face_line& face) {
    rebuild_model_cache().clear();
    std::vector<double> out;
    for (bool strict : {true, false}) {
      face_outline outline;
      outline.create();
      host::info_3d_record info;
      out.push_back(trace_face_outline(wall, face, 3, 0, strict, info.data(), outline));
      for (int32_t i = 1; i <= outline.count; ++i) {
        const face_point* p = outline.at(i);
        out.push_back(p ? p->s : -1);
        out.push_back(p ? p->z : -1);
      }
      out.push_back(outline.bottom_end);
      out.push_back(outline.right_end);
      out.push_back(outline.top_start);
      outline.release();
    }
    rebuild_model_cache().clear();
    return out;
  }
};

TEST_F(face_outline_cache_test, a_rebuild_asks_each_component_once_and_traces_the_same_outline) {
  constexpr double radius = 5;
  std::vector<testkit::outline_corner> arc;
  for (int32_t i = 0; i <= 12; ++i) arc.push_back({0.25 * i, 0});
  for (int32_t i = 12; i >= 0; --i) arc.push_back({0.25 * i, i % 2 ? 2.5 : 3});
  hostsim::model3d::body curved = testkit::extruded_face(arc, testkit::curved_place(radius));
  host::element_record r;
  const auto& e = seed(host::wall::type, r);
  hostsim::model3d::seed(e.guid(), {testkit::box(20, 20, 0, 21, 21, 3), std::move(curved)});
  const face_line face{
      {radius, 0, 0}, {radius * std::cos(0.6), radius * std::sin(0.6), 0}, {}, radius};

  model_cache::set_enabled(false);
  const std::vector<double> plain = two_passes(e.index(), face);
  uint64_t plain_calls = 0;
  for (const auto& [key, n] : g_asked) plain_calls += uint64_t(n);
  EXPECT_THAT(g_asked, ::testing::Contains(::testing::Pair(::testing::_, ::testing::Gt(1))))
      << "the reference reads vertices again";

  g_asked.clear();
  model_cache::set_enabled(true);
  const std::vector<double> cached = two_passes(e.index(), face);
  EXPECT_EQ(cached, plain);
  EXPECT_EQ(cached.front(), 0);
  uint64_t cached_calls = 0;
  for (const auto& [key, n] : g_asked) {
    EXPECT_EQ(n, 1) << "body " << std::get<0>(key) << " kind " << std::get<1>(key) << " index "
                    << std::get<2>(key);
    cached_calls += uint64_t(n);
  }
  EXPECT_LT(cached_calls * 2, plain_calls);
}

TEST_F(face_outline_cache_test, parts_follow_the_body_asked_last_and_failures_repeat) {
  host::element_record r;
  const auto& e = seed(host::wall::type, r);
  hostsim::model3d::seed(e.guid(),
                         {testkit::box(0, 0, 0, 1, 1, 1), testkit::box(5, 5, 5, 7, 7, 7)});
  host::info_3d_record info;
  ASSERT_EQ(host_element_get_3d_info(1, e.index(), info.data()), 0);
  const int32_t first = info.get<host::info_3d::first_body>();
  model_cache& cache = rebuild_model_cache();
  cache.clear();
  auto ask = [&](uint32_t kind, int32_t index, double* x = nullptr) {
    host::component_3d_record c;
    c.set<c3::kind>(kind);
    c.set<c3::index>(index);
    const int32_t code = cache.get(c.data());
    if (x) *x = c.get<c3::x>();
    return code;
  };
  double x = 0;
  ASSERT_EQ(ask(c3::body, first), 0);
  ASSERT_EQ(ask(c3::vertex, 1, &x), 0);
  EXPECT_EQ(x, 0);
  ASSERT_EQ(ask(c3::body, first + 1), 0);
  ASSERT_EQ(ask(c3::vertex, 1, &x), 0);
  EXPECT_EQ(x, 5);
  // Back to the first body from the cache: its vertex is repeated, and a part not read yet makes
  // the host read the first body again before it.
  ASSERT_EQ(ask(c3::body, first), 0);
  ASSERT_EQ(ask(c3::vertex, 1, &x), 0);
  EXPECT_EQ(x, 0);
  ASSERT_EQ(ask(c3::vertex, 7, &x), 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(ask(c3::vertex, 99), host::err_deleted);
  const uint64_t reads = cache.host_reads();
  EXPECT_EQ(ask(c3::vertex, 99), host::err_deleted);
  EXPECT_EQ(cache.host_reads(), reads);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
}

// Seeded runs of reads over many bodies and parts (enough for the index to grow, and in some
// rounds past what a clear keeps), with clears between rounds: each answer, code and bytes, is
// the scripted host's, and the cache keeps one answer per body, kind and index.
TEST_F(face_outline_cache_test, identical_answers_with_and_without_the_cache) {
  redirect(host::slot::model3d_get_component, reinterpret_cast<void*>(&scripted_component));
  model_cache& cache = rebuild_model_cache();
  std::mt19937 rng(4711);
  const uint32_t kinds[] = {c3::body, c3::vertex, 2, 3, 5};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int32_t bodies = 1 + int32_t(rng() % (round % 7 == 6 ? 400 : 12));
    const int32_t indices = 1 + int32_t(rng() % (round % 7 == 6 ? 120 : 40));
    const int reads = round % 7 == 6 ? 25000 : 1 + int(rng() % 3000);
    std::vector<std::pair<uint32_t, int32_t>> asked;
    for (int i = 0; i < reads; ++i) {
      const uint32_t kind = rng() % 3 == 0 ? c3::body : kinds[rng() % std::size(kinds)];
      asked.emplace_back(kind, 1 + int32_t(rng() % uint32_t(kind == c3::body ? bodies : indices)));
    }
    auto run = [&](bool cached) {
      model_cache::set_enabled(cached);
      cache.clear();
      g_scripted_body = 0;
      std::vector<unsigned char> out;
      for (const auto& [kind, index] : asked) {
        host::component_3d_record c;
        c.set<c3::kind>(kind);
        c.set<c3::index>(index);
        const int32_t code = cache.get(c.data());
        out.push_back(static_cast<unsigned char>(code));
        out.insert(out.end(), c.data(), c.data() + c3::size);
      }
      return out;
    };
    const std::vector<unsigned char> plain = run(false);
    const std::vector<unsigned char> cached = run(true);
    ASSERT_EQ(cached, plain);
    std::set<std::tuple<int32_t, uint32_t, int32_t>> keys;
    int32_t body = 0;
    uint64_t before_any_body = 0;  // asked of the host each time
    for (const auto& [kind, index] : asked)
      if (kind == c3::body) {
        keys.insert({index, kind, index});
        if (index % 13 != 0) body = index;
      } else if (body != 0) {
        keys.insert({body, kind, index});
      } else {
        ++before_any_body;
      }
    EXPECT_EQ(cache.size(), keys.size());
    EXPECT_LE(cache.host_reads(), 2 * keys.size() + before_any_body);
  }
}

}  // namespace
