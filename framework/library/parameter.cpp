/*
 * Moves part parameter values between the host's raw records and typed cells. A creator builds the
 * object, whose constructor copies the record and loads the cells from the record's value bytes or
 * from its array handle. A record that cannot be read whole makes the creator delete the object
 * and answer null. Edits touch the cells, and the record's handle is out of date until record() or
 * store_values() writes the cells to a new one. Dimensions live in the record and values in the
 * vector, so cell access checks both.
 */
#include "framework/library/parameter.h"

#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>

#include "framework/base/host_release.h"
#include "framework/library/parameter_array.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace hp = host::parameter;

// Shared by all parameters and only ever raised, so a holder of an older count can tell that some
// name has changed since. The increment is unsynchronised.
uint64_t name_changes = 0;

// Keeps every row-major index within int32_t, the type cell_index answers in.
constexpr int64_t max_cells = std::numeric_limits<int32_t>::max();

// The cleared value of a cell type, and the host's double of a number cell and back.
template <class T>
T cleared() {
  return T{};
}
// The unused pointer argument only picks the overload by cell type, as return types cannot. Any
// nonzero number, 0.5 included, reads as true.
inline bool from_double(double d, bool*) { return d != 0.0; }
inline int32_t from_double(double d, int32_t*) { return truncated_to_int32(d); }
inline double from_double(double d, double*) { return d; }
inline double to_double(bool b) { return b ? 1.0 : 0.0; }
inline double to_double(int32_t i) { return static_cast<double>(i); }
inline double to_double(double d) { return d; }

// Locks a handle for the time its data are read or written; the unlock cannot throw.
class locked_handle {
 public:
  // Locked before data() is used, because the pointer behind a handle may move while it is
  // unlocked.
  explicit locked_handle(HostHandle h) : h_(h) { BMModifyHandleState(h_, 1, 0); }
  ~locked_handle() { unlock_handle(h_); }
  locked_handle(const locked_handle&) = delete;
  locked_handle& operator=(const locked_handle&) = delete;
  char* data() const { return *h_; }

 private:
  HostHandle h_;
};

// A null handle and a failed size query both count as 0 bytes, so the callers' length checks
// reject them without a separate test.
int64_t handle_bytes(HostHandle h) {
  if (!h) return 0;
  const int32_t size = BMGetHandleSize(h);
  return size > 0 ? size : 0;
}

// The number of cells an array record promises, or -1 when its dimensions are unusable.
int64_t record_cells(const host::parameter_record& r) {
  const int64_t rows = r.get<hp::rows>();
  const int64_t columns = r.get<hp::columns>();
  if (rows < 0 || columns < 0) return -1;
  // Multiplied in 64 bits: 65536 x 65536 gives 4294967296 and is refused, where a 32-bit product
  // would wrap to 0 and pass as an empty array.
  const int64_t cells = rows * columns;
  return cells > max_cells ? -1 : cells;
}

// Copied bytewise because the value bytes need not be aligned for char16_t.
char16_t unit_at(const unsigned char* bytes, std::size_t unit) {
  char16_t u;
  std::memcpy(&u, bytes + 2 * unit, 2);
  return u;
}

// The length up to the first zero unit. A zero inside a stored text would end it early and shift
// every later text of an array on reading.
std::size_t c_length(const std::u16string& text) {
  const std::size_t nul = text.find(u'\0');
  return nul == std::u16string::npos ? text.size() : nul;
}

template <class T>
bool load_numbers(const host::parameter_record& r, bool array, std::vector<T>& cells) {
  if (!array) {
    cells.push_back(from_double(r.get<hp::number>(), static_cast<T*>(nullptr)));
    return true;
  }
  const int64_t n = record_cells(r);
  if (n < 0) return false;
  // An array without cells is readable even when it names no handle, so this comes before the
  // handle is looked at.
  if (n == 0) return true;
  const HostHandle h = r.get<hp::array>();
  // A 2 x 3 array needs 6 * 8 = 48 bytes. A longer handle is accepted and its tail ignored.
  if (handle_bytes(h) < n * 8) return false;
  locked_handle lock(h);
  cells.reserve(static_cast<std::size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    double d;
    std::memcpy(&d, lock.data() + 8 * i, 8);
    cells.push_back(from_double(d, static_cast<T*>(nullptr)));
  }
  return true;
}

