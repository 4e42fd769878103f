// Outlines in the host's memo form for the tests of the polygon and roof memos, slabs and roofs:
// the flat arrays written out as memo parts and read back, memos handed out in the add-on's
// name, and polygons as plain lists of vertices to compare.
#pragma once
#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

#include "framework/elements/polygon_memo.h"
#include "framework/geometry/polygon.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/outline_records.h"
#include "hostsim/elements/elements.h"

namespace testkit {

namespace em = host::element_memo;

// The arrays of an outline, element 0 included where the form has one.
struct outline_arrays {
  struct arc {
    int32_t begin, end;
    double angle;
    bool operator==(const arc&) const = default;
  };
  std::vector<std::array<double, 2>> coords{{0, 0}};
  std::vector<uint32_t> ends{0};
  std::vector<arc> arcs;
  std::optional<std::vector<uint32_t>> ids;
  std::optional<std::vector<double>> z;
  std::optional<std::vector<unsigned char>> edges;
  bool has_arcs = true;  // false: no arc part at all

  // Appends a contour: its points, then the closing repeat of the first; its end.
  outline_arrays& contour(const std::vector<std::array<double, 2>>& points) {
    for (const auto& p : points) coords.push_back(p);
    coords.push_back(points.front());
    ends.push_back(uint32_t(coords.size() - 1));
    return *this;
  }
  int32_t n() const { return int32_t(coords.size()) - 1; }
  int32_t contours() const { return int32_t(ends.size()) - 1; }
};

template <class T>
std::vector<unsigned char> bytes_of(const std::vector<T>& v) {
  std::vector<unsigned char> b(v.size() * sizeof(T));
  if (!v.empty()) std::memcpy(b.data(), v.data(), b.size());
  return b;
}

template <class T>
std::vector<T> values_of(const std::vector<unsigned char>& b) {
  std::vector<T> v(b.size() / sizeof(T));
  if (!v.empty()) std::memcpy(v.data(), b.data(), v.size() * sizeof(T));
  return v;
}

inline hostsim::memo_parts to_parts(const outline_arrays& a) {
  hostsim::memo_parts parts;
  parts[em::coords::offset] = bytes_of(a.coords);
  parts[em::contour_ends::offset] = bytes_of(a.ends);
  if (a.has_arcs) {
    std::vector<unsigned char> arcs;
    for (const auto& r : a.arcs) {
      host::arc_record rec;
      rec.set<host::arc::begin>(r.begin);
      rec.set<host::arc::end>(r.end);
      rec.set<host::arc::angle>(r.angle);
      arcs.insert(arcs.end(), rec.data(), rec.data() + rec.size);
    }
    parts[em::arcs::offset] = arcs;
  }
  if (a.ids) parts[em::vertex_ids::offset] = bytes_of(*a.ids);
  if (a.z) parts[em::z_values::offset] = bytes_of(*a.z);
  if (a.edges) parts[em::roof_edges::offset] = *a.edges;
  return parts;
}

inline outline_arrays from_parts(const hostsim::memo_parts& parts) {
  outline_arrays a;
  auto part = [&](std::size_t offset) -> const std::vector<unsigned char>* {
    auto it = parts.find(offset);
    return it == parts.end() ? nullptr : &it->second;
  };
  a.coords = part(em::coords::offset) ? values_of<std::array<double, 2>>(*part(em::coords::offset))
                                      : std::vector<std::array<double, 2>>{};
  a.ends = part(em::contour_ends::offset) ? values_of<uint32_t>(*part(em::contour_ends::offset))
                                          : std::vector<uint32_t>{};
  a.has_arcs = part(em::arcs::offset) != nullptr;
  if (a.has_arcs) {
    const auto& b = *part(em::arcs::offset);
    for (std::size_t at = 0; at + host::arc::size <= b.size(); at += host::arc::size) {
      host::arc_record r(b.data() + at);
      a.arcs.push_back(
          {r.get<host::arc::begin>(), r.get<host::arc::end>(), r.get<host::arc::angle>()});
    }
  }
  if (auto* p = part(em::vertex_ids::offset)) a.ids = values_of<uint32_t>(*p);
  if (auto* p = part(em::z_values::offset)) a.z = values_of<double>(*p);
  if (auto* p = part(em::roof_edges::offset)) a.edges = *p;
  return a;
}

inline host::polygon_counts_record counts_of(int32_t n, int32_t contours, int32_t arcs) {
  host::polygon_counts_record c;
  c.set<host::polygon_counts::coords>(n);
  c.set<host::polygon_counts::contours>(contours);
  c.set<host::polygon_counts::arcs>(arcs);
  return c;
}
inline host::polygon_counts_record counts_of(const outline_arrays& a) {
  return counts_of(a.n(), a.contours(), int32_t(a.arcs.size()));
}

// A memo whose handles are handed out in the add-on's name and disposed at the end.
class handed_memo {
 public:
  explicit handed_memo(const hostsim::memo_parts& parts) {
    hostsim::hand_out_memo(parts, hostsim::memo_bits::all_known, memo_.data());
  }
  explicit handed_memo(const outline_arrays& a) : handed_memo(to_parts(a)) {}
  handed_memo() = default;
  ~handed_memo() { host_dispose_element_memo(memo_.data()); }
  handed_memo(const handed_memo&) = delete;
  handed_memo& operator=(const handed_memo&) = delete;
  host::element_memo_record& get() { return memo_; }
  outline_arrays arrays() const { return from_parts(parts()); }
  // What the memo holds now, as parts.
  hostsim::memo_parts parts() const { return hostsim::read_memo(memo_.data()); }

 private:
  host::element_memo_record memo_;
};

// One vertex as a test compares it.
struct vertex {
  double x, y, z = 0, angle = 0;
  uint32_t tag = 0;
  bool operator==(const vertex&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const vertex& v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << " / " << v.angle << " #" << v.tag
             << ")";
}
using contour_list = std::vector<std::vector<vertex>>;

// The outer contour, then each hole.
inline contour_list contours_of(const Archi_frame::Archi_polygon& p) {
  auto one = [](const Archi_frame::Archi_path& path) {
    std::vector<vertex> out;
    for (int32_t i = 0; i < path.point_count(); ++i) {
      const auto& v = *path[i];
      out.push_back({v.x(), v.y(), v.z(), v.angle(), v.tag()});
    }
    return out;
  };
  contour_list out{one(p.contour())};
  for (int32_t h = 1; h <= p.hole_count(); ++h) out.push_back(one(p.get_hole(h).contour()));
  return out;
}

inline Archi_frame::Archi_polygon polygon_of(const contour_list& contours) {
  using namespace Archi_frame;
  Archi_polygon outer;
  for (std::size_t c = 0; c < contours.size(); ++c) {
    auto poly = std::make_unique<Archi_polygon>(c > 0);
    for (const vertex& v : contours[c])
      poly->add_path_point(Archi_path_point(Archi_point(v.x, v.y, v.z), v.angle, v.tag));
    if (c == 0)
      outer = *poly;
    else
      outer.add_hole(std::move(poly));
  }
  return outer;
}

// A memo mixin on its own: loading asks nothing of the host and answers the loaded flag.
template <class Memo>
class held_memo : public Memo {
 public:
  explicit held_memo(bool loaded = false) { this->set_loaded(loaded); }
  bool memo_load() override { return this->loaded(); }
  bool memo_reload() override { return this->loaded(); }
  bool memo_read() override { return this->loaded(); }
  bool memo_fill(host::element_memo_record&) override { return false; }
};

inline contour_list square() { return {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}; }
inline contour_list square_with_hole() {
  return {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
}

}  // namespace testkit
