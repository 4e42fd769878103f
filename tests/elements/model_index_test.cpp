// The index maps beside a body's ordered lists answer what a scan of the lists would: checked
// against std::map and, through whole loads of seeded random bodies, against a reader that looks
// every edge and vertex up by scanning.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <random>

#include "framework/app/application.h"
#include "framework/elements/model_3d.h"
#include "framework/elements/model_index_map.h"
#include "hostsim/model3d/model3d.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
namespace m3 = hostsim::model3d;

// Applies the same random inserts and erases to the map and to a std::map, then compares the
// answers for each key once all rounds are done.
TEST(model_parts_index, the_map_answers_as_an_ordered_map) {
  // The fixed seed and the plain remainders give the same sequence on every run, so a failure can
  // be repeated.
  std::mt19937 rng(17);
  const std::vector<std::vector<int32_t>> key_sets = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
      {0, -1, INT32_MIN, INT32_MAX, 65536, 131072, 196608},
      [] {
        std::vector<int32_t> v;
        // The low 16 bits are zero in all of them, which crowds a map that picks places by low
        // bits alone. The largest, 2999 * 65536 = 196542464, still fits an int32_t.
        for (int32_t i = 0; i < 3000; ++i) v.push_back(i * 65536);  // one low half for all
        return v;
      }(),
  };
  // Only the addresses are used; the values are never read. With just eight, an erase names
  // sometimes the object held and sometimes another.
  int objects[8];
  for (const auto& keys : key_sets) {
    model_index_map<int> map;
    std::map<int32_t, int*> oracle;
    for (int round = 0; round < 4 * int(keys.size()); ++round) {
      const int32_t k = keys[rng() % keys.size()];
      int* o = &objects[rng() % 8];
      if (rng() % 3) {
        map.insert(k, o);
        oracle.emplace(k, o);  // the first object of an index stays
      } else {
        map.erase(k, o);
        // An erase counts only when it names the object held under the key; with any other object
        // the entry must stay.
        auto it = oracle.find(k);
        if (it != oracle.end() && it->second == o) oracle.erase(it);
      }
    }
    for (int32_t k : keys) {
      auto it = oracle.find(k);
      EXPECT_EQ(map.find(k), it == oracle.end() ? nullptr : it->second) << k;
    }
  }
}

// A random body: V vertices, E edges between them, faces of 3 to 6 references each (some
// reversed, some of edge 0), edges met again by later faces.
m3::body random_body(std::mt19937& rng, int32_t faces) {
  m3::body b;
  // Grows with the faces: one face gives 5 vertices and 5 edges, so later faces of larger bodies
  // keep meeting edges already used.
  const int32_t v = faces + 4, e = 2 * faces + 3;
  // The running z keeps vertices at least 1 apart, so no edge is short enough for the clean-up on
  // load, a step the plain reader does not have.
  for (int32_t i = 0; i < v; ++i)
    b.vertices.push_back({double(rng() % 1000), double(rng() % 1000), double(i)});
  for (int32_t i = 0; i < e; ++i) {
    int32_t a = int32_t(rng() % v) + 1, c = int32_t(rng() % v) + 1;
    // Steps to the next vertex, wrapping at the end, so no edge starts and ends at the same one:
    // with v = 5, a = 3 gives 4 and a = 5 gives 1.
    if (c == a) c = a % v + 1;
    b.edges.push_back({a, c, uint32_t(i), uint16_t(i % 7)});
  }
  b.vectors = {{0, 0, 1}, {1, 0, 0}};
  b.materials = {3, 4};
  for (int32_t f = 0; f < faces; ++f) {
    m3::polygon p{f, int16_t(f % 2 + 1), (f % 3 == 0) ? -2 : 1, 0, 0};
    // Reference ranges count from 1 and include both ends. With 4 references stored, a face of 3
    // gets first 5 and last 7.
    p.first_reference = int32_t(b.references.size()) + 1;
    const int32_t n = 3 + int32_t(rng() % 4);
    for (int32_t r = 0; r < n; ++r) {
      const int32_t edge = int32_t(rng() % e) + 1;
      // The sign carries the direction, a negative reference running the edge backwards; this is
      // why edge numbers start at 1.
      b.references.push_back(rng() % 2 ? edge : -edge);
    }
    // Pushed before last_reference is taken, so the zero lies inside the face's range and the
    // readers have to skip it.
    if (rng() % 4 == 0) b.references.push_back(0);
    p.last_reference = int32_t(b.references.size());
    b.polygons.push_back(p);
  }
  return b;
}

// The body as a plain reader builds it: edges and vertices looked up by scanning what was made.
struct plain_body {
  std::vector<int32_t> edges, vertices;                         // host indexes, first met first
  std::vector<std::vector<std::pair<int32_t, bool>>> faces;     // (edge, reversed)
  std::vector<std::vector<int32_t>> edge_faces, edge_vertices;  // positions of faces, indexes
  std::vector<std::vector<int32_t>> vertex_edges;               // edge indexes
};

