// One part parameter of a library part: a private copy of the host's parameter record and, in the
// value classes, the parameter's values as cells in the host's row-major order. The class a record
// becomes is chosen by its type code; typed access, assignment and comparison go by that class.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/library_records.h"

namespace Archi_frame {

class Archi_parameter {
 public:
  // Copies the record; the value classes then read its values into their cells.
  explicit Archi_parameter(const host::parameter_record& record);
  // A zeroed record of the type: an array of rows x columns when that is 2 cells or more (both
  // dimensions positive), else a single value. No cells are made.
  Archi_parameter(int32_t type_code, int32_t rows, int32_t columns);
  Archi_parameter(const Archi_parameter&) = default;
  Archi_parameter& operator=(const Archi_parameter&) = delete;

  // Writes the cells into the record copy; an array gets a new value handle at every call, and
  // the handle it replaces is not freed (it belongs to the list the record came from). False
  // when the handle could not be made: the record then names no handle.
  virtual bool store_values() = 0;
  // Reads the record copy's values into the cells; false when they cannot be read whole.
  virtual bool load_values() = 0;
  virtual ~Archi_parameter();
  // Stores the values, then copies the whole record into out; the answer is store_values'.
  virtual bool record(host::parameter_record& out);
  virtual Archi_parameter* clone() const = 0;
  // Takes the other's values when it is of exactly this class (below and in each class).
  virtual void assign(const Archi_parameter& other, bool keep_larger) = 0;
  // Sets one cell to the class's cleared value.
  virtual bool clear(int32_t row, int32_t column) = 0;
  virtual bool equals(const Archi_parameter& other) const = 0;
  // New dimensions for an array, every kept cell at its (row, column); a single value is left
  // as it is. False, and nothing changed, for negative dimensions or more cells than 32 bits count.
  virtual bool resize(int32_t rows, int32_t columns) = 0;

  std::string name() const;
  uint32_t type_code() const { return record_.get<host::parameter::type_code>(); }
  int16_t type_modifier() const { return record_.get<host::parameter::type_modifier>(); }
  bool is_array() const { return type_modifier() == host::parameter::array_modifier; }
  // The dimensions of an array; 1 and 1 for a single value, whatever its record holds.
  int32_t rows() const;
  int32_t columns() const;
  // The row-major index of a cell; a single value has only (0, 0). Negative rows and columns
  // have no cell.
  bool cell_index(int32_t row, int32_t column, int32_t& index) const;
  // The same, after enlarging an array to hold the cell when grow is set.
  bool cell_index_grow(int32_t row, int32_t column, int32_t& index, bool grow);
  // False when the record's values could not be read whole (a short handle, bad dimensions).
  bool readable() const { return readable_; }
  const host::parameter_record& host_record() const { return record_; }

  // Counts the changes of any parameter's name; name indexes compare it to know they are current.
  static uint64_t name_epoch();

 protected:
  host::parameter_record& record_copy() { return record_; }
  // Replaces the whole record copy.
  void take_record(const host::parameter_record& other);
  // Values are read and written only for single values and arrays.
  bool has_values() const;

  bool readable_ = true;

 private:
  host::parameter_record record_;
};

// What a creator makes from a host record: a new parameter of its class that the caller owns,
// or null when the record's values cannot be read.
using parameter_creator = Archi_parameter* (*)(const host::parameter_record&);

// A double as the host's integer conversion gives it: truncated toward zero; NaN and values
// outside 32 bits give the smallest integer.
int32_t truncated_to_int32(double value);

// The cells and their arithmetic, shared by the four value classes; T is bool, int32_t, double
// or std::u16string.
template <class T>
class Archi_value_parameter : public Archi_parameter {
 public:
  using cell_type = T;

  bool store_values() override;
  bool load_values() override;
  // Without the keep-larger flag, or from a source at least as large in both dimensions, a whole
  // copy (record and cells, so the name takes the source's spelling); with the flag and a smaller
  // source, only its cells are written at their (row, column), the rest and the size kept.
  void assign(const Archi_parameter& other, bool keep_larger) override;
  bool clear(int32_t row, int32_t column) override;
  // Same class, same dimensions, every cell equal (a NaN equals nothing).
  bool equals(const Archi_parameter& other) const override;
  bool resize(int32_t rows, int32_t columns) override;

  virtual bool get(T& out, int32_t row, int32_t column) const;
  virtual bool set(T value, int32_t row, int32_t column, bool grow);
  // Completes the constructor from a type code: rows x columns cells of the value when that is
  // more than one.
  void fill_cells(const T& value, int32_t rows, int32_t columns);
  std::size_t cell_count() const { return cells_.size(); }

