/*
 * Copies a column's attributes into the parameters of its covering by name. write walks the
 * covering's parameters and looks each name up in the table; when the parameter's class matches
 * the row, value_of fetches the number from the column's record or a measure getter and set_cell
 * stores it. Every value travels as a double between those two steps, whatever its stored form.
 * The table alone ties a name, a kind and a source together, so a new value of a known kind and
 * source needs only a row.
 */
#include "Src/column/column_values.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

#include "framework/base/text_helpers.h"
#include "framework/construction/column.h"
#include "framework/library/object.h"
#include "framework/library/parameter.h"

using namespace Archi_frame;

namespace column_values {
namespace {

namespace co = host::column;

enum class kind { length, pen, pattern, line_type, material, boolean, integer };

// What a row takes from the column: an i16 field, a flag byte, a double, or a measure.
enum class source { field_i16, flag_byte, field_double, height, width, length };

// The offset is a byte position in the column record. Rows fed by height, width or length never
// read it and carry 0.
struct row {
  const char* name;
  kind k;
  source s;
  std::size_t offset;
};

// Names must be unique and in lower case, because write lowers the parameter's name before
// comparing. ac_core_depth is filled from get_width and ac_core_width from get_length.
constexpr row table[] = {
    {"ac_column_height", kind::length, source::height, 0},
    {"ac_core_pen", kind::pen, source::field_i16, co::core_pen::offset},
    {"ac_core_fill", kind::pattern, source::field_i16, co::core_fill::offset},
    {"ac_core_fill_pen", kind::pen, source::field_i16, co::core_fill_pen::offset},
    {"ac_core_bg_pen", kind::pen, source::field_i16, co::core_background_pen::offset},
    {"ac_ven_pen", kind::pen, source::field_i16, co::veneer_pen::offset},
    {"ac_ven_fill", kind::pattern, source::field_i16, co::veneer_fill::offset},
    {"ac_ven_bg_pen", kind::pen, source::field_i16, co::veneer_background_pen::offset},
    {"ac_cont_3d_pen", kind::pen, source::field_i16, co::contour_pen::offset},
    {"ac_cont_ltype", kind::line_type, source::field_i16, co::contour_line_type::offset},
    {"ac_mater", kind::material, source::field_i16, co::material::offset},
    {"ac_wrapping", kind::boolean, source::flag_byte, co::wrapping::offset},
    {"ac_circle_based", kind::boolean, source::flag_byte, co::circle_based::offset},
    {"ac_core_type", kind::integer, source::field_i16, co::core_type::offset},
    {"ac_core_anchor", kind::integer, source::field_i16, co::core_anchor::offset},
    {"ac_core_depth", kind::length, source::width, 0},
    {"ac_core_width", kind::length, source::length, 0},
    {"ac_ven_thick", kind::length, source::field_double, co::veneer_thickness::offset},
};

// The exact class, not an is-a test: a pen parameter is no integer parameter here.
const std::type_info& class_of(kind k) {
  switch (k) {
    case kind::length:
      return typeid(Archi_length_parameter);
    case kind::pen:
      return typeid(Archi_pen_parameter);
    case kind::pattern:
      return typeid(Archi_pattern_parameter);
    case kind::line_type:
      return typeid(Archi_linetype_parameter);
    case kind::material:
      return typeid(Archi_material_parameter);
    case kind::boolean:
      return typeid(Archi_bool_parameter);
    case kind::integer:
      // The integer kind shares the return below the switch, so every path returns a class.
      break;
  }
  return typeid(Archi_int_parameter);
}

// The column's value of a row; false when the column cannot give its measure.
bool value_of(Archi_column& column, const row& r, double& value) {
  const auto& rec = column.record();
  switch (r.s) {
    case source::field_i16: {
      int16_t v = 0;
      // Copied by bytes, so the offset need not be aligned for the type; an int16_t converts to
      // double exactly.
      std::memcpy(&v, rec.data() + r.offset, sizeof v);
      value = v;
      return true;
    }
    case source::flag_byte:
      // Any nonzero byte counts as set: 0x80 gives 1, not 128.
      value = rec.data()[r.offset] != 0 ? 1 : 0;
      return true;
    case source::field_double:
      std::memcpy(&value, rec.data() + r.offset, sizeof value);
      return true;
    case source::height:
      // The getter's answer is passed on, and false makes write skip the cell.
      return column.get_height(value);
    case source::width:
      return column.get_width(value);
    case source::length:
      break;
  }
  return column.get_length(value);
}

void set_cell(Archi_parameter& p, kind k, double value) {
  switch (k) {
    case kind::length:
      // The downcasts in this function are unchecked. They rely on write having matched the
      // parameter's exact class to the kind first.
      static_cast<Archi_real_parameter&>(p).set(value, 0, 0, false);
      return;
    case kind::boolean:
      static_cast<Archi_bool_parameter&>(p).set(value != 0, 0, 0, false);
      return;
    default:
      // Pens, patterns, line types, materials and integers all land here, so their classes must
      // derive from Archi_int_parameter. The values came from 16-bit fields, so the cast loses
      // nothing.
      static_cast<Archi_int_parameter&>(p).set(int32_t(value), 0, 0, false);
      return;
  }
}

}  // namespace

void write(Archi_column& column, Archi_object& covering) {
  // The count is read again at each step: 0 while the covering's parameters are not loaded.
  for (int32_t i = 0; i < covering.parameter_count(); ++i) {
    Archi_parameter* p = covering.parameter(i);
    if (!p) continue;
    const std::string name = lower_copy(p->name());
    if (!starts_with(name, "ac_", true)) continue;
    for (const row& r : table) {
      if (name != r.name) continue;
      double value = 0;
      // The class is tested first, so a mismatched parameter costs no measure call and value_of
      // runs only when its result can be stored.
      if (typeid(*p) == class_of(r.k) && value_of(column, r, value)) set_cell(*p, r.k, value);
      // The name is settled by its first match, even when nothing was written.
      break;
    }
  }
}

}  // namespace column_values
