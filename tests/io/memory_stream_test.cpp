// The memory stream: sizes of the stored forms, growth in steps, loading host data, polygons,
// the other platform's byte order, and reads and growths that fail.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "framework/geometry/path_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/io/memory_stream.h"
#include "hostsim/core/root_memory.h"
#include "product_fixture.h"
#include "stored_bytes.h"

using namespace Archi_frame;

namespace {

// Writes values into an Archi_memory_stream, or loads them from a host handle, and checks what is
// read back. Writes append at the write position and reads advance a position of their own, so
// neither disturbs the other. The buffer starts at 10000 bytes and grows by 5000 when a value does
// not fit. A read past the held bytes or a refused growth marks the stream as failed, after which
// reads give zero or empty and writes add nothing. Handles made for load belong to the fixture,
// which kills them before the base TearDown.
class memory_stream : public iotest::host_test {
 protected:
  // A host handle holding the bytes, released at the end of the test.
  HostHandle handle_of(const std::string& bytes) {
    HostHandle h = BMAllocateHandle(static_cast<int32_t>(bytes.size()), 0, 0);
    // Skipped for empty bytes, so a handle of size 0 is not dereferenced. The fixture stays the
    // owner: load must not release the handle.
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    handles_.push_back(h);
    return h;
  }
  void TearDown() override {
    for (auto& h : handles_) BMKillHandle(&h);
    host_test::TearDown();
  }

