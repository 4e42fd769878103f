// The roof memo: the outline as the polygon memo reads and writes it, and the roof's edge
// records carried verbatim, whole records only.
#include <gmock/gmock.h>

#include "framework/construction/roof.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;

using held_roof = held_memo<Archi_roof_memo>;

// A byte pattern without a repeat in its first 256 bytes, so a shifted or swapped record shows. A
// shorter call gives the beginning of a longer one, which lets the tests state what was read by
// its length alone.
std::vector<unsigned char> edge_bytes(std::size_t bytes) {
  std::vector<unsigned char> b(bytes);
  for (std::size_t i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(i * 7 + 1);
  return b;
}

std::vector<unsigned char> flat(const std::vector<host::roof_edge_record>& edges) {
  std::vector<unsigned char> b;
  for (const auto& e : edges) b.insert(b.end(), e.data(), e.data() + e.size);
  return b;
}

class roof_memo_test : public element_fixture {};

// Reads the edge part into records, then writes the roof to a second memo and expects the same
// bytes. A record is 16 bytes, so 40 bytes give two records, and the 8 left over are in neither
// the roof nor the written part.
TEST_F(roof_memo_test, edges_are_read_whole_and_written_verbatim) {
  struct row {
    const char* label;
    std::optional<std::size_t> edge_bytes;  // none: no edge part
    std::size_t edges_read;
  };
  const row rows[] = {
      {"three_edges", 48, 3},
      {"a_trailing_part_of_a_record_is_left", 40, 2},
      {"an_empty_edge_part", 0, 0},
      {"no_edge_part", std::nullopt, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    outline_arrays a = outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}});
    if (r.edge_bytes) a.edges = edge_bytes(*r.edge_bytes);
    handed_memo m(a);
    held_roof roof;
    roof.edges().resize(5);  // emptied by every read
    ASSERT_TRUE(roof.read_roof(counts_of(a), m.get()));
    ASSERT_EQ(roof.edges().size(), r.edges_read);
    EXPECT_EQ(flat(roof.edges()), edge_bytes(r.edges_read * 16));

    roof.set_loaded(true);
    host::polygon_counts_record counts;
    handed_memo out;
    ASSERT_TRUE(roof.write_roof(counts, out.get()));
    const outline_arrays written = out.arrays();
    ASSERT_TRUE(written.edges.has_value());  // a handle also without edges
    EXPECT_EQ(*written.edges, edge_bytes(r.edges_read * 16));
    EXPECT_EQ(written.coords, a.coords);
    // The roof writer takes no flags for ids and z, and makes neither part.
    EXPECT_FALSE(written.ids || written.z);
  }
}

// A coordinate count of 0 makes the outline fail although the edge part holds two whole records.
// The edge that was there before must go as well, so that no edges stand beside an outline they do
// not belong to.
TEST_F(roof_memo_test, a_failed_outline_read_leaves_no_edges) {
  outline_arrays a = outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}});
  a.edges = edge_bytes(32);
  handed_memo m(a);
  held_roof roof;
  roof.edges().resize(1);
  EXPECT_FALSE(roof.read_roof(counts_of(0, 1, 0), m.get()));
  EXPECT_TRUE(roof.edges().empty());
}

TEST_F(roof_memo_test, copies_and_assignment_carry_outline_edges_and_flag) {
  held_roof a;
  a.set_loaded(true);
  a.set_polygon(polygon_of(square()));
  a.edges().resize(2);
  // Marks one byte of the second edge, so that a copy which only took over the number of edges
  // would not compare equal.
  a.edges()[1].data()[3] = 9;
  held_roof b(a);
  EXPECT_TRUE(b.loaded());
  EXPECT_EQ(contours_of(b.held_polygon()), contours_of(a.held_polygon()));
  EXPECT_EQ(b.edges(), a.edges());
  held_roof c;
  c = a;
  EXPECT_TRUE(c.loaded());
  EXPECT_EQ(c.edges(), a.edges());
  EXPECT_EQ(contours_of(c.held_polygon()), contours_of(a.held_polygon()));
}

// A roof not in the host never counts as loaded: its test is always false.
TEST_F(roof_memo_test, a_new_roof_never_loads) {
  Archi_roof roof;
  ASSERT_EQ(roof.get_index(), 0);
  EXPECT_FALSE(roof.has_roof());
  EXPECT_FALSE(roof.memo_load());
  // Giving the roof an outline makes has_polygon true but does not make it loaded, so get_polygon
  // still answers null.
  roof.set_polygon(polygon_of(square()));
  EXPECT_TRUE(roof.has_polygon());
  EXPECT_FALSE(roof.memo_load());
  EXPECT_EQ(roof.get_polygon(), nullptr);
  host::element_memo_record memo;
  // An arbitrary value that is only compared: a refused memo_fill must leave the record as it was.
  memo.set<host::element_memo::text>(reinterpret_cast<HostHandle>(0x10));
  EXPECT_FALSE(roof.memo_fill(memo));
  EXPECT_EQ(memo.get<host::element_memo::text>(), reinterpret_cast<HostHandle>(0x10));
}

}  // namespace
