/*
 * Keeps an owned list of parameters and gives access to them by name and kind. A lookup asks
 * memo_load first, then find refreshes the name index and takes the first match. The typed getters
 * and setters reach their parameter through typed, which checks its class, and a successful set or
 * resize is reported through set_modified. Reading and writing turn the list from and into host
 * records. The index stores positions in parameters_, so code that changes that list must also
 * invalidate the index.
 */
#include "framework/library/parameter_memo.h"

#include <memory>

#include "framework/base/charset.h"
#include "framework/base/exception.h"
#include "framework/library/parameter_matching.h"

namespace Archi_frame {

Archi_parameter_memo::Archi_parameter_memo() { register_parameter_kinds(); }

// The index is not copied: it starts unbuilt and is made at the first find. As Archi_memo is a
// virtual base, the initializer given here counts only when this class is the most derived one;
// otherwise the derived class constructs the base.
Archi_parameter_memo::Archi_parameter_memo(const Archi_parameter_memo& other) : Archi_memo(other) {
  register_parameter_kinds();
  parameters_.reserve(other.parameters_.size());
  for (const Archi_parameter* p : other.parameters_) parameters_.push_back(p->clone());
}

Archi_parameter_memo::~Archi_parameter_memo() { clear(); }

Archi_parameter_memo& Archi_parameter_memo::operator=(const Archi_parameter_memo& other) {
  // Without this test, clear would delete the very parameters that are to be cloned.
  if (this == &other) return *this;
  clear();
  parameters_.reserve(other.parameters_.size());
  for (const Archi_parameter* p : other.parameters_) parameters_.push_back(p->clone());
  return *this;
}

bool Archi_parameter_memo::operator==(Archi_parameter_memo& other) {
  if (!memo_load() || !other.memo_load()) return false;
  if (parameters_.size() != other.parameters_.size()) return false;
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0, and
  // two empty lists skip the loop and compare equal.
  for (std::size_t i = parameters_.size(); i-- > 0;)
    if (!parameters_[i]->equals(*other.parameters_[i])) return false;
  return true;
}

int32_t Archi_parameter_memo::parameter_count() {
  return memo_load() ? static_cast<int32_t>(parameters_.size()) : 0;
}

Archi_parameter* Archi_parameter_memo::parameter(int32_t index) {
  // The negative test must precede the cast, which would turn -1 into a huge position.
  if (!memo_load() || index < 0 || static_cast<std::size_t>(index) >= parameters_.size())
    return nullptr;
  return parameters_[static_cast<std::size_t>(index)];
}

Archi_parameter* Archi_parameter_memo::find(std::string name) {
  // The load precedes the refresh because read_parameters replaces the list and invalidates the
  // index; positions taken before it could point at other parameters.
  if (!memo_load()) return nullptr;
  index_.refresh(parameters_);
  const int32_t at = index_.first(to_lower(name));
  return at < 0 ? nullptr : parameters_[static_cast<std::size_t>(at)];
}

// Pointers obtained earlier from parameter or find dangle after this call, and so they do after an
// assignment or a read, which both begin with it.
void Archi_parameter_memo::clear() {
  for (Archi_parameter* p : parameters_) delete p;
  parameters_.clear();
  // The index compares only size and name epoch, so a new list of equal length with no rename in
  // between would otherwise pass as the old one.
  index_.invalidate();
}

bool Archi_parameter_memo::read_parameters(const host::element_memo_record& memo, int32_t count) {
  // read_parameter_list appends, so the old parameters go first; as it appends nothing on failure,
  // a failed read leaves the list empty.
  clear();
  const bool read =
      read_parameter_list(memo.get<host::element_memo::parameters>(), count, parameters_);
  index_.invalidate();
  return read;
}

bool Archi_parameter_memo::read_parameters_from(HostHandle list) {
  clear();
  const bool read = read_parameter_list(list, 0, parameters_);
  index_.invalidate();
  return read;
}

bool Archi_parameter_memo::write_parameters(host::element_memo_record& memo) {
  if (!memo_load()) return false;
  HostHandle list = nullptr;
  const bool written = write_parameter_list(parameters_, list);
  // No list handle means the record's field is left as it was. A list in which some value handle
  // could not be made is still stored below, with false as the result.
  if (!list) return false;
  memo.set<host::element_memo::parameters>(list);
  return written;
}

int32_t Archi_parameter_memo::rows(std::string name) {
  const Archi_parameter* p = find(std::move(name));
  return p ? p->rows() : 0;
}

int32_t Archi_parameter_memo::columns(std::string name) {
  const Archi_parameter* p = find(std::move(name));
  return p ? p->columns() : 0;
}

bool Archi_parameter_memo::resize(std::string name, int32_t rows, int32_t columns) {
  Archi_parameter* p = find(std::move(name));
  // The modified mark is set only after the parameter accepted the new dimensions.
  if (!p || !p->resize(rows, columns)) return false;
  set_modified();
  return true;
}

bool Archi_parameter_memo::clear_array(std::string name) {
  // For a missing name both dimensions are 0 and raise no error; the test of p below reports it.
  const int32_t row_count = rows(name);
  const int32_t column_count = columns(name);
  Archi_parameter* p = find(name);
  if (!p) throw Archi_except_param(name, "unknown", lib_part_name());
  // The first cell that cannot be cleared ends the walk, and the cells before it in row order stay
  // cleared.
  for (int32_t r = 0; r < row_count; ++r)
    for (int32_t c = 0; c < column_count; ++c)
      if (!p->clear(r, c)) return false;
  return true;
}

// Placed library parts answer their part's name.
std::string Archi_parameter_memo::lib_part_name() const { return std::string(); }

// find returns null for a missing name and for a memo that cannot be loaded, and the cast returns
// null for another class, so the three cases end in the same exception. The reference stays valid
// only while the list keeps the parameter.
template <class P>
P& Archi_parameter_memo::typed(const std::string& name, const char* type_word) {
  auto* p = dynamic_cast<P*>(find(name));
  if (!p) throw Archi_except_param(name, type_word, lib_part_name());
  return *p;
}

// P selects the required class and T the type handed back. A failed get returns T{} instead of
// whatever the cell holds.
template <class P, class T>
T Archi_parameter_memo::typed_get(const std::string& name, const char* type_word, int32_t row,
                                  int32_t column) {
  typename P::cell_type cell{};
  if (!typed<P>(name, type_word).get(cell, row, column)) return T{};
  // Only the low 16 bits are kept and then read as signed: a cell of 70000 gives 70000 - 65536 =
  // 4464, while -1 stays -1.
  if constexpr (std::is_same_v<T, int16_t>)
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(cell) & 0xFFFFu));
  else
    return static_cast<T>(cell);
}

