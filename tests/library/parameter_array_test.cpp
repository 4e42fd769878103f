// Array values: cells at (row, column), growth by a write beyond the end, and resizing that
// keeps every cell at its (row, column).
#include <gmock/gmock.h>

#include <random>

#include "parameter_kit.h"

using namespace Archi_frame;
using namespace param_kit;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Changes array parameters through resize, set and fill_cells and compares their cells, read back
// row by row, with the expected list. numbered makes reals whose value tells the row and column
// they started in, so a cell that ends up elsewhere shows as a wrong number. grid reads the result
// through get and checks cell_count against it. Host handles and parameters are locals of each
// test body, so they are gone before the fixture's TearDown looks for live blocks.
class parameter_array : public memory_test {};

// The cells row by row; -1 marks a cell that does not read.
template <class P>
std::vector<typename P::cell_type> grid(const P& p) {
  std::vector<typename P::cell_type> out;
  for (int32_t r = 0; r < p.rows(); ++r)
    for (int32_t c = 0; c < p.columns(); ++c) {
      typename P::cell_type v{};
      // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
      // returning a vector does not allow.
      EXPECT_TRUE(p.get(v, r, c)) << r << ", " << c;
      out.push_back(v);
    }
  EXPECT_EQ(p.cell_count(), out.size());
  return out;
}

// A real array of rows x columns whose cell (r, c) holds 10 r + c + 1.
Archi_real_parameter numbered(handles& hs, int32_t rows, int32_t columns) {
  std::vector<double> values;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) values.push_back(10 * r + c + 1);
  return Archi_real_parameter(array(4, "a", rows, columns, hs.doubles(values)));
}

TEST_F(parameter_array, resizing_keeps_every_cell_at_its_row_and_column) {
  handles hs;
  auto p = numbered(hs, 3, 2);  // 1 2 / 11 12 / 21 22
  // The row width goes from 2 to 3, so 11 moves from index 2 to index 3 while the third row is
  // dropped.
  ASSERT_TRUE(p.resize(2, 3));
  EXPECT_THAT(grid(p), ElementsAre(1, 2, 0, 11, 12, 0));
  // 21 and 22 do not come back: growing gives cleared cells, not the ones dropped before.
  ASSERT_TRUE(p.resize(3, 2));
  EXPECT_THAT(grid(p), ElementsAre(1, 2, 11, 12, 0, 0));
  ASSERT_TRUE(p.resize(3, 2));
  EXPECT_THAT(grid(p), ElementsAre(1, 2, 11, 12, 0, 0));
  EXPECT_EQ(p.host_record().get<hp::rows>(), 3);
  EXPECT_EQ(p.host_record().get<hp::columns>(), 2);

  auto one_row = numbered(hs, 1, 4);
  ASSERT_TRUE(one_row.resize(1, 2));
  EXPECT_THAT(grid(one_row), ElementsAre(1, 2));
}

// Every resize between dimensions up to 5 x 5, from each to each: a cell inside both keeps its
// value, any other cell is cleared; texts and bits move the same way.
TEST_F(parameter_array, every_resize_between_small_dimensions_keeps_the_common_cells) {
  handles hs;
  for (int32_t r0 = 0; r0 <= 5; ++r0)
    for (int32_t c0 = 1; c0 <= 5; ++c0)
      for (int32_t r1 = 0; r1 <= 5; ++r1)
        for (int32_t c1 = 0; c1 <= 5; ++c1) {
          SCOPED_TRACE(testing::Message() << r0 << "x" << c0 << " to " << r1 << "x" << c1);
          std::vector<std::u16string> texts;
          std::vector<double> bits;
          for (int32_t i = 0; i < r0 * c0; ++i) {
            texts.push_back(u16("t" + std::to_string(i)));
            // 7 i + 3 divides by 3 just when i does, so the bits run 0 1 1 0 1 1.
            bits.push_back((i * 7 + 3) % 3 != 0);
          }
          auto reals = numbered(hs, r0, c0);
          Archi_string_parameter strings(array(12, "s", r0, c0, hs.texts(texts)));
          Archi_bool_parameter flags(array(13, "b", r0, c0, hs.doubles(bits)));
          ASSERT_TRUE(reals.resize(r1, c1));
          ASSERT_TRUE(strings.resize(r1, c1));
          ASSERT_TRUE(flags.resize(r1, c1));
          std::vector<double> want_reals;
          std::vector<std::u16string> want_texts;
          std::vector<bool> want_bits;
          for (int32_t r = 0; r < r1; ++r)
            for (int32_t c = 0; c < c1; ++c) {
              // texts and bits are indexed by the old width: from 2 x 3 to 3 x 2, cell (1, 0) must
              // still be texts[3], "t3".
              const bool kept = r < r0 && c < c0;
              want_reals.push_back(kept ? 10 * r + c + 1 : 0);
              want_texts.push_back(kept ? texts[r * c0 + c] : u"");
              want_bits.push_back(kept && bits[r * c0 + c] != 0);
            }
          EXPECT_THAT(grid(reals), ElementsAreArray(want_reals));
          EXPECT_THAT(grid(strings), ElementsAreArray(want_texts));
          EXPECT_THAT(grid(flags), ElementsAreArray(want_bits));
        }
}

