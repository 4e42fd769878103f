// Section and elevation markers: their view databases, class tests, view names, attribute
// fields, height, fill, the cut line through reload and creation, and their object elements.
#include <gmock/gmock.h>

#include <string>

#include "drafting/view_fixture.h"
#include "elements/element_support.h"
#include "framework/library/object.h"

namespace {

using namespace drafting_test;
namespace cp = host::cut_plane;
namespace di = host::database_info;
using element_support::signed_attribute;

// Creates section and elevation markers in a simulated host, wraps them and checks how the wrapper
// reads and changes its copy of the record. Several tests address that record by byte offset, to
// prove that a setter touches its own field and leaves the neighbours alone. The cut line is kept
// outside the record: the wrapper fetches it on the first get_path, drops it on reload and does
// not pass it on to a copy. Elevations share this behaviour, as their class derives from the one
// for sections.
class cut_plane_element : public view_fixture {};

// Reads a signed 16-bit value at any byte address, so a test can check a field by its offset
// instead of by its name.
int16_t i16_at(const unsigned char* p) { return host::read<host::field<int16_t, 0>>(p); }
void put_i16(unsigned char* p, int16_t v) { host::write<host::field<int16_t, 0>>(p, v); }

// An open line with one corner; its three points are what the point count and the path tests
// expect.
const std::vector<Archi_point> line_abc = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};

struct kind_row {
  uint32_t type;
  int32_t kind;
};
// The view database of a section is of kind 2, that of an elevation of kind 10.
const kind_row kind_rows[] = {{cp::type, 2}, {cp::elevation_type, 10}};

TEST_F(cut_plane_element, database_info_names_the_kind_and_the_view) {
  for (const kind_row& row : kind_rows) {
    SCOPED_TRACE(row.type);
    const host::element_record mine = make_marker(row.type, line_abc);
    const host::element_record other = make_marker(row.type, line_abc);
    std::unique_ptr<Archi_element> e = wrap(mine);
    Archi_cut_plane* m = Archi_cut_plane::from_element(e.get());
    ASSERT_NE(m, nullptr);
    const host::database_info_record info = m->get_database_info();
    EXPECT_EQ(info.get<di::type>(), row.kind);
    EXPECT_EQ(info.get<di::id>(), mine.get<cp::view>());
    // The kind and the id fill the first 16 bytes; whatever follows must be zero, so that no stray
    // memory reaches the host.
    for (std::size_t i = 16; i < di::size; ++i) ASSERT_EQ(info.data()[i], 0) << i;
    EXPECT_TRUE(m->shows_database(info));
    std::unique_ptr<Archi_element> o = wrap(other);
    // Two markers drawn on the same line still have views of their own, so neither shows the
    // other's database.
    EXPECT_FALSE(m->shows_database(Archi_cut_plane::from_element(o.get())->get_database_info()));
    // Only the two parts count: the kind and the id's first bytes do not.
    host::database_info_record loose = info;
    // Neither this kind nor the changed byte at 8, where the id starts, disturbs the match. A
    // caller that must tell sections from elevations has to compare the kind itself.
    loose.set<di::type>(7);
    loose.data()[8] = 0x5A;
    EXPECT_TRUE(m->shows_database(loose));
    // The sum is an int by promotion and is cast back to the width of the field.
    loose.set<host::database_view::part_a>(int16_t(info.get<host::database_view::part_a>() + 1));
    EXPECT_FALSE(m->shows_database(loose));
  }
}

TEST_F(cut_plane_element, an_elevation_is_a_cut_plane_but_not_the_reverse) {
  Archi_elevation elevation;
  Archi_cut_plane section;
  EXPECT_EQ(elevation.get_type(), cp::elevation_type);
  EXPECT_EQ(section.get_type(), cp::type);
  EXPECT_EQ(Archi_cut_plane::from_element(&elevation), &elevation);
  EXPECT_EQ(Archi_elevation::from_element(&elevation), &elevation);
  EXPECT_EQ(Archi_elevation::from_element(&section), nullptr);
  // A null element is allowed and gives null, so callers can pass on a lookup's result unchecked.
  EXPECT_EQ(Archi_cut_plane::from_element(nullptr), nullptr);
}

TEST_F(cut_plane_element, view_names_keep_255_units_and_leave_the_modified_flag) {
  const host::element_record stored = make_marker(cp::type, line_abc);
  std::unique_ptr<Archi_element> e = wrap(stored);
  Archi_cut_plane& m = *Archi_cut_plane::from_element(e.get());
  ASSERT_FALSE(m.is_modified());
  std::u16string long_name(300, u'x');
  // Index 254 holds the last unit that fits and index 255 the first that is dropped, so a limit
  // off by one would show as a missing y or an extra z.
  long_name[254] = u'y';
  long_name[255] = u'z';
  m.set_view_name_1(long_name);
  m.set_view_name_2(u"Section A");
  EXPECT_FALSE(m.is_modified());
  EXPECT_EQ(m.view_name_1(), long_name.substr(0, 255));
  char16_t unit_256;
  // The field has room for 256 units, and the last one must stay zero to end the text. The bytes
  // are copied out, as the record is plain byte storage.
  std::memcpy(&unit_256, m.record().data() + cp::view_name_1 + 255 * 2, 2);
  EXPECT_EQ(unit_256, 0);
  EXPECT_EQ(m.view_name_2(), u"Section A");
  m.set_view_name_1(u"");
  EXPECT_EQ(m.view_name_1(), u"");
  EXPECT_EQ(m.view_name_2(), u"Section A") << "the fields lie apart";
}

