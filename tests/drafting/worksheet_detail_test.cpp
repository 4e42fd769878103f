// Worksheet and detail markers: their view databases, the boundary sent only when it has a
// coordinate, creation with a marker object in one host call (and a refused re-creation that
// keeps the stored marker), copies that read their boundary again, and the attribute fields.
#include <gmock/gmock.h>

#include <functional>

#include "drafting/view_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/worksheet_detail.h"
#include "framework/library/object.h"
#include "library/placed_part_fixture.h"

namespace {

using namespace drafting_test;
namespace vm = host::view_marker;
namespace di = host::database_info;
namespace eh = host::element_header;
namespace lib = hostsim::library;
using element_support::signed_attribute;

// Builds worksheet and detail markers, sends them through the plan and then looks in the simulated
// host's store, databases and call log for what arrived. with_boundary makes a marker the host
// does not know yet, while marker_object stores an object first and returns a wrapper of it; the
// creation tests need one of each. Checks shared by both classes run over kind_rows and reach the
// class's own operations through info_of and shows. Where calls are counted, mark() comes directly
// before the step under test.
class worksheet_detail : public view_fixture {
 protected:
  template <class T>
  std::unique_ptr<T> with_boundary(int corners) {
    auto m = std::make_unique<T>();
    Archi_polygon p;
    const Archi_point square[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    // At most four corners can be asked for, since square holds four points. The closing point is
    // not added here; it appears only in the coordinate count, so 4 corners become 5.
    for (int i = 0; i < corners; ++i) p.add_vertex(square[i]);
    m->set_polygon(p);
    return m;
  }
  // A stored object of the library's general object with its parameters.
  std::unique_ptr<Archi_object> marker_object() {
    host::element_record r;
    r.set<host::object::library_index>(placed_part_test::general_object);
    r.set<eh::layer>(1);
    hostsim::memo_parts memo;
    hostsim::keep_parameter_list(lib::find(placed_part_test::general_object)->parameters, memo);
    const hostsim::stored_element& e = seed(host::object::type, r, std::move(memo));
    // release() gives up the wrapper that wrap returned, so the pointer handed back is the
    // object's one owner.
    return std::unique_ptr<Archi_object>(Archi_object::cast(wrap(e.record.full()).release()));
  }
};

// make is a factory and not an element because a test may need several fresh markers of one row.
// kind is the database kind the marker's view must be registered under.
struct kind_row {
  const char* name;
  std::function<std::unique_ptr<Archi_element>()> make;
  uint32_t type;
  int32_t kind;
};

// Returns the base pointer, so that one function type in kind_row fits both classes.
template <class T>
std::unique_ptr<Archi_element> made() {
  return std::make_unique<T>();
}

const kind_row kind_rows[] = {
    {"worksheet", &made<Archi_worksheet>, vm::worksheet_type, 12},
    {"detail", &made<Archi_detail>, vm::detail_type, 3},
};

// The two operations of either class, through one face.
host::database_info_record info_of(Archi_element& e) {
  // A worksheet is tried by pointer cast; the reference cast that follows throws std::bad_cast on
  // anything but a detail, so a wrong element cannot pass unnoticed.
  if (auto* w = dynamic_cast<Archi_worksheet*>(&e)) return w->get_database_info();
  return dynamic_cast<Archi_detail&>(e).get_database_info();
}
bool shows(Archi_element& e, const host::database_info_record& info) {
  if (auto* w = dynamic_cast<Archi_worksheet*>(&e)) return w->shows_database(info);
  return dynamic_cast<Archi_detail&>(e).shows_database(info);
}

TEST_F(worksheet_detail, database_info_names_the_kind_and_the_view) {
  for (const kind_row& row : kind_rows) {
    SCOPED_TRACE(row.name);
    // Two markers of the same kind are needed: their kinds agree, so shows can tell their
    // databases apart only by the id.
    std::unique_ptr<Archi_element> a = row.make(), b = row.make();
    ASSERT_EQ(a->get_type(), row.type);
    ASSERT_TRUE(a->create(&plan()));
    ASSERT_TRUE(b->create(&plan()));
    // Taken from the host's store and not from the wrapper, because the view id is given by the
    // host during creation.
    const host::element_record stored = store().find(a->get_guid())->record.full();
    const host::database_info_record info = info_of(*a);
    EXPECT_EQ(info.get<di::type>(), row.kind);
    EXPECT_EQ(info.get<di::id>(), stored.get<vm::view>());
    EXPECT_NE(info.get<di::id>(), hostsim::database_id{}) << "the host gave the view an id";
    EXPECT_NE(dbs().find(uint32_t(row.kind), info.get<di::id>()), nullptr);
    EXPECT_TRUE(shows(*a, info));
    EXPECT_FALSE(shows(*a, info_of(*b)));
    EXPECT_FALSE(shows(*b, info));
  }
}

TEST_F(worksheet_detail, the_boundary_goes_to_the_host_only_with_a_coordinate) {
  auto empty = std::make_unique<Archi_worksheet>();
  ASSERT_TRUE(empty->create(&plan()));
  // Without a boundary the write carries no memo at all, and the stored count stays 0 with no
  // coordinate part beside it.
  EXPECT_EQ(memo_of_last_write(), "null");
  EXPECT_EQ(store().find(empty->get_guid())->record.get<vm::coord_count>(), 0);
  EXPECT_FALSE(has_part(empty->get_guid(), host::element_memo::coords::offset));

  auto square = with_boundary<Archi_worksheet>(4);
  ASSERT_TRUE(square->create(&plan()));
  EXPECT_NE(memo_of_last_write(), "null");
  EXPECT_EQ(square->record().get<vm::coord_count>(), 5) << "four corners and the closing one";
  EXPECT_EQ(store().find(square->get_guid())->record.get<vm::coord_count>(), 5);
  EXPECT_TRUE(has_part(square->get_guid(), host::element_memo::coords::offset));
}

TEST_F(worksheet_detail, counts_that_disagree_with_the_boundary_read_nothing) {
  auto square = with_boundary<Archi_worksheet>(4);
  ASSERT_TRUE(square->create(&plan()));
  // The stored boundary has 5 coordinates. 50 and 6 claim more than that, -3 is no count, and 0
  // denies the boundary that is there; each must give null and not a partly read polygon.
  for (int32_t count : {50, 6, -3, 0}) {
    SCOPED_TRACE(count);
    store().find(square->get_guid())->record.set<vm::coord_count>(count);
    // A new wrapper on each pass takes up the count just changed; square still holds its own
    // polygon and would not have to read.
    std::unique_ptr<Archi_element> e = plan().get_element(square->get_guid(), vm::worksheet_type);
    EXPECT_EQ(dynamic_cast<Archi_worksheet&>(*e).get_polygon(), nullptr);
  }
}

TEST_F(worksheet_detail, a_copy_of_a_stored_worksheet_reads_its_boundary_on_first_access) {
  auto square = with_boundary<Archi_worksheet>(4);
  ASSERT_TRUE(square->create(&plan()));
  std::unique_ptr<Archi_element> e = plan().get_element(square->get_guid(), vm::worksheet_type);
  auto& stored = dynamic_cast<Archi_worksheet&>(*e);
  ASSERT_NE(stored.get_polygon(), nullptr);
  Archi_worksheet copy(stored);
  // The source has its polygon loaded at this point, yet the copy starts without one and has to
  // ask the host itself.
  EXPECT_FALSE(copy.has_polygon());
  EXPECT_FALSE(copy.loaded());
  mark();
  ASSERT_NE(copy.get_polygon(), nullptr);
  EXPECT_EQ(calls_of("element_get_memo"), 1);
  EXPECT_EQ(copy.get_polygon()->vertex_count(), 4);
  // Reload keeps the boundary.
  ASSERT_TRUE(copy.reload());
  EXPECT_TRUE(copy.has_polygon());
}

TEST_F(worksheet_detail, create_with_marker_makes_both_in_one_call) {
  std::unique_ptr<Archi_object> object = marker_object();
  ASSERT_NE(object, nullptr);
  auto detail = with_boundary<Archi_detail>(4);
  mark();
  ASSERT_TRUE(detail->create_with_marker(&plan(), *object));
  EXPECT_EQ(calls_of("element_create_with_subelements"), 1);
  // A separate element_create would mean that the detail and its marker object were made in two
  // steps.
  EXPECT_EQ(calls_of("element_create"), 0);
  const hostsim::stored_element* made = store().find(detail->get_guid());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->record.get<vm::coord_count>(), 5);
  const hostsim::stored_element* marker = nullptr;
  // The host numbers elements from 1, so the loop includes count itself. Type alone is not enough:
  // the object from marker_object is stored too, and only the owner tells the new marker from it.
  for (int32_t i = 1; i <= store().count(host::object::type); ++i)
    if (auto* e = store().find(host::object::type, i); e && e->owner == detail->get_guid())
      marker = e;
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->marker_kind, 1u);
  EXPECT_EQ(marker->record.get<host::object::library_index>(), placed_part_test::general_object);
  EXPECT_TRUE(marker->memo.count(host::element_memo::parameters::offset))
      << "the object's parameters came with it";
}

