/*
 * Builds coverings from slabs, either from a slab the host holds or from a temporary slab record
 * made out of a drawn polygon. Both ways meet in slab_write_parameters, which orients the
 * contours, copies the slab's attributes, moves the outline into a frame given by its first two
 * points and passes the covering to store_covering. The order matters there, as the contour
 * direction decides the second point and the move overwrites the coordinates the placement needs.
 * Linked coverings come back through slab_rebuild, while a drawn one is written once.
 */
#include "Src/coverings/plates/slab_covering.h"

#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/engine/covering_store.h"
#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/plates/covering_outline.h"
#include "Src/coverings/plates/drawn_input.h"
#include "framework/elements/memo_release.h"
#include "host/forwarders.h"
#include "host/input_records.h"
#include "host/slab_roof_fields.h"
#include "host/slab_roof_records.h"

namespace coverings {
namespace {

namespace eh = host::element_header;
namespace pf = host::plate_fields;
namespace sf = host::slab_fields;

constexpr int16_t first_point_prompt = 6;
constexpr int16_t polygon_prompt = 7;
// Polyline mode lets the user leave the outline open, which is why the open byte is looked at
// after the input.
constexpr int32_t slab_polygon_mode = host::polygon_input::polyline_mode;

const covering_command& slab_command() {
  // Built once, on first use; the slab's settings parameter, link kind and callbacks are all that
  // run_covering_command gets from this side.
  static const covering_command command{covering_kind::slab,
                                        "ac_slab_side",
                                        0.0,
                                        false,
                                        host::plate_neigs::slab_first,
                                        host::plate_neigs::slab_last,
                                        slab_link,
                                        &slab_rebuild,
                                        &slab_place_covering};
  return command;
}

}  // namespace

int32_t slab_coverings_command() { return run_covering_command(slab_command()); }

void slab_place_covering(host::element_record& settings, host::element_memo_record& memo) {
  plan_point first;
  // Only the prompt is given, so both request bytes stay 0 and no slope cursors are set.
  if (!ask_point({first_point_prompt}, first)) return;
  drawn_polyline drawn;
  if (!ask_polyline(polygon_prompt, slab_polygon_mode, first, drawn)) {
    drawn.release();
    return;
  }
  // A closed outline of three points is a line there and back: kept as the open line.
  int32_t count = drawn.count;
  if (count == 3 && drawn.open == 0) {
    count = 2;
    drawn.open = 1;
  }
  host::element_record slab;
  slab.set<eh::type>(host::slab::type);
  // Thickness, level, materials and pens come from the slab defaults, as the user draws nothing
  // but the outline. No memo is asked for, because the polygon is built below.
  host_element_get_defaults(slab.data(), nullptr);
  host::element_memo_record outline;
  if (make_polygon_memo(count, drawn.coords, drawn.arc_count, drawn.arcs, outline.data())) {
    // Uses the shortened count, the same one the polygon memo was made with, so that record and
    // memo agree.
    write_counts(slab.data(), sf::counts_offset, {count, 1, drawn.arc_count});
    host::guid covering;
    uint32_t index = 0;
    slab_write_parameters(settings, memo, slab, outline, covering, index, true, false, nullptr,
                          nullptr);
  }
  // Runs whether or not the polygon could be made, and only after the writer is done with the
  // outline.
  Archi_frame::release_memo(outline);
  drawn.release();
}

int32_t slab_rebuild(const host::guid& slab, bool, host::guid& covering, uint32_t& index,
                     host::element_record& record, host::element_memo_record& memo, bool create,
                     bool move, const host::element_record* label,
                     const host::element_memo_record* label_memo) {
  // The side has no influence on the parameters and is not passed on.
  return rebuild_from_host(&slab_write_parameters, slab, covering, index, record, memo, create,
                           move, label, label_memo);
}

int32_t slab_write_parameters(host::element_record& covering, host::element_memo_record& memo,
                              const host::element_record& slab,
                              host::element_memo_record& slab_memo, host::guid& out,
                              uint32_t& index, bool create, bool move,
                              const host::element_record* label,
                              const host::element_memo_record* label_memo) {
  // An early return thus leaves an empty guid and index 0 rather than values from an earlier call.
  out = {};
  index = 0;
  // The covering's old placement has to be read before storing, since the request carries both old
  // and new.
  const placement before = placement_of(covering);
  const polygon_counts counts = read_counts(slab.data(), sf::counts_offset);
  // Must precede the reading of the first two points: reversing a contour changes which point
  // comes second, and with it the frame and the angle.
  orient_contours(counts.contours, counts.arcs, slab_memo.data());

  void* m = memo.data();
  {
    // Confined to this block, so it is gone before the outline is written and the covering stored.
    const parameter_names names(memo.get<host::element_memo::parameters>());
    set_memo_param(m, "ac_accessory_debug", 0);
    set_memo_param(m, "ac_thickness", slab.get<sf::thickness>());
    set_memo_param(m, "ac_top_mat", slab.get<pf::top_material>());
    set_memo_param(m, "ac_bottom_mat", slab.get<pf::bottom_material>());
    set_memo_param(m, "ac_side_mat", slab.get<pf::side_material>());
    set_memo_param(m, "ac_slab_pen", slab.get<pf::element_pen>());
    set_memo_param(m, "ac_cont_pen", slab.get<pf::contour_pen>());
    set_memo_param(m, "ac_back_pen", slab.get<pf::background_pen>());
    set_memo_param(m, "ac_fill_pen", slab.get<pf::fill_pen>());
    set_memo_param(m, "ac_fill_type", slab.get<pf::fill_type>());
    set_memo_param(m, "ac_line_type", slab.get<pf::line_type>());
  }

  const memo_polygon polygon(slab_memo.data());
  plan_point p1, p2;
  // Read before the outline is written, because that call moves the points in place. Afterwards
  // the first point would be (0, 0) and the covering would land at the plan's origin.
  polygon.coord(1, p1);
  polygon.coord(2, p2);
  // The first edge becomes the x axis: with points (2, 1) and (2, 5) the second one moves to (4,
  // 0), and the placement's angle is a quarter turn.
  if (!write_outline_parameters(p1, {p2.x - p1.x, p2.y - p1.y}, counts, slab_memo.data(), m))
    return 0;

  // Origin and angle repeat the frame used for the outline; if one changes without the other, the
  // covering no longer lies over its slab.
  const placement now{slab.get<eh::story>(), slab.get<sf::level>(), p1.x, p1.y,
                      covering_angle(p1, p2)};
  const store_request request{covering, memo,      slab.get<eh::guid>(), now, before, create, move,
                              label,    label_memo};
  store_covering(request, out, index);
  return 0;
}

int32_t slab_on_element_event(const Archi_frame::Archi_element_event& event) {
  // Passes the slab's link kind, its batch copies and the rebuild callback to the engine that
  // serves roofs as well.
  return links_on_element_event(slab_link, batch_copies(slab_link), &slab_rebuild, event);
}

int32_t slab_upgrade_object(const host::guid* slab, bool side, host::element_record& covering,
                            host::element_memo_record& memo) {
  // The engine takes the guid by reference, so a null pointer has to be turned away here.
  if (!slab) return -1111;
  return link_covering(slab_link, *slab, side, covering, memo, &slab_rebuild);
}

}  // namespace coverings
