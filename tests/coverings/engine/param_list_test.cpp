// Parameter lists by name: real values and arrays found by their names, the row writers with
// their index cache, growth and widening, refused reallocations, records whose counts exceed
// their values, the deep copy and the GUID list search.
#include <gmock/gmock.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "host/element_records.h"
#include "host/library_records.h"
#include "hostsim/core/faults.h"
#include "kit/element_fixture.h"

namespace {

using namespace coverings;
namespace hp = host::parameter;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr uint32_t real_type = 4, text_type = 12;

// One parameter record, as a library part's list holds it.
struct param {
  uint32_t type = real_type;
  std::string name;
  double value = 0;
  bool array = false;
  int32_t rows = 0, columns = 0;
  std::vector<double> cells{};  // the array's values
  bool no_values = false;       // an array record without a value handle
};

class param_list : public testkit::element_fixture {
 protected:
  void TearDown() override {
    hostsim::faults::disarm();
    release_parameter_list(list_);
    element_fixture::TearDown();
  }

  void make(const std::vector<param>& params) {
    list_ = BMAllocateHandle(int32_t(hp::size * params.size()), 2, 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const param& p = params[i];
      char* r = *list_ + i * hp::size;
      host::write<hp::type_code>(r, p.type);
      std::memcpy(r + hp::name_offset, p.name.data(), p.name.size());
      if (!p.array) {
        host::write<hp::number>(r, p.value);
        continue;
      }
      host::write<hp::type_modifier>(r, hp::array_modifier);
      host::write<hp::rows>(r, p.rows);
      host::write<hp::columns>(r, p.columns);
      if (p.no_values) continue;
      HostHandle values = BMAllocateHandle(int32_t(8 * p.cells.size()), 2, 0);
      if (!p.cells.empty()) std::memcpy(*values, p.cells.data(), 8 * p.cells.size());
      host::write<hp::array>(r, values);
    }
    memo_.set<host::element_memo::parameters>(list_);
  }
  const char* record(int i) const { return *list_ + i * hp::size; }
  double value(int i) const { return host::read<hp::number>(record(i)); }
  int32_t rows(int i) const { return host::read<hp::rows>(record(i)); }
  int32_t columns(int i) const { return host::read<hp::columns>(record(i)); }
  std::vector<double> cells(int i) const {
    HostHandle h = host::read<hp::array>(record(i));
    if (!h) return {};
    std::vector<double> out(std::size_t(BMGetHandleSize(h)) / 8);
    if (!out.empty()) std::memcpy(out.data(), *h, 8 * out.size());
    return out;
  }
  // The record's bytes and its values, to show that a refused write left both as they were.
  std::pair<std::vector<unsigned char>, std::vector<double>> state(int i) const {
    return {std::vector<unsigned char>(record(i), record(i) + hp::size), cells(i)};
  }