struct pen_row {
  const char* name;
  std::size_t offset;
};
// The offsets do not follow the pen numbers, and the line type sits between them at 116.
const pen_row pen_rows[] = {{"pen 3", 112}, {"pen 4", 114}, {"pen 1", 118}, {"pen 2", 120}};

TEST_F(cut_plane_element, any_of_the_four_pens_is_used_and_a_replacement_writes_all_four) {
  for (const pen_row& row : pen_rows) {
    SCOPED_TRACE(row.name);
    Archi_cut_plane m;
    // The other pens hold 1, so a match for 9 can come from the one field under test.
    for (const pen_row& r : pen_rows) put_i16(m.record().data() + r.offset, 1);
    put_i16(m.record().data() + row.offset, 9);
    const signed_attribute nine(1, 9), five(1, 5);
    EXPECT_TRUE(m.uses_pen(nine));
    EXPECT_FALSE(m.uses_pen(five));
    // The replacement does not ask which pen was in use: the three fields that held 1 become 5 as
    // well.
    m.replace_pen(five);
    for (const pen_row& r : pen_rows) EXPECT_EQ(i16_at(m.record().data() + r.offset), 5) << r.name;
    EXPECT_EQ(m.record().get<cp::line_type>(), 0) << "the line type is no pen";
  }
}

TEST_F(cut_plane_element, own_setters_write_their_one_field_and_mark_the_element) {
  struct setter_row {
    const char* name;
    // A pointer to member lets one loop run all five setters.
    void (Archi_cut_plane::*set)(const Archi_attribute&);
    std::size_t offset;
  };
  const setter_row rows[] = {{"pen 1", &Archi_cut_plane::set_pen_1, 118},
                             {"pen 2", &Archi_cut_plane::set_pen_2, 120},
                             {"line type", &Archi_cut_plane::set_line_type, 116},
                             {"pen 3", &Archi_cut_plane::set_pen_3, 112},
                             {"pen 4", &Archi_cut_plane::set_pen_4, 114}};
  for (const setter_row& row : rows) {
    SCOPED_TRACE(row.name);
    const host::element_record stored = make_marker(cp::type, line_abc);
    std::unique_ptr<Archi_element> e = wrap(stored);
    Archi_cut_plane& m = *Archi_cut_plane::from_element(e.get());
    // A copy by value, taken before the setter runs, to compare with afterwards.
    const host::record<cp::copied_size> before = m.record();
    (m.*row.set)(signed_attribute(3, 7, -1));
    EXPECT_TRUE(m.is_modified());
    // Scans the fifteen 16-bit slots from 100 to 128. The slot of the setter must hold -7, the
    // index 7 with the sign -1 applied, and the others must be as before. The same attribute of
    // type 3 goes to pen and line type setters alike, so the type is not checked.
    for (std::size_t i = 100; i < 130; i += 2) {
      const int16_t now = i16_at(m.record().data() + i);
      const int16_t was = i16_at(before.data() + i);
      EXPECT_EQ(now, i == row.offset ? -7 : was) << i;
    }
  }
  Archi_cut_plane m;
  const signed_attribute line(3, 4);
  m.set_line_type(line);
  EXPECT_TRUE(m.uses_line_type(line));
  m.replace_line_type(signed_attribute(3, 6));
  EXPECT_EQ(m.record().get<cp::line_type>(), 6);
}

TEST_F(cut_plane_element, height_only_with_the_vertical_range) {
  Archi_cut_plane m;
  m.record().set<cp::bottom>(-1.5);
  m.record().set<cp::top>(4.0);
  double h = 42;
  m.record().set<cp::has_range>(0);
  EXPECT_FALSE(m.get_height(h));
  EXPECT_EQ(h, 42) << "untouched";
  // Any value but 0 switches the range on. The height is top minus bottom: 4.0 - (-1.5) = 5.5.
  m.record().set<cp::has_range>(3);
  EXPECT_TRUE(m.get_height(h));
  EXPECT_EQ(h, 5.5);
}

