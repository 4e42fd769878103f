// Hatches: the attribute fields and measures, the fill direction as one table, the dimension
// point through the host's neig query, and the hatch cutter from a stored hatch to stored pieces.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "drafting/drafting_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/circle_arc.h"
#include "framework/drafting/hatch.h"
#include "kit/outline_memo.h"
#include "kit/straight_cut_line.h"

namespace {

using namespace Archi_frame;
using element_support::signed_attribute;
using testkit::contour_list;
using testkit::outline_arrays;
namespace ht = host::hatch;
namespace eh = host::element_header;
namespace pc = host::polygon_counts;

// The square (0, 0) to (6, 6) with the hole (2, 2) to (4, 4) running the other way.
const contour_list framed = {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{2, 2}, {2, 4}, {4, 4}, {4, 2}}};

// Each inner list becomes one contour in the order given, so the outer outline has to come first
// and its holes after it.
outline_arrays arrays_of(const contour_list& contours) {
  outline_arrays a;
  for (const auto& c : contours) {
    std::vector<std::array<double, 2>> points;
    for (const auto& v : c) points.push_back({v.x, v.y});
    a.contour(points);
  }
  return a;
}

// Seeds hatches whose memo and counts can be set apart from each other, and wraps them on the
// fixture's plan.
class hatch_element : public drafting_test::drafting_fixture {
 protected:
  // A hatch in the host with the outline in its memo and the counts at 320 as given.
  const hostsim::stored_element& seed_hatch(
      const contour_list& outline, std::optional<host::polygon_counts_record> counts = {}) {
    host::element_record r = store().defaults(ht::type, 0);
    const outline_arrays a = arrays_of(outline);
    // Without explicit counts they are worked out from the arrays and agree with the memo; a test
    // passes its own to make the two disagree.
    const host::polygon_counts_record c = counts ? *counts : testkit::counts_of(a);
    std::memcpy(r.data() + ht::counts_offset, c.data(), c.size);
    r.set<eh::has_memo>(1);
    return seed(ht::type, r, testkit::to_parts(a));
  }
  // The wrapper has its own record, so setters on it do not touch the stored element until it is
  // stored.
  Archi_hatch wrapped(const hostsim::stored_element& e) {
    return Archi_hatch(e.record.full(), &plan(), nullptr);
  }
};