// An array's texts lie end to end, each closed by a zero unit: the units a b 0 0 c 0 give "ab", ""
// and "c" for three cells.
bool load_texts(const host::parameter_record& r, bool array, std::vector<std::u16string>& cells) {
  if (!array) {
    const unsigned char* at = r.data() + hp::value_offset;
    std::u16string text;
    // The bound matters when the field is full and has no zero unit.
    for (std::size_t u = 0; u < hp::text_units; ++u) {
      const char16_t c = unit_at(at, u);
      if (c == 0) break;
      text.push_back(c);
    }
    cells.push_back(std::move(text));
    return true;
  }
  const int64_t n = record_cells(r);
  if (n < 0) return false;
  if (n == 0) return true;
  const HostHandle h = r.get<hp::array>();
  const int64_t units = handle_bytes(h) / 2;
  // Every text needs at least its zero unit.
  if (units < n) return false;
  locked_handle lock(h);
  const auto* at = reinterpret_cast<const unsigned char*>(lock.data());
  // Collected apart, so a handle that ends in the middle of a text leaves the caller's cells
  // untouched.
  std::vector<std::u16string> texts;
  texts.reserve(static_cast<std::size_t>(n));
  int64_t u = 0;
  for (int64_t i = 0; i < n; ++i) {
    std::u16string text;
    for (;;) {
      // Tested before each read, since an unterminated last text would otherwise run past the
      // handle.
      if (u >= units) return false;
      const char16_t c = unit_at(at, static_cast<std::size_t>(u++));
      if (c == 0) break;
      text.push_back(c);
    }
    texts.push_back(std::move(text));
  }
  cells = std::move(texts);
  return true;
}

// A new handle of the size, or null; sizes beyond 32 bits are not asked of the host.
HostHandle new_handle(int64_t bytes) {
  // For 8-byte numbers the limit is 268435455 cells (2147483640 bytes), well below what max_cells
  // allows.
  if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) return nullptr;
  return BMAllocateHandle(static_cast<int32_t>(bytes), 2, 0);
}

// A new value handle the record names: freed again (and the record cleared) when its lock
// fails, so the values only ever live where a list can release them.
class owned_until_locked {
 public:
  owned_until_locked(host::parameter_record& record, HostHandle handle)
      : record_(record), handle_(handle) {}
  // Acts only when locked() was not reached, which means the lock's constructor threw.
  ~owned_until_locked() {
    if (!handle_) return;
    release_handle(handle_);
    record_.set<hp::array>(nullptr);
  }
  owned_until_locked(const owned_until_locked&) = delete;
  owned_until_locked& operator=(const owned_until_locked&) = delete;
  // Gives up the claim on the handle; from here on the record alone names it.
  void locked() { handle_ = nullptr; }

 private:
  host::parameter_record& record_;
  HostHandle handle_;
};

template <class T>
bool store_numbers(host::parameter_record& r, bool array, const std::vector<T>& cells) {
  if (!array) {
    r.set<hp::number>(to_double(cells.empty() ? cleared<T>() : T(cells.front())));
    return true;
  }
  const int64_t n = record_cells(r);
  HostHandle h = n < 0 ? nullptr : new_handle(n * 8);
  // Set even when null, so that after a failure the record does not go on naming the previous
  // handle.
  r.set<hp::array>(h);
  if (!h) return false;
  // Must be declared before the lock: if locking throws, only objects already built are destroyed,
  // and this one frees the handle.
  owned_until_locked values(r, h);
  locked_handle lock(h);
  values.locked();
  // Bounded by both counts, because the record's dimensions and the number of cells can differ, as
  // in an array made from a type code before fill_cells.
  const int64_t written = std::min<int64_t>(n, static_cast<int64_t>(cells.size()));
  for (int64_t i = 0; i < written; ++i) {
    const double d = to_double(T(cells[static_cast<std::size_t>(i)]));
    std::memcpy(lock.data() + 8 * i, &d, 8);
  }
  return true;
}

