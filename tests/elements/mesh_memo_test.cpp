// The mesh memo's level lines: read from and written to the host's level coordinates, level
// ends and level counts, on the mixin alone (its load answers the loaded flag).
#include <gmock/gmock.h>

#include <optional>

#include "framework/elements/mesh_memo.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using testkit::bytes_of;
using testkit::handed_memo;
using testkit::values_of;
namespace em = host::element_memo;
namespace lc = host::mesh_level_counts;
namespace mc = host::mesh_level_coord;

using held_mesh_memo = testkit::held_memo<Archi_mesh_memo>;

using line = std::vector<std::array<double, 3>>;

// Copies the points out as plain triples, so whole lines compare by exact double equality and in
// order.
line points_of(const Archi_path& p) {
  line out;
  for (int32_t i = 0; i < p.point_count(); ++i) out.push_back({p[i]->x(), p[i]->y(), p[i]->z()});
  return out;
}

// The lines held, asked with the memo loaded.
std::vector<line> lines_of(Archi_mesh_memo& m) {
  // level_line answers null while the flag is false, as the copy test below checks, and the loop
  // dereferences its answer. The flag's old value is put back so that asking leaves the memo as it
  // was.
  const bool was = m.loaded();
  m.set_loaded(true);
  std::vector<line> out;
  for (int32_t i = 0; i < m.level_line_count(); ++i) out.push_back(points_of(*m.level_line(i)));
  m.set_loaded(was);
  return out;
}

// Sets the two fields these tests use, so one call gives both the counts handed in and the counts
// expected back.
host::mesh_level_counts_record counts_of(int32_t coords, int32_t lines) {
  host::mesh_level_counts_record c;
  c.set<lc::coords>(coords);
  c.set<lc::lines>(lines);
  return c;
}

// Level coordinates k = (k, 10 k, 100 k) with vertex number k + 1.
std::vector<unsigned char> level_coords(int32_t n) {
  std::vector<unsigned char> out;
  for (int32_t k = 0; k < n; ++k) {
    host::mesh_level_coord_record r;
    r.set<mc::x>(k);
    r.set<mc::y>(10.0 * k);
    r.set<mc::z>(100.0 * k);
    // Vertex numbers start at 1 and run on through the whole list, not afresh for each line: lines
    // of 2 and 3 points carry 1 to 5.
    r.set<mc::vertex>(uint32_t(k + 1));
    // Records are laid end to end as raw bytes, r.size each, which lets a written part be compared
    // byte for byte.
    out.insert(out.end(), r.data(), r.data() + r.size);
  }
  return out;
}
// The same formula as level_coords, for one k: 2 gives (2, 20, 200). The two must change together,
// or the expected lines no longer match the bytes read.
std::array<double, 3> level_point(int32_t k) { return {double(k), 10.0 * k, 100.0 * k}; }

struct written {
  int32_t coords, lines;
  std::vector<unsigned char> coord_bytes;
  // Running totals of points, one per line: lines of 2 and 3 points have the ends 2 and 5.
  std::vector<uint32_t> ends;
};

struct mesh_memo_case {
  const char* label;
  std::vector<line> before;
  bool write;  // else a read of the parts below
  host::mesh_level_counts_record counts;
  // With no value the part is left out of the memo altogether, which is how the row without level
  // parts is made.
  std::optional<std::vector<unsigned char>> coords;
  std::optional<std::vector<uint32_t>> ends;
  bool answer;
  std::vector<line> after;
  std::optional<written> out;  // what a write put into the counts and the memo; none: nothing
};

class mesh_memo_table : public testkit::element_fixture {};

