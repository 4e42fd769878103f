// Boost.Geometry as the simulated geometry library's overlay engine: its models of points,
// rings and polygons (outer contour counterclockwise, closed).
#pragma once

// Boost's overlay code trips GCC's flow analysis; the warnings are about Boost's lines.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>
#pragma GCC diagnostic pop

namespace hostsim::polygon2d {

namespace bg = boost::geometry;
namespace bgi = bg::index;
using bpt = bg::model::d2::point_xy<double>;
using bpoly = bg::model::polygon<bpt, false, true>;  // outer counterclockwise, closed
using bring = bpoly::ring_type;
using bmulti = bg::model::multi_polygon<bpoly>;
using bbox = bg::model::box<bpt>;

}  // namespace hostsim::polygon2d
