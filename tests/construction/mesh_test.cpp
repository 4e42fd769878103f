// The mesh: its outline with heights and its level lines loaded from the host (level lines
// first), written back with vertex ids and z values, its attribute fields and its measures.
#include <gmock/gmock.h>

#include "elements/element_support.h"
#include "framework/construction/mesh.h"
#include "framework/elements/element_factory.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "kit/fault_sweep.h"
#include "kit/outline_memo.h"
#include "library/attribute_fixture.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
using element_support::signed_attribute;
namespace ms = host::mesh;
namespace eh = host::element_header;
namespace lc = host::mesh_level_counts;
namespace mc = host::mesh_level_coord;

using level = std::array<double, 3>;

// Checks how a mesh moves between its record, its memo and the outline and level lines a caller
// edits. For reading, a mesh_data supplies a record with the counts and a memo with the arrays
// they describe, and a mesh is wrapped over what the host stored. For writing, the memo that
// memo_fill produced is taken apart again. Counts and arrays have to agree, and some tests break
// that on purpose to see the whole read fail. The last test repeats a read and a store under
// injected failures.
std::vector<unsigned char> level_coords(const std::vector<level>& points) {
  std::vector<unsigned char> out;
  for (std::size_t k = 0; k < points.size(); ++k) {
    host::mesh_level_coord_record r;
    r.set<mc::x>(points[k][0]);
    r.set<mc::y>(points[k][1]);
    r.set<mc::z>(points[k][2]);
    // Vertex ids count from 1 through the whole flat list and do not start again at each line.
    r.set<mc::vertex>(uint32_t(k + 1));
    out.insert(out.end(), r.data(), r.data() + r.size);
  }
  return out;
}

// A mesh's record and memo: the outline's arrays and their counts at 208, and level lines (one
// flat list of points with the lines' ends) with their counts at 232.
struct mesh_data {
  outline_arrays outline;
  std::vector<level> levels;
  // Running point counts at which the lines stop: {1, 3} over three points gives a first line of
  // one point and a second of two.
  std::vector<uint32_t> ends;

  host::element_record record() const {
    host::element_record r;
    r.set<eh::type>(ms::type);
    std::memcpy(r.data() + ms::counts_offset, counts_of(outline).data(), 24);
    host::mesh_level_counts_record c;
    c.set<lc::coords>(int32_t(levels.size()));
    c.set<lc::lines>(int32_t(ends.size()));
    std::memcpy(r.data() + ms::level_counts_offset, c.data(), c.size);
    return r;
  }
  hostsim::memo_parts memo() const {
    hostsim::memo_parts parts = to_parts(outline);
    // Without level points both level arrays stay out of the memo, rather than being there with no
    // bytes.
    if (!levels.empty()) {
      parts[em::mesh_level_coords::offset] = level_coords(levels);
      parts[em::mesh_level_ends::offset] = bytes_of(ends);
    }
    return parts;
  }
};

// A square of side 4 with its heights; the z values element 0 is 0.
outline_arrays square_with_z(std::vector<double> z) {
  outline_arrays a = outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // Element 0 is a filler and the contour's closing repeat needs the first height again, so {1, 2,
  // 3, 4} becomes {0, 1, 2, 3, 4, 1}. At least one height must be given, since z[1] is read.
  z.insert(z.begin(), 0.0);
  z.push_back(z[1]);
  a.z = z;
  return a;
}

std::vector<std::vector<level>> lines_of(Archi_mesh& m) {
  std::vector<std::vector<level>> out;
  // level_line answers null past the last line, which ends the loop. It also loads the memo if
  // that has not been read yet, so this helper can change the state of the mesh.
  for (int32_t i = 0; Archi_path* p = m.level_line(i); ++i) {
    out.emplace_back();
    for (int32_t k = 0; k < p->point_count(); ++k)
      out.back().push_back({(*p)[k]->x(), (*p)[k]->y(), (*p)[k]->z()});
  }
  return out;
}

