// The slab: loading its outline as a new element and from the host, its record fields (height,
// plan normal, ID text, attribute slots), its outline's measures and its copies. The ID text
// and the attribute slots are the roof's too: both are checked here.
#include <gmock/gmock.h>

#include <functional>

#include "elements/element_support.h"
#include "framework/construction/roof.h"
#include "framework/construction/slab.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "library/attribute_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;
using element_support::signed_attribute;
namespace sl = host::slab;
namespace pl = host::plate;
namespace eh = host::element_header;

class slab_element_test : public element_fixture {
 protected:
  // A slab stored with the outline's arrays and their counts at 208.
  const hostsim::stored_element& seed_slab(const outline_arrays& a, double height = 0) {
    // The counts and the arrays come from the same outline, because a slab whose counts disagree
    // with its arrays does not load.
    host::element_record r;
    std::memcpy(r.data() + sl::counts_offset, counts_of(a).data(), 24);
    r.set<sl::height>(height);
    return seed(sl::type, r, to_parts(a));
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(slab_element_test, a_new_slab_loads_once_it_has_an_outline) {
  // Index 0 marks a slab the host does not hold yet, so there is nothing to read an outline from:
  // loading fails until a polygon is set, then succeeds without a stored element.
  Archi_slab slab;
  ASSERT_EQ(slab.get_index(), 0);
  EXPECT_EQ(slab.get_type(), sl::type);
  EXPECT_EQ(slab.record().get<sl::height>(), 0.3) << "the host's default";
  EXPECT_FALSE(slab.memo_load());
  EXPECT_EQ(slab.get_polygon(), nullptr);

  slab.set_polygon(polygon_of(square()));
  EXPECT_TRUE(slab.memo_load());
  handed_memo m;
  // Filling a memo also writes the counts back into the slab's own record. The five points include
  // the closing one that repeats the first, and the ends array has a leading 0 before the
  // contour's last index.
  ASSERT_TRUE(slab.memo_fill(m.get()));
  EXPECT_EQ(host::polygon_counts_record(slab.record().data() + sl::counts_offset),
            counts_of(5, 1, 0));
  EXPECT_EQ(m.arrays().ends, (std::vector<uint32_t>{0, 5}));
}

TEST_F(slab_element_test, a_stored_slab_reads_its_outline_from_the_host_once) {
  const outline_arrays a = outline_arrays().contour({{0, 0}, {6, 0}, {6, 2}, {0, 2}});
  // Built with a null memo, the slab holds only its record, and the outline is fetched by the
  // first call that needs it.
  Archi_slab slab(seed_slab(a, 0.25).record, &plan_, nullptr);
  EXPECT_FALSE(slab.loaded());
  host().set_call_log(true);
  const Archi_polygon* p = slab.get_polygon();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(contours_of(*p), (contour_list{{{0, 0}, {6, 0}, {6, 2}, {0, 2}}}));
  // The number of calls is taken after the first load, so every measure, outline and copy below
  // must leave it unchanged.
  const std::size_t calls = host().calls().size();
  double length = 0, width = 0, height = 0, angle = 7;
  Archi_point centre;
  ASSERT_TRUE(slab.get_length(length) && slab.get_width(width) && slab.get_position(centre));
  EXPECT_EQ(length, 6);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(centre, Archi_point(3, 1, 0));
  // The height comes from the record, not the outline. A slab has no angle, so the next getter
  // answers false.
  EXPECT_TRUE(slab.get_height(height));
  EXPECT_EQ(height, 0.25);
  EXPECT_FALSE(slab.get_angle(angle));
  Archi_poly_collection outline;
  EXPECT_TRUE(slab.get_outline(outline));
  ASSERT_EQ(outline.count(), 1);
  EXPECT_EQ(contours_of(*outline[0]), contours_of(*p));
  EXPECT_EQ(host().calls().size(), calls) << "loaded once";

  // A copy keeps the outline and the flag: it asks the host nothing.
  Archi_slab copy(slab);
  EXPECT_TRUE(copy.loaded());
  ASSERT_NE(copy.get_polygon(), nullptr);
  EXPECT_EQ(contours_of(*copy.get_polygon()), contours_of(*p));
  EXPECT_EQ(copy.record(), slab.record());
  EXPECT_EQ(host().calls().size(), calls);
}

TEST_F(slab_element_test, a_slab_whose_memo_cannot_be_had_has_no_measures) {
  host::element_record r;
  // The record names an element the host does not have, so every attempt to load the outline fails
  // while the record's own fields stay readable.
  r.set<eh::type>(sl::type);
  r.set<eh::index>(12);  // not in the host
  r.set<sl::height>(1.5);
  Archi_slab slab(r, &plan_, nullptr);
  // These starting values show that a failing getter leaves its output argument untouched, so
  // callers have to look at the result and not at the value.
  double v = -1;
  Archi_point centre(9, 9, 9);
  EXPECT_FALSE(slab.get_length(v));
  EXPECT_FALSE(slab.get_width(v));
  EXPECT_FALSE(slab.get_position(centre));
  EXPECT_EQ(v, -1);
  EXPECT_EQ(centre, Archi_point(9, 9, 9));
  EXPECT_TRUE(slab.get_height(v));
  EXPECT_EQ(v, 1.5);
  Archi_poly_collection outline;
  // One polygon is already in the collection. With no outline to add, the call still answers true
  // and the count stays 1, so a true result does not mean that a polygon was added.
  outline.add(polygon_of(square()));
  EXPECT_TRUE(slab.get_outline(outline));
  EXPECT_EQ(outline.count(), 1);
}

TEST_F(slab_element_test, built_from_a_record_and_a_memo_it_is_loaded_when_the_outline_reads) {
  const outline_arrays a = outline_arrays().contour({{0, 0}, {6, 0}, {6, 2}});
  handed_memo m(a);
  host::element_record r;
  r.set<eh::type>(sl::type);
  std::memcpy(r.data() + sl::counts_offset, counts_of(a).data(), 24);
  // Given a memo, the constructor reads the outline at once, guided by the counts in the record,
  // and the slab is loaded without a later request.
  Archi_slab read(r, m.get(), &plan_);
  EXPECT_TRUE(read.loaded());
  EXPECT_EQ(contours_of(read.held_polygon()), (contour_list{{{0, 0}, {6, 0}, {6, 2}}}));
  // Nine points are claimed for the arrays of a triangle. The outline is refused as a whole: the
  // slab stays unloaded and keeps no partial polygon.
  std::memcpy(r.data() + sl::counts_offset, counts_of(9, 1, 0).data(), 24);
  Archi_slab unread(r, m.get(), &plan_);
  EXPECT_FALSE(unread.loaded());
  EXPECT_FALSE(unread.has_polygon());
}

TEST_F(slab_element_test, reload_takes_the_record_and_leaves_the_outline) {
  const auto& stored = seed_slab(outline_arrays().contour({{0, 0}, {6, 0}, {6, 2}}), 0.5);
  Archi_slab slab(stored.record, &plan_, nullptr);
  ASSERT_NE(slab.get_polygon(), nullptr);
  // The stored element is changed behind the slab's back, both its height and its memo. After the
  // reload the height must be the new one, while the three corners come from the outline read
  // earlier, as the memo is now empty.
  store().find(stored.guid())->record.set<sl::height>(4.0);
  store().find(stored.guid())->memo.clear();
  ASSERT_TRUE(slab.reload());
  double h = 0;
  slab.get_height(h);
  EXPECT_EQ(h, 4.0);
  EXPECT_TRUE(slab.loaded());
  EXPECT_EQ(slab.held_polygon().vertex_count(), 3);
}

TEST_F(slab_element_test, plan_normal) {
  struct row {
    const char* label;
    unsigned char flag;
    double a, b;
    Archi_point normal;
  };
  // Turning (a, b) left gives (-b, a), which is then divided by its length: (3, 4) becomes (-4, 3)
  // / 5 = (-0.8, 0.6). With the flag clear, a and b are ignored and the answer is the x axis.
  const row rows[] = {
      {"the_flag_clear", 0, 3, 4, {1, 0, 0}},
      {"3_4_turned_left", 1, 3, 4, {-0.8, 0.6, 0}},
      {"0_2_turned_left", 1, 0, 2, {-1, 0, 0}},
      {"a_zero_vector_answers_as_the_flag_clear", 1, 0, 0, {1, 0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    host::element_record rec;
    rec.set<eh::type>(sl::type);
    rec.set<sl::normal_flag>(r.flag);
    rec.set<sl::normal_a>(r.a);
    rec.set<sl::normal_b>(r.b);
    const Archi_point n = Archi_slab(rec, &plan_, nullptr).plan_normal();
    EXPECT_EQ(n, r.normal);
    EXPECT_EQ(n.z(), 0.0);
    // Dividing the zero vector by its length would give NaN, so that case has to be caught before
    // the division.
    EXPECT_FALSE(std::isnan(n.x()) || std::isnan(n.y()));
  }
}

// ---------------------------------------------------------------- what slabs and roofs share

struct kind_case {
  // Describes one element class for the tests that run over both: the label names it in failures,
  // the builder makes a fresh element, and the offset locates the ID text in the raw record.
  const char* label;
  std::function<std::unique_ptr<Archi_element>(Archi_plan*)> make;
  std::size_t id_offset;
};

// Each builder sets just the type and passes no memo, so an element starts unmodified and its
// other fields hold the defaults of an empty record.
std::vector<kind_case> kinds() {
  return {{"slab",
           [](Archi_plan* plan) {
             host::element_record r;
             r.set<eh::type>(sl::type);
             return std::make_unique<Archi_slab>(r, plan, nullptr);
           },
           sl::id_offset},
          {"roof",
           [](Archi_plan* plan) {
             host::element_record r;
             r.set<eh::type>(host::roof::type);
             return std::make_unique<Archi_roof>(r, plan, nullptr);
           },
           host::roof::id_offset}};
}

// Anything that is not a slab is taken to be a roof and dereferenced without a test, so a further
// entry in kinds() needs its own branch here. The pointer goes into the element's record and is
// valid only while the element lives.
const unsigned char* record_bytes(Archi_element& e) {
  if (auto* s = dynamic_cast<Archi_slab*>(&e)) return s->record().data();
  return Archi_roof::cast(&e)->record().data();
}

TEST_F(slab_element_test, the_id_text_keeps_15_characters) {
  for (const auto& k : kinds()) {
    SCOPED_TRACE(k.label);
    auto e = k.make(&plan_);
    ASSERT_FALSE(e->is_modified());
    // Of the 20 letters, A to O are kept in bytes 0 to 14 and byte 15 takes the terminator.
    e->set_id_string("ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(e->is_modified());
    EXPECT_EQ(e->get_id_string(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(record_bytes(*e)[k.id_offset + 15], 0) << "byte " << k.id_offset + 15;
    // The shorter text writes A, B and a terminator into bytes 0 to 2 and leaves byte 3 as it was,
    // so records with equal ID texts can still differ in their bytes.
    e->set_id_string("AB");
    EXPECT_EQ(e->get_id_string(), "AB");
    EXPECT_EQ(record_bytes(*e)[k.id_offset + 3], 'D') << "the old text after the terminator";
  }
}

TEST_F(slab_element_test, attribute_slots) {
  for (const auto& k : kinds()) {
    SCOPED_TRACE(k.label);
    auto e = k.make(&plan_);
    // Exactly one of the two pointers is used for each kind: wherever the slab pointer is null,
    // the element is a roof.
    auto* slab = dynamic_cast<Archi_slab*>(e.get());
    auto* roof = Archi_roof::cast(e.get());
    // The argument serves only to carry the field's type, which lets one lambda read any field
    // from whichever record is present.
    auto field = [&](auto f) {
      using F = decltype(f);
      return slab ? slab->record().get<F>() : roof->record().get<F>();
    };
    // The composite carries the sign -1, so its index 3 is stored as -3 in the field it shares
    // with fills.
    const signed_attribute material(attribute_type::material, 6), pen(attribute_type::pen, 3),
        fill(attribute_type::fill, 7), composite(attribute_type::composite, 3, -1),
        line_type(attribute_type::line_type, 2);
    EXPECT_FALSE(e->uses_material(material));
    // Replacing does not look for an old value: no field held 6 before, yet all three materials
    // are set to it.
    e->replace_material(material);
    EXPECT_TRUE(e->is_modified());
    EXPECT_EQ(field(pl::material_1()), 6);
    EXPECT_EQ(field(pl::material_2()), 6);
    EXPECT_EQ(field(pl::material_3()), 6);
    e->replace_pen(pen);
    for (int16_t v :
         {field(pl::pen_1()), field(pl::pen_2()), field(pl::pen_3()), field(pl::pen_4())})
      EXPECT_EQ(v, 3);

    // Any one field holding the value is a use.
    auto set_ones = [](auto& x) {
      x.set_material_1(signed_attribute(attribute_type::material, 1));
      x.set_material_2(signed_attribute(attribute_type::material, 1));
      x.set_pen_4(signed_attribute(attribute_type::pen, 1));
      x.set_pen_2(signed_attribute(attribute_type::pen, 1));
    };
    if (slab)
      set_ones(*slab);
    else
      set_ones(*roof);
    EXPECT_TRUE(e->uses_material(material)) << "material 3 alone";
    EXPECT_TRUE(e->uses_pen(pen)) << "pens 1 and 3";
    EXPECT_FALSE(e->uses_material(signed_attribute(attribute_type::material, 9)));

    // One field holds a fill, or a composite stored negative.
    e->replace_fill(fill);
    // The sign takes part in the match: the field holds 7, so fill 7 is in use but composite 7,
    // which would be stored as -7, is not. After the replacement by -3 the same holds the other
    // way round.
    EXPECT_EQ(e->get_fill_index(0), 7);
    EXPECT_TRUE(e->uses_fill(fill));
    EXPECT_FALSE(e->uses_composite(signed_attribute(attribute_type::composite, 7, -1)));
    e->replace_composite(composite);
    EXPECT_EQ(e->get_fill_index(0), -3);
    EXPECT_TRUE(e->uses_composite(composite));
    EXPECT_FALSE(e->uses_fill(signed_attribute(attribute_type::fill, 3)));
    e->replace_line_type(line_type);
    EXPECT_EQ(field(pl::line_type()), 2);
    EXPECT_TRUE(e->uses_line_type(line_type));
  }
}

// The fill field read through the project's attribute cache: a composite when negative.
class slab_element_fill : public attribute_test::attribute_fixture {
 protected:
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(slab_element_fill, the_fill_field_names_a_fill_or_a_composite) {
  // The indices follow from the order of adding, so these entries must come after the fixture's
  // own: the composite becomes number 3 and the last fill number 7.
  tables().add_composite("Timber Floor", {{0.02, false}, {0.2, true}});  // composite 3
  for (const char* fill : {"Fill 4", "Fill 5", "Fill 6", "Fill 7"}) tables().add(4, fill);
  struct row {
    int16_t field;
    uint32_t type;
    int16_t index;
    const char* name;
  };
  // 2 and -2 share an index but name different attributes, which shows that the sign alone picks
  // the table. 9 and -9 lie past the end of both, so no attribute and an empty name are expected.
  const row rows[] = {
      {-3, attribute_type::composite, 3, "Timber Floor"},
      {-2, attribute_type::composite, 2, "Plaster Board"},
      {7, attribute_type::fill, 7, "Fill 7"},
      {2, attribute_type::fill, 2, "Solid Fill"},
      {9, 0, 0, nullptr},
      {-9, 0, 0, nullptr},
  };
  for (const auto& k : kinds()) {
    for (const row& r : rows) {
      SCOPED_TRACE(std::string(k.label) + " " + std::to_string(r.field));
      auto e = k.make(&plan_);
      auto* slab = dynamic_cast<Archi_slab*>(e.get());
      auto* roof = Archi_roof::cast(e.get());
      // The field is written directly into the record, past the setters, so that indices naming no
      // attribute can be tried too.
      if (slab)
        slab->record().set<pl::fill>(r.field);
      else
        roof->record().set<pl::fill>(r.field);
      EXPECT_EQ(e->get_fill_index(0), r.field);
      Archi_attribute* a = e->get_fill(5);
      const std::string name = slab ? slab->fill_name() : roof->fill_name();
      if (!r.name) {
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(name, "");
        continue;
      }
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->type(), r.type);
      EXPECT_EQ(a->index(), r.index);
      EXPECT_EQ(name, r.name);
      // A different argument returns the same object, so the argument does not select the fill.
      // The pointer belongs to the cache and must not be deleted by the caller.
      EXPECT_EQ(e->get_fill(0), a) << "the cache's object";
    }
  }
}

}  // namespace
