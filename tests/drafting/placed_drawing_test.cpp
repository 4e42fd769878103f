// Placed drawings: every link query answered, refused after filling, and refused without a
// link, with what the host handed over released each time; the source's location and path;
// texts from the record or the source; the boundary in the drawing's frame; store and full
// change; the object element.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>

#include "drafting/view_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/placed_drawing.h"
#include "framework/library/object.h"
#include "kit/outline_memo.h"

namespace {

using namespace drafting_test;
namespace pd = host::placed_drawing;
namespace eh = host::element_header;
using element_support::signed_attribute;
using testkit::live_addon_blocks;

// The first byte, 0xAB, is 171 in decimal, the text that guid_text gives and the link table
// expects.
const host::guid source_guid{{0xAB, 1, 2, 3}};

// A link with every value set to something other than the answer of a refused query, so the two
// cannot be mistaken for each other. The location and the non-empty block are what the host hands
// over and the drawing has to release.
hostsim::drawing_link full_link() {
  hostsim::drawing_link l;
  l.type = 7;
  l.source = source_guid;
  l.location = "X:\\Drawings\\Ground floor.pln";
  l.text_1 = "Source one";
  l.text_2 = "Source two";
  l.value = 42;
  l.flag = 1;
  l.block = {1, 2, 3, 4, 5};
  return l;
}

template <std::size_t N>
void put_text(host::record<N>& r, std::size_t at, const std::string& text) {
  // The whole field is cleared first, so a shorter text ends with a zero. A text that fills the
  // field gets none, since the copy stops at text_size.
  std::memset(r.data() + at, 0, pd::text_size);
  std::memcpy(r.data() + at, text.data(), std::min(text.size(), pd::text_size));
}

class placed_drawing : public view_fixture {
 protected:
  // A drawing stored with its boundary, the square (1, 1) .. (3, 3), and its link.
  std::unique_ptr<Archi_placed_drawing> stored(std::optional<hostsim::drawing_link> link) {
    host::element_record r;
    r.set<eh::type>(pd::type);
    // Both factors are set to 1, because with a factor of 0 the boundary would come out as the
    // empty polygon.
    r.set<pd::factor_1>(1);
    r.set<pd::factor_2>(1);
    put_text(r, pd::text_1, "Own one");
    put_text(r, pd::text_2, "Own two");
    testkit::outline_arrays square;
    square.contour({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    hostsim::stored_element& e = store().add(r, testkit::to_parts(square));
    hostsim::view_element_stored(store(), e);
    // A drawing without an entry in this list is one without a link, whose queries the host
    // refuses.
    if (link) store().drawing_links.push_back({e.guid(), *link});
    // release() gives up the base class pointer, and the unique_ptr of the derived class takes
    // over the same wrapper, so it has one owner throughout.
    return std::unique_ptr<Archi_placed_drawing>(
        Archi_placed_drawing::from_element(wrap(e.record.full()).release()));
  }
};

// Every query is turned into a string, so that queries of different types can share one table and
// one check.
struct link_row {
  const char* name;
  std::function<std::string(Archi_placed_drawing&)> ask;
  std::string answered;  // and "refused" for both refusals
  std::string refused;
};

std::string guid_text(const host::guid& g) {
  return g.is_null() ? "null" : std::to_string(g.bytes[0]);
}

// A refused query answers null, 0 or an empty path, but the two texts fall back to the record's
// own "Own one" and "Own two". The location is held by a temporary inside its lambda and is
// released before the blocks are compared.
const link_row link_rows[] = {
    {"source guid", [](Archi_placed_drawing& d) { return guid_text(d.get_source_guid()); }, "171",
     "null"},
    {"link type", [](Archi_placed_drawing& d) { return std::to_string(d.get_link_type()); }, "7",
     "0"},
    {"link value", [](Archi_placed_drawing& d) { return std::to_string(d.get_link_value()); }, "42",
     "0"},
    {"link flag", [](Archi_placed_drawing& d) { return std::to_string(d.get_link_flag()); }, "1",
     "0"},
    {"source location",
     [](Archi_placed_drawing& d) { return std::string(d.get_source_location() ? "set" : "null"); },
     "set", "null"},
    {"source path", [](Archi_placed_drawing& d) { return d.get_source_path(); },
     "X:\\Drawings\\Ground floor.pln", ""},
    {"text 1", [](Archi_placed_drawing& d) { return d.get_text_1(); }, "Source one", "Own one"},
    {"text 2", [](Archi_placed_drawing& d) { return d.get_text_2(); }, "Source two", "Own two"},
};

TEST_F(placed_drawing, every_link_query_releases_what_the_host_handed_over) {
  hostsim::drawing_link refusing = full_link();
  // This link fills in its answer and then reports an error. The location and block have been
  // handed over by then, so the drawing must release them on the error path too.
  refusing.refuse_with = host::err_generic;
  struct state_row {
    const char* name;
    std::optional<hostsim::drawing_link> link;
    bool answered;
  };
  const state_row states[] = {
      {"answered", full_link(), true},
      {"refused after filling", refusing, false},
      {"no link", std::nullopt, false},
  };
  for (const state_row& state : states) {
    auto d = stored(state.link);
    // The list is taken after the drawing is made, because the wrapper is itself a live block and
    // must not count as a leak.
    const std::vector<std::string> live = live_addon_blocks();  // the wrapper
    for (const link_row& row : link_rows) {
      SCOPED_TRACE(std::string(state.name) + ": " + row.name);
      // Both kinds of refusal expect the same answer, although the host has filled in values in
      // one of them: values that come with an error are not used.
      EXPECT_EQ(row.ask(*d), state.answered ? row.answered : row.refused);
      EXPECT_EQ(live_addon_blocks(), live) << "location and block released";
    }
  }
}

TEST_F(placed_drawing, a_link_without_location_or_block_answers_its_values) {
  hostsim::drawing_link bare = full_link();
  // The host then has neither a location nor a block to hand over. That is no refusal, so the
  // other values, such as 42, are still answered.
  bare.location.clear();
  bare.block.clear();
  auto d = stored(bare);
  EXPECT_EQ(d->get_source_location(), nullptr);
  EXPECT_EQ(d->get_source_path(), "");
  EXPECT_EQ(d->get_link_value(), 42u);
}

TEST_F(placed_drawing, the_source_location_is_handed_over_to_its_caller) {
  auto d = stored(full_link());
  // The count is taken before the query, as the base for the two comparisons below.
  const std::size_t live = live_addon_blocks().size();
  host_location location = d->get_source_location();
  ASSERT_NE(location, nullptr);
  // Exactly one block more: the location now belongs to the caller, while the link's other block
  // has been released inside the query.
  EXPECT_EQ(live_addon_blocks().size(), live + 1) << "the caller holds it";
  char path[host::path_text_size];
  ASSERT_EQ(IOLocationToPath(location.get(), path), host::no_error);
  EXPECT_STREQ(path, "X:\\Drawings\\Ground floor.pln");
  // The caller's host_location releases the block, which brings the count back to where it began.
  location.reset();
  EXPECT_EQ(live_addon_blocks().size(), live);
}

TEST_F(placed_drawing, texts_of_kind_2_are_the_records_own_without_a_query) {
  auto d = stored(full_link());
  // Kind 2 means that the text stands in the record, so the host is not asked. Text 2, with kind
  // 1, still costs one query.
  d->record().set<pd::text_1_kind>(2);
  d->record().set<pd::text_2_kind>(1);
  mark();
  EXPECT_EQ(d->get_text_1(), "Own one");
  EXPECT_EQ(calls_of("database_call"), 0);
  EXPECT_EQ(d->get_text_2(), "Source two");
  EXPECT_EQ(calls_of("database_call"), 1);
}

TEST_F(placed_drawing, texts_without_a_zero_stop_at_256_bytes) {
  hostsim::drawing_link l = full_link();
  // 256 characters fill the field and leave no room for a closing zero, so the length has to end
  // the text.
  l.text_1 = std::string(256, 's');
  auto d = stored(l);
  EXPECT_EQ(d->get_text_1(), std::string(256, 's'));
  // With kind 2 the same limit is tested on the record's own field; reading on past its 256 bytes
  // would make the string longer than expected.
  d->record().set<pd::text_2_kind>(2);
  std::memset(d->record().data() + pd::text_2, 'o', pd::text_size);
  EXPECT_EQ(d->get_text_2(), std::string(256, 'o'));
}

struct boundary_row {
  const char* name;
  double angle, factor_1, factor_2;
  // The points follow from taking off the origin, turning back by the angle and dividing by the
  // product of the factors. Corner (3, 1) gives (2, 0); a quarter turn back makes it (0, -2), and
  // 2 * 0.5 = 1 leaves the size. With 4 and 1 the side of 2 becomes 0.5. A product of 0 or one
  // that is not finite gives the empty polygon.
  std::vector<Archi_point> expected;  // empty: the empty polygon
};
// The square (1, 1) .. (3, 3) with the origin at (1, 1).
const boundary_row boundary_rows[] = {
    {"angle 0, factors 1", 0, 1, 1, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
    {"a quarter turn, factors 2 and 0.5",
     M_PI / 2,
     2,
     0.5,
     {{0, 0, 0}, {0, -2, 0}, {2, -2, 0}, {2, 0, 0}}},
    {"factors 4 and 1", 0, 4, 1, {{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}}},
    {"a factor of 0", 0, 0, 1, {}},
    {"a factor that is not finite", 0, 1, std::nan(""), {}},
};

TEST_F(placed_drawing, the_boundary_in_the_drawings_frame) {
  // No link is needed, since the boundary comes from the drawing's own memo.
  auto d = stored(std::nullopt);
  d->record().set<pd::origin_x>(1);
  d->record().set<pd::origin_y>(1);
  for (const boundary_row& row : boundary_rows) {
    SCOPED_TRACE(row.name);
    d->record().set<pd::angle>(row.angle);
    d->record().set<pd::factor_1>(row.factor_1);
    d->record().set<pd::factor_2>(row.factor_2);
    Archi_polygon b = d->get_boundary();
    // The count must be fatal when wrong, because the loop below uses the vertex index on the
    // expected points as well.
    ASSERT_EQ(b.vertex_count(), int32_t(row.expected.size()));
    EXPECT_FALSE(b.is_hole());
    for (int32_t i = 0; i < b.vertex_count(); ++i) {
      // The tolerance is needed for the quarter turn: the cosine of M_PI / 2 is not exactly 0 in
      // floating point.
      EXPECT_NEAR(b.get_vertex(i).x(), row.expected[i].x(), 1e-12) << i;
      EXPECT_NEAR(b.get_vertex(i).y(), row.expected[i].y(), 1e-12) << i;
      EXPECT_EQ(b.get_vertex(i).z(), 0) << i;
    }
  }
}

TEST_F(placed_drawing, a_drawing_whose_memo_holds_no_boundary_answers_the_empty_polygon) {
  auto d = std::make_unique<Archi_placed_drawing>();
  // With both factors at 1, the empty polygon below can only come from the missing boundary, not
  // from a factor of 0.
  d->record().set<pd::factor_1>(1);
  d->record().set<pd::factor_2>(1);
  ASSERT_TRUE(d->create(&plan()));
  EXPECT_EQ(memo_of_last_write(), "null") << "create sends no memo";
  std::unique_ptr<Archi_element> e = plan().get_element(d->get_guid(), pd::type);
  // The cast to a reference throws if the plan made an element of another class, so a wrong class
  // fails the test here.
  EXPECT_EQ(dynamic_cast<Archi_placed_drawing&>(*e).get_boundary().vertex_count(), 0);
}

TEST_F(placed_drawing, store_with_memo_data_is_refused_and_change_full_writes) {
  auto made = stored(std::nullopt);
  // The drawing is fetched again through the plan, and has_memo is checked first, since the
  // refusal by store depends on memo data.
  std::unique_ptr<Archi_element> e = plan().get_element(made->get_guid(), pd::type);
  auto& d = dynamic_cast<Archi_placed_drawing&>(*e);
  ASSERT_EQ(d.get_head().get<eh::has_memo>(), 1);
  // A copy, not a reference: later writes change the stored element, and this one has to keep its
  // former state.
  const hostsim::stored_element before = *store().find(d.get_guid());
  d.set_pen(signed_attribute(1, 6));
  // The refusal must come before anything is written: record and memo at the host stay as they
  // were, and the new pen remains in the object only.
  EXPECT_FALSE(d.store(nullptr, nullptr));
  const hostsim::stored_element* after = store().find(d.get_guid());
  EXPECT_EQ(after->record.full(), before.record.full());
  EXPECT_EQ(after->memo, before.memo);
  // The polygon is moved through this pointer on the next line, so a null has to end the test
  // here. The move gives change_full a different boundary to write.
  ASSERT_NE(d.get_polygon(), nullptr);
  *d.get_polygon() -= Archi_point(1, 0, 0);
  ASSERT_TRUE(d.change_full(&plan()));
  EXPECT_EQ(store().find(d.get_guid())->record.get<pd::pen>(), 6);
  EXPECT_NE(store().find(d.get_guid())->memo, before.memo) << "the boundary was written";
}

TEST_F(placed_drawing, the_object_element_by_index) {
  const auto& object = seed(host::object::type);
  Archi_placed_drawing d;
  // 0 and negative numbers name no element, so get_object answers null without asking the host.
  for (int32_t index : {0, -4}) {
    d.record().set<pd::object_index>(index);
    mark();
    EXPECT_EQ(d.get_object(), nullptr);
    EXPECT_EQ(calls_of("element_get"), 0) << index;
  }
  d.record().set<pd::object_index>(object.index());
  std::unique_ptr<Archi_object> o = d.get_object();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->get_guid(), object.guid());
  // No element has this index, so the answer is null again, this time for a number that could be
  // valid.
  d.record().set<pd::object_index>(object.index() + 3);
  EXPECT_EQ(d.get_object(), nullptr);
}

TEST_F(placed_drawing, pen_and_line_type_fields_and_the_stored_id) {
  Archi_placed_drawing d;
  d.set_pen(signed_attribute(1, 4));
  // The sign is stored with the index: 2 with the sign -1 becomes -2. The line type 5 below is
  // given without a sign and is stored as 5.
  d.set_line_type(signed_attribute(3, 2, -1));
  EXPECT_EQ(d.record().get<pd::pen>(), 4);
  EXPECT_EQ(d.record().get<pd::line_type>(), -2);
  EXPECT_TRUE(d.uses_pen(signed_attribute(1, 4)));
  EXPECT_TRUE(d.uses_line_type(signed_attribute(3, 2, -1)));
  d.replace_pen(signed_attribute(1, 9));
  d.replace_line_type(signed_attribute(3, 5));
  EXPECT_EQ(d.record().get<pd::pen>(), 9);
  EXPECT_EQ(d.record().get<pd::line_type>(), 5);
  // The stored ID covers the 16 bytes from 824 to 839. Marking the first and the last shows that
  // the copy begins and ends at the right place.
  d.record().data()[824] = 0x11;
  d.record().data()[839] = 0x22;
  const std::array<unsigned char, 16> id = d.get_stored_guid();
  EXPECT_EQ(id[0], 0x11);
  EXPECT_EQ(id[15], 0x22);
}

}  // namespace
