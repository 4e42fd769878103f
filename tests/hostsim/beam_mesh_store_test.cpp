// Beams, meshes and the drafting memos in the simulated element store: a mesh's outline and
// level counts are derived from the memo it holds after every create and change, a cut line
// written as coordinates is handed out as the plain block at 192, and the default beams and
// meshes carry every field the add-on reads.
#include <gmock/gmock.h>

#include "host/beam_records.h"
#include "host/lib/memory.h"
#include "host/mesh_records.h"
#include "hostsim/elements/beams_meshes.h"
#include "hostsim/elements/drafting_parts.h"
#include "hostsim/elements/outlines.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace testkit;
namespace eh = host::element_header;
namespace ms = host::mesh;
namespace lc = host::mesh_level_counts;

class mesh_element_simulated_host : public element_fixture {};

// Reads the level counts out of a mesh record, where they sit at a fixed offset.
host::mesh_level_counts_record level_counts_at(const host::element_record& r) {
  return host::mesh_level_counts_record(r.data() + ms::level_counts_offset);
}

TEST_F(mesh_element_simulated_host, outline_and_level_counts_follow_the_stored_memo) {
  hostsim::memo_parts parts = to_parts(outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}}));
  // 101 bytes are three whole entries of 32 and 5 left over. The remainder must not count, so the
  // host reports 3 coordinates.
  parts[em::mesh_level_coords::offset] = std::vector<unsigned char>(3 * 32 + 5, 0);
  // One entry for each level line, so two lines.
  parts[em::mesh_level_ends::offset] = bytes_of(std::vector<uint32_t>{1, 3});
  // The add-on's record says otherwise: the host's counts describe its memo (whole entries).
  host::element_record r;
  r.set<eh::type>(ms::type);
  // Deliberately wrong counts, as is the 50 below. If the host kept what the record says, the
  // checks after the create would see these instead of 4, 1, 0 and 3, 2.
  std::memcpy(r.data() + ms::counts_offset, counts_of(99, 7, 3).data(), 24);
  r.set<host::field<int32_t, ms::level_counts_offset>>(50);
  {
    handed_memo m(parts);
    ASSERT_EQ(host_element_create(r.data(), m.get().data()), host::no_error);
  }
  // Three corners give four coordinates here, and the four corners used further down give five.
  EXPECT_EQ(host::polygon_counts_record(r.data() + ms::counts_offset), counts_of(4, 1, 0));
  EXPECT_EQ(level_counts_at(r).get<lc::coords>(), 3);
  EXPECT_EQ(level_counts_at(r).get<lc::lines>(), 2);

  // A change of the outline keeps the level lines the memo does not hold, and their counts.
  const host::guid g = r.get<eh::guid>();
  // The mask always names both the outline and the level lines, although each call supplies just
  // one of them. The part left out of the memo must survive the change.
  auto change = [&](const hostsim::memo_parts& given) {
    handed_memo m(given);
    ASSERT_EQ(host_element_change(r.data(), nullptr, m.get().data(),
                                  hostsim::outline_bits::outline | hostsim::mesh_bits::level_lines,
                                  false),
              host::no_error);
  };
  change(to_parts(outline_arrays().contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}})));
  host::element_record stored = store().find(g)->record.full();
  EXPECT_EQ(host::polygon_counts_record(stored.data() + ms::counts_offset), counts_of(5, 1, 0));
  EXPECT_EQ(level_counts_at(stored).get<lc::coords>(), 3);
  EXPECT_EQ(level_counts_at(stored).get<lc::lines>(), 2);

  // New level parts are counted again.
  change({{em::mesh_level_coords::offset, std::vector<unsigned char>(32, 0)},
          {em::mesh_level_ends::offset, bytes_of(std::vector<uint32_t>{1})}});
  // stored is a copy, so it has to be fetched again after each change. One 32-byte coordinate and
  // one line end now give counts of 1 and 1, and the outline keeps its five.
  stored = store().find(g)->record.full();
  EXPECT_EQ(level_counts_at(stored).get<lc::coords>(), 1);
  EXPECT_EQ(level_counts_at(stored).get<lc::lines>(), 1);
  EXPECT_EQ(host::polygon_counts_record(stored.data() + ms::counts_offset), counts_of(5, 1, 0));
}

TEST_F(mesh_element_simulated_host, a_cut_line_is_handed_out_as_a_plain_block) {
  // Two points of two doubles, 32 bytes in all.
  const std::vector<std::array<double, 2>> line = {{1, 2}, {3, 4}};
  for (uint32_t type : {25u, 33u, 20u}) {
    SCOPED_TRACE(type);
    host::element_record r;
    r.set<eh::type>(type);
    {
      // The points go in as coordinates, and the request below asks for them under the cut line
      // bit.
      handed_memo m({{em::coords::offset, bytes_of(line)}});
      ASSERT_EQ(host_element_create(r.data(), m.get().data()), host::no_error);
    }
    const host::guid g = r.get<eh::guid>();
    host::element_memo_record memo;
    ASSERT_EQ(host_element_get_memo(g.bytes.data(), memo.data(), hostsim::drafting_bits::cut_line),
              host::no_error);
    char* block = memo.get<em::cut_line>();
    // Type 20 gets the same coordinates as the other two, so the null shows that the block depends
    // on the element's type and not on the memo alone.
    if (type == 20) {
      EXPECT_EQ(block, nullptr) << "a polyline has no cut line";
    } else {
      ASSERT_NE(block, nullptr);
      // The cut line is a plain pointer, not a handle, so its size comes from BMGetPtrSize. It is
      // asserted first because the copy below reads 32 bytes.
      ASSERT_EQ(BMGetPtrSize(block), 32);
      double xy[4];
      std::memcpy(xy, block, sizeof xy);
      EXPECT_EQ(std::vector<double>(xy, xy + 4), (std::vector<double>{1, 2, 3, 4}));
    }
    host_dispose_element_memo(memo.data());
    // Disposing also clears the field, so the memo keeps no pointer to released memory.
    EXPECT_EQ(memo.get<em::cut_line>(), nullptr);
  }
}

TEST_F(mesh_element_simulated_host, default_beams_and_meshes_carry_their_fields) {
  // Only the type is set; everything checked below has to come from the host's defaults.
  host::element_record beam, mesh;
  beam.set<eh::type>(host::beam::type);
  mesh.set<eh::type>(ms::type);
  ASSERT_EQ(host_element_get_defaults(beam.data(), nullptr), host::no_error);
  ASSERT_EQ(host_element_get_defaults(mesh.data(), nullptr), host::no_error);
  EXPECT_EQ(beam.get<host::beam::pen_5>(), 5);
  EXPECT_EQ(beam.get<host::beam::line_type_3>(), 1);
  EXPECT_GT(beam.get<host::beam::height>(), 0.0);
  EXPECT_GT(beam.get<host::beam::width>(), 0.0);
  // A default beam whose two ends share an x would fail here.
  EXPECT_NE(beam.get<host::beam::end_x>(), beam.get<host::beam::begin_x>()) << "a length";
  // The id is text inside the record itself, read in place up to its terminator.
  EXPECT_STREQ(reinterpret_cast<const char*>(beam.data() + host::beam::id_offset), "B-1");
  EXPECT_EQ(mesh.get<ms::pen_5>(), 5);
  EXPECT_EQ(mesh.get<ms::fill>(), 1);
  EXPECT_EQ(mesh.get<ms::material_3>(), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(mesh.data() + ms::id_offset), "M-1");
  // The default mesh starts without level lines.
  EXPECT_EQ(level_counts_at(mesh).get<lc::lines>(), 0);
}

}  // namespace