TEST_F(parameter_array, a_write_beyond_the_end_grows_the_array_only_with_the_grow_flag) {
  handles hs;
  auto p = numbered(hs, 3, 1);  // 1 / 11 / 21
  EXPECT_FALSE(p.set(9, 5, 0, false));
  EXPECT_EQ(p.rows(), 3);
  // Row 5 needs six rows; the skipped rows 3 and 4 are cleared.
  ASSERT_TRUE(p.set(9, 5, 0, true));
  EXPECT_EQ(p.rows(), 6);
  EXPECT_EQ(p.columns(), 1);
  EXPECT_THAT(grid(p), ElementsAre(1, 11, 21, 0, 0, 9));

  auto q = numbered(hs, 3, 1);
  ASSERT_TRUE(q.set(9, 1, 2, true));
  EXPECT_EQ(q.rows(), 3);
  EXPECT_EQ(q.columns(), 3);
  EXPECT_THAT(grid(q), ElementsAre(1, 0, 0, 11, 0, 9, 21, 0, 0));

  // Beyond both ends at once; a cell inside never shrinks the array.
  auto r = numbered(hs, 1, 2);
  ASSERT_TRUE(r.set(5, 2, 3, true));
  EXPECT_EQ(r.rows(), 3);
  EXPECT_EQ(r.columns(), 4);
  ASSERT_TRUE(r.set(6, 0, 0, true));
  EXPECT_EQ(r.rows(), 3);

  // A cell beyond 32 bits of cells is not made.
  auto s = numbered(hs, 2, 2);
  // This row needs a count of 2147483648, one more than int32_t holds; in the next write each
  // dimension of 70001 fits but their product does not.
  EXPECT_FALSE(s.set(1, std::numeric_limits<int32_t>::max(), 0, true));
  EXPECT_FALSE(s.set(1, 70000, 70000, true));
  EXPECT_THAT(grid(s), ElementsAre(1, 2, 11, 12));
}

TEST_F(parameter_array, a_single_value_never_grows_and_resizing_leaves_it_alone) {
  auto r = number(2, "single", 2.5);
  r.set<hp::rows>(7);  // dimensions of a single value mean nothing
  r.set<hp::columns>(3);
  Archi_length_parameter p(r);
  EXPECT_EQ(p.rows(), 1);
  EXPECT_EQ(p.columns(), 1);
  EXPECT_FALSE(p.set(1.0, 0, 1, true));
  EXPECT_FALSE(p.set(1.0, 1, 0, true));
  double v = 0;
  EXPECT_FALSE(p.get(v, 0, 1));
  // True although nothing is resized: a single value stays one cell, and its record keeps the
  // host's 7 rows.
  EXPECT_TRUE(p.resize(4, 4));
  EXPECT_EQ(p.rows(), 1);
  ASSERT_TRUE(p.get(v, 0, 0));
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(p.host_record().get<hp::rows>(), 7);
}

TEST_F(parameter_array, an_array_without_columns_holds_no_rows) {
  handles hs;
  for (int32_t rows : {0, 3}) {
    Archi_real_parameter p(array(4, "empty", rows, 0, hs.doubles({})));
    EXPECT_EQ(p.cell_count(), 0u);
    ASSERT_TRUE(p.resize(2, 2));
    EXPECT_THAT(grid(p), ElementsAre(0, 0, 0, 0));
    Archi_real_parameter q(array(4, "empty", rows, 0, hs.doubles({})));
    ASSERT_TRUE(q.set(4, 1, 0, true));
    // The write needs two rows and one column: 0 rows become 2, 3 rows stay 3.
    EXPECT_EQ(q.rows(), std::max(rows, 2));
    EXPECT_EQ(q.columns(), 1);
  }
}

TEST_F(parameter_array, unusable_dimensions_are_refused_and_nothing_changes) {
  handles hs;
  auto p = numbered(hs, 2, 2);
  EXPECT_FALSE(p.resize(-1, 2));
  EXPECT_FALSE(p.resize(2, -1));
  // 65536 * 65536 is 2^32, which cut to 32 bits is 0 and would pass for an empty array.
  EXPECT_FALSE(p.resize(65536, 65536));
  EXPECT_THAT(grid(p), ElementsAre(1, 2, 11, 12));
}

TEST_F(parameter_array, fill_cells_completes_a_parameter_made_from_a_type_code) {
  Archi_int_parameter p(1, 2, 3);
  // The constructor sets the dimensions only; the cells exist once fill_cells has run.
  p.fill_cells(7, 2, 3);
  EXPECT_THAT(grid(p), ElementsAre(7, 7, 7, 7, 7, 7));
  Archi_int_parameter single(1, 1, 1);
  single.fill_cells(7, 1, 1);
  // 1 x 1 makes a single value and not an array, so cell_count stays 0 even after fill_cells.
  EXPECT_EQ(single.cell_count(), 0u);
  Archi_bool_parameter bits(13, 1, 2);
  bits.fill_cells(true, 1, 2);
  EXPECT_THAT(grid(bits), ElementsAre(true, true));
  EXPECT_TRUE(bits.clear(0, 1));
  EXPECT_THAT(grid(bits), ElementsAre(true, false));
}

}  // namespace
