// The older covering code's access to a covering's part parameters: host parameter lists (handles
// of 1080-byte parameter records) searched by name with the host's ASCII comparison, their real
// values read and written, array parameters resized and written cell by cell or row by row.
// A library part that lacks a parameter simply does not receive it: setters do nothing and the
// row writers answer coverings::own_failure. Every count a record holds is checked against the
// handles it indexes, and a reallocation the host refuses leaves the record as it was.
#pragma once
#include <cstdint>

#include "Src/coverings/geometry/plan_geometry.h"
#include "host/lib/memory.h"
#include "host/record.h"

namespace coverings {

// The older covering code's own failure: a missing parameter, a table that cannot grow.
constexpr int32_t own_failure = -1111;

// While one of these lives, the parameters of the list are found by name without a scan: a
// covering's parameters are written in one go, and writing values and array rows leaves the
// names of the list as they are. Records are still told apart with the host's comparison; of the
// others, only those whose names equal the wanted one up to the case of ASCII letters are asked
// (an ASCII comparison takes no others for equal). A list that moves or changes its length is
// scanned as without the scope.
struct parameter_name_index;
class parameter_names {
 public:
  explicit parameter_names(HostHandle list);
  ~parameter_names();
  parameter_names(const parameter_names&) = delete;
  parameter_names& operator=(const parameter_names&) = delete;

 private:
  parameter_name_index* earlier_;
  parameter_name_index* index_ = nullptr;
};

// ---- On a parameter list handle.
// The first record with the name gets the value, unless it is of type 12 or an array.
void set_real_param(HostHandle list, const char* name, double value);
// The first array record with the name (type other than 12): rows x columns cells, all 0.
// Answers 0, or own_failure when there is none or its values cannot be resized.
int32_t resize_array_param(HostHandle list, const char* name, int32_t rows, int32_t columns);

// The row writers find their record once per cache (an i32 the caller sets to -1) and grow the
// array to the row (counted from 0) when it has no such row.
// Writes (a, b) into the first two cells of the row.
int32_t set_array_row2(HostHandle list, int32_t& cache, const char* name, int32_t row, double a,
                       double b);
// Writes the row (a, c, b, d); an array of another width is first made one row of four zeros.
int32_t set_array_row4(HostHandle list, int32_t& cache, const char* name, int32_t row, double a,
                       double b, double c, double d);
// Writes n x 0.0254, then x - offset and y of each of the n points; widens the array to 2n + 1
// columns when it is not wider than 2n. Fewer than 3 points write nothing and answer 0.
int32_t set_polygon_row(HostHandle list, int32_t& cache, const char* name, int32_t row,
                        double offset, int32_t n, const plan_point* points);

// A copy of the whole list with copies of its array values. False, with no copy, when the source
// is empty or a copy cannot be had (an array without values among them); nothing is left behind.
bool duplicate_parameter_list(HostHandle source, HostHandle& copy);
// Releases the list and its array values, through the host or, when it refuses, handle by handle.
void release_parameter_list(HostHandle& list);

// ---- On an element memo (its parameter list at offset 32).
// The value of the first single-value record with the name (type other than 12); `value` keeps
// the caller's default when there is none.
void get_memo_param(const void* memo, const char* name, double& value);
void set_memo_param(void* memo, const char* name, double value);
int32_t resize_memo_array_param(void* memo, const char* name, int32_t rows, int32_t columns);
// Writes cell (row, column), both from 1, into the first array with the name that has the column,
// growing it to the row. Answers 0, or own_failure when no array took the value.
int32_t set_memo_array_cell(void* memo, const char* name, int32_t row, int32_t column,
                            double value);
// The first array with the name (type other than 12) becomes rows x columns with the values, row
// by row, found and sized once: the result of resizing it and writing every cell in turn.
// Answers 0, or own_failure when there is none or its values cannot be sized.
int32_t set_memo_array_param(void* memo, const char* name, int32_t rows, int32_t columns,
                             const double* values);

// Whether the GUID is one of the first n 16-byte entries of the handle (read within it).
bool guid_in_list(const host::guid& g, int32_t n, HostHandle list);

}  // namespace coverings