// T is deduced from the value, so callers name only P. A rejected set leaves the memo unmarked.
template <class P, class T>
bool Archi_parameter_memo::typed_set(const std::string& name, const char* type_word, T value,
                                     int32_t row, int32_t column, bool grow) {
  P& p = typed<P>(name, type_word);
  if (!p.set(std::move(value), row, column, grow)) return false;
  set_modified();
  return true;
}

double Archi_parameter_memo::get_angle_param(std::string name, int32_t row, int32_t column) {
  return typed_get<Archi_angle_parameter, double>(name, "angle", row, column);
}
bool Archi_parameter_memo::get_boolean_param(std::string name, int32_t row, int32_t column) {
  return typed_get<Archi_bool_parameter, bool>(name, "boolean", row, column);
}
// A double holds every 32-bit integer exactly, so the values set_integer_param accepts lose
// nothing in this return type.
double Archi_parameter_memo::get_integer_param(std::string name, int32_t row, int32_t column) {
  return typed_get<Archi_int_parameter, double>(name, "integer", row, column);
}
double Archi_parameter_memo::get_length_param(std::string name, int32_t row, int32_t column) {
  return typed_get<Archi_length_parameter, double>(name, "length", row, column);
}
int16_t Archi_parameter_memo::get_line_type_param(std::string name, int32_t row, int32_t column) {
  return typed_get<Archi_linetype_parameter, int16_t>(name, "line type", row, column);
}
int16_t Archi_parameter_memo::get_pen_param(std::string name, int32_t row, int32_t column) {
  return typed_get<Archi_pen_parameter, int16_t>(name, "pen", row, column);
}
double Archi_parameter_memo::get_real_param(std::string name, int32_t row, int32_t column) {
  return typed_get<Archi_real_parameter, double>(name, "real", row, column);
}
std::u16string Archi_parameter_memo::get_string_param(std::string name, int32_t row,
                                                      int32_t column) {
  return typed_get<Archi_string_parameter, std::u16string>(name, "string", row, column);
}

