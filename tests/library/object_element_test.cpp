// The placed object: a covering built from the tool's settings and written with its parameters
// read back after the part's script, its stores, its geometry and fields, and its copies.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "elements/element_support.h"
#include "framework/library/attribute.h"
#include "framework/library/lib_cache.h"
#include "framework/library/libpart_definition.h"
#include "framework/library/parameter.h"
#include "placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;
using element_support::signed_attribute;
namespace ob = host::object;
namespace eh = host::element_header;

// An object whose modified flag a test can clear.
struct watched_object : Archi_object {
  using Archi_element::clear_modified;
  using Archi_object::Archi_object;
};

// The fixture gives the general object a script that sets "ac_width" to twice "ac_length", so a
// stored width tells whether the script ran after the last write: a length of 1.5 must come back
// with a width of 3.0.
class object_element_test : public placed_part_fixture {
 protected:
  void SetUp() override {
    placed_part_fixture::SetUp();
    hostsim::placed_parts::set_script(general_object, double_the_length);
  }
  // The tool's settings as the object settings dialog hands them over, with their memo.
  struct settings {
    host::element_record record;
    host::element_memo_record memo;
  };
  settings tool_settings() {
    settings s;
    s.record.set<eh::type>(ob::type);
    EXPECT_EQ(host_element_get_defaults(s.record.data(), s.memo.data()), host::no_error);
    return s;
  }
  // The element must already be in the store under the wrapper's GUID. The result of find is
  // dereferenced unchecked, so call this after a create or store has succeeded.
  const hostsim::stored_element& stored(const Archi_element& e) {
    return *store().find(e.get_guid());
  }
  // Answers -1 for a parameter that is not in the stored list; the values compared here are
  // positive, so a missing one can't pass.
  static double stored_number(const hostsim::stored_element& e, const char* name) {
    const hostsim::parameter_list list = hostsim::parameters_of(e);
    const hostsim::stored_parameter* p = hostsim::find_parameter(list, name);
    return p ? p->number() : -1;
  }
};

TEST_F(object_element_test, a_covering_is_written_read_back_after_the_script_and_written_again) {
  settings s = tool_settings();
  watched_object covering(s.record, s.memo, &plan_);
  // The memo is released right after construction, while the parameters are still read and written
  // below, so the object has to hold its own parameters and not point into this memo.
  host_dispose_element_memo(s.memo.data());
  ASSERT_TRUE(covering.loaded());
  EXPECT_EQ(covering.parameter_count(), 4);
  EXPECT_EQ(covering.library_index(), general_object) << "the tool's defaults place it";
  EXPECT_TRUE(covering.gables().empty());

  covering.clear_modified();
  ASSERT_TRUE(covering.set_length_param("ac_length", 1.5, 0, 0, false));
  EXPECT_TRUE(covering.is_modified());
  covering.clear_modified();
  ASSERT_TRUE(covering.resize("ac_list", 3, 1));
  EXPECT_TRUE(covering.is_modified());

  mark_calls();
  ASSERT_TRUE(covering.create(&plan_));
  EXPECT_EQ(calls_of("element_create"), 1);
  // Two writes are needed because the script's result first appears in the read-back: create
  // stores length 1.5, the parameters come back with width 2 x 1.5 = 3.0, and the change stores
  // that width in the element.
  EXPECT_EQ(calls_of("element_change_several"), 1) << "written again after the read-back";
  for (const char* code : {"'OPAR'", "'GPAR'", "'CPAR'"}) EXPECT_EQ(family_calls_of(code), 1);
  EXPECT_GT(covering.get_index(), 0);
  EXPECT_FALSE(covering.get_guid().is_null());
  EXPECT_EQ(covering.get_length_param("ac_width", 0, 0), 3.0) << "the script's value";
  EXPECT_EQ(covering.rows("ac_list"), 3);
  const hostsim::stored_element& e = stored(covering);
  EXPECT_EQ(e.record.get<eh::index>(), covering.get_index());
  EXPECT_EQ(stored_number(e, "ac_width"), 3.0);
  EXPECT_EQ(stored_number(e, "ac_length"), 1.5);
  EXPECT_FALSE(covering.is_modified());
}

