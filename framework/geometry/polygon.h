#pragma once
// Archi_polygon: a closed outer contour of straight and curved edges plus owned holes,
// each a polygon of its own marked as a hole. A hole holds no holes. Hole numbers are
// 1-based; the through-holes edge numbering counts the outer edges first, then each
// hole's in order. The orientation code (0 undetermined, 1 clockwise with y up, 2
// counterclockwise) is a cache.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

class Archi_polygon {
public:
    // Selects every contour in vertex_count.
    static constexpr uint32_t all_contours = 0xFFFFFFFFu;

    explicit Archi_polygon(bool is_hole = false, uint32_t room = 5);
    Archi_polygon(const Archi_polygon& other);
    // A copy of the path, closed.
    explicit Archi_polygon(const Archi_path& contour, bool is_hole = false);
    // The box's corners in order, each added only once (a degenerate box gives fewer).
    explicit Archi_polygon(const Archi_rect& box, bool is_hole = false);
    virtual ~Archi_polygon();

    // Deep copy of contour and holes, then the is-hole flag and the orientation code.
    void assign(const Archi_polygon& other);
    Archi_polygon& operator=(const Archi_polygon& other);
    void copy_holes(const Archi_polygon& other);
    Archi_polygon& set_contour(const Archi_path& contour);
    // Deletes holes and vertices and resets the orientation code; the is-hole flag stays.
    void clear();

    bool is_hole() const { return is_hole_; }
    int32_t hole_count() const { return static_cast<int32_t>(holes_.size()); }
    int32_t edge_count(bool with_holes = false) const;
    int32_t arc_count() const;
    // k = 0 the outer contour, 1 .. hole count that hole, all_contours the total, any
    // other k 0. A hole always answers its own count.
    int32_t vertex_count(uint32_t k = 0) const;
    bool not_empty() const { return contour_.point_count() > 0; }

    // Cyclic access to the outer contour; throws Archi_except_badindex when it is empty.
    Archi_path_point& get_vertex(int32_t i);
    const Archi_path_point& get_vertex(int32_t i) const;
    int32_t vertex_index(int32_t i) const { return contour_.vertex_index(i); }
    Archi_arc_edge get_edge(int32_t i, bool through_holes = false) const;
    Archi_segment get_segment(int32_t i) const { return contour_.get_segment(i); }
    // Throws Archi_except_badindex ("Polygon") outside 1 .. hole count.
    Archi_polygon& get_hole(int32_t k);
    const Archi_polygon& get_hole(int32_t k) const;
    Archi_path get_contour() const { return contour_; }
    const Archi_path& contour() const { return contour_; }
    Archi_path sub_path(int32_t i, int32_t j) const;
    Archi_arc_edge longest_edge() const { return contour_.longest_edge(true); }
    int32_t contour_of_edge(int32_t i) const;
    Archi_rect bounding_box() const;

    int32_t find_vertex(const Archi_point& p) const;
    int32_t find_path_point(const Archi_path_point& pp) const;
    int32_t find_edge(const Archi_arc_edge& e) const;
    int32_t find_segment(const Archi_segment& s) const;
    // Plan distance; 0 for an empty contour. The first of equally near vertices wins.
    int32_t nearest_vertex(const Archi_point& p) const;
    // 3D distance; -1 for an empty contour.
    int32_t nearest_vertex_3d(const Archi_point& p) const;
    int32_t top_vertex_index() const;

    bool add_vertex(const Archi_point& p, int32_t index = -1, bool unique = false);
    bool add_point(const Archi_point& p, int32_t index = -1, bool unique = false) {
        return add_vertex(p, index, unique);
    }
    bool add_path_point(const Archi_path_point& pp, int32_t index = -1, bool unique = false);
    bool add_vertices(const std::vector<Archi_point>& points, int32_t index = -1, bool unique = false);
    void remove_vertex(int32_t i);
    // Adopts the polygon as a hole, marking it and resetting its code. A hole takes no
    // holes: then nothing happens and the caller keeps the polygon.
    void add_hole(std::unique_ptr<Archi_polygon>&& hole);
    void remove_hole(int32_t k);

private:
    bool is_hole_ = false;
    uint32_t orientation_ = 0;
    Archi_path contour_;
    std::vector<std::unique_ptr<Archi_polygon>> holes_;
};

}  // namespace Archi_frame
