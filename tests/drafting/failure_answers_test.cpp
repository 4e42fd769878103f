// A zone's memo is its outline, its stamp's parameters and its gables together: a fill that
// cannot write one of them fails whole (a new zone is then not created, a stored one is written
// with the host's own memo), and a stored zone's gables come through a read and a fill
// unchanged.
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "framework/drafting/zone.h"
#include "framework/geometry/polygon.h"
#include "hostsim/core/memory.h"
#include "joinery_fixture.h"
#include "kit/outline_memo.h"

namespace joinery_test {
namespace {

namespace zn = host::zone;
namespace pc = host::polygon_counts;
namespace em = host::element_memo;

// Gives the zone stamp one parameter, so that the parameter part of the memo has something to
// write, and supplies a stamp record and a room of 3 by 2.
class failure_answers_zones : public joinery_fixture {
 protected:
  void SetUp() override {
    joinery_fixture::SetUp();
    hostsim::library::find(zone_stamp_part)->parameters = {
        parameter(length_code, "stamp_size", 1.0)};
  }
  static host::libpart_record stamp() {
    host::libpart_record part;
    part.set<host::libpart::library_index>(zone_stamp_part);
    return part;
  }
  static Archi_polygon room() {
    Archi_polygon p;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 2.0}, {0.0, 2.0}})
      p.add_vertex(Archi_point(x, y, 0));
    return p;
  }
};

TEST_F(failure_answers_zones, every_allocation_a_fill_cannot_have_fails_the_fill) {
  Archi_zone z(stamp());
  z.set_polygon(room());
  // Loading beforehand keeps its allocations out of the count, which then covers the fill alone.
  ASSERT_TRUE(z.memo_load());
  const uint64_t before = hostsim::memory::allocation_count();
  host::element_memo_record memo;
  ASSERT_TRUE(z.memo_fill(memo));
  // A successful fill is measured first, and its number of allocations sets how many rounds the
  // loop makes, so a fill that later allocates more is still covered in full.
  const uint64_t allocations = hostsim::memory::allocation_count() - before;
  host_dispose_element_memo(memo.data());
  ASSERT_GE(allocations, 3u) << "outline, parameters and gables";
  for (uint64_t n = 1; n <= allocations; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    host::element_memo_record failed;
    // Counting starts here, so n = 1 fails the first allocation of this fill. The 0 afterwards
    // disarms the failure before anything else allocates.
    hostsim::memory::fail_allocation(n);
    EXPECT_FALSE(z.memo_fill(failed));
    hostsim::memory::fail_allocation(0);
    // A failed fill may already have written some parts, so the memo is disposed of in this case
    // too.
    host_dispose_element_memo(failed.data());
  }
}

TEST_F(failure_answers_zones, a_stored_zones_gables_come_through_a_read_and_a_fill) {
  host::element_record r = store().defaults(zn::type, 0);
  testkit::outline_arrays a;
  a.contour({{2, 1}, {8, 1}, {8, 5}, {2, 5}});
  host::polygon_counts_record c;
  c.set<pc::coords>(a.n());
  c.set<pc::contours>(a.contours());
  // The zone record embeds its polygon counts, and they have to match the outline arrays put in
  // the memo.
  std::memcpy(r.data() + zn::counts_offset, c.data(), c.size);
  hostsim::memo_parts parts = testkit::to_parts(a);
  // Default parts are laid over the outline, and the gables are set after them, so the test's own
  // gables win over any default ones.
  for (auto& [offset, bytes] : store().default_memo(zn::type, 0)) parts[offset] = bytes;
  std::vector<unsigned char> gables(2 * host::gable::size);
  // The pattern repeats every 251 bytes, which is no power of two, so bytes shifted by 4, 8 or 256
  // would show up in the comparison.
  for (std::size_t i = 0; i < gables.size(); ++i) gables[i] = static_cast<unsigned char>(i % 251);
  parts[em::gables::offset] = gables;
  const hostsim::stored_element& e = store().add(r, parts);

  Archi_zone z(e.record.full(), &plan(), nullptr);
  ASSERT_TRUE(z.memo_read());
  EXPECT_EQ(z.gables().size(), 2u);
  host::element_memo_record memo;
  ASSERT_TRUE(z.memo_fill(memo));
  HostHandle written = memo.get<em::gables>();
  ASSERT_NE(written, nullptr);
  // The size is asserted before the bytes are compared, because the next line reads that many
  // bytes from the handle.
  ASSERT_EQ(BMGetHandleSize(written), int32_t(gables.size()));
  EXPECT_EQ(std::vector<unsigned char>(*written, *written + gables.size()), gables);
  host_dispose_element_memo(memo.data());
}

}  // namespace
}  // namespace joinery_test