TEST_F(hatch_element, structure_field_pens_and_id) {
  // The added composite is the one index 3 resolves to, as fill_name() shows below.
  tables().add_composite("Third", {{0.1, false}});
  Archi_hatch h = wrapped(seed_hatch(framed));
  // Composite and fill have the same index 3, so only the sign in the structure field can tell
  // them apart: -3 reads back as attribute type 5 with the positive index 3.
  const signed_attribute composite_3(5, 3, -1), fill_3(4, 3), pen_7(1, 7);
  h.set_composite(composite_3);
  EXPECT_EQ(h.record().get<ht::structure>(), -3);
  EXPECT_EQ(h.get_fill_index(0), -3);
  const Archi_attribute* got = h.get_fill(0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->type(), 5u);
  EXPECT_EQ(got->index(), 3);
  EXPECT_EQ(h.fill_name(), "Third");
  EXPECT_TRUE(h.uses_composite(composite_3));
  EXPECT_FALSE(h.uses_fill(fill_3));
  h.set_fill(fill_3);
  EXPECT_EQ(h.fill_name(), "Brick Fill");
  EXPECT_TRUE(h.uses_fill(fill_3));

  // Pens 1 to 3 are all set to 2, so when pen 7 is found later it can only have come from pen 4.
  for (auto set : {&Archi_hatch::set_pen_1, &Archi_hatch::set_pen_2, &Archi_hatch::set_pen_3})
    (h.*set)(signed_attribute(1, 2));
  EXPECT_FALSE(h.uses_pen(pen_7));
  h.set_pen_4(pen_7);
  EXPECT_EQ(h.record().get<ht::pen_4>(), 7);
  EXPECT_TRUE(h.uses_pen(pen_7)) << "pen 4 alone";
  h.set_line_type(signed_attribute(3, 2));
  EXPECT_EQ(h.get_line_type_index(), 2);
  EXPECT_TRUE(h.uses_line_type(signed_attribute(3, 2)));

  h.set_id_string("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(h.get_id_string(), "ABCDEFGHIJKLMNO");
  EXPECT_TRUE(h.is_modified());
}

// An index outside the tables, whether read as a fill (99) or as a composite (-99), gives a null
// attribute and an empty name.
TEST_F(hatch_element, a_structure_field_naming_no_attribute_gives_none) {
  for (int16_t field : {int16_t(99), int16_t(-99)}) {
    SCOPED_TRACE(field);
    Archi_hatch h = wrapped(seed_hatch(framed));
    h.record().set<ht::structure>(field);
    EXPECT_EQ(h.get_fill(0), nullptr);
    EXPECT_EQ(h.fill_name(), "");
  }
}

// For the box from (1, 1) to (5, 3) the length is 5 - 1 = 4, the width 3 - 1 = 2 and the position
// the centre (3, 2).
TEST_F(hatch_element, measures_come_from_the_outline_box) {
  Archi_hatch h = wrapped(seed_hatch({{{1, 1}, {5, 1}, {5, 3}, {1, 3}}}));
  double length = 0, width = 0;
  Archi_point at;
  ASSERT_TRUE(h.get_length(length));
  ASSERT_TRUE(h.get_width(width));
  ASSERT_TRUE(h.get_position(at));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(at, Archi_point(3, 2, 0));
  Archi_poly_collection outline;
  EXPECT_TRUE(h.get_outline(outline));
  ASSERT_EQ(outline.count(), 1);

  Archi_hatch none;  // new, without an outline
  // These values mark the outputs: a measure that answers false must leave its argument as it was.
  // get_outline() differs, as having no outline still counts as success with an empty collection.
  length = width = -1;
  at = Archi_point(7, 7, 7);
  Archi_poly_collection nothing;
  EXPECT_TRUE(none.get_outline(nothing));
  EXPECT_EQ(nothing.count(), 0);
  EXPECT_FALSE(none.get_length(length));
  EXPECT_FALSE(none.get_width(width));
  EXPECT_FALSE(none.get_position(at));
  EXPECT_EQ(length, -1);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(at, Archi_point(7, 7, 7));
}

TEST_F(hatch_element, reload_reads_the_outline_again) {
  const hostsim::stored_element& e = seed_hatch(framed);
  Archi_hatch h = wrapped(e);
  ASSERT_NE(h.get_polygon(), nullptr);
  EXPECT_TRUE(h.loaded());
  const outline_arrays triangle = arrays_of({{{0, 0}, {1, 0}, {1, 1}}});
  // Memo and counts are both replaced behind the wrapper's back; changing only one would make the
  // outline unreadable, as the next test shows.
  store().find(e.guid())->memo = testkit::to_parts(triangle);
  host::element_record r = store().find(e.guid())->record.full();
  const host::polygon_counts_record c = testkit::counts_of(triangle);
  std::memcpy(r.data() + ht::counts_offset, c.data(), c.size);
  store().find(e.guid())->record = r;
  // reload() only clears the loaded flag, and the next get_polygon() does the reading, which now
  // finds the triangle's 3 vertices.
  ASSERT_TRUE(h.reload());
  EXPECT_FALSE(h.loaded());
  ASSERT_NE(h.get_polygon(), nullptr);
  EXPECT_EQ(h.get_polygon()->vertex_count(), 3);
}

TEST_F(hatch_element, counts_that_disagree_with_the_memo_read_false) {
  for (int32_t extra : {1, 100}) {
    SCOPED_TRACE(extra);
    const outline_arrays a = arrays_of(framed);
    // The record claims 1 or 100 coordinates more than the memo holds. Even one too many makes the
    // whole read fail, and the measures that need the outline fail with it.
    Archi_hatch h = wrapped(seed_hatch(framed, testkit::counts_of(a.n() + extra, 2, 0)));
    EXPECT_EQ(h.get_polygon(), nullptr);
    EXPECT_FALSE(h.held_polygon().not_empty()) << "the held outline is unchanged";
    double length = -1;
    EXPECT_FALSE(h.get_length(length));
  }
}

// Kind 0 ignores c and d and gives (1, 0). Any other kind tried gives (c, d) turned a quarter to
// the left and scaled to length 1: for (3, 4) that is (-4, 3) / 5 = (-0.8, 0.6). A zero vector
// cannot be scaled and falls back to (1, 0), so the answer always has unit length here.
TEST(hatch_element_direction, fill_direction) {
  struct row {
    uint32_t kind;
    double c, d;
    Archi_point want;
  } rows[] = {
      {0, 0, 2, {1, 0, 0}},      {0, 5, -3, {1, 0, 0}}, {1, 0, 2, {-1, 0, 0}},
      {1, 3, 4, {-0.8, 0.6, 0}}, {7, 2, 0, {0, 1, 0}},  {1, 0, 0, {1, 0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(r.c) + " " + std::to_string(r.d));
    host::element_record rec;
    rec.set<eh::type>(ht::type);
    rec.set<ht::direction_kind>(r.kind);
    rec.set<ht::direction_c>(r.c);
    rec.set<ht::direction_d>(r.d);
    Archi_hatch h(rec, nullptr, nullptr);
    EXPECT_EQ(h.uses_default_direction(), r.kind == 0);
    const Archi_point v = h.fill_direction();
    EXPECT_NEAR(v.x(), r.want.x(), 1e-15);
    EXPECT_NEAR(v.y(), r.want.y(), 1e-15);
    EXPECT_EQ(v.z(), 0);
    EXPECT_NEAR(std::hypot(v.x(), v.y()), 1.0, 1e-15);
  }
}

// The neig of the last 'NTOC' call, as the host got it.
host::neig_record g_neig;
using utility_fn = int32_t (*)(host::module_token, host::fourcc, void*, void*, void*);
utility_fn g_real_utility = nullptr;
// Copies the neig before passing the call on, so the test sees the question as it was asked,
// whatever the host then does with the caller's memory. The call still reaches the host and its
// answer is returned unchanged.
int32_t spy_utility(host::module_token t, host::fourcc code, void* p1, void* p2, void* p3) {
  if (code == 'NTOC' && p1) g_neig = host::neig_record(p1);
  return g_real_utility(t, code, p1, p2, p3);
}

TEST_F(hatch_element, dimension_point_asks_the_host_for_outline_vertex_i) {
  // The real function is fetched before the slot is redirected, because the spy has to hand every
  // call on to it.
  g_real_utility = host_stub<utility_fn>(host::slot::utility_call);
  redirect(host::slot::utility_call, reinterpret_cast<void*>(&spy_utility));
  Archi_hatch h = wrapped(seed_hatch({{{1, 1}, {5, 1}, {5, 3}, {1, 3}}}));
  Archi_dimension_point p;
  // Points count from 1, so 3 is the third vertex, (5, 3).
  ASSERT_TRUE(h.dimension_point(3, p));
  EXPECT_EQ(g_neig.get<host::neig::type>(), 37u);
  EXPECT_EQ(g_neig.get<host::neig::guid>(), h.get_guid());
  EXPECT_EQ(g_neig.get<host::neig::point>(), 3);
  EXPECT_EQ(g_neig.get<host::neig::point_flags>(), 0u);
  namespace dp = host::dimension_point;
  const auto& r = p.record();
  // The dimension point names a hatch by 18, while the neig sent to the host names it by 37; the
  // two numbers are not interchangeable.
  EXPECT_EQ(r.get<dp::element_type>(), 18u);
  EXPECT_EQ(r.get<dp::element_index>(), h.get_index());
  EXPECT_EQ(r.get<dp::point_index>(), 3u);
  EXPECT_EQ(r.get<dp::x>(), 5);
  EXPECT_EQ(r.get<dp::y>(), 3);
  EXPECT_EQ(r.get<dp::second_x>(), 5);
  EXPECT_EQ(r.get<dp::second_y>(), 3);
  EXPECT_EQ(r.get<dp::flag_c>(), 0);
  EXPECT_EQ(p.position().x(), 5);

  // The outline has 4 vertices, so 0 lies below the range and 5 just above it, and 70000 is more
  // than 16 bits can hold. A refusal must leave the earlier point in p.
  for (uint32_t refused : {0u, 5u, 70000u}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(h.dimension_point(refused, p));
    EXPECT_EQ(p.record().get<dp::point_index>(), 3u) << "the point is unchanged";
  }
}

TEST_F(hatch_element, the_cutter_makes_hatches_that_store_as_new_elements) {
  Archi_hatch source = wrapped(seed_hatch(framed));
  // Set on the wrapper and never stored, so a piece with pen 6 proves that pieces copy the source
  // object's record, not the host's.
  source.set_pen_2(signed_attribute(1, 6));
  std::unique_ptr<Archi_elem_cutter> cutter = source.make_cutter();
  ASSERT_NE(cutter, nullptr);
  EXPECT_EQ(cutter->get_piece(1, 0), nullptr) << "nothing to cut yet";
  ASSERT_TRUE(cutter->set_source(&source));
  // The cut runs along y = 3 in the direction of x. Side 1 is the part below it and side 2 the
  // part above.
  testkit::straight_cut_line line(0, 3, 1, 0);
  cutter->set_cutting_element(&line);
  // The cut passes through the hole, so each half is a single contour with a notch where the hole
  // was, not an outline with a hole.
  const contour_list want_1 = {{{6, 3}, {4, 3}, {4, 2}, {2, 2}, {2, 3}, {0, 3}, {0, 0}, {6, 0}}};
  const contour_list want_2 = {{{0, 3}, {2, 3}, {2, 4}, {4, 4}, {4, 3}, {6, 3}, {6, 6}, {0, 6}}};
  const int before = store().count(ht::type);
  for (int32_t side : {1, 2}) {
    SCOPED_TRACE(side);
    ASSERT_EQ(cutter->piece_count(side), 1u);
    EXPECT_EQ(cutter->get_piece(side, 1), nullptr);
    // The caller owns the piece. An index past the last one gives null, as the line above checks.
    std::unique_ptr<Archi_element> piece(cutter->get_piece(side, 0));
    Archi_hatch* h = Archi_hatch::from_element(piece.get());
    ASSERT_NE(h, nullptr);
    // Index 0 and an empty guid make the store below create a new element; with the source's
    // identity kept it would be taken for the source.
    EXPECT_EQ(h->get_index(), 0);
    EXPECT_EQ(h->get_guid(), host::guid{});
    EXPECT_EQ(testkit::contours_of(h->held_polygon()), side == 1 ? want_1 : want_2);
    EXPECT_EQ(h->record().get<ht::pen_2>(), 6);
    EXPECT_EQ(h->get_drawing(), &plan());

    ASSERT_TRUE(h->store(nullptr, nullptr));
    ASSERT_NE(h->get_index(), 0);
    const hostsim::stored_element* made = store().find(h->get_guid());
    ASSERT_NE(made, nullptr);
    const host::polygon_counts_record host_counts(made->record.full().data() + ht::counts_offset);
    const host::polygon_counts_record own_counts(h->record().data() + ht::counts_offset);
    EXPECT_EQ(host_counts, own_counts);
    // Eight vertices and the repeated first one that closes the contour make 9 coordinates. The
    // piece's own counts must match too, since a later read checks them against the memo.
    EXPECT_EQ(host_counts.get<pc::coords>(), 9);
    EXPECT_EQ(host_counts.get<pc::contours>(), 1);
    std::unique_ptr<Archi_element> back = plan().get_element(h->get_guid(), ht::type);
    ASSERT_NE(Archi_hatch::from_element(back.get()), nullptr);
    EXPECT_EQ(testkit::contours_of(*Archi_hatch::from_element(back.get())->get_polygon()),
              side == 1 ? want_1 : want_2);
  }
  // One new hatch for each side, and the source is not used up by the cut.
  EXPECT_EQ(store().count(ht::type), before + 2);
  EXPECT_NE(store().find(source.get_guid()), nullptr) << "the source stays";
}

TEST_F(hatch_element, set_source_takes_hatches_only_and_adds_to_the_sources) {
  Archi_hatch first = wrapped(seed_hatch(framed));
  Archi_hatch second = wrapped(seed_hatch({{{10, 0}, {12, 0}, {12, 6}}}));
  Archi_hatch_cutter cutter;
  Archi_circle circle;
  // Another element class and a null pointer are both refused, and neither counts as a source, so
  // make_piece() still has no hatch to copy from.
  EXPECT_FALSE(cutter.set_source(&circle));
  EXPECT_FALSE(cutter.set_source(nullptr));
  EXPECT_EQ(cutter.make_piece(first.get_polygon()), nullptr) << "no source hatch";
  ASSERT_TRUE(cutter.set_source(&first));
  ASSERT_TRUE(cutter.set_source(&second));
  // The sources are counted by contour: two from the framed square, its outline and its hole, and
  // one from the triangle.
  EXPECT_EQ(cutter.sources().size(), 3u);
  testkit::straight_cut_line line(0, 3, 1, 0);
  cutter.set_cutting_element(&line);
  // Above y = 3 there is one piece of the square and one of the triangle, whose corner (12, 6)
  // lies on that side.
  EXPECT_EQ(cutter.piece_count(2), 2u);

  // The counts claim 50 coordinates that the memo does not hold, so the hatch has no polygon to
  // cut and is refused although its class is right.
  Archi_hatch unreadable = wrapped(seed_hatch(framed, testkit::counts_of(50, 2, 0)));
  EXPECT_FALSE(cutter.set_source(&unreadable)) << "no polygon";
  EXPECT_EQ(cutter.make_piece(nullptr), nullptr);
}

}  // namespace