  HostHandle list_ = nullptr;
  host::element_memo_record memo_;
};

const std::vector<plan_point> triangle = {{1, 2}, {3, 4}, {5, 6}};

TEST_F(param_list, values_by_name_skip_what_is_no_single_value) {
  // Two records named "ac_coords", the first of type 12, and an array of the same name.
  make({{.type = text_type, .name = "ac_coords", .value = 7},
        {.name = "ac_coords", .value = 1},
        {.name = "ac_width", .array = true, .rows = 1, .columns = 1, .cells = {3}},
        {.name = "ac_width", .value = 2}});
  set_real_param(list_, "ac_coords", 9);
  EXPECT_EQ(value(0), 7);
  EXPECT_EQ(value(1), 1);
  set_memo_param(memo_.data(), "ac_coords", 9);
  EXPECT_EQ(value(1), 9);
  // set_real_param stops at an array; the memo reader goes on to the single value.
  set_real_param(list_, "ac_width", 5);
  EXPECT_THAT(cells(2), ElementsAre(3));
  EXPECT_EQ(value(3), 2);
  double got = -1;
  get_memo_param(memo_.data(), "ac_width", got);
  EXPECT_EQ(got, 2);
  // Names are compared exactly; a missing one leaves the caller's default.
  got = -1;
  get_memo_param(memo_.data(), "AC_WIDTH", got);
  get_memo_param(memo_.data(), "ac_missing", got);
  EXPECT_EQ(got, -1);
  set_real_param(nullptr, "ac_width", 5);
  get_memo_param(host::element_memo_record().data(), "ac_width", got);
  EXPECT_EQ(got, -1);
}

TEST_F(param_list, memo_array_cells_grow_the_array_to_the_row) {
  // 3 x 3; row 5 grows it to 5 rows, the old rows kept and the new ones zero.
  make({{.name = "ac_grid",
         .array = true,
         .rows = 3,
         .columns = 3,
         .cells = {1, 2, 3, 4, 5, 6, 7, 8, 9}}});
  ASSERT_EQ(set_memo_array_cell(memo_.data(), "ac_grid", 5, 2, 42), 0);
  EXPECT_EQ(rows(0), 5);
  EXPECT_THAT(cells(0), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 42, 0));
  // Out of range: nothing written, nothing grown.
  for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {1, 4}}) {
    EXPECT_EQ(set_memo_array_cell(memo_.data(), "ac_grid", row, column, 1), own_failure);
    EXPECT_EQ(rows(0), 5);
  }
  EXPECT_THAT(cells(0), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 42, 0));
}

