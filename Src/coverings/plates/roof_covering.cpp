/*
 * Builds coverings from roofs, either from a roof the host holds or from a temporary roof record
 * assembled out of the user's drawing. Both ways end in roof_write_parameters, which orients the
 * contours, writes the parameters into the covering's memo, moves the outline into the pivot
 * line's frame and hands the result to store_covering. The command, the event handler and the
 * upgrade entry pass roof_link and the rebuild callback to the shared engine. A drawn roof goes
 * straight to the writer, so it gets no link here.
 */
#include "Src/coverings/plates/roof_covering.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/engine/covering_store.h"
#include "Src/coverings/engine/header_list.h"
#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/engine/report_lines.h"
#include "Src/coverings/plates/covering_outline.h"
#include "Src/coverings/plates/drawn_input.h"
#include "framework/elements/memo_release.h"
#include "host/quiet_call.h"
#include "host/forwarders.h"
#include "host/slab_roof_fields.h"
#include "host/slab_roof_records.h"

namespace coverings {
namespace {

namespace eh = host::element_header;
namespace pf = host::plate_fields;
namespace rf = host::roof_fields;
namespace lf = host::line_fields;

constexpr int16_t outline_first_prompt = 1;
constexpr int16_t outline_prompt = 2;
constexpr int16_t slope_prompt = 3;
constexpr int16_t pivot_first_prompt = 4;
constexpr int16_t pivot_end_prompt = 5;
constexpr int32_t roof_polygon_mode = 0;

const covering_command& roof_command() {
  // Built on the first call and shared afterwards; it ties the roof's settings parameter, link
  // kind and two callbacks together for run_covering_command.
  static const covering_command command{covering_kind::roof,
                                        "ac_roof_type",
                                        1.0,
                                        true,
                                        host::plate_neigs::roof_first,
                                        host::plate_neigs::roof_last,
                                        roof_link,
                                        &roof_rebuild,
                                        &roof_place_covering};
  return command;
}

// Strict comparison: values exactly 1e-5 apart count as different.
bool within(double a, double b) { return std::fabs(a - b) < 1e-5; }

// The pivot line shown while the user picks the slope and draws the outline.
class temporary_line {
 public:
  temporary_line() = default;
  temporary_line(const temporary_line&) = delete;
  temporary_line& operator=(const temporary_line&) = delete;
  // A line still shown when the command is left by a failure goes then, through the path that
  // cannot throw.
  ~temporary_line() {
    if (shown_) host::call_quietly([this] { remove(); });
  }
  // Answers whether the host created the line. Only then is shown_ set, so remove does nothing
  // after a failed creation.
  bool show(const plan_point& begin, const plan_point& end) {
    host::element_memo_record memo;
    const Archi_frame::memo_owner owned(memo);
    // The type has to be set before the defaults are asked for, since the host chooses them by it.
    line_.set<eh::type>(lf::type);
    host_element_get_defaults(line_.data(), memo.data());
    line_.set<lf::field_104>(1);
    line_.set<lf::field_106>(1);
    line_.set<lf::begin_x>(begin.x);
    line_.set<lf::begin_y>(begin.y);
    line_.set<lf::end_x>(end.x);
    line_.set<lf::end_y>(end.y);
    // The record is kept in line_ after creation because remove passes the same record to the
    // header list.
    shown_ = host_element_create(line_.data(), memo.data()) == host::no_error;
    return shown_;
  }
  // Deletes the line through a one-entry header list, asking twice when the list cannot be had
  // or the host refuses once: a pivot line left behind would stay in the user's project. Memory
  // is reported short when the list cannot be had either time.
  void remove() {
    if (!shown_) return;
    // Cleared before the attempts, so the destructor does not start a second round after an
    // explicit remove.
    shown_ = false;
    bool listed = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
      header_list list;
      // A failed list uses up one of the two attempts. If the first list fails and the second is
      // had, listed becomes true and memory is not reported short.
      if (!list.ok()) continue;
      listed = true;
      if (list.remove(line_.data()) == host::no_error) return;
    }
    if (!listed) report_line(memory_short, 1);
  }

 private:
  host::element_record line_;
  bool shown_ = false;
};

}  // namespace

int32_t roof_coverings_command() { return run_covering_command(roof_command()); }

