// Varies the 3D model the simulated host answers with: the bodies' polygon counts, reference
// ranges, edge, vertex, vector and material indices (any 32-bit value) and coordinates (NaN and
// infinities included). The model is loaded, copied and walked: faces laid into the plan and
// unfolded, every edge classified and cut; the whole model, loaded or read in part, is cut by
// two planes. A pointer left dangling by the clean-up, or a read past a record, shows under the
// sanitizers; a face or vertex pointing outside its body traps.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <set>
#include <vector>

#include "framework/base/errors.h"
#include "framework/base/exception.h"
#include "framework/elements/model_3d.h"
#include "framework/geometry/polygon.h"
#include "host/forwarders.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/model3d/model3d.h"
#include "fuzz/fuzz_host.h"

namespace {

namespace m3 = hostsim::model3d;
using namespace Archi_frame;

// A small index, now and then any 32-bit value.
int32_t index_of(FuzzedDataProvider& in, int32_t count) {
  if (in.ConsumeIntegralInRange<int>(0, 15) == 0) return in.ConsumeIntegral<int32_t>();
  return in.ConsumeIntegralInRange<int32_t>(-count, count);
}

double coordinate(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange<int>(0, 31) == 0) return in.ConsumeFloatingPoint<double>();
  return double(in.ConsumeIntegralInRange<int>(-4, 4)) * (in.ConsumeBool() ? 1.0 : 1e-9);
}

m3::body fuzzed_body(FuzzedDataProvider& in) {
  m3::body b;
  const int32_t v = in.ConsumeIntegralInRange<int32_t>(0, 12);
  const int32_t e = in.ConsumeIntegralInRange<int32_t>(0, 16);
  const int32_t r = in.ConsumeIntegralInRange<int32_t>(0, 32);
  const int32_t p = in.ConsumeIntegralInRange<int32_t>(0, 8);
  for (int32_t i = 0; i < v; ++i)
    b.vertices.push_back({coordinate(in), coordinate(in), coordinate(in)});
  for (int32_t i = 0; i < e; ++i)
    b.edges.push_back({index_of(in, v), index_of(in, v), in.ConsumeIntegral<uint32_t>(), 0});
  for (int32_t i = 0; i < r; ++i) b.references.push_back(index_of(in, e));
  b.vectors = {{0, 0, 1}, {coordinate(in), coordinate(in), coordinate(in)}};
  b.materials = {1, 2};
  for (int32_t i = 0; i < p; ++i)
    b.polygons.push_back(
        {0, int16_t(index_of(in, 2)), index_of(in, 2), index_of(in, r), index_of(in, r)});
  if (in.ConsumeBool()) b.polygon_count = index_of(in, p + 2);
  return b;
}

// Every reference of the body points into it.
void check(const Archi_3d_body& b) {
  std::set<const void*> own;
  for (const auto& e : b.edges()) own.insert(e.get());
  for (const auto& v : b.vertices()) own.insert(v.get());
  for (const auto& p : b.polygons()) own.insert(p.get());
  for (const auto& p : b.polygons())
    for (const auto& e : p->edge_ptrs())
      if (!own.count(e.edge())) __builtin_trap();
  for (const auto& e : b.edges()) {
    for (const auto* v : e->vertices())
      if (!own.count(v)) __builtin_trap();
    for (const auto* p : e->polygons())
      if (!own.count(p)) __builtin_trap();
  }
  for (const auto& v : b.vertices())
    for (const auto* e : v->edges())
      if (!own.count(e)) __builtin_trap();
}

// The cut by a plane and its neighbours. A polygon the geometry cannot orient (points of NaN
// or on one line) may throw the geometry's error: the framework's way to fail, not a fault.
void cut(const Archi_3d_description& d, const Archi_plane& plane) {
  try {
    Archi_poly_collection out;
    d.add_section_polygons(plane, out, 1.5);
    d.merge_section_polygons(plane, out, 0);
    Archi_rect bounds;
    d.section_bounds(plane, bounds, 0);
    d.is_cut_by(plane);
  } catch (const Archi_err&) {
  } catch (const Archi_exception&) {
  }
}

void walk(const Archi_3d_body& b) {
  check(b);
  for (const auto& p : b.polygons()) {
    Archi_polygon plan, unfolded;
    p->plan_contours(plan);
    p->project_outline(unfolded, {0, 0, 0});
  }
  for (const auto& e : b.edges()) {
    e->classify();
    e->get_cut_point();
    e->get_side();
    e->get_slope(2, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  host::reset_table();
  {
    hostsim::Host host;
    fuzz_host::connect(host);
    host::element_record r;
    r.set<host::element_header::type>(6);
    const auto& e = host.elements().add(r, {});
    std::vector<m3::body> bodies;
    const int32_t n = in.ConsumeIntegralInRange<int32_t>(0, 3);
    for (int32_t i = 0; i < n; ++i) bodies.push_back(fuzzed_body(in));
    m3::seed(e.guid(), std::move(bodies));
    Archi_3d_description d;
    d.load(e.index(), 6);
    for (const auto& b : d.bodies()) walk(b);
    const Archi_3d_description copy(d);
    for (const auto& b : copy.bodies()) walk(b);
    cut(d, Archi_plane(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 2));
    cut(d, Archi_plane(Archi_point(0.5, -2, 0), Archi_point(-1, 3, 0), 2));
  }
  host::reset_table();
  return 0;
}
