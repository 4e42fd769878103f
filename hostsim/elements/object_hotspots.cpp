#include "hostsim/elements/object_hotspots.h"

#include <cmath>
#include <cstring>
#include <map>

#include "host/object_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/library/library.h"
#include "hostsim/records/layouts.h"

namespace hostsim::object_hotspots {
namespace {

namespace ob = hostsim::layout::object;

std::map<std::array<unsigned char, 16>, std::vector<std::array<double, 2>>> g_points;

}  // namespace

void set_hotspots(const host::guid& object, std::vector<std::array<double, 2>> points) {
  g_points[object.bytes] = std::move(points);
}

int32_t coordinate(element_store& store, const host::neig_record& neig, void* xy) {
  stored_element* e = store.find(neig.get<hostsim::layout::neig::guid>());
  if (!e) return host::err_deleted;
  if (e->type() != host::object::type) return host::err_bad_parameter;
  auto it = g_points.find(e->guid().bytes);
  const std::vector<std::array<double, 2>> points =
      it != g_points.end() ? it->second : box_corners(*e);
  const uint16_t n = neig.get<hostsim::layout::neig::point>();
  if (n < 1 || n > points.size()) return host::err_bad_parameter;
  std::memcpy(xy, points[n - 1].data(), 2 * sizeof(double));
  return host::no_error;
}

void reset() { g_points.clear(); }

// Corners 1 to 4 of the box: the position, the A end, the far corner, the B end. The sizes are
// the ratios times the part's default A and B; a mirrored object's box lies on the other side
// of its position along its axis.
std::vector<std::array<double, 2>> box_corners(const stored_element& e) {
  double a = 1.0, b = 1.0;
  if (const library::part* p = library::find(e.record.get<ob::library_index>())) {
    a = p->a;
    b = p->b;
  }
  const double length = e.record.get<ob::x_ratio>() * a;
  const double width = e.record.get<ob::y_ratio>() * b;
  const double along = e.record.get<ob::mirrored>() ? -length : length;
  const double angle = e.record.get<ob::angle>();
  const double c = std::cos(angle), s = std::sin(angle);
  const double x = e.record.get<ob::x>(), y = e.record.get<ob::y>();
  std::vector<std::array<double, 2>> out;
  for (const auto& [u, v] : {std::array<double, 2>{0, 0}, {along, 0}, {along, width}, {0, width}})
    out.push_back({x + u * c - v * s, y + u * s + v * c});
  return out;
}

}  // namespace hostsim::object_hotspots