// Leaves the index out of what the host writes back from a create, as a host that answers only
// the GUID would: the store must find the new element again.
struct create_without_index {
  // Must hold the host's own operation before call is put into the slot; call forwards through it
  // without a null check.
  static inline host::fn::element_create host_operation = nullptr;
  static int32_t call(host::module_token token, void* record, const void* memo) {
    const int32_t answer = host_operation(token, record, memo);
    // The index is wiped after the host has answered, so the element exists and its GUID stands in
    // the record, while the caller sees index 0.
    host::write<eh::index>(record, int32_t(0));
    return answer;
  }
};

TEST_F(object_element_test, a_store_creates_or_changes_reads_back_and_writes_again) {
  create_without_index::host_operation =
      host_stub<host::fn::element_create>(host::slot::element_create);
  redirect(host::slot::element_create, reinterpret_cast<void*>(&create_without_index::call));
  settings s = tool_settings();
  Archi_object covering(s.record, s.memo, &plan_);
  host_dispose_element_memo(s.memo.data());
  ASSERT_TRUE(covering.set_length_param("ac_length", 2.0, 0, 0, false));

  mark_calls();
  ASSERT_TRUE(covering.store(nullptr, nullptr));
  std::vector<std::string> order;
  for (const auto& c : host().calls())
    if (c.op.rfind("element_", 0) == 0 && c.op != "element_get_defaults") order.push_back(c.op);
  EXPECT_THAT(order,
              ::testing::ElementsAre("element_create", "element_get", "element_change_several"));
  EXPECT_GT(covering.get_index(), 0) << "relocated";
  EXPECT_EQ(stored_number(stored(covering), "ac_width"), 4.0);

  // Stored: changed in place, twice.
  ASSERT_TRUE(covering.set_length_param("ac_length", 0.5, 0, 0, false));
  mark_calls();
  ASSERT_TRUE(covering.store(nullptr, nullptr));
  EXPECT_EQ(calls_of("element_create"), 0);
  EXPECT_EQ(calls_of("element_change_several"), 2);
  EXPECT_EQ(covering.get_length_param("ac_width", 0, 0), 1.0);

  // A read-back that fails, defaults included, ends after one write.
  host().inject({"utility_call", 'OPAR', 0, host::err_generic});
  host().inject({"libpart_get_parameters", std::nullopt, 0, host::err_generic});
  mark_calls();
  EXPECT_FALSE(covering.store(nullptr, nullptr));
  EXPECT_EQ(calls_of("element_change_several"), 1);
}

// The object stands at (1, 2) with an A side of 3.0, so at angle 0 the end is (1 + 3, 2) = (4, 2).
// Mirroring turns the side round to (1 - 3, 2) = (-2, 2), and at a quarter turn the same steps
// along y give (1, 5) and (1, -1).
TEST_F(object_element_test, the_a_end_point_and_the_measures) {
  host::libpart_record part;
  part.set<host::libpart::library_index>(general_object);
  Archi_object object(part);
  object.set_position(Archi_point(1, 2, 0.5));
  // This is a copy of the object's record, so the ratios reach the object only when take_record
  // hands it back.
  auto record = object.get_record();
  record.set<ob::x_ratio>(1.5);
  record.set<ob::y_ratio>(2.0);
  object.take_record(record);
  struct end_case {
    double angle;
    bool mirrored;
    double x, y;
  };
  // L = 1.5 x default A 2.0.
  for (const end_case& c :
       {end_case{0, false, 4, 2}, end_case{0, true, -2, 2},
        end_case{std::numbers::pi / 2, false, 1, 5}, end_case{std::numbers::pi / 2, true, 1, -1}}) {
    SCOPED_TRACE(std::to_string(c.angle) + (c.mirrored ? " mirrored" : ""));
    object.set_angle(c.angle);
    object.set_mirrored(c.mirrored);
    const Archi_point end = object.a_end_point();
    EXPECT_NEAR(end.x(), c.x, 1e-12);
    EXPECT_NEAR(end.y(), c.y, 1e-12);
    EXPECT_EQ(end.z(), 0.5);
    Archi_point middle(0, 0, 7);
    ASSERT_TRUE(object.get_position(middle));
    EXPECT_NEAR(middle.x(), (1 + c.x) / 2, 1e-12);
    EXPECT_NEAR(middle.y(), (2 + c.y) / 2, 1e-12);
    EXPECT_EQ(middle.z(), 7.0) << "z stays the caller's";
  }
  double length = 0, width = 0;
  ASSERT_TRUE(object.get_length(length));
  ASSERT_TRUE(object.get_width(width));
  EXPECT_EQ(length, 3.0);
  EXPECT_EQ(width, 1.0);
  EXPECT_FALSE(object.has_absolute_size());
  EXPECT_EQ(object.a_length(), 3.0);

  // A part of absolute size: the A side takes factor 1, the length still default A.
  lib::find(general_object)->details.set<host::libpart_details::flag>(1);
  // The flag was changed behind the cache, so the cached part has to be dropped before the object
  // can see it.
  the_application().get_project().get_lib_cache().drop(general_object);
  EXPECT_TRUE(object.has_absolute_size());
  // The two lengths part here: a_length is now ratio 1.5 x 1 = 1.5, while get_length still
  // multiplies by the default A, 1.5 x 2.0 = 3.0.
  EXPECT_EQ(object.a_length(), 1.5);
  ASSERT_TRUE(object.get_length(length));
  EXPECT_EQ(length, 3.0);
  EXPECT_EQ(object.absolute_level(false), 0.5);
  EXPECT_EQ(object.get_position().z(), 0.5);
}