TEST_F(cut_plane_element, fill_from_the_cache_read_unsigned) {
  Archi_cut_plane m;
  m.record().set<cp::fill>(2);
  EXPECT_EQ(m.get_fill_index(0), 2);
  // The attribute belongs to the project's cache, so it is neither deleted here nor copied; asking
  // again gives the same pointer.
  Archi_attribute* fill = m.get_fill(0);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->type(), 4u);
  EXPECT_EQ(fill->index(), 2);
  EXPECT_EQ(m.get_fill(1), fill) << "the project's cache keeps it";
  // The two readers differ: the index comes back signed as -2, while the lookup takes the same 16
  // bits as 65536 - 2 = 65534.
  m.record().set<cp::fill>(-2);
  EXPECT_EQ(m.get_fill_index(0), -2);
  EXPECT_EQ(m.get_fill(0), nullptr) << "65534 is no fill, and no composite is asked";
}

TEST_F(cut_plane_element, a_created_marker_reads_back_its_cut_line_and_count) {
  const host::element_record stored = make_marker(cp::type, line_abc);
  // The count in the record was filled in from the three points when the marker was created.
  EXPECT_EQ(stored.get<cp::point_count>(), 3);
  std::unique_ptr<Archi_element> e = wrap(stored);
  Archi_cut_plane& m = *Archi_cut_plane::from_element(e.get());
  EXPECT_FALSE(m.has_path()) << "read on first need";
  Archi_path* p = m.get_path();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(points_of(*p), line_abc);
  EXPECT_FALSE(p->is_closed());
}

TEST_F(cut_plane_element, reload_empties_the_cut_line_until_the_next_access) {
  const host::element_record stored = make_marker(cp::type, line_abc);
  const host::guid g = stored.get<host::element_header::guid>();
  std::unique_ptr<Archi_element> e =
      plan().get_element(g, stored.get<host::element_header::type>());
  Archi_cut_plane& m = *Archi_cut_plane::from_element(e.get());
  // This first access loads the line, so the change made below can be seen only after a reload.
  ASSERT_NE(m.get_path(), nullptr);
  // The host's line changes behind the wrapper.
  auto& coords = store().find(g)->memo[host::element_memo::cut_line::offset];
  coords[0] = 0;
  // The first double of the stored line is the x of its first point.
  host::write<host::field<double, 0>>(coords.data(), 9.0);
  ASSERT_TRUE(m.reload());
  EXPECT_FALSE(m.has_path());
  EXPECT_FALSE(m.loaded());
  // The path is asked for again after the reload instead of keeping the earlier pointer, since the
  // reload gave that path up.
  ASSERT_NE(m.get_path(), nullptr);
  EXPECT_EQ(m.get_path()->point(0), Archi_point(9, 0, 0));
}

TEST_F(cut_plane_element, a_copy_reads_its_cut_line_again) {
  const host::element_record stored = make_marker(cp::elevation_type, line_abc);
  std::unique_ptr<Archi_element> e = wrap(stored);
  Archi_elevation& m = *Archi_elevation::from_element(e.get());
  ASSERT_NE(m.get_path(), nullptr);
  Archi_elevation copy(m);
  // The copy takes the record but starts without a path, so two wrappers never own the same one;
  // it fetches its own on the next line that asks.
  EXPECT_FALSE(copy.has_path());
  EXPECT_EQ(copy.record(), m.record());
  ASSERT_NE(copy.get_path(), nullptr);
  EXPECT_EQ(points_of(*copy.get_path()), line_abc);
}

TEST_F(cut_plane_element, bad_cut_line_counts_read_nothing) {
  const host::element_record stored = make_marker(cp::type, line_abc);
  const host::guid g = stored.get<host::element_header::guid>();
  // The stored line has three points. Counts of 4 and 65535 claim more than it holds, and 0 claims
  // none; each gives no path at all, not a shortened one.
  for (uint16_t count : {uint16_t(4), uint16_t(0xFFFF), uint16_t(0)}) {
    SCOPED_TRACE(count);
    store().find(g)->record.set<cp::point_count>(count);
    // A new wrapper for each count, so that neither an old copy of the record nor a loaded path
    // answers.
    std::unique_ptr<Archi_element> e =
        plan().get_element(g, stored.get<host::element_header::type>());
    EXPECT_EQ(Archi_cut_plane::from_element(e.get())->get_path(), nullptr);
  }
}

TEST_F(cut_plane_element, object_elements_by_their_indexes) {
  const auto& object = seed(6);
  const auto& line = seed_line(0, 0, 1, 1);
  Archi_cut_plane m;
  m.record().set<cp::object_1>(object.index());
  // An index past the line's own, which no object holds; the lookup gives null.
  m.record().set<cp::object_2>(line.index() + 5);
  m.record().set<cp::object_3>(0);
  // The caller owns the returned wrapper, unlike the cached fill above.
  std::unique_ptr<Archi_object> o = m.get_object_1();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->get_guid(), object.guid());
  EXPECT_EQ(m.get_object_2(), nullptr);
  // Counting starts here, so the single element_get below belongs to the lookup of index 0.
  mark();
  EXPECT_EQ(m.get_object_3(), nullptr);
  EXPECT_EQ(calls_of("element_get"), 1) << "index 0 is passed to the host too";
}

}  // namespace