// Walks the references face by face, so edges and vertices come out in the order they are first
// met, the order the loaded body is held to.
plain_body read_plainly(const m3::body& b) {
  plain_body out;
  auto find = [](const std::vector<int32_t>& list, int32_t index) {
    // A missing index gives the list's size, which is also the position it gets when pushed next.
    // That keeps `at` valid after a new edge is added.
    return int32_t(std::find(list.begin(), list.end(), index) - list.begin());
  };
  for (std::size_t f = 0; f < b.polygons.size(); ++f) {
    out.faces.emplace_back();
    for (int32_t r = b.polygons[f].first_reference; r <= b.polygons[f].last_reference; ++r) {
      const int32_t ref = b.references[std::size_t(r - 1)];
      if (ref == 0) continue;
      const int32_t index = std::abs(ref);
      out.faces.back().emplace_back(index, ref < 0);
      int32_t at = find(out.edges, index);
      if (at == int32_t(out.edges.size())) {
        out.edges.push_back(index);
        out.edge_faces.emplace_back();
        out.edge_vertices.emplace_back();
        const m3::edge& e = b.edges[std::size_t(index - 1)];
        // Runs only when an edge is first met, so a vertex lists the edge once however many faces
        // use it.
        for (int32_t v : {e.vertex_1, e.vertex_2}) {
          if (find(out.vertices, v) == int32_t(out.vertices.size())) {
            out.vertices.push_back(v);
            out.vertex_edges.emplace_back();
          }
          out.edge_vertices.back().push_back(v);
          out.vertex_edges[std::size_t(find(out.vertices, v))].push_back(index);
        }
      }
      // Outside the branch above: a face that refers to an edge twice is listed twice for it.
      out.edge_faces[std::size_t(at)].push_back(int32_t(f));
    }
  }
  return out;
}

plain_body as_read(const Archi_3d_body& b) {
  plain_body out;
  // Turns face pointers into positions. Its at() throws for a face this body does not hold, so a
  // copy whose edges still point at the source's faces fails here.
  std::map<const Archi_3d_polygon*, int32_t> position;
  for (std::size_t f = 0; f < b.polygons().size(); ++f) {
    position[b.polygons()[f].get()] = int32_t(f);
    out.faces.emplace_back();
    for (const auto& e : b.polygons()[f]->edge_ptrs())
      out.faces.back().emplace_back(e.edge()->index(), e.reversed());
  }
  for (const auto& e : b.edges()) {
    out.edges.push_back(e->index());
    out.edge_faces.emplace_back();
    for (const auto* p : e->polygons()) out.edge_faces.back().push_back(position.at(p));
    out.edge_vertices.emplace_back();
    for (const auto* v : e->vertices()) out.edge_vertices.back().push_back(v->index());
  }
  for (const auto& v : b.vertices()) {
    out.vertices.push_back(v->index());
    out.vertex_edges.emplace_back();
    for (const auto* e : v->edges()) out.vertex_edges.back().push_back(e->index());
  }
  return out;
}

// The lists are compared one by one without stopping, so a failure names each relation that
// differs.
void expect_same(const plain_body& a, const plain_body& b) {
  EXPECT_EQ(a.edges, b.edges);
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.faces, b.faces);
  EXPECT_EQ(a.edge_faces, b.edge_faces);
  EXPECT_EQ(a.edge_vertices, b.edge_vertices);
  EXPECT_EQ(a.vertex_edges, b.vertex_edges);
}

class model_parts_index_test : public testkit::element_fixture {
 protected:
  // Closes the project before the base fixture tears down.
  void TearDown() override {
    the_application().close_project();
    element_fixture::TearDown();
  }
};

TEST_F(model_parts_index_test, loads_and_copies_match_a_plain_reader) {
  std::mt19937 rng(2025);
  for (int32_t faces : {1, 2, 5, 40, 300}) {
    SCOPED_TRACE(faces);
    const m3::body source = random_body(rng, faces);
    const auto& e = seed(6);
    // The host's body must be in place under the element's guid before load asks for it.
    m3::seed(e.guid(), {source});
    Archi_3d_description d;
    ASSERT_TRUE(d.load(e.index(), 6));
    ASSERT_EQ(d.bodies().size(), 1u);
    const plain_body plain = read_plainly(source);
    expect_same(as_read(d.bodies()[0]), plain);
    // Held to the same plain result as the source, so both the order and the links between the
    // copy's parts are checked.
    const Archi_3d_body copy(d.bodies()[0]);
    expect_same(as_read(copy), plain);
  }
}

}  // namespace