TEST_F(object_element_test, zzyzx_is_the_height_only_as_a_length) {
  // Type 2 is a length parameter and type 4 is not. The part gets this single parameter anew in
  // each round, so name and value are equal and the type alone decides.
  for (uint32_t type : {2u, 4u}) {
    lib::find(general_object)->parameters = {parameter(type, "ZZYZX", 2.5)};
    host::libpart_record part;
    part.set<host::libpart::library_index>(general_object);
    Archi_object object(part);
    double height = -1;
    EXPECT_EQ(object.get_height(height), type == 2) << type;
    EXPECT_EQ(object.set_height(4.0), type == 2);
    if (type == 2) {
      ASSERT_TRUE(object.get_height(height));
      EXPECT_EQ(height, 4.0);
    }
  }
}

TEST_F(object_element_test, fields_the_id_text_and_the_attribute_slots) {
  host::libpart_record part;
  part.set<host::libpart::library_index>(general_object);
  Archi_object object(part);
  object.set_id_string("12345678901234567890");
  EXPECT_EQ(object.get_id_string(), "123456789012345");
  EXPECT_EQ(object.get_record().data()[ob::id_offset + 15], 0);
  auto unterminated = object.get_record();
  // The whole field is filled, leaving no terminator, so the reader must stop at id_size and not
  // run on into the bytes after the field.
  std::memset(unterminated.data() + ob::id_offset, 'x', ob::id_size);
  object.take_record(unterminated);
  EXPECT_EQ(object.get_id_string(), std::string(ob::id_size, 'x')) << "read within its field";

  auto record = object.get_record();
  // Pens 1 and 3 hold 3 and the others are not set here, yet replace_pen must put 7 in all four:
  // it assigns the pen and does not search for an old one.
  record.set<ob::pen_1>(3);
  record.set<ob::pen_3>(3);
  object.take_record(record);
  const signed_attribute pen3(1, 3), pen7(1, 7);
  EXPECT_TRUE(object.uses_pen(pen3));
  object.replace_pen(pen7);
  for (int16_t pen : {object.get_record().get<ob::pen_1>(), object.get_record().get<ob::pen_2>(),
                      object.get_record().get<ob::pen_3>(), object.get_record().get<ob::pen_4>()})
    EXPECT_EQ(pen, 7);

  while (tables().count(5) < 5) tables().add_composite("composite", {{0.1, false}});
  // Fill and composite share one field, and the sign tells them apart: fill 5 is kept as 5,
  // composite 5 as -5. That is why uses_fill and uses_composite disagree on the same number. The
  // loop above makes sure that composite 5 exists before it is looked up.
  const signed_attribute fill5(4, 5), composite5(5, 5, -1);
  object.set_fill_attr(fill5);
  EXPECT_EQ(object.get_fill_index(0), 5);
  EXPECT_TRUE(object.uses_fill(fill5));
  EXPECT_FALSE(object.uses_composite(composite5));
  object.set_composite_attr(composite5);
  EXPECT_EQ(object.get_fill_index(0), -5);
  EXPECT_TRUE(object.uses_composite(composite5));
  Archi_attribute* fill = object.get_fill(0);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->type(), 5u);
  EXPECT_EQ(fill->index(), 5);
  object.set_line_type_attr(signed_attribute(3, 2));
  object.set_material_attr(signed_attribute(6, 4));
  EXPECT_EQ(object.get_record().get<ob::line_type>(), 2);
  EXPECT_EQ(object.get_record().get<ob::material>(), 4);
}

