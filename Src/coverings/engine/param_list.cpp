#include "Src/coverings/engine/param_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/lib/charset.h"
#include "host/library_records.h"

namespace coverings {

// The records of the list a parameter_names scope holds, by the hash of their folded names, in
// the order of the records.
struct parameter_name_index {
  HostHandle list = nullptr;
  const char* data = nullptr;
  int64_t count = 0;
  std::vector<std::pair<uint64_t, int64_t>> by_name;
};

namespace {

namespace hp = host::parameter;
constexpr int64_t record_size = int64_t(hp::size);
constexpr uint32_t not_a_value = 12;
constexpr int64_t cell_size = int64_t(sizeof(double));

int64_t handle_bytes(HostHandle h) {
  if (!h || !*h) return 0;
  return std::max<int32_t>(BMGetHandleSize(h), 0);
}
int64_t record_count(HostHandle list) { return handle_bytes(list) / record_size; }
char* record_at(HostHandle list, int64_t i) { return *list + i * record_size; }

bool named(const char* record, const char* wanted) {
  // The name field is read within itself, terminated or not.
  char name[hp::name_capacity + 1];
  std::memcpy(name, record + hp::name_offset, hp::name_capacity);
  name[hp::name_capacity] = 0;
  return CHCompareASCII(name, wanted, 0) == 0;
}
bool is_value(const char* record) { return host::read<hp::type_code>(record) != not_a_value; }
bool is_array(const char* record) {
  return is_value(record) && host::read<hp::type_modifier>(record) == hp::array_modifier;
}
bool is_single(const char* record) {
  return is_value(record) && host::read<hp::type_modifier>(record) == hp::single;
}

// A name as an ASCII comparison can take it for equal to another: its bytes up to the
// terminator (within the field for a record), letters in one case.
uint64_t folded_hash(const char* name, std::size_t capacity) {
  uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < capacity && name[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    h = (h ^ c) * 1099511628211ull;
  }
  return h;
}

parameter_name_index* scoped_names = nullptr;

// The first record with the name that the test accepts; -1 when there is none. Within a scope
// over the list, only the records whose folded names hash alike are compared.
template <class Accept>
int64_t find_record(HostHandle list, const char* name, Accept accept) {
  if (!name) return -1;
  const int64_t n = record_count(list);
  if (scoped_names && scoped_names->list == list && scoped_names->data == *list &&
      scoped_names->count == n) {
    const uint64_t h = folded_hash(name, SIZE_MAX);
    auto it = std::lower_bound(scoped_names->by_name.begin(), scoped_names->by_name.end(),
                               std::pair<uint64_t, int64_t>(h, -1));
    for (; it != scoped_names->by_name.end() && it->first == h; ++it) {
      const char* r = record_at(list, it->second);
      if (named(r, name) && accept(r)) return it->second;
    }
    return -1;
  }
  for (int64_t i = 0; i < n; ++i) {
    const char* r = record_at(list, i);
    if (named(r, name) && accept(r)) return i;
  }
  return -1;
}
bool any_record(const char*) { return true; }

HostHandle values_of(const char* record) { return host::read<hp::array>(record); }
int64_t cells_held(const char* record) { return handle_bytes(values_of(record)) / cell_size; }

// The value handle sized to `cells` doubles, new bytes zeroed; a null handle gets a new one.
// False, with the record untouched, when the host refuses.
bool size_values(char* record, int64_t cells) {
  if (cells < 0 || cells > INT32_MAX / cell_size) return false;
  const int64_t bytes = cells * cell_size;
  HostHandle values = values_of(record);
  HostHandle sized = values ? BMReallocHandle(values, int32_t(bytes), 2, 0)
                            : BMAllocateHandle(int32_t(bytes), 2, 0);
  if (!sized) return false;
  host::write<hp::array>(record, sized);
  return true;
}

// The array grown to `rows` rows of its width when it has fewer.
bool grow_rows(char* record, int64_t rows) {
  const int64_t held = host::read<hp::rows>(record);
  if (rows <= held) return true;
  if (rows > INT32_MAX) return false;
  if (!size_values(record, rows * host::read<hp::columns>(record))) return false;
  host::write<hp::rows>(record, int32_t(rows));
  return true;
}

// Cells first .. first + count - 1 of the record's values, when the handle holds them all.
double* cells(const char* record, int64_t first, int64_t count) {
  if (first < 0 || count < 0 || first + count > cells_held(record)) return nullptr;
  return reinterpret_cast<double*>(*values_of(record)) + first;
}

// Writes the cells with the list handle locked, as the host expects of writes into its lists.
void write_cells(HostHandle list, double* at, const double* values, int64_t count) {
  BMModifyHandleState(list, 1, 0);
  std::memcpy(at, values, std::size_t(count) * sizeof(double));
  BMModifyHandleState(list, 3, 0);
}

// The array record a row writer names: found once per cache. Answers 0 with the record, 0 with
// none for a missing list, or own_failure.
int32_t cached_array(HostHandle list, int32_t& cache, const char* name, char*& record) {
  record = nullptr;
  if (!list) return 0;
  if (cache < 0) {
    const int64_t found = find_record(list, name, any_record);
    if (found < 0) return own_failure;
    cache = int32_t(found);
  }
  if (cache >= record_count(list)) return own_failure;
  record = record_at(list, cache);
  if (!is_array(record)) {
    record = nullptr;
    return own_failure;
  }
  return 0;
}

HostHandle list_of(const void* memo) {
  return memo ? host::read<host::element_memo::parameters>(memo) : nullptr;
}

// Releases the array values a list's records own, then the list; the records are not read
// beyond the handle.
void kill_list(HostHandle& list) {
  const int64_t n = record_count(list);
  for (int64_t i = 0; i < n; ++i) {
    char* r = record_at(list, i);
    if (host::read<hp::type_modifier>(r) != hp::array_modifier) continue;
    HostHandle values = values_of(r);
    if (values) BMKillHandle(&values);
    host::write<hp::array>(r, nullptr);
  }
  BMKillHandle(&list);
  list = nullptr;
}

}  // namespace

parameter_names::parameter_names(HostHandle list) : earlier_(scoped_names) {
  auto index = std::make_unique<parameter_name_index>();
  index->list = list;
  index->count = record_count(list);
  index->data = index->count > 0 ? *list : nullptr;
  if (index->count > 0) {
    index->by_name.reserve(std::size_t(index->count));
    for (int64_t i = 0; i < index->count; ++i)
      index->by_name.emplace_back(
          folded_hash(record_at(list, i) + hp::name_offset, hp::name_capacity), i);
    std::sort(index->by_name.begin(), index->by_name.end());
    index_ = index.release();
    scoped_names = index_;
  }
}

parameter_names::~parameter_names() {
  if (!index_) return;
  scoped_names = earlier_;
  delete index_;
}

void set_real_param(HostHandle list, const char* name, double value) {
  const int64_t i = find_record(list, name, any_record);
  if (i < 0) return;
  char* r = record_at(list, i);
  if (!is_value(r) || host::read<hp::type_modifier>(r) == hp::array_modifier) return;
  host::write<hp::number>(r, value);
}

int32_t resize_array_param(HostHandle list, const char* name, int32_t rows, int32_t columns) {
  const int64_t i = find_record(list, name, is_array);
  if (i < 0 || rows < 0 || columns < 0) return own_failure;
  char* r = record_at(list, i);
  const int64_t count = int64_t(rows) * columns;
  if (!size_values(r, count)) return own_failure;
  if (double* all = cells(r, 0, count)) std::fill(all, all + count, 0.0);
  host::write<hp::rows>(r, rows);
  host::write<hp::columns>(r, columns);
  return 0;
}

int32_t set_array_row2(HostHandle list, int32_t& cache, const char* name, int32_t row, double a,
                       double b) {
  char* r = nullptr;
  const int32_t found = cached_array(list, cache, name, r);
  if (!r) return found;
  const int64_t columns = host::read<hp::columns>(r);
  if (columns < 2 || row < 0) return own_failure;
  if (!grow_rows(r, int64_t(row) + 1)) return own_failure;
  double* at = cells(r, row * columns, 2);
  if (!at) return own_failure;
  const double values[] = {a, b};
  write_cells(list, at, values, 2);
  return 0;
}

int32_t set_array_row4(HostHandle list, int32_t& cache, const char* name, int32_t row, double a,
                       double b, double c, double d) {
  char* r = nullptr;
  const int32_t found = cached_array(list, cache, name, r);
  if (!r) return found;
  if (row < 0) return own_failure;
  const int64_t rows = int64_t(row) + 1;
  if (host::read<hp::columns>(r) != 4) {
    // Made one row of four zeros and grown to the row: sized once, to rows of four zeros.
    if (!size_values(r, rows * 4)) return own_failure;
    if (double* all = cells(r, 0, rows * 4)) std::fill(all, all + rows * 4, 0.0);
    host::write<hp::rows>(r, int32_t(rows));
    host::write<hp::columns>(r, 4);
  } else if (!grow_rows(r, rows)) {
    return own_failure;
  }
  double* at = cells(r, int64_t(row) * 4, 4);
  if (!at) return own_failure;
  const double values[] = {a, c, b, d};
  write_cells(list, at, values, 4);
  return 0;
}

int32_t set_polygon_row(HostHandle list, int32_t& cache, const char* name, int32_t row,
                        double offset, int32_t n, const plan_point* points) {
  if (n < 3) return 0;
  char* r = nullptr;
  const int32_t found = cached_array(list, cache, name, r);
  if (!r) return found;
  if (row < 0 || !points) return own_failure;
  const int64_t rows = host::read<hp::rows>(r), columns = host::read<hp::columns>(r);
  const int64_t wanted_rows = std::max<int64_t>(rows, int64_t(row) + 1);
  const int64_t width = 2 * int64_t(n) + 1;
  if (columns < width) {
    // Widened and grown in one step: a new zeroed handle receives every old row at the start of
    // its new row; the rows the growth would add stay zero.
    if (width > INT32_MAX / cell_size || wanted_rows > INT32_MAX / cell_size / width)
      return own_failure;
    const int64_t bytes = wanted_rows * width * cell_size;
    HostHandle widened = BMAllocateHandle(int32_t(bytes), 2, 0);
    if (!widened) return own_failure;
    const int64_t held = cells_held(r);
    const double* old = held ? reinterpret_cast<const double*>(*values_of(r)) : nullptr;
    double* to = reinterpret_cast<double*>(*widened);
    for (int64_t k = 0; k < rows && columns > 0; ++k) {
      const int64_t from = k * columns;
      const int64_t take = std::min(columns, held - from);
      if (take <= 0) break;
      std::memcpy(to + k * width, old + from, std::size_t(take) * sizeof(double));
    }
    HostHandle replaced = values_of(r);
    if (replaced) BMKillHandle(&replaced);
    host::write<hp::array>(r, widened);
    host::write<hp::rows>(r, int32_t(wanted_rows));
    host::write<hp::columns>(r, int32_t(width));
  } else if (!grow_rows(r, wanted_rows)) {
    return own_failure;
  }
  const int64_t stride = host::read<hp::columns>(r);
  double* at = cells(r, int64_t(row) * stride, width);
  if (!at) return own_failure;
  BMModifyHandleState(list, 1, 0);
  at[0] = n * 0.0254;
  for (int32_t i = 0; i < n; ++i) {
    at[2 * i + 1] = points[i].x - offset;
    at[2 * i + 2] = points[i].y;
  }
  BMModifyHandleState(list, 3, 0);
  return 0;
}

bool duplicate_parameter_list(HostHandle source, HostHandle& copy) {
  copy = nullptr;
  const int64_t bytes = handle_bytes(source);
  if (bytes == 0) return false;
  HostHandle made = nullptr;
  if (BMHandleToHandle(source, &made) != host::no_error || !made) return false;
  // A copy whose records cannot all be reached still names the source's values in them: only
  // the list itself goes.
  if (handle_bytes(made) < bytes) {
    BMKillHandle(&made);
    return false;
  }
  // The copy's records name the source's values until their own copies are made: cleared first,
  // so that a copy given up releases only what it made.
  const int64_t n = bytes / record_size;
  for (int64_t i = 0; i < n; ++i)
    if (host::read<hp::type_modifier>(record_at(made, i)) == hp::array_modifier)
      host::write<hp::array>(record_at(made, i), nullptr);
  bool complete = true;
  for (int64_t i = 0; i < n && complete; ++i) {
    const char* from = record_at(source, i);
    if (host::read<hp::type_modifier>(from) != hp::array_modifier) continue;
    HostHandle values = values_of(from), values_copy = nullptr;
    complete = handle_bytes(values) > 0 &&
               BMHandleToHandle(values, &values_copy) == host::no_error && values_copy;
    if (complete) host::write<hp::array>(record_at(made, i), values_copy);
  }
  if (!complete) {
    release_parameter_list(made);
    return false;
  }
  copy = made;
  return true;
}

void release_parameter_list(HostHandle& list) {
  if (!list) return;
  if (host_dispose_parameter_list(&list) == host::no_error) {
    list = nullptr;
    return;
  }
  kill_list(list);
}

void get_memo_param(const void* memo, const char* name, double& value) {
  HostHandle list = list_of(memo);
  const int64_t i = find_record(list, name, is_single);
  if (i >= 0) value = host::read<hp::number>(record_at(list, i));
}

void set_memo_param(void* memo, const char* name, double value) {
  HostHandle list = list_of(memo);
  const int64_t i = find_record(list, name, is_single);
  if (i >= 0) host::write<hp::number>(record_at(list, i), value);
}

int32_t resize_memo_array_param(void* memo, const char* name, int32_t rows, int32_t columns) {
  return resize_array_param(list_of(memo), name, rows, columns);
}

int32_t set_memo_array_cell(void* memo, const char* name, int32_t row, int32_t column,
                            double value) {
  HostHandle list = list_of(memo);
  if (!name) return own_failure;
  const int64_t n = record_count(list);
  for (int64_t i = 0; i < n; ++i) {
    char* r = record_at(list, i);
    if (!named(r, name) || !is_array(r)) continue;
    const int64_t columns = host::read<hp::columns>(r);
    if (column < 1 || column > columns || row < 1) continue;
    if (!grow_rows(r, row)) return own_failure;
    double* at = cells(r, (int64_t(row) - 1) * columns + column - 1, 1);
    if (!at) return own_failure;
    *at = value;
    return 0;
  }
  return own_failure;
}

int32_t set_memo_array_param(void* memo, const char* name, int32_t rows, int32_t columns,
                             const double* values) {
  HostHandle list = list_of(memo);
  const int64_t i = find_record(list, name, is_array);
  if (i < 0 || rows < 0 || columns < 0 || (!values && int64_t(rows) * columns > 0))
    return own_failure;
  char* r = record_at(list, i);
  const int64_t count = int64_t(rows) * columns;
  if (!size_values(r, count)) return own_failure;
  if (count > 0) {
    double* all = cells(r, 0, count);
    if (!all) return own_failure;
    write_cells(list, all, values, count);
  }
  host::write<hp::rows>(r, rows);
  host::write<hp::columns>(r, columns);
  return 0;
}

bool guid_in_list(const host::guid& g, int32_t n, HostHandle list) {
  if (n < 1) return false;
  const int64_t entries = std::min<int64_t>(n, handle_bytes(list) / 16);
  for (int64_t i = 0; i < entries; ++i)
    if (std::memcmp(*list + i * 16, g.bytes.data(), 16) == 0) return true;
  return false;
}

}  // namespace coverings