TEST_F(param_list, a_memo_array_cell_goes_to_the_first_array_that_has_the_column) {
  make({{.type = text_type,
         .name = "ac_grid",
         .array = true,
         .rows = 1,
         .columns = 4,
         .cells = {0, 0, 0, 0}},
        {.name = "ac_grid", .array = true, .rows = 1, .columns = 2, .cells = {0, 0}},
        {.name = "ac_grid", .array = true, .rows = 1, .columns = 3, .cells = {0, 0, 0}}});
  ASSERT_EQ(set_memo_array_cell(memo_.data(), "ac_grid", 1, 3, 8), 0);
  EXPECT_THAT(cells(0), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(cells(1), ElementsAre(0, 0));
  EXPECT_THAT(cells(2), ElementsAre(0, 0, 8));
}

TEST_F(param_list, resize_array_param_zeroes_every_cell) {
  make({{.name = "ac_a", .value = 1},
        {.name = "ac_a", .array = true, .rows = 1, .columns = 2, .cells = {5, 6}}});
  ASSERT_EQ(resize_memo_array_param(memo_.data(), "ac_a", 2, 3), 0);
  EXPECT_EQ(rows(1), 2);
  EXPECT_EQ(columns(1), 3);
  EXPECT_THAT(cells(1), ElementsAre(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(value(0), 1);
  EXPECT_EQ(resize_array_param(list_, "ac_b", 1, 1), own_failure);
}

TEST_F(param_list, set_array_row2_writes_and_grows) {
  make({{.name = "ac_pairs", .array = true, .rows = 1, .columns = 3, .cells = {9, 9, 9}},
        {.name = "ac_narrow", .array = true, .rows = 1, .columns = 1, .cells = {9}}});
  int32_t cache = -1;
  ASSERT_EQ(set_array_row2(list_, cache, "ac_pairs", 0, 1, 2), 0);
  EXPECT_EQ(cache, 0);
  ASSERT_EQ(set_array_row2(list_, cache, "ac_pairs", 2, 3, 4), 0);
  EXPECT_EQ(rows(0), 3);
  EXPECT_THAT(cells(0), ElementsAre(1, 2, 9, 0, 0, 0, 3, 4, 0));
  int32_t narrow = -1;
  EXPECT_EQ(set_array_row2(list_, narrow, "ac_narrow", 0, 1, 2), own_failure);
  EXPECT_THAT(cells(1), ElementsAre(9));
}

TEST_F(param_list, set_array_row4_on_a_two_column_array_starts_from_one_row_of_four) {
  make({{.name = "ac_edges", .array = true, .rows = 2, .columns = 2, .cells = {7, 7, 7, 7}}});
  int32_t cache = -1;
  ASSERT_EQ(set_array_row4(list_, cache, "ac_edges", 0, 1, 2, 3, 4), 0);
  EXPECT_EQ(rows(0), 1);
  EXPECT_EQ(columns(0), 4);
  EXPECT_THAT(cells(0), ElementsAre(1, 3, 2, 4));
  ASSERT_EQ(set_array_row4(list_, cache, "ac_edges", 2, 5, 6, 7, 8), 0);
  EXPECT_EQ(rows(0), 3);
  EXPECT_THAT(cells(0), ElementsAre(1, 3, 2, 4, 0, 0, 0, 0, 5, 7, 6, 8));
  // Widened to four and grown to a later row in one step: everything before it zero.
  release_parameter_list(list_);
  make({{.name = "ac_edges", .array = true, .rows = 1, .columns = 2, .cells = {7, 7}}});
  cache = -1;
  ASSERT_EQ(set_array_row4(list_, cache, "ac_edges", 1, 1, 2, 3, 4), 0);
  EXPECT_THAT(cells(0), ElementsAre(0, 0, 0, 0, 1, 3, 2, 4));
}

TEST_F(param_list, set_polygon_row_widens_to_the_points) {
  // 3 points on a 1 x 2 array: 7 columns, the old row at the start of its new row.
  make({{.name = "ac_poly", .array = true, .rows = 1, .columns = 2, .cells = {11, 12}}});
  int32_t cache = -1;
  ASSERT_EQ(set_polygon_row(list_, cache, "ac_poly", 1, 0.5, 3, triangle.data()), 0);
  EXPECT_EQ(rows(0), 2);
  EXPECT_EQ(columns(0), 7);
  const std::vector<double> got = cells(0);
  ASSERT_EQ(got.size(), 14u);
  EXPECT_THAT(std::vector<double>(got.begin(), got.begin() + 7),
              ElementsAre(11, 12, 0, 0, 0, 0, 0));
  EXPECT_DOUBLE_EQ(got[7], 0.0762);
  EXPECT_THAT(std::vector<double>(got.begin() + 8, got.end()), ElementsAre(0.5, 2, 2.5, 4, 4.5, 6));
  // A wider array keeps its width and its further cells; fewer than 3 points write nothing.
  ASSERT_EQ(set_polygon_row(list_, cache, "ac_poly", 0, 0, 3, triangle.data()), 0);
  EXPECT_EQ(columns(0), 7);
  EXPECT_EQ(set_polygon_row(list_, cache, "ac_poly", 5, 0, 2, triangle.data()), 0);
  EXPECT_EQ(rows(0), 2);
}

TEST_F(param_list, row_writers_find_their_record_once) {
  make(
      {{.name = "ac_x", .value = 1},
       {.type = text_type, .name = "ac_t", .array = true, .rows = 1, .columns = 2, .cells = {0, 0}},
       {.name = "ac_rows", .array = true, .rows = 1, .columns = 2, .cells = {0, 0}}});
  struct row {
    const char* name;
    int32_t cache;
    int32_t answer;
  };
  for (const row& r : {row{"ac_missing", -1, own_failure}, row{"ac_x", -1, own_failure},
                       row{"ac_t", -1, own_failure}, row{"ac_rows", 3, own_failure},
                       row{"ac_rows", 2, 0}, row{"ac_rows", -1, 0},
                       // A cached number is taken as it is, whatever the name.
                       row{"ac_missing", 2, 0}, row{"ac_rows", 0, own_failure}}) {
    SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.cache));
    int32_t cache = r.cache;
    EXPECT_EQ(set_array_row2(list_, cache, r.name, 0, 1, 2), r.answer);
    cache = r.cache;
    EXPECT_EQ(set_array_row4(list_, cache, r.name, 0, 1, 2, 3, 4), r.answer);
    cache = r.cache;
    EXPECT_EQ(set_polygon_row(list_, cache, r.name, 0, 0, 3, triangle.data()), r.answer);
  }
  // Without a list there is nothing to write and nothing wrong.
  int32_t cache = -1;
  EXPECT_EQ(set_array_row2(nullptr, cache, "ac_rows", 0, 1, 2), 0);
  EXPECT_EQ(set_polygon_row(nullptr, cache, "ac_rows", 0, 0, 3, triangle.data()), 0);
}

// A reallocation or allocation the host refuses: the writer answers own_failure and the record,
// its value handle and its values stay as they were.
TEST_F(param_list, a_refused_reallocation_leaves_the_record) {
  struct row {
    const char* what;
    const char* refused;
    int32_t (*write)(void* memo, HostHandle list);
  };
  const row rows[] = {
      {"row2 growth", "BMReallocHandle",
       [](void*, HostHandle list) {
         int32_t c = -1;
         return set_array_row2(list, c, "ac_a", 4, 1, 2);
       }},
      {"row4 reset", "BMReallocHandle",
       [](void*, HostHandle list) {
         int32_t c = -1;
         return set_array_row4(list, c, "ac_a", 0, 1, 2, 3, 4);
       }},
      {"polygon widening", "BMAllocateHandle",
       [](void*, HostHandle list) {
         int32_t c = -1;
         return set_polygon_row(list, c, "ac_a", 3, 0, 3, triangle.data());
       }},
      {"memo cell growth", "BMReallocHandle",
       [](void* memo, HostHandle) { return set_memo_array_cell(memo, "ac_a", 6, 1, 5); }},
      {"resize", "BMReallocHandle",
       [](void* memo, HostHandle) { return resize_memo_array_param(memo, "ac_a", 8, 8); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    make({{.name = "ac_a", .array = true, .rows = 1, .columns = 2, .cells = {3, 4}}});
    const auto before = state(0);
    hostsim::faults::arm({r.refused, std::nullopt, 1, host::err_memory_full});
    EXPECT_EQ(r.write(memo_.data(), list_), own_failure);
    EXPECT_TRUE(hostsim::faults::unfired().empty());
    EXPECT_EQ(state(0), before);
    hostsim::faults::disarm();
    release_parameter_list(list_);
  }
}

// Rows x columns beyond the value handle: nothing is read or written outside it.
TEST_F(param_list, counts_beyond_the_values_stay_within_them) {
  make({{.name = "ac_a", .array = true, .rows = 10, .columns = 2, .cells = {1, 2}},
        {.name = "ac_b", .array = true, .rows = 4, .columns = 3, .cells = {1, 2, 3, 4}},
        {.name = "ac_c", .array = true, .rows = 3, .columns = 3, .no_values = true}});
  int32_t a = -1, b = -1, c = -1;
  EXPECT_EQ(set_array_row2(list_, a, "ac_a", 5, 7, 8), own_failure);
  EXPECT_EQ(set_memo_array_cell(memo_.data(), "ac_a", 3, 1, 7), own_failure);
  EXPECT_THAT(cells(0), ElementsAre(1, 2));
  EXPECT_EQ(set_array_row2(list_, a, "ac_a", 0, 7, 8), 0);
  EXPECT_THAT(cells(0), ElementsAre(7, 8));
  // Widening copies only the cells the old handle holds.
  ASSERT_EQ(set_polygon_row(list_, b, "ac_b", 0, 0, 3, triangle.data()), 0);
  EXPECT_EQ(rows(1), 4);
  const std::vector<double> widened = cells(1);
  ASSERT_EQ(widened.size(), 28u);
  EXPECT_THAT(std::vector<double>(widened.begin() + 7, widened.begin() + 10), ElementsAre(4, 0, 0));
  // Sizes no handle can hold are refused before anything changes.
  const auto kept = state(0);
  EXPECT_EQ(resize_array_param(list_, "ac_a", INT32_MAX, INT32_MAX), own_failure);
  EXPECT_EQ(set_array_row2(list_, a, "ac_a", INT32_MAX - 1, 1, 2), own_failure);
  int32_t a2 = -1;
  EXPECT_EQ(set_polygon_row(list_, a2, "ac_a", INT32_MAX - 1, 0, 3, triangle.data()), own_failure);
  EXPECT_EQ(state(0), kept);
  // An array without values gets them when it grows, and not before.
  EXPECT_EQ(set_memo_array_cell(memo_.data(), "ac_c", 2, 2, 5), own_failure);
  EXPECT_EQ(set_array_row2(list_, c, "ac_c", 3, 1, 2), 0);
  EXPECT_THAT(cells(2), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0));
}

TEST_F(param_list, duplicate_copies_the_list_with_its_arrays) {
  make({{.name = "ac_x", .value = 1.5},
        {.name = "ac_a", .array = true, .rows = 1, .columns = 2, .cells = {3, 4}}});
  HostHandle copy = nullptr;
  ASSERT_TRUE(duplicate_parameter_list(list_, copy));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(BMGetHandleSize(copy), BMGetHandleSize(list_));
  EXPECT_EQ(std::memcmp(*copy, *list_, hp::size), 0);
  HostHandle values = host::read<hp::array>(*copy + hp::size);
  ASSERT_NE(values, host::read<hp::array>(record(1)));
  ASSERT_EQ(BMGetHandleSize(values), 16);
  EXPECT_EQ(std::memcmp(*values, *host::read<hp::array>(record(1)), 16), 0);
  release_parameter_list(copy);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(param_list, a_duplicate_that_fails_leaves_nothing) {
  HostHandle copy = reinterpret_cast<HostHandle>(this);
  HostHandle empty = BMAllocateHandle(0, 2, 0);
  EXPECT_FALSE(duplicate_parameter_list(empty, copy));
  EXPECT_EQ(copy, nullptr);
  BMKillHandle(&empty);
  EXPECT_FALSE(duplicate_parameter_list(nullptr, copy));
  // An array without values, or a copy the host refuses (the list's, the first or the second
  // array's): no copy, and the fixture sees nothing left live.
  make({{.name = "ac_a", .array = true, .rows = 1, .columns = 1, .cells = {1}},
        {.name = "ac_b", .array = true, .rows = 1, .columns = 1, .no_values = true}});
  EXPECT_FALSE(duplicate_parameter_list(list_, copy));
  EXPECT_EQ(copy, nullptr);
  release_parameter_list(list_);
  make({{.name = "ac_a", .array = true, .rows = 1, .columns = 1, .cells = {1}},
        {.name = "ac_b", .array = true, .rows = 1, .columns = 1, .cells = {2}}});
  for (uint64_t nth = 1; nth <= 3; ++nth) {
    SCOPED_TRACE(nth);
    hostsim::faults::arm({"BMHandleToHandle", std::nullopt, nth, host::err_memory_full});
    EXPECT_FALSE(duplicate_parameter_list(list_, copy));
    EXPECT_EQ(copy, nullptr);
    hostsim::faults::disarm();
  }
}

// A size the host will not tell (of the list or of its copy) makes no copy that shares the
// list's values: the list keeps them, and releasing both leaves nothing behind twice.
TEST_F(param_list, a_duplicate_whose_sizes_cannot_be_read_shares_no_values) {
  make({{.name = "ac_a", .array = true, .rows = 1, .columns = 2, .cells = {3, 4}},
        {.name = "ac_b", .array = true, .rows = 1, .columns = 1, .cells = {5}}});
  for (uint64_t nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    HostHandle copy = nullptr;
    hostsim::faults::arm({"BMGetHandleSize", std::nullopt, nth, host::err_generic});
    const bool made = duplicate_parameter_list(list_, copy);
    hostsim::faults::disarm();
    if (made) {
      EXPECT_NE(host::read<hp::array>(*copy), host::read<hp::array>(record(0)));
      EXPECT_NE(host::read<hp::array>(*copy + hp::size), host::read<hp::array>(record(1)));
      release_parameter_list(copy);
    }
    EXPECT_THAT(cells(0), ElementsAre(3, 4));
  }
}

TEST_F(param_list, a_list_the_host_will_not_release_is_released_handle_by_handle) {
  make({{.name = "ac_a", .array = true, .rows = 1, .columns = 1, .cells = {1}}, {.name = "ac_x"}});
  hostsim::faults::arm({"dispose_parameter_list", std::nullopt, 1, host::err_generic});
  release_parameter_list(list_);
  EXPECT_EQ(list_, nullptr);
  EXPECT_TRUE(hostsim::faults::unfired().empty());
}

// Within a parameter_names scope every writer and reader finds the record the scan finds: the
// first of equal names, past records of type 12 and arrays where a single value is wanted, names
// that differ only in case or fill their whole field (a single value's or an array's, whose row
// count follows the name unterminated), and a list that moves while the scope holds it (then
// found by the scan again).
TEST_F(param_list, a_scope_finds_the_records_the_scan_finds) {
  const std::string full(hp::name_capacity, 'q');
  const std::string full_array(hp::name_capacity, 'r');
  const std::vector<param> params = {
      {.type = text_type, .name = "ac_coords", .value = 7},
      {.name = "AC_COORDS", .value = 3},
      {.name = "ac_coords", .value = 1},
      {.name = "ac_width", .array = true, .rows = 1, .columns = 1, .cells = {3}},
      {.name = "ac_width", .value = 2},
      {.name = full, .value = 4},
      {.name = "ac_rows", .array = true, .rows = 1, .columns = 2, .cells = {0, 0}},
      {.name = "ac_rows", .array = true, .rows = 1, .columns = 2, .cells = {0, 0}},
      {.name = full_array, .array = true, .rows = 1, .columns = 1, .cells = {5}}};
  const char* names[] = {"ac_coords", "AC_COORDS",  "Ac_Coords", "ac_width",        "ac_missing",
                         "ac_rows",   full.c_str(), "",          full_array.c_str()};
  // The list's records and values after every operation on every name; moved: the list is made
  // anew in another place halfway.
  auto run = [&](bool scoped, bool moved) -> std::vector<std::vector<double>> {
    make(params);
    std::vector<std::vector<double>> seen;
    {
      std::optional<parameter_names> scope;
      if (scoped) scope.emplace(list_);
      double step = 10;
      for (const char* name : names) {
        if (moved && name == names[4]) {
          HostHandle copy = nullptr;
          EXPECT_TRUE(duplicate_parameter_list(list_, copy));
          release_parameter_list(list_);
          list_ = copy;
          memo_.set<host::element_memo::parameters>(list_);
        }
        set_real_param(list_, name, ++step);
        set_memo_param(memo_.data(), name, ++step);
        double got = -1;
        get_memo_param(memo_.data(), name, got);
        int32_t cache = -1;
        seen.push_back({got, double(set_array_row2(list_, cache, name, 1, step, -step)),
                        double(resize_array_param(list_, name, 1, 2))});
      }
    }
    for (int i = 0; i < int(params.size()); ++i) {
      std::vector<double> r = cells(i);
      // An array's value field holds its handle.
      r.insert(r.begin(), {params[i].array ? 0.0 : value(i), double(rows(i)), double(columns(i))});
      seen.push_back(r);
    }
    release_parameter_list(list_);
    return seen;
  };
  for (bool moved : {false, true}) EXPECT_EQ(run(true, moved), run(false, moved)) << moved;
}

TEST_F(param_list, guid_in_list_reads_within_the_handle) {
  host::guid a, b;
  a.bytes[0] = 1;
  b.bytes[0] = 2;
  HostHandle list = BMAllocateHandle(32, 2, 0);
  std::memcpy(*list, a.bytes.data(), 16);
  std::memcpy(*list + 16, b.bytes.data(), 16);
  EXPECT_FALSE(guid_in_list(a, 0, list));
  EXPECT_TRUE(guid_in_list(a, 1, list));
  EXPECT_FALSE(guid_in_list(b, 1, list));
  EXPECT_TRUE(guid_in_list(b, 2, list));
  // A count beyond the handle reads the entries there are.
  EXPECT_TRUE(guid_in_list(b, 1000, list));
  EXPECT_FALSE(guid_in_list(host::guid{}, 1000, list));
  EXPECT_FALSE(guid_in_list(a, 5, nullptr));
  BMKillHandle(&list);
}

}  // namespace
