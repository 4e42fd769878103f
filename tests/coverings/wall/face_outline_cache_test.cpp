// The 3D reads of one rebuild go through the cache: each component of the wall's model is asked
// of the host at most once, and the outline is the one traced with every read going to the host.
#include <gmock/gmock.h>

#include <map>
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

}  // namespace