bool store_texts(host::parameter_record& r, bool array, const std::vector<std::u16string>& cells) {
  unsigned char* at = r.data() + hp::value_offset;
  if (!array) {
    // At most 255 units, padded with zero units; the last unit is always zero.
    const std::u16string text = cells.empty() ? std::u16string() : cells.front();
    const std::size_t length = std::min<std::size_t>(c_length(text), hp::text_units - 1);
    // Clearing the whole field first supplies both the terminator and the padding, and removes
    // what is left of a longer earlier text.
    std::memset(at, 0, 2 * hp::text_units);
    std::memcpy(at, text.data(), 2 * length);
    return true;
  }
  int64_t units = 0;
  // Sized from the cells, not the record's dimensions: "ab" and "" take 3 + 1 units, so 8 bytes.
  for (const auto& text : cells) units += static_cast<int64_t>(c_length(text)) + 1;
  HostHandle h = new_handle(2 * units);
  r.set<hp::array>(h);
  if (!h) return false;
  owned_until_locked values(r, h);
  locked_handle lock(h);
  values.locked();
  char* out = lock.data();
  for (const auto& text : cells) {
    const std::size_t length = c_length(text);
    std::memcpy(out, text.data(), 2 * length);
    std::memset(out + 2 * length, 0, 2);
    out += 2 * (length + 1);
  }
  return true;
}

// The owner deletes an unreadable parameter on return; a readable one passes to the caller.
template <class P>
Archi_parameter* checked(P* made) {
  std::unique_ptr<P> p(made);
  return p->readable() ? p.release() : nullptr;
}

}  // namespace