// Asks for the pivot's begin, its end, a point on the slope side, and then the outline. Cancelling
// at any step stores nothing, and from the slope question on, the temporary line is taken away as
// well.
void roof_place_covering(host::element_record& settings, host::element_memo_record& memo) {
  plan_point begin, end;
  if (!ask_point({pivot_first_prompt, 0, 0, false}, begin)) return;
  if (!ask_line(pivot_end_prompt, begin, end)) return;
  // A pivot without length gives no direction for the outline's frame and no side for the slope.
  if (within(begin.x, end.x) && within(begin.y, end.y)) return;

  temporary_line pivot;
  pivot.show(begin, end);
  plan_point slope;
  if (!ask_point({slope_prompt, 0, 1, true}, slope)) {
    pivot.remove();
    return;
  }
  plan_point first;
  drawn_polyline drawn;
  // The polyline is asked for only once its first point has been picked, because it continues from
  // there.
  const bool drawn_ok = ask_point({outline_first_prompt, 0, 0, false}, first) &&
                        ask_polyline(outline_prompt, roof_polygon_mode, first, drawn);
  // Goes before the covering is made and whether or not the outline was completed.
  pivot.remove();

  if (drawn_ok) {
    host::element_record roof;
    roof.set<eh::type>(host::roof::type);
    // The defaults supply what the user does not draw, such as pitch, thickness, materials and
    // pens.
    host_element_get_defaults(roof.data(), nullptr);
    host::element_memo_record outline;
    // Frees the outline memo on leaving this block, also when the polygon cannot be made.
    const Archi_frame::memo_owner owned(outline);
    if (make_polygon_memo(drawn.count, drawn.coords, drawn.arc_count, drawn.arcs, outline.data())) {
      roof.set<rf::begin_x>(begin.x);
      roof.set<rf::begin_y>(begin.y);
      roof.set<rf::end_x>(end.x);
      roof.set<rf::end_y>(end.y);
      // The counts must agree with the polygon memo just made; the drawn outline is one contour.
      write_counts(roof.data(), rf::counts_offset, {drawn.count, 1, drawn.arc_count});
      // Cross product of the pivot and the vector to the slope point, positive when the point lies
      // left of the pivot. For a pivot from (0, 0) to (4, 0) and the point (1, 2) it is 4 * 2 - 0
      // * 1 = 8, so the slope is 1. A point on the line gives 0 and counts as the right side.
      const double side =
          (end.x - begin.x) * (slope.y - begin.y) - (end.y - begin.y) * (slope.x - begin.x);
      roof.set<rf::slope>(side > 0 ? 1 : 0);
      host::guid covering;
      uint32_t index = 0;
      // Create is true and move false, without a label, since this covering is new.
      roof_write_parameters(settings, memo, roof, outline, covering, index, true, false, nullptr,
                            nullptr);
    }
  }
  drawn.release();
}

// The side is left unnamed because the parameters depend on the roof alone; everything else passes
// through to rebuild_from_host, which is given the writer as a callback.
int32_t roof_rebuild(const host::guid& roof, bool, host::guid& covering, uint32_t& index,
                     host::element_record& record, host::element_memo_record& memo, bool create,
                     bool move, const host::element_record* label,
                     const host::element_memo_record* label_memo) {
  return rebuild_from_host(&roof_write_parameters, roof, covering, index, record, memo, create,
                           move, label, label_memo);
}