class mesh_element_test : public element_fixture {
 protected:
  const hostsim::stored_element& seed_mesh(const mesh_data& d) {
    return seed(ms::type, d.record(), d.memo());
  }
  int16_t field(const Archi_mesh& m, std::size_t offset) {
    int16_t v;
    // Copying the bytes reads the 16-bit value at any offset without alignment or aliasing
    // trouble, and lets the tests loop over plain offsets.
    std::memcpy(&v, m.record().data() + offset, sizeof v);
    return v;
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(mesh_element_test, reads_level_lines_and_takes_vertex_heights_from_matching_level_points) {
  mesh_data d;
  d.outline = square_with_z({1, 2, 3, 4});
  // (4, 0) matches within the rounding; (4, 4.001) does not.
  d.levels = {{4 + 4e-7, 0, 9}, {2, 2, 5}, {4, 4.001, 8}};
  d.ends = {1, 3};
  Archi_mesh mesh(seed_mesh(d).record, &plan_, nullptr);
  // The first use loads the memo. The level lines have to be in place before the outline is built,
  // because (4, 0) comes with height 2 and takes 9 from its level point; the other three vertices
  // keep 1, 3 and 4.
  const Archi_polygon* p = mesh.get_polygon();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(contours_of(*p), (contour_list{{{0, 0, 1}, {4, 0, 9}, {4, 4, 3}, {0, 4, 4}}}))
      << "the second vertex takes the level point's z";
  EXPECT_EQ(lines_of(mesh),
            (std::vector<std::vector<level>>{{{4 + 4e-7, 0, 9}}, {{2, 2, 5}, {4, 4.001, 8}}}));
  // Read again: each line once.
  ASSERT_TRUE(mesh.memo_read());
  EXPECT_EQ(lines_of(mesh).size(), 2u);
}

TEST_F(mesh_element_test, an_outline_that_does_not_read_whole_fails_the_mesh_read) {
  struct row {
    const char* label;
    outline_arrays outline;
    int32_t n;  // the counted coordinates
  };
  outline_arrays unclosed = square_with_z({1, 1, 1, 1}).contour({{1, 1}, {2, 1}, {2, 2}});
  unclosed.coords.pop_back();  // the hole's closing repeat is missing
  // The contour's end and the heights shrink along with the coordinates, so the missing closure is
  // the only thing wrong with this outline.
  unclosed.ends.back() -= 1;
  unclosed.z->resize(unclosed.coords.size());
  outline_arrays leftover = square_with_z({1, 1, 1, 1});
  // This point and its height lie past the end of the last contour, so no contour takes them up.
  leftover.coords.push_back({3, 3});
  leftover.z->push_back(0);
  const row rows[] = {
      {"an_unclosed_last_contour", unclosed, unclosed.n()},
      {"coordinates_left_over", leftover, leftover.n()},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    mesh_data d;
    d.outline = r.outline;
    host::element_record rec = d.record();
    // This is a copy of the counts, so the changed value has to be copied back into the record
    // below.
    host::polygon_counts_record c(rec.data() + ms::counts_offset);
    c.set<host::polygon_counts::coords>(r.n);
    std::memcpy(rec.data() + ms::counts_offset, c.data(), c.size);
    Archi_mesh mesh(seed(ms::type, rec, d.memo()).record, &plan_, nullptr);
    EXPECT_FALSE(mesh.memo_read());
    EXPECT_FALSE(mesh.loaded());
    EXPECT_FALSE(mesh.has_polygon()) << "a partial outline is never kept";
  }
}

TEST_F(mesh_element_test, a_failed_level_line_read_leaves_the_outline_unread) {
  mesh_data d;
  d.outline = square_with_z({1, 2, 3, 4});
  d.levels = {{1, 1, 1}, {2, 2, 2}};
  d.ends = {1, 2};
  host::element_record rec = d.record();
  // The field 4 bytes into the level counts is the number of lines, and the memo has ends for two.
  // The outline itself would read, but the level lines come first and their failure stops the
  // load, so neither the outline nor the two lines are kept.
  rec.set<host::field<int32_t, ms::level_counts_offset + 4>>(3);  // three lines announced
  Archi_mesh mesh(seed(ms::type, rec, d.memo()).record, &plan_, nullptr);
  EXPECT_FALSE(mesh.memo_read());
  EXPECT_FALSE(mesh.has_polygon());
  EXPECT_EQ(mesh.level_line_count(), 0);
}

TEST_F(mesh_element_test, memo_fill_writes_the_level_lines_then_the_outline_with_ids_and_z) {
  Archi_mesh mesh;
  ASSERT_EQ(mesh.get_index(), 0);
  Archi_path line;
  line.add_point({1, 1, 7});
  line.add_point({2, 1, 8});
  mesh.add_level_line(line);
  // A level point is stored as a line of one point. After the line of two points the ends are
  // therefore 2 and 3, and the vertex ids run on from 1 to 3.
  mesh.add_level_point({3, 3, 9});
  mesh.set_polygon(polygon_of({{{0, 0, 1}, {4, 0, 2}, {4, 4, 3}}}));
  handed_memo m;
  ASSERT_TRUE(mesh.memo_fill(m.get()));

  const auto parts = m.parts();
  EXPECT_EQ(values_of<uint32_t>(parts.at(em::mesh_level_ends::offset)),
            (std::vector<uint32_t>{2, 3}));
  const auto& coords = parts.at(em::mesh_level_coords::offset);
  ASSERT_EQ(coords.size(), 3 * mc::size);
  for (uint32_t k = 0; k < 3; ++k)
    EXPECT_EQ(host::mesh_level_coord_record(coords.data() + k * mc::size).get<mc::vertex>(), k + 1);
  const host::mesh_level_counts_record levels = mesh.level_counts();
  EXPECT_EQ(levels.get<lc::coords>(), 3);
  EXPECT_EQ(levels.get<lc::lines>(), 2);

  const outline_arrays a = m.arrays();
  // The triangle takes four coordinates with its closing repeat, so its contour ends at 4, behind
  // the leading 0.
  EXPECT_EQ(a.ends, (std::vector<uint32_t>{0, 4}));
  // Element 0 holds the highest id, 3. The ids of the three vertices follow, and the closing
  // repeat carries the first vertex's id again, as it does its height in z.
  EXPECT_EQ(a.ids, (std::vector<uint32_t>{3, 1, 2, 3, 1}));
  EXPECT_EQ(a.z, (std::vector<double>{0, 1, 2, 3, 1}));
  // memo_fill also updates the counts in the mesh's own record: four coordinates, one contour and
  // no arcs. Without this the record would not describe the memo.
  EXPECT_EQ(host::polygon_counts_record(mesh.record().data() + ms::counts_offset),
            counts_of(4, 1, 0));

  // An empty level line refuses the write before anything is written.
  Archi_mesh empty_line;
  empty_line.set_polygon(polygon_of(square()));
  empty_line.add_level_point({1, 1, 1});
  // Clearing through the returned pointer empties the line but leaves it in the mesh. The square
  // outline is valid, so the empty line is the only reason to refuse.
  empty_line.level_line(0)->clear();
  handed_memo untouched;
  EXPECT_FALSE(empty_line.memo_fill(untouched.get()));
  EXPECT_TRUE(untouched.parts().empty());
}

TEST_F(mesh_element_test, a_new_mesh_loads_without_the_host_and_an_unread_one_has_no_measures) {
  host().set_call_log(true);
  Archi_mesh mesh;
  // Constructing the mesh already calls the host, so the count is taken afterwards, and neither
  // load may add to it.
  const std::size_t calls = host().calls().size();  // the defaults
  EXPECT_TRUE(mesh.memo_load()) << "no level lines";
  mesh.add_level_point({1, 1, 1});
  EXPECT_TRUE(mesh.memo_reload());
  EXPECT_EQ(host().calls().size(), calls);

  // A mesh whose memo cannot be had has no measures; get_outline answers true all the same.
  host::element_record r = mesh_data().record();
  // An index other than 0 makes the mesh count as one the host has, so it must ask for the memo,
  // and the request fails.
  r.set<eh::index>(12);  // not in the host
  Archi_mesh unread(r, &plan_, nullptr);
  double v = -1;
  Archi_point centre(9, 9, 9);
  // Each measure is called only if the one before it answered false, so the expectation holds only
  // when all three fail. The starting values then show that nothing was written on the way.
  EXPECT_FALSE(unread.get_length(v) || unread.get_width(v) || unread.get_position(centre));
  EXPECT_EQ(v, -1);
  EXPECT_EQ(centre, Archi_point(9, 9, 9));
  Archi_poly_collection outline;
  EXPECT_TRUE(unread.get_outline(outline));
  EXPECT_EQ(outline.count(), 0);
}

TEST_F(mesh_element_test, attribute_fields_and_setters) {
  Archi_mesh mesh(mesh_data().record(), &plan_, nullptr);
  mesh.replace_pen(signed_attribute(attribute_type::pen, 3));
  // The five pen fields are not contiguous: the line type at 108 and the fill at 110 lie between
  // the second and the third.
  for (std::size_t at : {104u, 106u, 112u, 114u, 116u}) EXPECT_EQ(field(mesh, at), 3) << at;
  EXPECT_EQ(field(mesh, 108), 0) << "the line type is no pen";

  using setter = void (Archi_mesh::*)(const Archi_attribute&);
  struct row {
    const char* label;
    setter set;
    std::size_t offset;
  };
  // Each setter is paired with the one field it may change. The loop hands every one of them a
  // pen, the material setters too, so only the index matters here and not the attribute's type.
  const row rows[] = {
      {"pen_1", &Archi_mesh::set_pen_1, 104},
      {"pen_2", &Archi_mesh::set_pen_2, 106},
      {"line_type", &Archi_mesh::set_line_type, 108},
      {"fill", &Archi_mesh::set_fill, 110},
      {"pen_3", &Archi_mesh::set_pen_3, 112},
      {"pen_4", &Archi_mesh::set_pen_4, 114},
      {"pen_5", &Archi_mesh::set_pen_5, 116},
      {"material_1", &Archi_mesh::set_material_1, 118},
      {"material_2", &Archi_mesh::set_material_2, 120},
      {"material_3", &Archi_mesh::set_material_3, 122},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    // A new mesh for each row keeps a value left by an earlier setter from hiding a write to the
    // wrong field.
    Archi_mesh m(mesh_data().record(), &plan_, nullptr);
    (m.*r.set)(signed_attribute(attribute_type::pen, 11));
    EXPECT_TRUE(m.is_modified());
    // Steps through the ten 16-bit fields from 104 to 122: the row's own must hold 11 and the
    // other nine must still be 0.
    for (std::size_t at = 104; at <= 122; at += 2) EXPECT_EQ(field(m, at), at == r.offset ? 11 : 0);
  }

  // Fills and composites share the field at 110, and the sign tells them apart: composite 7 is
  // stored as -7, so the mesh does not use fill 7.
  const signed_attribute composite(attribute_type::composite, 7, -1);
  mesh.set_composite(composite);
  EXPECT_EQ(field(mesh, 110), -7);
  EXPECT_EQ(mesh.get_fill_index(0), -7);
  EXPECT_TRUE(mesh.uses_composite(composite));
  EXPECT_FALSE(mesh.uses_fill(signed_attribute(attribute_type::fill, 7)));
  // No material has been set yet, so the three fields are 0 and index 0 counts as used.
  EXPECT_TRUE(mesh.uses_material(signed_attribute(attribute_type::material, 0)));
  mesh.replace_material(signed_attribute(attribute_type::material, 5));
  for (std::size_t at : {118u, 120u, 122u}) EXPECT_EQ(field(mesh, at), 5) << at;

  // Twenty letters are cut to fifteen, which leaves the sixteenth byte of the field for the
  // closing zero.
  mesh.set_id_string("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(mesh.get_id_string(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(mesh.record().data()[ms::id_offset + 15], 0);
}

TEST_F(mesh_element_test, created_through_the_host_it_reads_back_equal) {
  Archi_mesh mesh;
  EXPECT_EQ(mesh.get_id_string(), "M-1") << "the host's default";
  mesh.set_polygon(polygon_of({{{0, 0, 1}, {6, 0, 2}, {6, 3, 3}, {0, 3, 4}}}));
  Archi_path line;
  line.add_point({1, 1, 2.5});
  line.add_point({5, 2, 3.5});
  mesh.add_level_line(line);
  ASSERT_TRUE(mesh.create(&plan_));
  ASSERT_NE(mesh.get_index(), 0);

  // A new element is made from the record in the host's store, so nothing can be carried over from
  // the mesh that wrote it.
  auto read = element_factory::make(store().find(mesh.get_guid())->record.full(), &plan_, nullptr);
  // back points to the element that read owns and is valid only as long as read is.
  Archi_mesh* back = Archi_mesh::from_element(read.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->record(), mesh.record()) << "the host's derived counts equal the written ones";
  ASSERT_NE(back->get_polygon(), nullptr);
  // The heights return as they were set, since neither level point lies on a vertex. The last
  // number of each vertex is the id from 1 to 4 given when the memo was written.
  EXPECT_EQ(contours_of(*back->get_polygon()),
            (contour_list{{{0, 0, 1, 0, 1}, {6, 0, 2, 0, 2}, {6, 3, 3, 0, 3}, {0, 3, 4, 0, 4}}}));
  EXPECT_EQ(lines_of(*back), lines_of(mesh));
  double length = 0, width = 0;
  ASSERT_TRUE(back->get_length(length) && back->get_width(width));
  // The outline spans 6 in x and 3 in y.
  EXPECT_EQ(length, 6);
  EXPECT_EQ(width, 3);

  // A reload reads outline and level lines again on next use.
  Archi_mesh copy(*back);
  // A copy of a loaded mesh is loaded as well and has the outline and level lines at once.
  EXPECT_TRUE(copy.loaded());
  EXPECT_EQ(lines_of(copy), lines_of(mesh));
  ASSERT_TRUE(back->reload());
  // reload only marks the memo as unread. The next call fetches it, and a single line shows that
  // the old one was replaced and not added to.
  EXPECT_FALSE(back->loaded());
  EXPECT_EQ(lines_of(*back).size(), 1u);
}

// The fill field read through the project's attribute cache.
class mesh_element_fill : public attribute_test::attribute_fixture {};

TEST_F(mesh_element_fill, a_composite_at_110_answers_the_composite) {
  Archi_plan plan(nullptr, 0, true);
  host::element_record r = mesh_data().record();
  // A negative value names a composite: -2 finds composite 2, whose own index is positive.
  r.set<ms::fill>(-2);
  Archi_mesh mesh(r, &plan, nullptr);
  Archi_attribute* a = mesh.get_fill(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type(), attribute_type::composite);
  EXPECT_EQ(a->index(), 2);
}

TEST(mesh_element_sweep, a_failing_host_call_or_allocation_reads_false_and_leaks_nothing) {
  // The sweeps run this repeatedly with a different call or allocation failing, so it builds
  // everything it needs itself and must not rely on any step succeeding.
  const auto session = [](hostsim::Host& h) {
    mesh_data d;
    d.outline = square_with_z({1, 2, 3, 4});
    d.levels = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    d.ends = {1, 3};
    const auto& s = h.elements().add(d.record(), d.memo());
    Archi_plan plan(nullptr, 0, true);
    Archi_mesh mesh(s.record.full(), &plan, nullptr);
    // Under a fault the read may fail, but if it answers true, both level lines and the outline
    // must be there.
    if (mesh.memo_read()) {
      EXPECT_EQ(mesh.level_line_count(), 2);
      EXPECT_TRUE(mesh.has_polygon());
    }
    // Store writes a memo of its own and frees it, whether the host took it or not.
    mesh.set_polygon(polygon_of(square()));
    // The result is ignored because a store may rightly fail in some of the runs; what matters is
    // that its memo is released.
    mesh.store(nullptr, nullptr);
  };
  // The lower bounds keep a sweep from passing when it reached hardly any points of failure.
  EXPECT_GT(sweep_host_calls(session, 80), 3u);
  EXPECT_GT(sweep_allocations(session, 80), 3u);
}

}  // namespace