TEST_F(worksheet_detail, a_refused_re_creation_leaves_the_stored_marker) {
  std::unique_ptr<Archi_object> object = marker_object();
  auto ws = with_boundary<Archi_worksheet>(4);
  ASSERT_TRUE(ws->create_with_marker(&plan(), *object));
  const host::guid first = ws->get_guid();
  host().inject({"element_create_with_subelements", std::nullopt, 1});
  EXPECT_FALSE(ws->create_with_marker(&plan(), *object));
  host().clear_faults();
  // A refusal must change nothing: the earlier marker is still stored and the wrapper still
  // carries its guid. Deleting the old marker before the creation was granted would break this.
  EXPECT_NE(store().find(first), nullptr) << "the user's marker stays";
  EXPECT_EQ(ws->get_guid(), first);
  // Granted, the new one replaces the old.
  ASSERT_TRUE(ws->create_with_marker(&plan(), *object));
  EXPECT_NE(ws->get_guid(), first);
  EXPECT_EQ(store().find(first), nullptr);
}

TEST_F(worksheet_detail, pen_and_line_type_fields) {
  Archi_detail d;
  // Both fields hold 3 on purpose. Only the attribute's kind, 1 for the pen and 3 for the line
  // type, can then decide which field a replacement changes.
  d.record().set<vm::pen>(3);
  d.record().set<vm::line_type>(3);
  const signed_attribute pen(1, 3), line(3, 3);
  EXPECT_TRUE(d.uses_pen(pen));
  EXPECT_TRUE(d.uses_line_type(line));
  d.replace_pen(signed_attribute(1, 8));
  EXPECT_EQ(d.record().get<vm::pen>(), 8);
  EXPECT_EQ(d.record().get<vm::line_type>(), 3) << "a pen is no line type";
  // The sign is stored with the index: index 6 with sign -1 becomes -6 in the record.
  d.replace_line_type(signed_attribute(3, 6, -1));
  EXPECT_EQ(d.record().get<vm::line_type>(), -6);
  EXPECT_EQ(d.record().get<vm::pen>(), 8);
  Archi_worksheet w;
  w.set_pen(pen);
  w.set_line_type(signed_attribute(3, 2));
  EXPECT_EQ(w.record().get<vm::pen>(), 3);
  EXPECT_EQ(w.record().get<vm::line_type>(), 2);
}

}  // namespace