TEST_F(object_element_test, a_copy_of_a_loaded_object_is_loaded_with_clones_and_no_gables) {
  Archi_object original(seed_object().record, &plan_, nullptr);
  ASSERT_TRUE(original.memo_load());
  ASSERT_EQ(original.gables().size(), 2u);
  Archi_object copy(original);
  EXPECT_TRUE(copy.loaded());
  EXPECT_TRUE(copy.gables().empty());
  ASSERT_EQ(copy.parameter_count(), 4);
  // Different pointers show that the parameters were cloned; shared ones would carry an edit of
  // the copy into the original.
  EXPECT_NE(copy.parameter(0), original.parameter(0));
  EXPECT_TRUE(copy == original);
  EXPECT_EQ(copy.get_record(), original.get_record());

  Archi_object unloaded(seed_object().record, &plan_, nullptr);
  EXPECT_FALSE(Archi_object(unloaded).loaded());
}

TEST_F(object_element_test, copy_memo_from_takes_the_other_parts_parameters_and_gables) {
  hostsim::stored_element& other_stored = *store().find(seed_object().guid());
  // The other element's stored list is cut to one parameter before its wrapper is made, so the
  // count falling from 4 to 1 shows the list being replaced and not merged.
  hostsim::keep_parameter_list({length("ac_length", 8.0)}, other_stored.memo);
  Archi_object other(other_stored.record, &plan_, nullptr);
  host::libpart_record part;
  part.set<host::libpart::library_index>(general_object);
  Archi_object mine(part);
  ASSERT_TRUE(mine.memo_load());
  ASSERT_EQ(mine.parameter_count(), 4);
  ASSERT_TRUE(mine.copy_memo_from(other));
  EXPECT_TRUE(mine.loaded());
  EXPECT_EQ(mine.parameter_count(), 1);
  EXPECT_EQ(mine.get_length_param("ac_length", 0, 0), 8.0);
  EXPECT_EQ(mine.gables().size(), 2u);

  host::libpart_record another;
  another.set<host::libpart::library_index>(4);
  Archi_object foreign(another);
  // The parts differ, and this is found before the memo is asked for: no element_get_memo call may
  // happen.
  mark_calls();
  EXPECT_FALSE(foreign.copy_memo_from(other));
  EXPECT_EQ(calls_of("element_get_memo"), 0);
  host().inject({"element_get_memo", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(mine.copy_memo_from(other));
}

TEST_F(object_element_test, the_factory_and_the_reload) {
  const hostsim::stored_element& e = seed_object();
  host::element_record r = e.record;
  std::unique_ptr<Archi_element> made(Archi_object::creator(r, &plan_, nullptr));
  Archi_object* object = Archi_object::cast(made.get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->library_index(), general_object);
  // The angle is changed in the store behind the wrapper's back, so 1.25 can come from the host
  // alone. Reloading does not read the memo, and the object stays unloaded.
  store().find(e.guid())->record.set<ob::angle>(1.25);
  ASSERT_TRUE(object->reload());
  EXPECT_EQ(object->angle(), 1.25);
  EXPECT_FALSE(object->loaded());

  std::unique_ptr<Archi_object> fresh(Archi_object::create_default(0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->has_parameters()) << "read from the tool's defaults";
  mark_calls();
  EXPECT_TRUE(fresh->memo_load());
  EXPECT_EQ(calls_of("libpart_get_parameters"), 0);
}

}  // namespace