// Each row fills a memo with the lines before, builds the host's parts, runs one read or one
// write, then checks the answer and the lines held. Only writes go on to check the counts and the
// parts put out.
TEST_F(mesh_memo_table, reading_and_writing_level_lines) {
  const line kept = {{7, 7, 7}};
  const line two = {level_point(0), level_point(1)};
  const line three = {level_point(2), level_point(3), level_point(4)};
  // No write can produce a count of -9, so a write that should leave the counts alone is caught if
  // it stores even a zero.
  const host::mesh_level_counts_record untouched = counts_of(-9, -9);
  // Ends 2 and 5 split five coordinates into 0 to 1 and 2 to 4. Failed reads differ in what they
  // leave: a missing or short part keeps the old lines, while ends 2, 5, 5, whose third line would
  // have no points, leave none.
  const mesh_memo_case cases[] = {
      {"counts_5_2_ends_2_5_give_lines_of_2_and_3",
       {kept},
       false,
       counts_of(5, 2),
       level_coords(5),
       std::vector<uint32_t>{2, 5},
       true,
       {two, three},
       std::nullopt},
      {"ends_that_do_not_account_for_every_line_leave_none",
       {kept},
       false,
       counts_of(5, 3),
       level_coords(5),
       std::vector<uint32_t>{2, 5, 5},
       false,
       {},
       std::nullopt},
      {"counts_0_0_keep_the_lines_held",
       {kept},
       false,
       counts_of(0, 0),
       std::nullopt,
       std::nullopt,
       true,
       {kept},
       std::nullopt},
      {"ends_below_the_count_leave_the_rest_unread",
       {kept},
       false,
       counts_of(5, 1),
       level_coords(5),
       std::vector<uint32_t>{2},
       true,
       {two},
       std::nullopt},
      {"level_coordinates_short_of_the_count",
       {kept},
       false,
       counts_of(5, 2),
       level_coords(4),
       std::vector<uint32_t>{2, 5},
       false,
       {kept},
       std::nullopt},
      {"level_ends_short_of_the_count",
       {kept},
       false,
       counts_of(5, 2),
       level_coords(5),
       std::vector<uint32_t>{2},
       false,
       {kept},
       std::nullopt},
      {"no_level_parts",
       {kept},
       false,
       counts_of(5, 2),
       std::nullopt,
       std::nullopt,
       false,
       {kept},
       std::nullopt},
      {"two_lines_written_with_counts_ends_and_vertex_numbers",
       {two, three},
       true,
       untouched,
       std::nullopt,
       std::nullopt,
       true,
       {two, three},
       written{5, 2, level_coords(5), {2, 5}}},
      {"an_empty_line_writes_nothing_and_fails",
       {two, {}},
       true,
       untouched,
       std::nullopt,
       std::nullopt,
       false,
       {two, {}},
       std::nullopt},
      {"no_lines_write_nothing_and_succeed",
       {},
       true,
       untouched,
       std::nullopt,
       std::nullopt,
       true,
       {},
       std::nullopt},
  };
  for (const mesh_memo_case& c : cases) {
    SCOPED_TRACE(c.label);
    held_mesh_memo m;
    m.set_loaded(true);
    for (const line& l : c.before) {
      // An empty path is not taken by add_level_line, so an empty line has to be made in two
      // steps: a point added after a finished line starts a new one, which is then cleared in
      // place.
      if (l.empty()) {
        m.add_level_point({0, 0, 0});
        m.level_line(m.level_line_count() - 1)->clear();
        continue;
      }
      Archi_path p;
      for (const auto& q : l) p.add_point({q[0], q[1], q[2]});
      m.add_level_line(p);
    }
    hostsim::memo_parts parts;
    // Parts are keyed by the offset of their field in the memo record, the same key under which a
    // write's output is looked up below.
    if (c.coords) parts[em::mesh_level_coords::offset] = *c.coords;
    if (c.ends) parts[em::mesh_level_ends::offset] = bytes_of(*c.ends);
    handed_memo memo(parts);
    // A working copy, since a write changes it; the row's own counts stay as the reference for
    // rows that expect no change.
    host::mesh_level_counts_record counts = c.counts;
    const bool answer =
        c.write ? m.write_level_lines(counts, memo.get()) : m.read_level_lines(counts, memo.get());
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(lines_of(m), c.after);
    if (!c.write) continue;
    const hostsim::memo_parts out = memo.parts();
    // A failed write and a write of no lines look the same from outside: counts as they went in
    // and no part in the memo. Only the answer tells them apart.
    if (!c.out) {
      EXPECT_EQ(counts, c.counts);
      EXPECT_TRUE(out.empty());
      continue;
    }
    EXPECT_EQ(counts, counts_of(c.out->coords, c.out->lines));
    EXPECT_EQ(out.at(em::mesh_level_coords::offset), c.out->coord_bytes);
    EXPECT_EQ(values_of<uint32_t>(out.at(em::mesh_level_ends::offset)), c.out->ends);
  }
}

TEST_F(mesh_memo_table, reading_twice_leaves_each_line_once_and_an_empty_path_adds_none) {
  held_mesh_memo m;
  m.set_loaded(true);
  handed_memo memo({{em::mesh_level_coords::offset, level_coords(5)},
                    {em::mesh_level_ends::offset, bytes_of(std::vector<uint32_t>{2, 5})}});
  ASSERT_TRUE(m.read_level_lines(counts_of(5, 2), memo.get()));
  // A read replaces the lines held. If it appended, the count after this second one would be 4.
  ASSERT_TRUE(m.read_level_lines(counts_of(5, 2), memo.get()));
  EXPECT_EQ(m.level_line_count(), 2);

  m.add_level_line(Archi_path());
  EXPECT_EQ(m.level_line_count(), 2);
  m.add_level_point({1, 2, 3});
  EXPECT_EQ(lines_of(m).back(), (line{{1, 2, 3}}));
  EXPECT_TRUE(m.level_lines_valid());

  held_mesh_memo copy_source;
  copy_source.set_loaded(true);
  copy_source.add_level_point({4, 5, 6});
  held_mesh_memo copy(copy_source);
  // Clearing the source after the copy is what shows the copy has points of its own; with shared
  // storage its line would vanish too.
  copy_source.clear_level_lines();
  EXPECT_EQ(lines_of(copy), (std::vector<line>{{{4, 5, 6}}})) << "a deep copy";
  // One line is held, so index 1 is just past the end and gives null.
  EXPECT_EQ(copy.level_line(1), nullptr);
  copy.set_loaded(false);
  EXPECT_EQ(copy.level_line(0), nullptr) << "a load that fails";
}

TEST_F(mesh_memo_table, a_write_without_storage_answers_false) {
  // One point in one line still needs storage for both the coordinates and the ends, so failing
  // the first and then the second allocation also covers a write that stops halfway.
  for (uint64_t nth : {1u, 2u}) {
    SCOPED_TRACE(nth);
    held_mesh_memo m;
    m.set_loaded(true);
    m.add_level_point({1, 1, 1});
    host::element_memo_record memo;
    host::mesh_level_counts_record counts;
    hostsim::memory::fail_allocation(nth);
    EXPECT_FALSE(m.write_level_lines(counts, memo));
    // Releases whatever the write had already put into the record before it failed.
    host_dispose_element_memo(memo.data());
  }
}

}  // namespace
