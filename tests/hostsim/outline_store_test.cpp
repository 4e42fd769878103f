// Slabs and roofs in the simulated element store: the polygon counts the host hands out are
// derived from the memo it holds after every create and change, the roof's edges travel as a
// part of their own, and the default settings carry plausible fields.
#include <gmock/gmock.h>

#include "host/outline_records.h"
#include "host/slab_roof_records.h"
#include "hostsim/elements/outlines.h"
#include "hostsim/records/layouts.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace testkit;
namespace eh = host::element_header;

// Sends slab and roof records with outline memos through the host's create and change calls, then
// compares the counts in the caller's record and in the stored element. Counts are read at a byte
// offset given by the caller, so the same steps run for both types. Seeding puts an element into
// the store without those calls, which gives the tests a path where nothing is derived. The
// remaining tests read memo parts and default settings back through the host.
host::polygon_counts_record counts_at(const host::element_record& r, std::size_t offset) {
  return host::polygon_counts_record(r.data() + offset);
}

class slab_element_simulated_host : public element_fixture {};

TEST_F(slab_element_simulated_host, counts_follow_the_stored_memo) {
  struct kind {
    uint32_t type;
    std::size_t counts;
  };
  // The type and the offset of its counts travel together, so a roof is never read at the slab's
  // offset.
  for (const kind k : {kind{host::slab::type, host::slab::counts_offset},
                       kind{host::roof::type, host::roof::counts_offset}}) {
    SCOPED_TRACE(k.type);
    // Each contour counts one point more than it lists, so two triangles give 4 + 4 = 8 points in
    // 2 contours; the single arc set below makes the expected counts 8, 2, 1.
    outline_arrays a =
        outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}}).contour({{1, 1}, {2, 1}, {2, 2}});
    a.arcs = {{1, 2, 0.5}};
    // The add-on's record says otherwise: the host's counts describe its memo.
    host::element_record r;
    r.set<eh::type>(k.type);
    // All three numbers differ from 8, 2, 1, so any count taken over from the caller would show.
    std::memcpy(r.data() + k.counts, counts_of(99, 7, 3).data(), 24);
    {
      // The memo goes out of scope before the store is read, so the checks below rest on what the
      // host kept.
      handed_memo m(a);
      ASSERT_EQ(host_element_create(r.data(), m.get().data()), host::no_error);
    }
    EXPECT_EQ(counts_at(r, k.counts), counts_of(8, 2, 1)) << "written back";
    const host::guid g = r.get<eh::guid>();
    EXPECT_EQ(counts_at(store().find(g)->record, k.counts), counts_of(8, 2, 1));

    // A change of the outline's parts derives them again; one without them keeps them.
    const outline_arrays b = outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    {
      // Four listed points count as 5 in one contour, and the earlier second contour and arc must
      // be gone: 5, 1, 0.
      handed_memo m(b);
      ASSERT_EQ(host_element_change(r.data(), nullptr, m.get().data(),
                                    hostsim::outline_bits::outline, false),
                host::no_error);
    }
    EXPECT_EQ(counts_at(store().find(g)->record, k.counts), counts_of(5, 1, 0));
    // The record now claims 42 points, but no memo and no part bits are passed, so the stored 5
    // must stay.
    std::memcpy(r.data() + k.counts, counts_of(42, 1, 0).data(), 24);
    ASSERT_EQ(host_element_change(r.data(), nullptr, nullptr, 0, false), host::no_error);
    EXPECT_EQ(counts_at(store().find(g)->record, k.counts), counts_of(5, 1, 0));

    // Several at once, too.
    host::element_header_record header(r.data());
    // The headers travel in a handle that holds a single header here, matching the count of 1 in
    // the call. The test made the handle and releases it after the call.
    HostHandle headers = BMAllocateHandle(int32_t(eh::size), 0, 0);
    std::memcpy(*headers, header.data(), eh::size);
    ASSERT_EQ(host_element_change_several(headers, 1, r.data(), nullptr, nullptr), host::no_error);
    BMKillHandle(&headers);
    EXPECT_EQ(counts_at(store().find(g)->record, k.counts), counts_of(5, 1, 0));
  }
}

TEST_F(slab_element_simulated_host, a_seeded_element_keeps_its_record_verbatim) {
  host::element_record r;
  // Deriving from the triangle below would give 4, 1, 0, so finding 9, 2, 4 shows that seeding
  // skips that step.
  std::memcpy(r.data() + host::slab::counts_offset, counts_of(9, 2, 4).data(), 24);
  const auto& e =
      seed(host::slab::type, r, to_parts(outline_arrays().contour({{0, 0}, {1, 0}, {1, 1}})));
  EXPECT_EQ(counts_at(e.record, host::slab::counts_offset), counts_of(9, 2, 4));
}

TEST_F(slab_element_simulated_host, roof_edges_are_a_part_of_their_own) {
  outline_arrays a = outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}});
  // The edge data is compared as plain bytes only; the 48 equal values have no meaning for the
  // test.
  a.edges = std::vector<unsigned char>(48, 0x21);
  const auto& e = seed(host::roof::type, {}, to_parts(a));
  const host::guid g = e.guid();
  // Separate memos, so edges fetched with all parts cannot show up in the answer for the outline
  // alone.
  handed_memo all, outline;
  ASSERT_EQ(host_element_get_memo(g.bytes.data(), all.get().data(), host::element_memo::all_parts),
            host::no_error);
  EXPECT_EQ(all.arrays().edges, a.edges);
  ASSERT_EQ(
      host_element_get_memo(g.bytes.data(), outline.get().data(), hostsim::outline_bits::outline),
      host::no_error);
  // Without their bit the edges are absent, not merely empty, while the coordinates still arrive.
  EXPECT_FALSE(outline.arrays().edges.has_value());
  EXPECT_EQ(outline.arrays().coords, a.coords);
}

TEST_F(slab_element_simulated_host, defaults_carry_plausible_fields) {
  // Only the type is set before the call, so it alone tells the host which defaults to fill in.
  host::element_record slab, roof;
  slab.set<eh::type>(host::slab::type);
  roof.set<eh::type>(host::roof::type);
  ASSERT_EQ(host_element_get_defaults(slab.data(), nullptr), host::no_error);
  ASSERT_EQ(host_element_get_defaults(roof.data(), nullptr), host::no_error);
  EXPECT_GT(slab.get<host::slab::height>(), 0.0);
  EXPECT_EQ(slab.get<host::slab::normal_flag>(), 0);
  EXPECT_GT(roof.get<host::roof::pitch>(), 0.0);
  // Different x values at the two ends are enough to rule out a line of zero length.
  EXPECT_NE(roof.get<host::roof::end_x>(), roof.get<host::roof::begin_x>()) << "a pivot line";
  // The same field accessors read both records, so slab and roof must keep these fields at the
  // same offsets.
  for (const auto* r : {&slab, &roof}) {
    EXPECT_EQ(r->get<host::plate::pen_1>(), 1);
    EXPECT_EQ(r->get<hostsim::layout::slab::line_type>(), 1) << "the solid line";
    EXPECT_EQ(r->get<host::plate::fill>(), 1);
    EXPECT_EQ(r->get<host::plate::material_3>(), 1);
    EXPECT_EQ(r->get<eh::layer>(), 1);
  }
}

}  // namespace