int32_t truncated_to_int32(double value) {
  // The host's conversion answers the smallest integer for what 32 bits cannot hold.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// ---- Archi_parameter

Archi_parameter::Archi_parameter(const host::parameter_record& record) : record_(record) {}

Archi_parameter::Archi_parameter(int32_t type_code, int32_t rows, int32_t columns) {
  record_.set<hp::type_code>(static_cast<uint32_t>(type_code));
  // Widened before multiplying, so large dimensions cannot overflow the test. A 1 x 1 request
  // stays a single value and its dimensions are not recorded.
  if (rows > 0 && columns > 0 && static_cast<int64_t>(rows) * columns >= 2) {
    record_.set<hp::type_modifier>(hp::array_modifier);
    record_.set<hp::rows>(rows);
    record_.set<hp::columns>(columns);
  }
}

// Frees no value handle, though the record may name one; copies of the record name the same
// handle.
Archi_parameter::~Archi_parameter() = default;

bool Archi_parameter::record(host::parameter_record& out) {
  const bool stored = store_values();
  // Copied even when storing failed. Otherwise out names the same new handle as this record copy,
  // not a duplicate.
  out = record_;
  return stored;
}

std::string Archi_parameter::name() const {
  const auto* at = reinterpret_cast<const char*>(record_.data() + hp::name_offset);
  // Bounded, as a name filling the whole field has no terminating zero.
  return std::string(at, strnlen(at, hp::name_capacity));
}

int32_t Archi_parameter::rows() const { return is_array() ? record_.get<hp::rows>() : 1; }
int32_t Archi_parameter::columns() const { return is_array() ? record_.get<hp::columns>() : 1; }

bool Archi_parameter::cell_index(int32_t row, int32_t column, int32_t& index) const {
  if (!is_array()) {
    index = 0;
    return row == 0 && column == 0;
  }
  const int32_t rows_ = rows();
  const int32_t columns_ = columns();
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return false;
  // In a 3 x 4 array, cell (2, 1) is at 2 * 4 + 1 = 9.
  const int64_t at = static_cast<int64_t>(row) * columns_ + column;
  if (at > max_cells) return false;
  index = static_cast<int32_t>(at);
  return true;
}

// Enlarges only the dimension that is too small: asking a 2 x 3 array for (4, 1) makes it 5 x 3. A
// single value never grows.
bool Archi_parameter::cell_index_grow(int32_t row, int32_t column, int32_t& index, bool grow) {
  if (grow && is_array() && row >= 0 && column >= 0) {
    const int64_t old_rows = rows();
    const int64_t old_columns = columns();
    const int64_t new_rows = row >= old_rows ? int64_t{row} + 1 : old_rows;
    const int64_t new_columns = column >= old_columns ? int64_t{column} + 1 : old_columns;
    if ((new_rows > old_rows || new_columns > old_columns) && new_rows * new_columns <= max_cells)
      resize(static_cast<int32_t>(new_rows), static_cast<int32_t>(new_columns));
  }
  // Decides the answer alone: if the array was not enlarged, the cell is still out of range and
  // this gives false.
  return cell_index(row, column, index);
}

uint64_t Archi_parameter::name_epoch() { return name_changes; }

void Archi_parameter::take_record(const host::parameter_record& other) {
  // Compared before the record is overwritten, while the old name is still there. An equal name
  // leaves the count alone, so name indexes stay current.
  if (std::strncmp(reinterpret_cast<const char*>(record_.data() + hp::name_offset),
                   reinterpret_cast<const char*>(other.data() + hp::name_offset),
                   hp::name_capacity) != 0)
    ++name_changes;
  record_ = other;
}

bool Archi_parameter::has_values() const {
  const int16_t modifier = type_modifier();
  return modifier == hp::single || modifier == hp::array_modifier;
}

// ---- Archi_value_parameter

template <class T>
Archi_value_parameter<T>::Archi_value_parameter(const host::parameter_record& record)
    : Archi_parameter(record) {
  // During construction this virtual call reaches this class's own load_values, even when a
  // derived kind is being built.
  readable_ = load_values();
}

template <class T>
bool Archi_value_parameter<T>::load_values() {
  // Any other modifier counts as success with no cells, so such a record is still readable.
  if (!has_values()) return true;
  if constexpr (std::is_same_v<T, std::u16string>)
    return load_texts(host_record(), is_array(), cells_);
  else
    return load_numbers(host_record(), is_array(), cells_);
}

template <class T>
bool Archi_value_parameter<T>::store_values() {
  if (!has_values()) return true;
  if constexpr (std::is_same_v<T, std::u16string>)
    return store_texts(record_copy(), is_array(), cells_);
  else
    return store_numbers(record_copy(), is_array(), cells_);
}

template <class T>
void Archi_value_parameter<T>::assign(const Archi_parameter& other, bool keep_larger) {
  // The exact class is required, not just the same cell type: a colour does not take an integer
  // parameter's values, though both hold int32_t cells.
  if (typeid(other) != typeid(*this)) return;
  const auto& source = static_cast<const Archi_value_parameter&>(other);
  // One smaller dimension is enough. A 2 x 2 source into a 3 x 3 array puts its cell 3, at (1, 1),
  // into cell 4. From a 5 x 1 source, rows 3 and 4 are dropped, because set() does not grow here.
  if (keep_larger && (source.rows() < rows() || source.columns() < columns())) {
    const int32_t source_columns = source.columns();
    for (int32_t r = 0; r < source.rows(); ++r)
      for (int32_t c = 0; c < source_columns; ++c) {
        const int64_t at = static_cast<int64_t>(r) * source_columns + c;
        if (at < static_cast<int64_t>(source.cells_.size()))
          set(T(source.cells_[static_cast<std::size_t>(at)]), r, c, false);
      }
    return;
  }
  // Without this, a self-assignment would copy the record and the cells onto themselves.
  if (&source == this) return;
  take_record(source.host_record());
  cells_ = source.cells_;
}

template <class T>
bool Archi_value_parameter<T>::clear(int32_t row, int32_t column) {
  return set(cleared<T>(), row, column, false);
}

// Names and other record fields are not compared. A cell that cannot be fetched on either side
// makes the two unequal.
template <class T>
bool Archi_value_parameter<T>::equals(const Archi_parameter& other) const {
  if (typeid(other) != typeid(*this)) return false;
  const auto& that = static_cast<const Archi_value_parameter&>(other);
  if (rows() != that.rows() || columns() != that.columns()) return false;
  for (int32_t r = 0; r < rows(); ++r)
    for (int32_t c = 0; c < columns(); ++c) {
      T a{}, b{};
      if (!get(a, r, c) || !that.get(b, r, c) || !(a == b)) return false;
    }
  return true;
}

template <class T>
bool Archi_value_parameter<T>::resize(int32_t rows, int32_t columns) {
  if (!is_array()) return true;
  // Checked before anything is touched, so a refusal leaves cells and dimensions in step.
  if (rows < 0 || columns < 0 || static_cast<int64_t>(rows) * columns > max_cells) return false;
  // Gets the cells and the record together, because a new column count changes the row-major place
  // of cells beyond row 0.
  parameter_array::resize_cells(cells_, record_copy(), rows, columns, cleared<T>());
  return true;
}

template <class T>
bool Archi_value_parameter<T>::get(T& out, int32_t row, int32_t column) const {
  int32_t at = 0;
  // The index is checked against the record's dimensions first, then against the cells really
  // present, which may be fewer.
  if (!cell_index(row, column, at) || static_cast<std::size_t>(at) >= cells_.size()) return false;
  out = cells_[static_cast<std::size_t>(at)];
  return true;
}

template <class T>
bool Archi_value_parameter<T>::set(T value, int32_t row, int32_t column, bool grow) {
  int32_t at = 0;
  // With grow set, the array may have been enlarged by this point, so the size is compared only
  // afterwards.
  if (!cell_index_grow(row, column, at, grow) || static_cast<std::size_t>(at) >= cells_.size())
    return false;
  cells_[static_cast<std::size_t>(at)] = std::move(value);
  return true;
}

template <class T>
void Archi_value_parameter<T>::fill_cells(const T& value, int32_t rows, int32_t columns) {
  const int64_t n = static_cast<int64_t>(rows) * columns;
  // Cells already present keep their values; only added ones take the given value.
  if (n > 1 && n <= max_cells) cells_.resize(static_cast<std::size_t>(n), value);
}

// The member templates are defined only in this source, and the header declares these four
// instantiations extern, so another cell type needs a line here and there.
template class Archi_value_parameter<bool>;
template class Archi_value_parameter<int32_t>;
template class Archi_value_parameter<double>;
template class Archi_value_parameter<std::u16string>;

// ---- Parameters without a value

bool Archi_no_value_parameter::store_values() {
  if (is_array()) record_copy().set<hp::array>(nullptr);
  return true;
}

void Archi_no_value_parameter::assign(const Archi_parameter& other, bool) {
  if (typeid(other) == typeid(*this)) take_record(other.host_record());
}

// Only the class counts: two separators are equal whatever their records hold.
bool Archi_no_value_parameter::equals(const Archi_parameter& other) const {
  return typeid(other) == typeid(*this);
}

// ---- The classes: identity, copies and creators

#define ARCHI_PARAMETER_CLASS(name)                                      \
  name::~name() = default;                                               \
  Archi_parameter* name::clone() const { return new name(*this); }       \
  Archi_parameter* name::creator(const host::parameter_record& record) { \
    return checked(new name(record));                                    \
  }
// A new class needs its line here as well as its declaration. Each clone() names its own class,
// which keeps the exact type that assign() and equals() test. The clone copies the cells and
// shares any handle named in the record until it stores its own values.
ARCHI_PARAMETER_CLASS(Archi_bool_parameter)
ARCHI_PARAMETER_CLASS(Archi_int_parameter)
ARCHI_PARAMETER_CLASS(Archi_real_parameter)
ARCHI_PARAMETER_CLASS(Archi_string_parameter)
ARCHI_PARAMETER_CLASS(Archi_switch_parameter)
ARCHI_PARAMETER_CLASS(Archi_colour_parameter)
ARCHI_PARAMETER_CLASS(Archi_linetype_parameter)
ARCHI_PARAMETER_CLASS(Archi_material_parameter)
ARCHI_PARAMETER_CLASS(Archi_pattern_parameter)
ARCHI_PARAMETER_CLASS(Archi_pen_parameter)
ARCHI_PARAMETER_CLASS(Archi_length_parameter)
ARCHI_PARAMETER_CLASS(Archi_angle_parameter)
ARCHI_PARAMETER_CLASS(Archi_intensity_parameter)
ARCHI_PARAMETER_CLASS(Archi_separator_parameter)
ARCHI_PARAMETER_CLASS(Archi_title_parameter)
#undef ARCHI_PARAMETER_CLASS

}  // namespace Archi_frame
