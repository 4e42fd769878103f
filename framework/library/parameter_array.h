// Resizing the row-major cells of an array parameter so that every kept cell stays at its
// (row, column). Used by the value parameters only.
#pragma once
#include <cstdint>
#include <vector>

#include "host/library_records.h"

namespace Archi_frame::parameter_array {

// The rows the cells hold at `columns` per row: the count divided by the columns, rounded up.
template <class T>
int64_t rows_held(const std::vector<T>& cells, int32_t columns) {
  const int64_t count = static_cast<int64_t>(cells.size());
  return (count + columns - 1) / columns;
}

// Widens every row from old_columns to new_columns (> old_columns), the new cells cleared.
template <class T>
void insert_columns(std::vector<T>& cells, int32_t old_columns, int32_t new_columns,
                    const T& cleared) {
  const int64_t n = rows_held(cells, old_columns);
  cells.resize(static_cast<std::size_t>(n * new_columns), cleared);
  // From the last row back, so that every cell is moved before its place is written; row 0
  // stays where it is.
  for (int64_t k = n - 1; k >= 1; --k)
    for (int64_t j = old_columns - 1; j >= 0; --j) {
      const auto from = static_cast<std::size_t>(k * old_columns + j);
      cells[static_cast<std::size_t>(k * new_columns + j)] = T(cells[from]);
      cells[from] = cleared;
    }
}

// Narrows every row from old_columns to new_columns (< old_columns), the trailing columns dropped.
template <class T>
void delete_columns(std::vector<T>& cells, int32_t old_columns, int32_t new_columns) {
  const int64_t n = rows_held(cells, old_columns);
  for (int64_t k = 1; k < n; ++k)
    for (int64_t j = 0; j < new_columns; ++j)
      cells[static_cast<std::size_t>(k * new_columns + j)] =
          T(cells[static_cast<std::size_t>(k * old_columns + j)]);
  cells.resize(static_cast<std::size_t>(n * new_columns));
}

// New dimensions for the cells and the record; rows and columns are not negative and their
// product fits 32 bits. An array without columns holds no rows: it becomes rows x columns
// cleared cells.
template <class T>
void resize_cells(std::vector<T>& cells, host::parameter_record& record, int32_t rows,
                  int32_t columns, const T& cleared) {
  const int32_t old_rows = record.get<host::parameter::rows>();
  const int32_t old_columns = record.get<host::parameter::columns>();
  const auto total = static_cast<std::size_t>(static_cast<int64_t>(rows) * columns);
  if (old_columns <= 0) {
    cells.assign(total, cleared);
  } else {
    // Whole rows only, so that no row is read past the cells' end.
    cells.resize(static_cast<std::size_t>(rows_held(cells, old_columns) * old_columns), cleared);
    if (old_rows > rows) cells.resize(static_cast<std::size_t>(int64_t{rows} * old_columns));
    if (old_columns < columns) insert_columns(cells, old_columns, columns, cleared);
    if (old_columns > columns) delete_columns(cells, old_columns, columns);
    // New rows come cleared; the count is rows x columns from here on.
    cells.resize(total, cleared);
  }
  record.set<host::parameter::rows>(rows);
  record.set<host::parameter::columns>(columns);
}

}  // namespace Archi_frame::parameter_array
