#pragma once
// Host geometry records as the host lays them out: byte arrays of their exact sizes,
// read and written field by field so that no compiler padding can creep in.

#include <cstddef>
#include <cstring>

namespace host_detail {
inline double load_double(const unsigned char* bytes, std::size_t offset) {
  double v;
  std::memcpy(&v, bytes + offset, sizeof v);
  return v;
}
inline void store_double(unsigned char* bytes, std::size_t offset, double v) {
  std::memcpy(bytes + offset, &v, sizeof v);
}
}  // namespace host_detail

// A plan coordinate: x, y.
struct host_coord {
  unsigned char bytes[16] = {};

  host_coord() = default;
  host_coord(double x, double y) {
    set_x(x);
    set_y(y);
  }

  double x() const { return host_detail::load_double(bytes, 0); }
  double y() const { return host_detail::load_double(bytes, 8); }
  void set_x(double v) { host_detail::store_double(bytes, 0, v); }
  void set_y(double v) { host_detail::store_double(bytes, 8, v); }
};
static_assert(sizeof(host_coord) == 16);

// A space coordinate: x, y, z.
struct host_coord3d {
  unsigned char bytes[24] = {};

  host_coord3d() = default;
  host_coord3d(double x, double y, double z) {
    set_x(x);
    set_y(y);
    set_z(z);
  }

  double x() const { return host_detail::load_double(bytes, 0); }
  double y() const { return host_detail::load_double(bytes, 8); }
  double z() const { return host_detail::load_double(bytes, 16); }
  void set_x(double v) { host_detail::store_double(bytes, 0, v); }
  void set_y(double v) { host_detail::store_double(bytes, 8, v); }
  void set_z(double v) { host_detail::store_double(bytes, 16, v); }
};
static_assert(sizeof(host_coord3d) == 24);

// A plan segment: two coordinates.
struct host_sector {
  unsigned char bytes[32] = {};

  host_sector() = default;
  host_sector(const host_coord& c1, const host_coord& c2) {
    set_c1(c1);
    set_c2(c2);
  }

  host_coord c1() const {
    host_coord c;
    std::memcpy(c.bytes, bytes, 16);
    return c;
  }
  host_coord c2() const {
    host_coord c;
    std::memcpy(c.bytes, bytes + 16, 16);
    return c;
  }
  void set_c1(const host_coord& c) { std::memcpy(bytes, c.bytes, 16); }
  void set_c2(const host_coord& c) { std::memcpy(bytes + 16, c.bytes, 16); }
};
static_assert(sizeof(host_sector) == 32);

// One component of a host 3D model (a vertex or a normal vector): a 16-byte head
// with the component's kind and index, then x, y, z.
struct host_component3d {
  unsigned char bytes[40] = {};

  double x() const { return host_detail::load_double(bytes, 16); }
  double y() const { return host_detail::load_double(bytes, 24); }
  double z() const { return host_detail::load_double(bytes, 32); }
  void set_x(double v) { host_detail::store_double(bytes, 16, v); }
  void set_y(double v) { host_detail::store_double(bytes, 24, v); }
  void set_z(double v) { host_detail::store_double(bytes, 32, v); }
};
static_assert(sizeof(host_component3d) == 40);
