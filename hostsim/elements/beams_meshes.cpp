/*
 * Fills starting values into beam and mesh records, and brings a mesh record's counts in line with
 * its memo. Both entry points look at the type and leave other elements alone. The counts are
 * computed only when derive_mesh_counts is called, so it has to run again after the memo parts
 * change.
 */
#include "hostsim/elements/beams_meshes.h"

#include <algorithm>
#include <cstring>

#include "host/beam_records.h"
#include "host/mesh_records.h"
#include "host/outline_records.h"
#include "hostsim/elements/outlines.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace em = hostsim::layout::element_memo;

// Counts whole entries; a missing part counts 0. With 8-byte entries, 20 bytes make 2.
int32_t entries(const memo_parts& memo, std::size_t offset, std::size_t entry) {
  auto it = memo.find(offset);
  return it == memo.end() ? 0 : int32_t(it->second.size() / entry);
}

// Copies the terminator too and checks no length, so the field needs room for it: 4 bytes for
// "B-1".
void put_id(host::element_record& r, std::size_t offset, const char* id) {
  std::memcpy(r.data() + offset, id, std::strlen(id) + 1);
}

void beam_defaults(host::element_record& r) {
  namespace bm = hostsim::layout::beam;
  r.set<bm::pen_1>(1);
  r.set<bm::line_type_1>(1);
  r.set<bm::pen_2>(2);
  r.set<bm::line_type_2>(1);
  r.set<bm::pen_3>(3);
  r.set<bm::pen_4>(4);
  r.set<bm::pen_5>(5);
  r.set<bm::fill>(1);
  r.set<bm::material_4>(1);
  r.set<bm::material_2>(1);
  r.set<bm::material_5>(1);
  r.set<bm::material_1>(1);
  r.set<bm::material_3>(1);
  r.set<bm::line_type_3>(1);
  r.set<bm::height>(0.5);
  r.set<bm::width>(0.3);
  put_id(r, bm::id::offset, "B-1");
  // Gives the default beam a real length, 5 along x.
  r.set<bm::begin_x>(0.0);
  r.set<bm::begin_y>(0.0);
  r.set<bm::end_x>(5.0);
  r.set<bm::end_y>(0.0);
}

void mesh_defaults(host::element_record& r) {
  namespace ms = hostsim::layout::mesh;
  r.set<ms::pen_1>(1);
  r.set<ms::pen_2>(2);
  r.set<ms::line_type>(1);
  r.set<ms::fill>(1);
  r.set<ms::pen_3>(3);
  r.set<ms::pen_4>(4);
  r.set<ms::pen_5>(5);
  r.set<ms::material_1>(1);
  r.set<ms::material_2>(1);
  r.set<ms::material_3>(1);
  put_id(r, ms::id::offset, "M-1");
}

}  // namespace

void beam_mesh_defaults(host::element_record& r) {
  const uint32_t type = r.get<hostsim::layout::element_header::type>();
  if (type == host::beam::type) beam_defaults(r);
  if (type == host::mesh::type) mesh_defaults(r);
}

void derive_mesh_counts(stored_element& e) {
  if (e.type() != host::mesh::type) return;
  namespace lc = hostsim::layout::mesh_level_counts;
  // A working copy: nothing reaches the element until it is assigned back at the end.
  host::element_record r = e.record.full();
  put_polygon_counts(r, e.memo, hostsim::layout::mesh::counts::offset);
  host::mesh_level_counts_record levels;
  levels.set<lc::coords>(
      entries(e.memo, em::mesh_level_coords::offset, hostsim::layout::mesh_level_coord::size));
  // Level ends are 4 bytes each, so a part of 12 bytes means 3 lines.
  levels.set<lc::lines>(entries(e.memo, em::mesh_level_ends::offset, 4));
  std::memcpy(r.data() + hostsim::layout::mesh::level_counts::offset, levels.data(), levels.size);
  e.record = r;
}

}  // namespace hostsim
