// The beam: its measures from the record, its attribute fields and setters, its ID text, its
// gables in the memo and its round trip through the host.
#include <gmock/gmock.h>

#include <functional>

#include "elements/element_support.h"
#include "framework/construction/beam.h"
#include "framework/elements/element_factory.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using element_support::signed_attribute;
namespace bm = host::beam;
namespace eh = host::element_header;
namespace em = host::element_memo;

class beam_element_test : public testkit::element_fixture {
 protected:
  // Sets the type and the two plan points alone. Tests that need other fields set them on the
  // returned record.
  static host::element_record beam_record(double xb, double yb, double xe, double ye) {
    host::element_record r;
    r.set<eh::type>(bm::type);
    r.set<bm::begin_x>(xb);
    r.set<bm::begin_y>(yb);
    r.set<bm::end_x>(xe);
    r.set<bm::end_y>(ye);
    return r;
  }
  // Gable records whose first byte tells them apart.
  static std::vector<unsigned char> gables(std::initializer_list<unsigned char> marks) {
    // The records are laid end to end at their fixed size, so {1, 2} gives a block that loads as
    // two gables.
    std::vector<unsigned char> out;
    for (unsigned char m : marks) {
      std::vector<unsigned char> g(host::gable_record::size, 0);
      g[0] = m;
      out.insert(out.end(), g.begin(), g.end());
    }
    return out;
  }
  // Reads the two bytes at a raw offset instead of going through a named field, so the tests pin
  // the record's layout as well as the setters. memcpy avoids an unaligned read.
  int16_t field(const Archi_beam& b, std::size_t offset) {
    int16_t v;
    std::memcpy(&v, b.record().data() + offset, sizeof v);
    return v;
  }
  Archi_plan plan_{nullptr, 0, true};
};