 private:
  std::vector<HostHandle> handles_;
};

TEST_F(memory_stream, each_value_takes_its_stored_size) {
  // A text is stored with its zero: 3 + 1 = 4 bytes, or (3 + 1) * 2 = 8 in UTF-16. A point is
  // three doubles, 24. No type is stored with a value, so reads must follow the order of the
  // writes.
  const struct {
    const char* what;
    std::function<void(Archi_memory_stream&)> write;
    uint32_t size;
  } cases[] = {
      {"abc", [](auto& s) { s.write_text("abc"); }, 4},
      {"empty text", [](auto& s) { s.write_text(""); }, 1},
      {"three UTF-16 characters", [](auto& s) { s.write_wide_text(u"abc"); }, 8},
      {"double", [](auto& s) { s.write_double(1.0); }, 8},
      {"short", [](auto& s) { s.write_short(-1); }, 2},
      {"ushort", [](auto& s) { s.write_ushort(1); }, 2},
      {"long", [](auto& s) { s.write_long(-1); }, 4},
      {"ulong", [](auto& s) { s.write_ulong(1); }, 4},
      {"bool", [](auto& s) { s.write_bool(true); }, 1},
      {"char", [](auto& s) { s.write_char('c'); }, 1},
      {"point", [](auto& s) { s.write_point(Archi_point(1, 2, 3)); }, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Archi_memory_stream s;
    EXPECT_EQ(memory_stream_size(s), 0u);
    c.write(s);
    EXPECT_EQ(memory_stream_size(s), c.size);
    EXPECT_EQ(s.free_space(), int32_t(10000 - c.size));
    EXPECT_EQ(s.read_position(), 0u);
  }
}

TEST_F(memory_stream, values_read_back_as_written) {
  Archi_memory_stream s;
  EXPECT_EQ(s.platform(), 'WW');
  s.write_text("abc").write_wide_text(u"\u00e9x").write_double(-2.5).write_short(-7);
  s.write_ushort(65000).write_long(-100000).write_ulong(4000000000u).write_bool(true);
  s.write_char('z').write_point(Archi_point(1.5, -2, 3)).write_text("");
  std::string text, empty = "x";
  std::u16string wide;
  double d = 0;
  int16_t sh = 0;
  uint16_t ush = 0;
  int32_t l = 0;
  uint32_t ul = 0;
  bool b = false;
  char c = 0;
  Archi_point p;
  s.read_text(text).read_wide_text(wide).read_double(d).read_short(sh).read_ushort(ush);
  s.read_long(l).read_ulong(ul).read_bool(b).read_char(c).read_point(p).read_text(empty);
  EXPECT_FALSE(s.failed());
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(wide, u"\u00e9x");
  EXPECT_EQ(d, -2.5);
  EXPECT_EQ(sh, -7);
  EXPECT_EQ(ush, 65000);
  EXPECT_EQ(l, -100000);
  EXPECT_EQ(ul, 4000000000u);
  EXPECT_TRUE(b);
  EXPECT_EQ(c, 'z');
  EXPECT_EQ(p, Archi_point(1.5, -2, 3));
  EXPECT_EQ(empty, "");
  EXPECT_EQ(s.read_position(), memory_stream_size(s)) << "reads leave the write position alone";
  EXPECT_EQ(s.bytes_left(), 0u);
}

TEST_F(memory_stream, grows_in_steps_of_5000) {
  Archi_memory_stream s;
  // Exactly the starting 10000; growth waits for a byte that does not fit. The next write adds one
  // step, and 15000 - 10001 leaves 4999.
  for (int i = 0; i < 10000; ++i) s.write_char('x');
  EXPECT_EQ(s.capacity(), 10000u) << "a buffer filled to its end has not grown";
  EXPECT_EQ(s.free_space(), 0);
  s.write_char('x');
  EXPECT_EQ(s.capacity(), 15000u);
  EXPECT_EQ(s.free_space(), 4999);
  EXPECT_EQ(memory_stream_size(s), 10001u);

  // A text longer than the free space and one step takes as many steps as it needs.
  Archi_memory_stream t;
  // With its zero the text takes 17001 bytes, so 10000 goes to 15000 and on to 20000, leaving
  // 2999.
  t.write_text(std::string(17000, 'y'));
  EXPECT_EQ(t.capacity(), 20000u);
  EXPECT_EQ(t.free_space(), 2999);
  std::string back;
  t.read_text(back);
  EXPECT_EQ(back.size(), 17000u);
  t.grow();
  EXPECT_EQ(t.capacity(), 25000u);
  EXPECT_EQ(t.free_space(), 7999);
}

TEST_F(memory_stream, load_takes_the_handles_bytes_within_the_maximum) {
  const std::string big(12000, 'b');
  Archi_memory_stream s;
  // 12000 bytes need one step. Loaded bytes are there to be read and do not count as written, so
  // the write position is 0.
  s.load(handle_of(big), 'WW', 0);
  EXPECT_EQ(s.capacity(), 15000u);
  EXPECT_EQ(s.write_position(), 0u);
  EXPECT_EQ(s.bytes_left(), 12000u);
  EXPECT_EQ(std::string(s.data(), 12000), big);
  Archi_memory_stream fits;
  fits.load(handle_of(std::string(10000, 'f')), 'WW', 0);
  EXPECT_EQ(fits.capacity(), 10000u) << "bytes that fit the buffer do not grow it";

  // More than the maximum takes nothing at all, not a cut copy: 101 against 100 leaves 0 bytes. A
  // maximum of 0 or less sets no limit. The platform is taken over even when the bytes are not.
  const struct {
    std::size_t size;
    int32_t maximum;
    uint32_t taken;
  } cases[] = {{101, 100, 0}, {100, 100, 100}, {101, 0, 101}, {101, -1, 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    Archi_memory_stream m;
    m.load(handle_of(std::string(c.size, 'm')), 'MM', c.maximum);
    EXPECT_EQ(m.bytes_left(), c.taken);
    EXPECT_EQ(m.platform(), 'MM');
  }
  Archi_memory_stream none;
  none.load(nullptr, 'WW', 0);
  EXPECT_EQ(none.bytes_left(), 0u);
  EXPECT_FALSE(none.failed());
}

TEST_F(memory_stream, data_of_the_other_platform_is_turned) {
  iotest::stored_bytes mac(true);
  mac.i32(-2).u32(0x01020304).f64(2.5).flag(1);
  int16_t sh = 0x0102;
  uint16_t ush = 0xA0B0;
  std::string bytes = mac.str();
  // The shorts are added by hand with the high byte first, 01 02 and a0 b0; unturned, the first
  // would read as 0x0201.
  for (uint16_t v : {uint16_t(sh), ush}) {
    bytes += char(v >> 8);
    bytes += char(v & 0xff);
  }
  Archi_memory_stream s;
  s.load(handle_of(bytes), 'MM', 0);
  int32_t l = 0;
  uint32_t ul = 0;
  double d = 0;
  bool b = false;
  int16_t sh_back = 0;
  uint16_t ush_back = 0;
  s.read_long(l).read_ulong(ul).read_double(d).read_bool(b).read_short(sh_back);
  s.read_ushort(ush_back);
  EXPECT_FALSE(s.failed());
  EXPECT_EQ(l, -2);
  EXPECT_EQ(ul, 0x01020304u);
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(b);
  EXPECT_EQ(sh_back, sh);
  EXPECT_EQ(ush_back, ush);
}

Archi_polygon square_with_triangular_hole() {
  Archi_polygon p;
  p.add_path_point(Archi_path_point(0, 0, 1, 0));
  p.add_path_point(Archi_path_point(4, 0, 1, 0.5));
  p.add_path_point(Archi_path_point(4, 4, 1, 0));
  p.add_path_point(Archi_path_point(0, 4, 1, -0.25));
  auto hole = std::make_unique<Archi_polygon>();
  hole->add_path_point(Archi_path_point(1, 1, 0, 0));
  hole->add_path_point(Archi_path_point(2, 1, 0, 0));
  hole->add_path_point(Archi_path_point(1, 2, 0, 1));
  p.add_hole(std::move(hole));
  return p;
}

void expect_same_vertices(const Archi_polygon& a, const Archi_polygon& b) {
  // Ends the helper, not the calling test, when the counts differ; otherwise the loop could ask
  // for vertices that b does not have. Holes are left to the caller.
  ASSERT_EQ(a.vertex_count(), b.vertex_count());
  for (int32_t i = 0; i < a.vertex_count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.get_vertex(i).x(), b.get_vertex(i).x());
    EXPECT_EQ(a.get_vertex(i).y(), b.get_vertex(i).y());
    EXPECT_EQ(a.get_vertex(i).z(), b.get_vertex(i).z());
    EXPECT_EQ(a.get_vertex(i).angle(), b.get_vertex(i).angle());
  }
}

TEST_F(memory_stream, a_polygon_with_a_hole_round_trips_in_240_bytes) {
  const Archi_polygon p = square_with_triangular_hole();
  Archi_memory_stream s;
  // Seven vertices of four doubles make 224 bytes. Outline and hole each add a vertex count and a
  // hole count of 4 bytes, 16 in all, and 224 + 16 = 240.
  s.write_polygon(p);
  EXPECT_EQ(memory_stream_size(s), 240u);
  Archi_polygon back;
  back.add_path_point(Archi_path_point(9, 9, 9, 0));  // cleared first
  s.read_polygon(back);
  EXPECT_FALSE(s.failed());
  EXPECT_EQ(s.bytes_left(), 0u);
  expect_same_vertices(back, p);
  ASSERT_EQ(back.hole_count(), 1);
  EXPECT_TRUE(back.get_hole(1).is_hole());
  expect_same_vertices(back.get_hole(1), p.get_hole(1));
}

// Bytes after the held ones: a zero, then more. A read that looked past the held bytes would
// find them.
TEST_F(memory_stream, a_read_past_the_held_bytes_fails_and_gives_nothing) {
  struct read_case {
    const char* what;
    std::string held;
    // Each function starts from a value that is not empty, so a read that left its argument alone
    // would answer false here.
    std::function<bool(Archi_memory_stream&)> read_is_empty;
  };
  const read_case cases[] = {
      {"text without its zero", "abc",
       [](auto& s) {
         std::string t = "x";
         s.read_text(t);
         return t.empty();
       }},
      {"UTF-16 text without its zero unit", std::string("a\0b", 3),
       [](auto& s) {
         std::u16string t = u"x";
         s.read_wide_text(t);
         return t.empty();
       }},
      {"long of 3 bytes", "\1\1\1",
       [](auto& s) {
         int32_t v = 9;
         s.read_long(v);
         return v == 0;
       }},
      {"double of 7 bytes", "\1\1\1\1\1\1\1",
       [](auto& s) {
         double v = 9;
         s.read_double(v);
         return v == 0;
       }},
      {"short of 1 byte", "\1",
       [](auto& s) {
         int16_t v = 9;
         s.read_short(v);
         return v == 0;
       }},
      {"bool of no byte", "",
       [](auto& s) {
         bool v = true;
         s.read_bool(v);
         return !v;
       }},
      {"point of 2 doubles", std::string(16, '\1'),
       [](auto& s) {
         Archi_point p(9, 9, 9);
         s.read_point(p);
         return p.z() == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Archi_memory_stream s;
    // These bytes stay in the buffer behind the shorter loaded ones; only the count of held bytes
    // keeps a read from running on into them.
    s.write_text(std::string(40, '\1')).write_text("");
    s.load(handle_of(c.held), 'WW', 0);
    EXPECT_TRUE(c.read_is_empty(s));
    EXPECT_TRUE(s.failed());
  }
  // A UTF-16 text whose zero unit would lie just past the held bytes.
  Archi_memory_stream s;
  // The four zero bytes lie under the two loaded ones, so bytes 2 and 3 look like the missing zero
  // unit.
  s.write_long(0);
  s.load(handle_of("ab"), 'WW', 0);
  std::u16string t = u"x";
  s.read_wide_text(t);
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(s.failed());
}

TEST_F(memory_stream, an_empty_polygon_round_trips_and_what_follows_reads) {
  Archi_memory_stream s;
  s.write_polygon(Archi_polygon()).write_long(7);
  // Starts full, so the zero counts afterwards come from the read; the 7 shows that it took
  // exactly the two counts written.
  Archi_polygon back = square_with_triangular_hole();
  s.read_polygon(back);
  int32_t after = 0;
  s.read_long(after);
  EXPECT_FALSE(s.failed());
  EXPECT_EQ(back.vertex_count(), 0);
  EXPECT_EQ(back.hole_count(), 0);
  EXPECT_EQ(after, 7);
}

TEST_F(memory_stream, a_failed_stream_reads_zero_from_then_on) {
  Archi_memory_stream s;
  s.load(handle_of(std::string("\7\0\0\0", 4)), 'WW', 0);
  double d = 1;
  s.read_double(d);
  EXPECT_TRUE(s.failed());
  int32_t l = 1;
  s.read_long(l);
  EXPECT_EQ(l, 0) << "the four bytes held are not read after the failure";
}

TEST_F(memory_stream, damaged_polygons_fail_and_leave_the_target_empty) {
  // A polygon is a vertex count, its vertices of 32 bytes, a hole count and the holes in the same
  // form, whose own hole count must be 0. Two vertices need 64 bytes where 24 are held. 0x7fffffff
  // * 32 wraps to -32 in 32 bits, so the count must not be checked by such a product. Five holes
  // need at least 8 bytes each, and 8 are left.
  const struct {
    const char* what;
    iotest::stored_bytes bytes;
  } cases[] = {
      {"vertex count beyond the bytes", iotest::stored_bytes().i32(2).f64(0).f64(0).f64(0)},
      {"negative vertex count", iotest::stored_bytes().i32(-1).i32(0)},
      {"huge vertex count", iotest::stored_bytes().i32(0x7fffffff).i32(0)},
      {"no hole count", iotest::stored_bytes().i32(0)},
      {"hole count beyond the bytes", iotest::stored_bytes().i32(0).i32(5).i32(0).i32(0)},
      {"a hole with holes", iotest::stored_bytes().i32(0).i32(1).i32(0).i32(1).i32(0).i32(0)},
      // An outline of one vertex whose hole is damaged: the outline goes with it.
      {"a hole's vertex count beyond the bytes",
       iotest::stored_bytes().i32(1).f64(1).f64(2).f64(0).f64(0).i32(1).i32(5).i32(0)},
      {"a hole with holes after a vertex",
       iotest::stored_bytes().i32(1).f64(1).f64(2).f64(0).f64(0).i32(1).i32(0).i32(1).i32(0).i32(
           0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Archi_memory_stream s;
    s.load(handle_of(c.bytes.str()), 'WW', 0);
    Archi_polygon target = square_with_triangular_hole();
    s.read_polygon(target);
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(target.vertex_count(), 0);
    EXPECT_EQ(target.hole_count(), 0);
  }
}

TEST_F(memory_stream, a_growth_the_host_refuses_writes_nothing_and_fails_the_stream) {
  Archi_memory_stream s;
  // 9990 characters and the zero take 9991 bytes and leave 9; the next text needs 21 and so has to
  // grow.
  s.write_text(std::string(9990, 'a'));
  hostsim::root_memory::fail_call("HostRoot_realloc", 1);
  s.write_text(std::string(20, 'b'));
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(memory_stream_size(s), 9991u);
  EXPECT_EQ(s.capacity(), 10000u);
  s.write_char('c');  // would fit, but the stream has lost a value
  EXPECT_EQ(memory_stream_size(s), 9991u);

  // A text that would fit without its terminator is not begun either.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "UTF-16" : "8-bit");
    Archi_memory_stream t;
    // Leaves 10 bytes: ten characters, or five of UTF-16, fit exactly, but 11 or 12 are needed
    // with the zero. Room is made for the whole text before its first character.
    t.write_text(std::string(9989, 'a'));
    hostsim::root_memory::fail_call("HostRoot_realloc", 1);
    if (wide)
      t.write_wide_text(u"12345");
    else
      t.write_text(std::string(10, 'b'));
    EXPECT_TRUE(t.failed());
    EXPECT_EQ(memory_stream_size(t), 9990u);
  }

  // Refused in the constructor, so the stream has no buffer and is failed from the start; a later
  // load does not revive it.
  hostsim::root_memory::fail_call("HostRoot_malloc", 1);
  Archi_memory_stream none;
  EXPECT_TRUE(none.failed());
  none.write_text("abc");
  EXPECT_EQ(memory_stream_size(none), 0u);
  none.load(handle_of("abc"), 'WW', 0);
  EXPECT_EQ(none.bytes_left(), 0u);
}

TEST_F(memory_stream, a_released_stream_keeps_its_size_and_holds_nothing) {
  Archi_memory_stream s;
  s.write_text("abc");
  memory_stream_free(s);
  // The size, 3 + 1, can still be asked after the release; reads then give nothing and writes are
  // dropped.
  EXPECT_EQ(memory_stream_size(s), 4u);
  EXPECT_EQ(s.bytes_left(), 0u);
  std::string t = "x";
  s.read_text(t).write_text("more");
  EXPECT_EQ(t, "");
  EXPECT_EQ(memory_stream_size(s), 4u);
}

}  // namespace