 protected:
  explicit Archi_value_parameter(const host::parameter_record& record);
  Archi_value_parameter(int32_t type_code, int32_t rows, int32_t columns)
      : Archi_parameter(type_code, rows, columns) {}
  Archi_value_parameter(const Archi_value_parameter&) = default;

 private:
  std::vector<T> cells_;
};

// The four value classes: bool, integer, real and string cells.
#define ARCHI_VALUE_PARAMETER(name, cell)                                                  \
  class name : public Archi_value_parameter<cell> {                                        \
   public:                                                                                 \
    explicit name(const host::parameter_record& record) : Archi_value_parameter(record) {} \
    name(int32_t type_code, int32_t rows, int32_t columns)                                 \
        : Archi_value_parameter(type_code, rows, columns) {}                               \
    name(const name&) = default;                                                           \
    ~name() override;                                                                      \
    Archi_parameter* clone() const override;                                               \
    static Archi_parameter* creator(const host::parameter_record& record);                 \
  };
ARCHI_VALUE_PARAMETER(Archi_bool_parameter, bool)
ARCHI_VALUE_PARAMETER(Archi_int_parameter, int32_t)
ARCHI_VALUE_PARAMETER(Archi_real_parameter, double)
ARCHI_VALUE_PARAMETER(Archi_string_parameter, std::u16string)
#undef ARCHI_VALUE_PARAMETER

// The kinds that add nothing to their value class but their identity.
#define ARCHI_PARAMETER_KIND(name, base)                                   \
  class name : public base {                                               \
   public:                                                                 \
    using base::base;                                                      \
    name(const name&) = default;                                           \
    ~name() override;                                                      \
    Archi_parameter* clone() const override;                               \
    static Archi_parameter* creator(const host::parameter_record& record); \
  };
ARCHI_PARAMETER_KIND(Archi_switch_parameter, Archi_bool_parameter)
ARCHI_PARAMETER_KIND(Archi_colour_parameter, Archi_int_parameter)
ARCHI_PARAMETER_KIND(Archi_linetype_parameter, Archi_int_parameter)
ARCHI_PARAMETER_KIND(Archi_material_parameter, Archi_int_parameter)
ARCHI_PARAMETER_KIND(Archi_pattern_parameter, Archi_int_parameter)
ARCHI_PARAMETER_KIND(Archi_pen_parameter, Archi_int_parameter)
ARCHI_PARAMETER_KIND(Archi_length_parameter, Archi_real_parameter)
ARCHI_PARAMETER_KIND(Archi_angle_parameter, Archi_real_parameter)
ARCHI_PARAMETER_KIND(Archi_intensity_parameter, Archi_real_parameter)
#undef ARCHI_PARAMETER_KIND

// The kinds without a value: a separator and a title in the part's settings.
class Archi_no_value_parameter : public Archi_parameter {
 public:
  // Names no value handle in the record: the one a host record of an array kind may carry is
  // the host list's, and a list handed out frees the array handles it names.
  bool store_values() override;
  bool load_values() override { return true; }
  // Copies the record when the other is of exactly this class.
  void assign(const Archi_parameter& other, bool keep_larger) override;
  bool clear(int32_t, int32_t) override { return true; }
  bool equals(const Archi_parameter& other) const override;
  bool resize(int32_t, int32_t) override { return true; }

 protected:
  using Archi_parameter::Archi_parameter;
};

class Archi_separator_parameter : public Archi_no_value_parameter {
 public:
  using Archi_no_value_parameter::Archi_no_value_parameter;
  Archi_separator_parameter(const Archi_separator_parameter&) = default;
  ~Archi_separator_parameter() override;
  Archi_parameter* clone() const override;
  static Archi_parameter* creator(const host::parameter_record& record);
};

class Archi_title_parameter : public Archi_no_value_parameter {
 public:
  using Archi_no_value_parameter::Archi_no_value_parameter;
  Archi_title_parameter(const Archi_title_parameter&) = default;
  ~Archi_title_parameter() override;
  Archi_parameter* clone() const override;
  static Archi_parameter* creator(const host::parameter_record& record);
};

extern template class Archi_value_parameter<bool>;
extern template class Archi_value_parameter<int32_t>;
extern template class Archi_value_parameter<double>;
extern template class Archi_value_parameter<std::u16string>;

}  // namespace Archi_frame