bool Archi_parameter_memo::set_angle_param(std::string name, double value, int32_t row,
                                           int32_t column, bool grow) {
  return typed_set<Archi_angle_parameter>(name, "angle", value, row, column, grow);
}
bool Archi_parameter_memo::set_boolean_param(std::string name, bool value, int32_t row,
                                             int32_t column, bool grow) {
  return typed_set<Archi_bool_parameter>(name, "boolean", value, row, column, grow);
}
bool Archi_parameter_memo::set_integer_param(std::string name, int32_t value, int32_t row,
                                             int32_t column, bool grow) {
  return typed_set<Archi_int_parameter>(name, "integer", value, row, column, grow);
}
bool Archi_parameter_memo::set_length_param(std::string name, double value, int32_t row,
                                            int32_t column, bool grow) {
  return typed_set<Archi_length_parameter>(name, "length", value, row, column, grow);
}
// The value becomes an int32_t before it reaches the cell, whereas get_line_type_param hands back
// 16 bits; the pen pair works the same way.
bool Archi_parameter_memo::set_line_type_param(std::string name, double value, int32_t row,
                                               int32_t column, bool grow) {
  return typed_set<Archi_linetype_parameter>(name, "line type", truncated_to_int32(value), row,
                                             column, grow);
}
bool Archi_parameter_memo::set_pen_param(std::string name, double value, int32_t row,
                                         int32_t column, bool grow) {
  return typed_set<Archi_pen_parameter>(name, "pen", truncated_to_int32(value), row, column, grow);
}
bool Archi_parameter_memo::set_real_param(std::string name, double value, int32_t row,
                                          int32_t column, bool grow) {
  return typed_set<Archi_real_parameter>(name, "real", value, row, column, grow);
}
bool Archi_parameter_memo::set_string_param(std::string name, std::u16string value, int32_t row,
                                            int32_t column, bool grow) {
  return typed_set<Archi_string_parameter>(name, "string", std::move(value), row, column, grow);
}

void Archi_parameter_memo::copy_matching(Archi_parameter_memo& source, bool keep_larger) {
  // The matching works on the bare vectors and loads nothing itself, so both memos must be loaded
  // here.
  if (!memo_load() || !source.memo_load()) return;
  copy_matching_parameters(parameters_, source.parameters_, keep_larger);
}

// The source vector is only borrowed for the call and its loading is up to the caller; just this
// memo is loaded here.
void Archi_parameter_memo::copy_matching(const std::vector<Archi_parameter*>& source,
                                         bool keep_larger) {
  if (!memo_load()) return;
  copy_matching_parameters(parameters_, source, keep_larger);
}

void Archi_parameter_memo::register_parameter_kinds() { fill_parameter_kinds(); }

// The map is returned by value, so changing the result does not alter the registry that
// read_parameter_list consults.
parameter_kind_map Archi_parameter_memo::parameter_kinds() {
  register_parameter_kinds();
  return parameter_kind_registry();
}

}  // namespace Archi_frame
