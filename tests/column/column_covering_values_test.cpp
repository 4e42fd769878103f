// The values a column covering takes from its column: each "ac_" parameter of the table gets
// the column's field when it is of exactly the table's kind; names compare in lower case.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/column/column_values.h"
#include "framework/construction/column.h"
#include "framework/elements/memo_release.h"
#include "host/column_records.h"
#include "library/placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;
namespace co = host::column;

// Fills a column record with known values and a covering with parameters of chosen names and
// kinds, runs column_values::write from one to the other, and reads the parameters back. One test
// takes a matching parameter for each row of the table, the other takes near misses that must keep
// their start value. These codes give a parameter its kind, and the kind also decides how the test
// reads it back.
enum code : uint32_t {
  integer = 1,
  length_code = 2,
  real = 4,
  line_type = 8,
  material = 9,
  pattern = 10,
  pen = 11,
  boolean = 13
};

// Makes clear_modified callable from the test, and inherits the constructors so that make_unique
// can build the object from a record and memo.
struct watched_object : Archi_object {
  using Archi_element::clear_modified;
  using Archi_object::Archi_object;
};

class column_covering_values : public placed_part_fixture {
 protected:
  // A covering whose part declares the given parameters, all 0 at first.
  std::unique_ptr<watched_object> covering(std::vector<hostsim::stored_parameter> parameters) {
    // The library part must hold the parameters before the defaults are asked for, since the memo
    // is filled from that part.
    lib::find(general_object)->parameters = std::move(parameters);
    host::element_record record;
    record.set<host::element_header::type>(host::object::type);
    host::element_memo_record memo;
    EXPECT_EQ(host_element_get_defaults(record.data(), memo.data()), host::no_error);
    auto out = std::make_unique<watched_object>(record, memo, &plan_);
    // The constructor reads the memo, so it can be released no earlier than this.
    release_memo(memo);
    return out;
  }
  // A column with a distinct value in every field the table reads.
  static Archi_column column() {
    host::element_record r;
    r.set<host::element_header::type>(co::type);
    const int16_t fields[] = {101, 102, 103, 104, 105, 106, 107, 108, 110, 111, -3, 7};
    // Paired by position with the values above: the eleventh value, -3, goes to core_type. Both
    // lists must grow together, because the loop takes its count from the values alone.
    const std::size_t offsets[] = {co::core_pen::offset,
                                   co::core_fill::offset,
                                   co::core_fill_pen::offset,
                                   co::core_background_pen::offset,
                                   co::veneer_pen::offset,
                                   co::veneer_fill::offset,
                                   co::veneer_background_pen::offset,
                                   co::contour_pen::offset,
                                   co::contour_line_type::offset,
                                   co::material::offset,
                                   co::core_type::offset,
                                   co::core_anchor::offset};
    // The fields are 16 bits wide and their offsets are run-time values here, so two bytes are
    // copied into the raw record.
    for (std::size_t i = 0; i < std::size(fields); ++i)
      std::memcpy(r.data() + offsets[i], &fields[i], 2);
    // A value other than 1 shows that the flag is turned into a boolean: the parameter must read
    // 1, not 2.
    r.set<co::wrapping>(2);
    r.set<co::circle_based>(0);
    r.set<co::core_depth>(0.45);
    r.set<co::core_width>(0.35);
    r.set<co::veneer_thickness>(0.02);
    r.set<co::height>(2.7);
    return Archi_column(r, nullptr, nullptr);
  }
};

TEST_F(column_covering_values, each_parameter_of_the_table_gets_the_column_value_of_its_kind) {
  struct table_case {
    const char* name;
    uint32_t kind;
    double expected;
  };
  // Each row gives the parameter name, the kind it must have and the value expected from column().
  // Without sign extension the core type would arrive as 65533 and not -3.
  const table_case table[] = {
      {"ac_column_height", length_code, 2.7},
      {"ac_core_pen", pen, 101},
      {"ac_core_fill", pattern, 102},
      {"ac_core_fill_pen", pen, 103},
      {"ac_core_bg_pen", pen, 104},
      {"ac_ven_pen", pen, 105},
      {"ac_ven_fill", pattern, 106},
      {"ac_ven_bg_pen", pen, 107},
      {"ac_cont_3d_pen", pen, 108},
      {"ac_cont_ltype", line_type, 110},
      {"ac_mater", material, 111},
      {"ac_wrapping", boolean, 1},  // flag byte 2
      {"ac_circle_based", boolean, 0},
      {"ac_core_type", integer, -3},  // widened with its sign
      {"ac_core_anchor", integer, 7},
      {"ac_core_depth", length_code, 0.45},
      {"ac_core_width", length_code, 0.35},
      {"ac_ven_thick", length_code, 0.02},
  };
  std::vector<hostsim::stored_parameter> parameters;
  for (const table_case& c : table) parameters.push_back(parameter(c.kind, c.name, 0));
  auto cover = covering(parameters);
  Archi_column col = column();
  // Clears what building the covering may have marked, so the flag checked after the write can
  // come from the write alone.
  cover->clear_modified();
  column_values::write(col, *cover);
  EXPECT_FALSE(cover->is_modified()) << "the step does not mark the covering";
  for (const table_case& c : table) {
    const Archi_parameter* p = cover->find(c.name);
    // Stops the test here, as the casts below would go through a null pointer.
    ASSERT_NE(p, nullptr) << c.name;
    double got = 0;
    // static_cast checks nothing, so the class must follow the declared kind: booleans, then
    // lengths as reals, and the remaining kinds in this table as integers.
    if (c.kind == boolean) {
      bool b = false;
      static_cast<const Archi_bool_parameter*>(p)->get(b, 0, 0);
      got = b;
    } else if (c.kind == length_code) {
      static_cast<const Archi_real_parameter*>(p)->get(got, 0, 0);
    } else {
      int32_t v = 0;
      static_cast<const Archi_int_parameter*>(p)->get(v, 0, 0);
      got = v;
    }
    // Exact equality holds even for 0.45 or 2.7, because the doubles are copied and not computed.
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(column_covering_values, a_parameter_of_another_kind_or_name_is_left_unchanged) {
  // All six start at 9, a value that column() puts in no field, so an overwritten parameter shows
  // at once. Five must keep it. "AC_Ven_Pen" is the counterexample: its kind is right and its name
  // matches in lower case, so it takes the veneer pen, 105.
  auto cover = covering({parameter(integer, "ac_core_pen", 9),     // an integer, not a pen
                         parameter(pen, "ac_core_type", 9),        // a pen, not an integer
                         parameter(real, "ac_ven_thick", 9),       // a real, not a length
                         parameter(pen, "AC_Ven_Pen", 9),          // letter case differs
                         parameter(pen, "xac_core_pen", 9),        // no "ac_" prefix
                         parameter(length_code, "ac_other", 9)});  // in no row
  Archi_column col = column();
  column_values::write(col, *cover);
  EXPECT_EQ(cover->get_integer_param("ac_core_pen", 0, 0), 9);
  EXPECT_EQ(cover->get_pen_param("ac_core_type", 0, 0), 9);
  EXPECT_EQ(cover->get_real_param("ac_ven_thick", 0, 0), 9);
  EXPECT_EQ(cover->get_pen_param("ac_ven_pen", 0, 0), 105) << "names compare in lower case";
  EXPECT_EQ(cover->get_pen_param("xac_core_pen", 0, 0), 9);
  EXPECT_EQ(cover->get_length_param("ac_other", 0, 0), 9);
}

}  // namespace
