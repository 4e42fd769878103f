/*
 * Wraps GEOS handles so that the tests can build shapes, measure them and compare them without
 * freeing anything by hand. A Context is made first and passed to each call; a Geometry keeps a
 * pointer to it and so must be destroyed before it. Constructing a Geometry turns a null result
 * from GEOS into an exception, while the measuring functions return their starting value when GEOS
 * writes none.
 */
#pragma once
// A thin RAII layer over the GEOS C API for the differential tests.

#include <geos_c.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace geos_oracle {

class Context {
 public:
  Context() : handle_(GEOS_init_r()) {}
  ~Context() { GEOS_finish_r(handle_); }
  // Copying would finish the same handle twice.
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  GEOSContextHandle_t get() const { return handle_; }

 private:
  GEOSContextHandle_t handle_;
};

// Sole owner of one GEOS geometry. It can be moved but not copied, and a moved-from or released
// object holds null, which the destructor skips.
class Geometry {
 public:
  Geometry(const Context& ctx, GEOSGeometry* g) : ctx_(&ctx), g_(g) {
    if (!g_) throw std::runtime_error("GEOS returned no geometry");
  }
  ~Geometry() {
    if (g_) GEOSGeom_destroy_r(ctx_->get(), g_);
  }
  Geometry(Geometry&& o) noexcept : ctx_(o.ctx_), g_(std::exchange(o.g_, nullptr)) {}
  Geometry(const Geometry&) = delete;
  Geometry& operator=(const Geometry&) = delete;

  GEOSGeometry* get() const { return g_; }
  // Hands ownership to the caller, who must destroy the geometry or pass it to a GEOS call that
  // takes it over.
  GEOSGeometry* release() { return std::exchange(g_, nullptr); }
  // GEOS predicates return 2 on an exception, so comparing with 1 keeps an error from reading as
  // true.
  bool empty() const { return GEOSisEmpty_r(ctx_->get(), g_) == 1; }

 private:
  const Context* ctx_;
  GEOSGeometry* g_;
};

using Coords = std::vector<std::pair<double, double>>;

// The caller owns the result; the line and ring constructors of GEOS take it over.
inline GEOSCoordSequence* sequence(const Context& ctx, const Coords& pts) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx.get(), static_cast<unsigned>(pts.size()), 2);
  for (unsigned i = 0; i < pts.size(); ++i)
    GEOSCoordSeq_setXY_r(ctx.get(), seq, i, pts[i].first, pts[i].second);
  return seq;
}

inline Geometry point(const Context& ctx, double x, double y) {
  return Geometry(ctx, GEOSGeom_createPointFromXY_r(ctx.get(), x, y));
}

inline Geometry line(const Context& ctx, const Coords& pts) {
  return Geometry(ctx, GEOSGeom_createLineString_r(ctx.get(), sequence(ctx, pts)));
}

// Rings are closed here: the first point is repeated at the end. An empty shell, as an
// outline with nothing traced, gives the empty polygon; a bad merge then fails a comparison.
inline Geometry polygon(const Context& ctx, const Coords& shell,
                        const std::vector<Coords>& holes = {}) {
  if (shell.empty() && holes.empty())
    return Geometry(ctx, GEOSGeom_createEmptyPolygon_r(ctx.get()));
  // Takes its points by value, so closing the ring leaves the caller's list unchanged.
  auto ring = [&](Coords pts) {
    if (!pts.empty()) pts.push_back(pts.front());
    return GEOSGeom_createLinearRing_r(ctx.get(), sequence(ctx, pts));
  };
  std::vector<GEOSGeometry*> hole_rings;
  for (const Coords& h : holes) hole_rings.push_back(ring(h));
  // The polygon takes over the shell and the hole rings, but not the array that lists them, which
  // the vector frees.
  return Geometry(ctx, GEOSGeom_createPolygon_r(ctx.get(), ring(shell), hole_rings.data(),
                                                static_cast<unsigned>(hole_rings.size())));
}

inline Geometry intersection(const Context& ctx, const Geometry& a, const Geometry& b) {
  return Geometry(ctx, GEOSIntersection_r(ctx.get(), a.get(), b.get()));
}

inline double distance(const Context& ctx, const Geometry& a, const Geometry& b) {
  // No real distance is negative, so -1 shows that GEOS wrote no result.
  double d = -1;
  GEOSDistance_r(ctx.get(), a.get(), b.get(), &d);
  return d;
}

// The coordinates of every point of a point or multipoint result.
inline Coords points_of(const Context& ctx, const Geometry& g) {
  Coords out;
  int n = GEOSGetNumGeometries_r(ctx.get(), g.get());
  for (int i = 0; i < n; ++i) {
    // The part still belongs to g and must not be destroyed; a single point counts as its own only
    // part.
    const GEOSGeometry* part = GEOSGetGeometryN_r(ctx.get(), g.get(), i);
    // An intersection can also yield lines where the inputs overlap; those are skipped, as are
    // empty points, which have no coordinates.
    if (GEOSGeomTypeId_r(ctx.get(), part) != GEOS_POINT || GEOSisEmpty_r(ctx.get(), part)) continue;
    double x = 0, y = 0;
    GEOSGeomGetX_r(ctx.get(), part, &x);
    GEOSGeomGetY_r(ctx.get(), part, &y);
    out.emplace_back(x, y);
  }
  return out;
}

}  // namespace geos_oracle

namespace geos_oracle {

inline double area(const Context& ctx, const Geometry& g) {
  double a = -1;
  GEOSArea_r(ctx.get(), g.get(), &a);
  return a;
}

inline double length(const Context& ctx, const Geometry& g) {
  double l = -1;
  GEOSLength_r(ctx.get(), g.get(), &l);
  return l;
}

struct Bounds {
  double xmin, ymin, xmax, ymax;
};

inline Bounds bounds(const Context& ctx, const Geometry& g) {
  // Starts at zero, which is what an empty geometry leaves in place.
  Bounds b{};
  GEOSGeom_getXMin_r(ctx.get(), g.get(), &b.xmin);
  GEOSGeom_getYMin_r(ctx.get(), g.get(), &b.ymin);
  GEOSGeom_getXMax_r(ctx.get(), g.get(), &b.xmax);
  GEOSGeom_getYMax_r(ctx.get(), g.get(), &b.ymax);
  return b;
}

}  // namespace geos_oracle

namespace geos_oracle {

inline bool shell_is_ccw(const Context& ctx, const Geometry& polygon) {
  // Both the ring and its sequence are borrowed from the polygon and stay valid only as long as it
  // does.
  const GEOSGeometry* ring = GEOSGetExteriorRing_r(ctx.get(), polygon.get());
  const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx.get(), ring);
  char ccw = 0;
  GEOSCoordSeq_isCCW_r(ctx.get(), seq, &ccw);
  return ccw == 1;
}

inline bool intersects(const Context& ctx, const Geometry& a, const Geometry& b) {
  return GEOSIntersects_r(ctx.get(), a.get(), b.get()) == 1;
}

inline double distance_to_boundary(const Context& ctx, const Geometry& polygon,
                                   const Geometry& pt) {
  // The distance to the polygon itself is 0 for a point inside. Measured to the boundary, (5, 5)
  // in a square of side 10 from the origin gives 5. Hole rings belong to the boundary too.
  Geometry boundary(ctx, GEOSBoundary_r(ctx.get(), polygon.get()));
  return distance(ctx, boundary, pt);
}

}  // namespace geos_oracle