TEST_F(beam_element_test, length_and_position_come_from_the_two_plan_points) {
  struct row {
    const char* label;
    double xb, yb, xe, ye, length, x, y;
  };
  // The differences 3 and 4 give the length 5, and the position is the midpoint (1.5, 2). Swapping
  // the ends changes neither. A beam whose ends coincide still succeeds, with length 0.
  const row rows[] = {
      {"three_four_five", 0, 0, 3, 4, 5, 1.5, 2},
      {"zero_length", 2, 1, 2, 1, 0, 2, 1},
      {"reversed", 3, 4, 0, 0, 5, 1.5, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    Archi_beam beam(beam_record(r.xb, r.yb, r.xe, r.ye), &plan_, nullptr);
    // Starting from -1 shows that the call really writes its result, even when the length is 0.
    double length = -1;
    EXPECT_TRUE(beam.get_length(length));
    EXPECT_EQ(length, r.length);
    Archi_point position(9, 9, 7);
    EXPECT_TRUE(beam.get_position(position));
    EXPECT_EQ(position.x(), r.x);
    EXPECT_EQ(position.y(), r.y);
    EXPECT_EQ(position.z(), 7) << "the z is not touched";
  }
  host::element_record r = beam_record(0, 0, 1, 0);
  r.set<bm::height>(0.6);
  r.set<bm::width>(0.25);
  Archi_beam beam(r, &plan_, nullptr);
  double height = 0, width = 0;
  EXPECT_TRUE(beam.get_height(height) && beam.get_width(width));
  EXPECT_EQ(height, 0.6);
  EXPECT_EQ(width, 0.25);
}

TEST_F(beam_element_test, each_setter_writes_its_one_field_and_marks_the_beam_modified) {
  using setter = void (Archi_beam::*)(const Archi_attribute&);
  struct row {
    const char* label;
    setter set;
    std::size_t offset;
  };
  // The fourteen fields are two bytes wide and lie side by side from 104 to 130. Their order does
  // not follow the numbers in the setters' names: material 4 comes first among the materials and
  // material 1 fourth.
  const row rows[] = {
      {"pen_1", &Archi_beam::set_pen_1, 104},
      {"line_type_1", &Archi_beam::set_line_type_1, 106},
      {"pen_2", &Archi_beam::set_pen_2, 108},
      {"line_type_2", &Archi_beam::set_line_type_2, 110},
      {"pen_3", &Archi_beam::set_pen_3, 112},
      {"pen_4", &Archi_beam::set_pen_4, 114},
      {"pen_5", &Archi_beam::set_pen_5, 116},
      {"fill", &Archi_beam::set_fill, 118},
      {"material_4", &Archi_beam::set_material_4, 120},
      {"material_2", &Archi_beam::set_material_2, 122},
      {"material_5", &Archi_beam::set_material_5, 124},
      {"material_1", &Archi_beam::set_material_1, 126},
      {"material_3", &Archi_beam::set_material_3, 128},
      {"line_type_3", &Archi_beam::set_line_type_3, 130},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    Archi_beam beam(beam_record(0, 0, 1, 0), &plan_, nullptr);
    ASSERT_FALSE(beam.is_modified());
    // This is a copy taken before the setter runs, so the byte comparison below has an untouched
    // record to compare with.
    const auto before = beam.record();
    // Whatever the attribute's type: a composite's sign makes the value negative.
    (beam.*r.set)(signed_attribute(attribute_type::composite, 9, -1));
    EXPECT_TRUE(beam.is_modified());
    EXPECT_EQ(field(beam, r.offset), -9);
    // Skipping the field's own two bytes, the rest of the copied record must be unchanged. A
    // setter that wrote four bytes or hit a neighbouring field would fail here.
    for (std::size_t at = 0; at < bm::copied_size; ++at) {
      if (at == r.offset || at == r.offset + 1) continue;
      ASSERT_EQ(beam.record().data()[at], before.data()[at]) << "byte " << at;
    }
  }
}

TEST_F(beam_element_test, attribute_uses_and_replacements_cover_their_fields) {
  Archi_beam beam(beam_record(0, 0, 1, 0), &plan_, nullptr);
  const signed_attribute pen(attribute_type::pen, 6), material(attribute_type::material, 4),
      line_type(attribute_type::line_type, 3), composite(attribute_type::composite, 7, -1);

  // Field 108 is the second pen's setter's only: never a use, never replaced.
  beam.set_pen_2(pen);
  EXPECT_FALSE(beam.uses_pen(pen));
  // A replacement is given the new pen and no old one, so it overwrites the fields it covers
  // whatever they held. Here 104, 112, 114 and 116 become 2, while 108 keeps its 6.
  beam.replace_pen(signed_attribute(attribute_type::pen, 2));
  EXPECT_EQ(field(beam, 108), 6);
  for (std::size_t at : {104u, 112u, 114u, 116u}) EXPECT_EQ(field(beam, at), 2) << at;
  EXPECT_TRUE(beam.uses_pen(signed_attribute(attribute_type::pen, 2)));

  beam.set_material_1(material);
  EXPECT_EQ(field(beam, 126), 4);
  EXPECT_TRUE(beam.uses_material(material));
  // Field 126 is given another material first, so that the next uses_material can succeed through
  // field 120 and not through the earlier setting.
  beam.set_material_1(signed_attribute(attribute_type::material, 1));
  beam.set_material_4(material);
  EXPECT_EQ(field(beam, 120), 4);
  EXPECT_TRUE(beam.uses_material(material));
  beam.replace_material(signed_attribute(attribute_type::material, 8));
  for (std::size_t at : {120u, 122u, 124u, 126u, 128u}) EXPECT_EQ(field(beam, at), 8) << at;

  beam.set_line_type_3(line_type);
  EXPECT_TRUE(beam.uses_line_type(line_type));
  beam.replace_line_type(signed_attribute(attribute_type::line_type, 5));
  // The line type was set in field 130 alone, yet the replacement writes the three line type
  // fields.
  for (std::size_t at : {106u, 110u, 130u}) EXPECT_EQ(field(beam, at), 5) << at;

  beam.set_fill(composite);
  // A composite shares the fill field and is told apart by its negative sign. The stored -7
  // therefore matches composite 7 through uses_fill but not fill 7, although the number is the
  // same.
  EXPECT_EQ(field(beam, 118), -7);
  EXPECT_TRUE(beam.uses_fill(composite));
  EXPECT_FALSE(beam.uses_fill(signed_attribute(attribute_type::fill, 7)));
  EXPECT_FALSE(beam.uses_composite(composite)) << "a beam has no composite field";
  EXPECT_EQ(beam.get_fill(0), nullptr);
}

TEST_F(beam_element_test, the_id_text_keeps_its_first_15_characters) {
  Archi_beam beam(beam_record(0, 0, 1, 0), &plan_, nullptr);
  // Of the 20 characters 15 are kept, and byte 15 of the field must be the zero that ends the
  // text.
  beam.set_id_string("ABCDEFGHIJKLMNOPQRST");
  EXPECT_TRUE(beam.is_modified());
  EXPECT_EQ(beam.get_id_string(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(beam.record().data()[bm::id_offset + 15], 0);
  // A shorter text after a longer one must end at its own length, with nothing left over from the
  // first.
  beam.set_id_string("B2");
  EXPECT_EQ(beam.get_id_string(), "B2");
}

TEST_F(beam_element_test, a_copy_reads_its_gables_from_the_host_on_first_use) {
  host::element_record r = beam_record(0, 0, 2, 0);
  hostsim::memo_parts memo;
  memo[em::gables::offset] = gables({1, 2});
  const auto& stored = seed(bm::type, r, memo);
  Archi_beam beam(stored.record, &plan_, nullptr);
  ASSERT_TRUE(beam.memo_load());
  ASSERT_EQ(beam.gables().size(), 2u);

  // The host's gables are changed after the original has read its own. The copy can then show
  // where it reads from: three records mean the host, two would mean the original.
  store().find(stored.guid())->memo[em::gables::offset] = gables({5, 6, 7});
  Archi_beam copy(beam);
  EXPECT_FALSE(copy.loaded());
  EXPECT_TRUE(copy.gables().empty());
  EXPECT_EQ(copy.record(), beam.record());
  // Logging starts after the copy is made, so the calls counted below come from memo_load.
  host().set_call_log(true);
  ASSERT_TRUE(copy.memo_load());
  EXPECT_FALSE(host().calls().empty()) << "the copy asked the host";
  ASSERT_EQ(copy.gables().size(), 3u);
  EXPECT_EQ(copy.gables()[0].data()[0], 5);
  EXPECT_EQ(beam.gables().size(), 2u) << "the original keeps what it read";
}

TEST_F(beam_element_test, a_new_beam_is_created_with_its_gables_and_reads_back_equal) {
  Archi_beam beam;
  EXPECT_EQ(beam.get_index(), 0);
  EXPECT_EQ(beam.record().get<bm::width>(), 0.3) << "the host's default";
  host().set_call_log(true);
  // The beam has no index yet, so there is nothing to fetch. The load still succeeds, and gables
  // can then be added by hand.
  ASSERT_TRUE(beam.memo_load()) << "a new beam needs no gables from the host";
  EXPECT_TRUE(host().calls().empty());
  beam.gables().resize(1);
  // One marked byte lets the gable be recognised after its trip through the host.
  beam.gables()[0].data()[3] = 42;
  beam.record().set<bm::end_x>(3.0);
  beam.record().set<bm::end_y>(4.0);
  beam.set_id_string("B-7");
  // Creating the beam also updates this object: its index is no longer 0, and its record equals
  // the one read back below.
  ASSERT_TRUE(beam.create(&plan_));
  ASSERT_NE(beam.get_index(), 0);

  auto read = element_factory::make(store().find(beam.get_guid())->record.full(), &plan_, nullptr);
  // back points into the element that read owns, so it must not be deleted or used after read is
  // gone.
  Archi_beam* back = Archi_beam::from_element(read.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->record(), beam.record());
  double length = 0;
  EXPECT_TRUE(back->get_length(length));
  EXPECT_EQ(length, 5);
  EXPECT_EQ(back->get_id_string(), "B-7");
  ASSERT_TRUE(back->memo_load());
  ASSERT_EQ(back->gables().size(), 1u);
  EXPECT_EQ(back->gables()[0].data()[3], 42);

  // A reload takes the host's record and keeps the gables read.
  store().find(beam.get_guid())->record.set<bm::height>(1.25);
  ASSERT_TRUE(back->reload());
  double height = 0;
  back->get_height(height);
  EXPECT_EQ(height, 1.25);
  EXPECT_TRUE(back->loaded());
  EXPECT_EQ(back->gables().size(), 1u);
}

}  // namespace
