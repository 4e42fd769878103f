// Parameter lists and GUID lists read within their handles: a record the host has taken out of a
// list (the handle shrunk, its bytes still behind the end) or one that was never there (a handle
// of exactly its records) is no record of the list, whatever the operation looks for by name and
// whether or not a scope over the list's names is open.
// The exact lists are the sanitizer build's cases; the shrunk ones show the same fault in any
// build, since the record behind the end would be found and changed.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "framework/elements/memo_release.h"
#include "host/element_records.h"
#include "host/library_records.h"
#include "hostsim/core/faults.h"
#include "kit/element_fixture.h"

namespace {

using namespace coverings;
namespace hp = host::parameter;

constexpr uint32_t real_type = 4;
constexpr double ghost_value = 7.5;
const std::vector<double> ghost_cells{7.5, 8.5};

// What stands behind the list's last record.
enum class behind { a_record_taken_out, nothing };
void PrintTo(behind b, std::ostream* out) {
  *out << (b == behind::nothing ? "nothing" : "a record taken out");
}
// The record looked for: a single value or an array of one row of two.
enum class ghost { single, array };
// Whether the lookup runs inside a scope over the list's names, as the wall and slab writers
// read their memos.
enum class names_scope { none, over_the_list };

struct lookup {
  const char* name;
  ghost kind;
  // The operation on the list (as a handle and in a memo); its answer.
  std::function<int32_t(HostHandle, host::element_memo_record&)> run;
  int32_t answer;
};
void PrintTo(const lookup& c, std::ostream* out) { *out << c.name; }

const plan_point triangle[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

const lookup operations[] = {
    {"get_memo_param", ghost::single,
     [](HostHandle, host::element_memo_record& m) {
       double v = -1;
       get_memo_param(m.data(), "ghost", v);
       return v == -1 ? 0 : 1;
     },
     0},
    {"set_memo_param", ghost::single,
     [](HostHandle, host::element_memo_record& m) {
       set_memo_param(m.data(), "ghost", 1);
       return 0;
     },
     0},
    {"set_real_param", ghost::single,
     [](HostHandle l, host::element_memo_record&) {
       set_real_param(l, "ghost", 1);
       return 0;
     },
     0},
    {"resize_array_param", ghost::array,
     [](HostHandle l, host::element_memo_record&) { return resize_array_param(l, "ghost", 2, 2); },
     own_failure},
    {"set_array_row2", ghost::array,
     [](HostHandle l, host::element_memo_record&) {
       int32_t cache = -1;
       return set_array_row2(l, cache, "ghost", 0, 1, 2);
     },
     own_failure},
    {"set_array_row4", ghost::array,
     [](HostHandle l, host::element_memo_record&) {
       int32_t cache = -1;
       return set_array_row4(l, cache, "ghost", 0, 1, 2, 3, 4);
     },
     own_failure},
    {"set_polygon_row", ghost::array,
     [](HostHandle l, host::element_memo_record&) {
       int32_t cache = -1;
       return set_polygon_row(l, cache, "ghost", 0, 0, 3, triangle);
     },
     own_failure},
    {"set_memo_array_cell", ghost::array,
     [](HostHandle, host::element_memo_record& m) {
       return set_memo_array_cell(m.data(), "ghost", 1, 1, 1);
     },
     own_failure},
    {"set_memo_array_param", ghost::array,
     [](HostHandle, host::element_memo_record& m) {
       const double v[] = {1, 2};
       return set_memo_array_param(m.data(), "ghost", 1, 2, v);
     },
     own_failure},
};

class list_fixture : public testkit::element_fixture {
 protected:
  void TearDown() override {
    hostsim::faults::disarm();
    release_parameter_list(list_);
    if (ghost_values_) BMKillHandle(&ghost_values_);
    element_fixture::TearDown();
  }

  // Two records, "ac_a" (a value) and "ac_b" (an array), then what stands behind them.
  void make(ghost kind, behind after) {
    const bool taken_out = after == behind::a_record_taken_out;
    list_ = BMAllocateHandle(int32_t(hp::size * (taken_out ? 3 : 2)), 2, 0);
    put(0, "ac_a", false);
    put(1, "ac_b", true);
    if (taken_out) {
      put(2, "ghost", kind == ghost::array);
      if (kind == ghost::array) ghost_values_ = host::read<hp::array>(*list_ + 2 * hp::size);
      ASSERT_NE(BMReallocHandle(list_, int32_t(2 * hp::size), 0, 0), nullptr);
      ghost_before_ = ghost_bytes();
    }
    memo_.set<host::element_memo::parameters>(list_);
  }
  // The record behind the end, as the host's block still holds it.
  std::vector<unsigned char> ghost_bytes() const {
    const std::size_t values = ghost_values_ ? 8 * ghost_cells.size() : 0;
    std::vector<unsigned char> out(hp::size + values);
    std::memcpy(out.data(), *list_ + 2 * hp::size, hp::size);
    if (values) std::memcpy(out.data() + hp::size, *ghost_values_, values);
    return out;
  }

  HostHandle list_ = nullptr;
  HostHandle ghost_values_ = nullptr;  // the taken-out array's values: the test's to release
  host::element_memo_record memo_;
  std::vector<unsigned char> ghost_before_;

 private:
  void put(int i, const char* name, bool array) {
    char* r = *list_ + i * hp::size;
    host::write<hp::type_code>(r, real_type);
    std::memcpy(r + hp::name_offset, name, std::strlen(name));
    if (!array) {
      host::write<hp::number>(r, ghost_value);
      return;
    }
    host::write<hp::type_modifier>(r, hp::array_modifier);
    host::write<hp::rows>(r, 1);
    host::write<hp::columns>(r, 2);
    HostHandle values = BMAllocateHandle(int32_t(8 * ghost_cells.size()), 2, 0);
    std::memcpy(*values, ghost_cells.data(), 8 * ghost_cells.size());
    host::write<hp::array>(r, values);
  }
};

class names : public list_fixture,
              public ::testing::WithParamInterface<std::tuple<lookup, behind, names_scope>> {};

TEST_P(names, a_name_behind_the_last_record_is_not_found) {
  const auto& [op, after, scope] = GetParam();
  make(op.kind, after);
  std::optional<parameter_names> scoped;
  if (scope == names_scope::over_the_list) scoped.emplace(list_);
  EXPECT_EQ(op.run(list_, memo_), op.answer);
  if (after == behind::a_record_taken_out) {
    EXPECT_EQ(ghost_bytes(), ghost_before_);
  }
}

INSTANTIATE_TEST_SUITE_P(
    short_tables, names,
    ::testing::Combine(::testing::ValuesIn(operations),
                       ::testing::Values(behind::a_record_taken_out, behind::nothing),
                       ::testing::Values(names_scope::none, names_scope::over_the_list)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == behind::nothing ? "_exact" : "_shrunk") +
             (std::get<2>(info.param) == names_scope::none ? "" : "_in_a_scope");
    });

class lists : public list_fixture, public ::testing::WithParamInterface<behind> {};

// A list the host will not release is released record by record: an array taken out of the list
// keeps its values (they are no longer the list's).
TEST_P(lists, a_refused_release_frees_only_the_lists_own_values) {
  make(ghost::array, GetParam());
  hostsim::faults::arm({"dispose_parameter_list", std::nullopt, 1, host::err_generic});
  release_parameter_list(list_);
  EXPECT_EQ(list_, nullptr);
  if (ghost_values_) {
    EXPECT_TRUE(hostsim::memory::live_handle_size(ghost_values_).has_value());
  }
}

// The element model's release of a memo takes the same care.
TEST_P(lists, a_refused_release_of_a_memo_frees_only_the_lists_own_values) {
  make(ghost::array, GetParam());
  hostsim::faults::arm({"dispose_parameter_list", std::nullopt, 1, host::err_generic});
  hostsim::faults::arm({"dispose_element_memo", std::nullopt, 1, host::err_generic});
  Archi_frame::release_memo(memo_);
  list_ = nullptr;
  if (ghost_values_) {
    EXPECT_TRUE(hostsim::memory::live_handle_size(ghost_values_).has_value());
  }
}

// A copy holds the list's records only, with copies of their own values.
TEST_P(lists, a_copy_takes_the_lists_records_only) {
  make(ghost::array, GetParam());
  HostHandle copy = nullptr;
  ASSERT_TRUE(duplicate_parameter_list(list_, copy));
  EXPECT_EQ(BMGetHandleSize(copy), int32_t(2 * hp::size));
  host::element_memo_record copied;
  copied.set<host::element_memo::parameters>(copy);
  EXPECT_EQ(set_memo_array_cell(copied.data(), "ghost", 1, 1, 1), own_failure);
  release_parameter_list(copy);
}

// A GUID list of three entries shrunk to two: the third is not listed, whatever count is given.
TEST_P(lists, a_guid_behind_the_handle_is_not_listed) {
  host::guid g[3];
  for (int i = 0; i < 3; ++i) g[i].bytes[0] = uint8_t(i + 1);
  const bool taken_out = GetParam() == behind::a_record_taken_out;
  HostHandle list = BMAllocateHandle(taken_out ? 48 : 32, 2, 0);
  for (int i = 0; i < (taken_out ? 3 : 2); ++i) std::memcpy(*list + 16 * i, g[i].bytes.data(), 16);
  if (taken_out) {
    ASSERT_NE(BMReallocHandle(list, 32, 0, 0), nullptr);
  }
  EXPECT_TRUE(guid_in_list(g[1], 3, list));
  EXPECT_FALSE(guid_in_list(g[2], 3, list));
  EXPECT_FALSE(guid_in_list(host::guid{}, 3, list));
  BMKillHandle(&list);
}

INSTANTIATE_TEST_SUITE_P(short_tables, lists,
                         ::testing::Values(behind::a_record_taken_out, behind::nothing),
                         [](const auto& info) {
                           return std::string(info.param == behind::nothing ? "exact" : "shrunk");
                         });

}  // namespace