int32_t roof_write_parameters(host::element_record& covering, host::element_memo_record& memo,
                              const host::element_record& roof,
                              host::element_memo_record& roof_memo, host::guid& out,
                              uint32_t& index, bool create, bool move,
                              const host::element_record* label,
                              const host::element_memo_record* label_memo) {
  // Cleared first, so the early return below answers with an empty guid and index 0.
  out = {};
  index = 0;
  // Read before the covering is stored, so that store_covering receives the old placement beside
  // the new one.
  const placement before = placement_of(covering);
  const polygon_counts counts = read_counts(roof.data(), rf::counts_offset);
  // Works on the roof's memo in place and must come before the outline is written from that same
  // memo.
  orient_contours(counts.contours, counts.arcs, roof_memo.data());

  const plan_point begin{roof.get<rf::begin_x>(), roof.get<rf::begin_y>()};
  const plan_point end{roof.get<rf::end_x>(), roof.get<rf::end_y>()};
  const double pitch = roof.get<rf::pitch>();
  const double height = roof.get<rf::pivot_height>(), thickness = roof.get<rf::thickness>();

  void* m = memo.data();
  set_memo_param(m, "ac_accessory_debug", 0);
  const double pivot[4] = {begin.x, begin.y, end.x, end.y};
  set_memo_array_param(m, "ac_ref_coords", 1, 4, pivot);
  const double degrees = roof.get<rf::slope>() ? 57.29577951308232 : -57.29577951308232;
  // The two factors cancel out, leaving the pitch in radians with a sign: 0.5 stays 0.5 when the
  // slope flag is set and becomes -0.5 when it is not.
  set_memo_param(m, "ac_pitch", (pitch * degrees) * 0.017453292519943295);
  set_memo_param(m, "ac_thickness", thickness);
  set_memo_param(m, "ac_ref_height", height);

  // The pivot's begin is the frame's origin and the pivot its x axis, matching the placement
  // below. The pivot coordinates written above stay in plan coordinates.
  if (!write_outline_parameters(begin, {end.x - begin.x, end.y - begin.y}, counts, roof_memo.data(),
                                m))
    return 0;

  {
    // The names object lasts for this block only and is gone before the memo goes to
    // store_covering.
    const parameter_names names(memo.get<host::element_memo::parameters>());
    set_memo_param(m, "ac_top_mat", roof.get<pf::top_material>());
    set_memo_param(m, "ac_bottom_mat", roof.get<pf::bottom_material>());
    set_memo_param(m, "ac_side_mat", roof.get<pf::side_material>());
    set_memo_param(m, "ac_roof_pen", roof.get<pf::element_pen>());
    set_memo_param(m, "ac_cont_pen", roof.get<pf::contour_pen>());
    set_memo_param(m, "ac_back_pen", roof.get<pf::background_pen>());
    set_memo_param(m, "ac_fill_pen", roof.get<pf::fill_pen>());
    set_memo_param(m, "ac_fill_type", roof.get<pf::fill_type>());
    set_memo_param(m, "ac_line_type", roof.get<pf::line_type>());
    // A point on the plane, raised by height plus thickness, followed by the plane's unit normal
    // in the pivot's frame. Pitch 0 gives the normal (0, 0, 1); a pitch of 45 degrees gives about
    // (0, -0.707, 0.707).
    const double plane[6] = {0,
                             0,
                             height + thickness,
                             0,
                             std::cos(pitch + std::numbers::pi / 2),
                             std::sin(pitch + std::numbers::pi / 2)};
    set_memo_array_param(m, "ac_plane_definition", 6, 1, plane);
    // Starts at 0, so the display parameters below are written only if the library part's own
    // value reads as 1.
    double symbol = 0;
    get_memo_param(m, "ac_special_2d_symbol", symbol);
    if (within(symbol, 1.0)) {
      const uint32_t option = roof.get<rf::display_option>();
      // Host values count from 0 and the parameters from 1: option 2 is written as 3, with the
      // projection plus 1. Option 3 is written as 4, with 0 for the projection.
      set_memo_param(m, "ac_symb_display_option", double(option) + 1);
      set_memo_param(m, "ac_symb_show_projection_to",
                     option <= 2 ? double(roof.get<rf::projection>()) + 1 : 0.0);
    }
  }

  // The level is 0 because the roof's height already travels in ac_ref_height and the plane
  // definition.
  const placement now{roof.get<eh::story>(), 0.0, begin.x, begin.y, covering_angle(begin, end)};
  const store_request request{covering, memo,      roof.get<eh::guid>(), now, before, create, move,
                              label,    label_memo};
  store_covering(request, out, index);
  return 0;
}

int32_t roof_on_element_event(const Archi_frame::Archi_element_event& event) {
  // The same callback serves creation, events and upgrades, so a roof covering is written alike on
  // each path.
  return links_on_element_event(roof_link, batch_copies(roof_link), &roof_rebuild, event);
}

int32_t roof_upgrade_object(const host::guid* roof, bool side, host::element_record& covering,
                            host::element_memo_record& memo) {
  // Tested before the guid is dereferenced in the call below.
  if (!roof) return -1111;
  return link_covering(roof_link, *roof, side, covering, memo, &roof_rebuild);
}

}  // namespace coverings
