// Dimensions: the points a linear chain makes and writes, the pens of the four kinds as one table,
// the pattern's bodies through a chain, and the defaults.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "drafting/drafting_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/dimension.h"

namespace {

using namespace Archi_frame;
namespace dm = host::dimension;
namespace dp = host::dimension_point;
namespace em = host::element_memo;
namespace eh = host::element_header;
using element_support::signed_attribute;

// The value, code and flag differ on purpose from a default chain's 0.25, 7 and 0, so a test can
// see whether they were copied from the point or taken from the chain.
host::dimension_point_record referenced_point(double x, double y, double x2, double y2) {
  host::dimension_point_record r;
  r.set<dp::element_type>(19);
  r.set<dp::element_index>(4);
  r.set<dp::point_index>(2);
  r.data()[39] = 0x5A;  // the last byte of the reference
  r.set<dp::x>(x);
  r.set<dp::y>(y);
  r.set<dp::second_x>(x2);
  r.set<dp::second_y>(y2);
  r.set<dp::dimension_value>(99.0);
  r.set<dp::dimension_code>(99);
  r.set<dp::flag_c>(1);
  return r;
}

class dimension_element : public drafting_test::drafting_fixture {
 protected:
  // A chain stored in the host with these points in its memo and the count at 472.
  Archi_dimension stored(int32_t points, uint32_t count) {
    // Points and count are given apart, so a test can store a count that disagrees with the
    // records in the memo. Point i lies at (i, 2i).
    std::vector<unsigned char> part;
    for (int32_t i = 0; i < points; ++i) {
      const host::dimension_point_record r = referenced_point(i, 2 * i, i, 2 * i);
      part.insert(part.end(), r.data(), r.data() + dp::size);
    }
    host::element_record rec = store().defaults(dm::type, 0);
    hostsim::stored_element& e = store().add(rec, {{em::dimension_points::offset, part}});
    e.record.set<dm::point_count>(count);
    // Built from the stored record alone: the points are still in the host, and the tests call
    // point to have them read.
    return Archi_dimension(e.record.full(), &plan(), nullptr);
  }
  // The points the host holds for the element.
  std::vector<host::dimension_point_record> host_points(const Archi_element& e) {
    const std::string part = stored_part(e.get_guid(), em::dimension_points::offset);
    std::vector<host::dimension_point_record> out;
    // Takes whole records only; a shorter rest at the end is left out.
    for (std::size_t at = 0; at + dp::size <= part.size(); at += dp::size)
      out.emplace_back(part.data() + at);
    return out;
  }
};

// The two asserts on the fresh chain fix where 0.25 and 7 come from. A plan point fills both
// coordinate pairs with its x and y, its z of 7 goes nowhere, and its reference stays all zero
// since it names no element. Adding to a new chain also leaves it loaded, so no later read
// replaces the point.
TEST_F(dimension_element, a_plan_point_takes_the_chains_values) {
  Archi_dimension d;
  ASSERT_EQ(d.record().get<dm::point_code>(), 7u);
  ASSERT_EQ(d.record().get<dm::point_value>(), 0.25);
  ASSERT_TRUE(d.add_point(Archi_point(2, 3, 7)));
  ASSERT_EQ(d.point_count(), 1);
  const host::dimension_point_record& r = d.point(0).record();
  EXPECT_EQ(r.get<dp::x>(), 2.0);
  EXPECT_EQ(r.get<dp::y>(), 3.0);
  EXPECT_EQ(r.get<dp::second_x>(), 2.0);
  EXPECT_EQ(r.get<dp::second_y>(), 3.0);
  EXPECT_EQ(r.get<dp::dimension_value>(), 0.25);
  EXPECT_EQ(r.get<dp::dimension_code>(), 7u);
  EXPECT_EQ(r.get<dp::flag_c>(), 0);
  const unsigned char zero[dp::reference_size] = {};
  EXPECT_EQ(std::memcmp(r.data(), zero, dp::reference_size), 0);
  EXPECT_TRUE(d.loaded());
}

TEST_F(dimension_element, a_dimension_point_gives_its_reference_and_coordinates_only) {
  Archi_dimension d;
  const host::dimension_point_record q = referenced_point(1, 2, 3, 4);
  ASSERT_TRUE(d.add_point(Archi_dimension_point(q)));
  const host::dimension_point_record& r = d.point(0).record();
  // Compares the reference as bytes up to its end, so the odd last byte set in referenced_point
  // must arrive too.
  EXPECT_EQ(std::memcmp(r.data(), q.data(), dp::reference_size), 0);
  EXPECT_EQ(r.get<dp::x>(), 1.0);
  EXPECT_EQ(r.get<dp::y>(), 2.0);
  EXPECT_EQ(r.get<dp::second_x>(), 3.0);
  EXPECT_EQ(r.get<dp::second_y>(), 4.0);
  // The point brought 99, 99 and 1; the chain's own values stand in their place.
  EXPECT_EQ(r.get<dp::dimension_value>(), 0.25);
  EXPECT_EQ(r.get<dp::dimension_code>(), 7u);
  EXPECT_EQ(r.get<dp::flag_c>(), 0);
  EXPECT_EQ(d.point(0).position().x(), 1.0) << "position reads 40";
}

// Setting replaces the points and adding appends to them. Setting an empty list succeeds and
// leaves the chain without points.
TEST_F(dimension_element, setting_and_adding_lists_of_points) {
  Archi_dimension d;
  ASSERT_TRUE(d.set_points(std::vector<Archi_point>{{0, 0, 0}, {1, 0, 0}}));
  ASSERT_EQ(d.point_count(), 2);
  ASSERT_TRUE(d.add_points(
      std::vector<Archi_dimension_point>{Archi_dimension_point(referenced_point(5, 5, 5, 5))}));
  EXPECT_EQ(d.point_count(), 3);
  EXPECT_EQ(d.point(2).record().get<dp::x>(), 5.0);
  EXPECT_TRUE(d.set_points(std::vector<Archi_point>{}));
  EXPECT_FALSE(d.has_points());

  // The first failure ends a list; what was added before it stays.
  std::vector<int> added;
  // 3 is refused, so the answer is false, 1 and 2 stay, and 4 is never tried: it would otherwise
  // show in the list.
  EXPECT_FALSE(add_in_order(std::vector<int>{1, 2, 3, 4}, [&](int i) {
    if (i == 3) return false;
    added.push_back(i);
    return true;
  }));
  EXPECT_THAT(added, ::testing::ElementsAre(1, 2));
  // The callback would refuse everything, but with an empty list it is not called, and the answer
  // is true.
  EXPECT_TRUE(add_in_order(std::vector<int>{}, [](int) { return false; }));
}

// Goes from writing to reading back, with the host's copy changed in between. The order of the
// checks matters, because asking for a point is what reads the memo.
TEST_F(dimension_element, points_are_written_with_their_count_and_read_back) {
  Archi_dimension d;
  ASSERT_TRUE(d.set_points(std::vector<Archi_point>{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
  ASSERT_TRUE(d.create(&plan()));
  EXPECT_EQ(d.record().get<dm::point_count>(), 3u);
  EXPECT_EQ(store().find(d.get_guid())->record.get<dm::point_count>(), 3u);
  const auto written = host_points(d);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[2].get<dp::x>(), 3.0);

  // The host holds two more: the count comes from its part, and a reload reads them again.
  std::string part = stored_part(d.get_guid(), em::dimension_points::offset);
  // Appends copies of points 0 and 1 to the three written ones. Point 4 is then a copy of point 1,
  // which is why x = 1.0 is expected below.
  part += part.substr(0, 2 * dp::size);
  hostsim::stored_element& e = *store().find(d.get_guid());
  e.memo[em::dimension_points::offset].assign(part.begin(), part.end());
  e.record.set<dm::point_count>(5);
  ASSERT_TRUE(d.reload());
  EXPECT_FALSE(d.loaded());
  // Must be checked before point(4): the count alone does not start a read, so it still tells of
  // the three old points.
  EXPECT_EQ(d.point_count(), 3) << "held until read";
  EXPECT_EQ(d.point(4).record().get<dp::x>(), 1.0) << "read on first need";
  EXPECT_EQ(d.point_count(), 5);

  // A copy of a stored chain reads its points again.
  Archi_dimension copy(d);
  EXPECT_FALSE(copy.loaded());
  EXPECT_EQ(copy.point_count(), 5);
  // Calls are counted from here, so the one memo read found is the copy's own, made by its first
  // point.
  mark();
  copy.point(0);
  EXPECT_EQ(calls_of("element_get_memo"), 1);
}

// The record claims 9 points but the part holds 2, so 2 are read; with an empty part a claimed 3
// becomes 0. The number of points follows the data and not the stored count.
TEST_F(dimension_element, a_count_beyond_the_handle_reads_only_whole_records) {
  Archi_dimension d = stored(2, 9);
  d.point(0);
  EXPECT_EQ(d.point_count(), 2);
  Archi_dimension none = stored(0, 3);
  none.point(0);
  EXPECT_EQ(none.point_count(), 0);
}

// The header and record are copied before the call and compared after it, so whatever storing
// defaults needs to change must be put back. The points are not asked for beforehand, yet both
// must reach the defaults.
TEST_F(dimension_element, store_as_defaults_leaves_header_and_copy_as_they_were) {
  Archi_dimension d = stored(2, 2);
  d.record().set<dm::pen_1>(6);
  const host::element_header_record head = d.get_head();
  const auto copy = d.record();
  ASSERT_TRUE(d.store_as_defaults(nullptr));
  EXPECT_EQ(d.get_head(), head);
  EXPECT_EQ(d.record(), copy);
  host::element_record defaults;
  // The type must be set first, as it tells the host whose defaults are wanted.
  defaults.set<eh::type>(dm::type);
  host::element_memo_record memo;
  ASSERT_EQ(host_element_get_defaults(defaults.data(), memo.data()), host::no_error);
  EXPECT_EQ(defaults.get<dm::pen_1>(), 6);
  EXPECT_EQ(BMGetHandleSize(memo.get<em::dimension_points>()), int32_t(2 * dp::size));
  // The memo's handles belong to the caller after the read and have to be given back.
  host_dispose_element_memo(memo.data());
}

TEST_F(dimension_element, store_answers_false_without_any_memo) {
  Archi_dimension d = stored(1, 1);
  // Reads the points while memory and host still work; the failures are set up only afterwards, so
  // they hit the store itself.
  d.point(0);
  hostsim::memory::fail_allocation(1);
  host().inject({"element_get_memo", std::nullopt, 1, host::err_generic});
  // Counts from here: a store that fails for want of a memo must not have written anything to the
  // host.
  mark();
  EXPECT_FALSE(d.store(nullptr, nullptr));
  EXPECT_EQ(writes(), 0);
}

// The pens and font of each kind: the setter of each field, then the test and the replacement.
struct pen_row {
  const char* kind;
  std::function<Archi_element*()> make;
  std::vector<std::size_t> pens;  // offsets, in the kind's order
  std::function<void(Archi_element&, const Archi_attribute&, std::size_t)> set;  // by position
  bool has_font;
};

template <class T>
T& as(Archi_element& e) {
  // Dereferences the cast at once, so it may only be given an element known to be a T.
  return *T::from_element(&e);
}

// Radial and angle dimensions share their three offsets, a level has two pens, and only the linear
// chain has a font. A new kind needs a row here and a branch in record_of.
const pen_row pen_rows[] = {
    {"linear",
     [] { return new Archi_dimension(); },
     {104, 318, 136},
     [](Archi_element& e, const Archi_attribute& a, std::size_t i) {
       auto& d = as<Archi_dimension>(e);
       if (i == 0) d.set_pen_1(a);
       if (i == 1) d.set_pen_2(a);
       if (i == 2) d.set_pen_3(a);
     },
     true},
    {"radial",
     [] { return new Archi_dimension_radial(); },
     {104, 134, 176},
     [](Archi_element& e, const Archi_attribute& a, std::size_t i) {
       auto& d = as<Archi_dimension_radial>(e);
       if (i == 0) d.set_pen_1(a);
       if (i == 1) d.set_pen_2(a);
       if (i == 2) d.set_pen_3(a);
     },
     false},
    {"level",
     [] { return new Archi_dimension_level(); },
     {104, 160},
     [](Archi_element& e, const Archi_attribute& a, std::size_t i) {
       auto& d = as<Archi_dimension_level>(e);
       if (i == 0) d.set_pen_1(a);
       if (i == 1) d.set_pen_2(a);
     },
     false},
    {"angle",
     [] { return new Archi_dimension_angle(); },
     {104, 134, 176},
     [](Archi_element& e, const Archi_attribute& a, std::size_t i) {
       auto& d = as<Archi_dimension_angle>(e);
       if (i == 0) d.set_pen_1(a);
       if (i == 1) d.set_pen_2(a);
       if (i == 2) d.set_pen_3(a);
     },
     false},
};

int16_t field_at(const unsigned char* record, std::size_t offset) {
  int16_t v;
  // Copies the bytes, since reading an int16_t through a cast pointer into raw bytes would break
  // the aliasing rules.
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

// Relies on from_element giving null for any other kind. The last line has no test of its own, so
// an element of a fifth kind must not get that far.
const unsigned char* record_of(Archi_element& e) {
  if (auto* d = Archi_dimension::from_element(&e)) return d->record().data();
  if (auto* d = Archi_dimension_radial::from_element(&e)) return d->record().data();
  if (auto* d = Archi_dimension_level::from_element(&e)) return d->record().data();
  return Archi_dimension_angle::from_element(&e)->record().data();
}

TEST_F(dimension_element, pens_and_font_per_kind) {
  for (const pen_row& row : pen_rows) {
    SCOPED_TRACE(row.kind);
    for (std::size_t i = 0; i < row.pens.size(); ++i) {
      // A new element for each setter, so the other pens still hold their defaults and only the
      // field at position i may read 20 + i.
      std::unique_ptr<Archi_element> e(row.make());
      const signed_attribute pen(1, uint16_t(20 + i));
      row.set(*e, pen, i);
      // Checks both ways at once: the setter's own field must hold the value and the others must
      // not, so a setter writing to a neighbour's offset fails.
      for (std::size_t j = 0; j < row.pens.size(); ++j)
        EXPECT_EQ(field_at(record_of(*e), row.pens[j]) == int16_t(20 + i), i == j)
            << "setter " << i << " field " << row.pens[j];
      // Only one pen holds this index, so the test for use must look at each field in turn and not
      // just the first.
      EXPECT_TRUE(e->uses_attribute(&pen)) << "only its pen " << i;
      EXPECT_TRUE(e->is_modified());
    }
    std::unique_ptr<Archi_element> e(row.make());
    const signed_attribute pen(1, 31);
    // One call must reach every pen of the kind, so each offset reads 31 afterwards.
    e->replace_attribute(&pen);
    for (std::size_t offset : row.pens) EXPECT_EQ(field_at(record_of(*e), offset), 31);
    const signed_attribute font(10, 8);
    if (auto* d = Archi_dimension::from_element(e.get())) d->set_font(font);
    // Made for every kind, although only the linear chain was given the font: the others must take
    // the call and still answer that they do not use it.
    e->replace_attribute(&font);
    EXPECT_EQ(e->uses_attribute(&font), row.has_font);
    if (row.has_font) {
      EXPECT_EQ(field_at(record_of(*e), 140), 8);
    }
  }
}

// Both ways of writing, create and store, must pass a null memo for a level. The pen goes from 4
// to 5 between them, so the host's record shows that the second write arrived too.
TEST_F(dimension_element, plain_kinds_are_written_without_a_memo) {
  Archi_dimension_level level;
  EXPECT_EQ(level.get_type(), 13u);
  level.record().set<host::level_dimension::pen_2>(4);
  ASSERT_TRUE(level.create(&plan()));
  EXPECT_EQ(memo_of_last_write(), "null");
  EXPECT_EQ(store().find(level.get_guid())->record.get<host::level_dimension::pen_2>(), 4);
  level.record().set<host::level_dimension::pen_2>(5);
  ASSERT_TRUE(level.store(nullptr, nullptr));
  EXPECT_EQ(memo_of_last_write(), "null");
  EXPECT_EQ(store().find(level.get_guid())->record.get<host::level_dimension::pen_2>(), 5);
  EXPECT_TRUE(level.reload());
}

}  // namespace
