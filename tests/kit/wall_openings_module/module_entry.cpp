// The entry functions of the wall openings' test module: "Wall Coverings..." (menu 32500 item 4)
// takes every wall's face on the side at its reference line, collects its openings, traces the
// face outline, merges the notches, and writes one report line for the component reads of the
// rebuild, one for the outline and one per opening polygon. Nothing escapes into the host.
#include <cstdio>
#include <string>

#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/notches.h"
#include "Src/coverings/wall/wall_openings.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"
#include "host/records.h"
#include "host/wall_records.h"

namespace {

namespace eh = host::element_header;
namespace wl = host::wall;

constexpr int16_t menu = 32500;
constexpr int16_t wall_coverings = 4;

// Starts with a space so that points can be appended straight to a line: 1.5 and 0 give "
// 1.5000,0.0000".
std::string point(double s, double z) {
  char text[64];
  std::snprintf(text, sizeof text, " %.4f,%.4f", s, z);
  return text;
}

void report(const std::string& line) { host_report_write(line.c_str(), 0); }

// Works on one wall by its index, counted from 1. Once the tables are open, every answer code
// leads to the end, where the reads are reported and the tables closed; a throw skips that and is
// cleaned up in menu_handler.
void wall_geometry(int32_t index) {
  host::element_record wall;
  wall.set<eh::type>(wl::type);
  wall.set<eh::index>(index);
  if (host_element_get(wall.data(), 0) != host::no_error) return;
  const std::string name = "wall " + std::to_string(index);
  if (!coverings::open_wall_tables()) return;
  coverings::model_cache& cache = coverings::rebuild_model_cache();
  cache.clear();
  const coverings::side_line sl = coverings::covering_side_line(true, wall);
  host::info_3d_record info;
  int32_t code = host_element_get_3d_info(1, index, info.data());
  // The radius ratio falls back to 1 when r0 is practically zero, which avoids the division; r0 5
  // and r1 5.2 give 1.04.
  if (code == host::no_error)
    code = coverings::collect_openings(wall, true, sl.side, sl.end, sl.begin, sl.centre, sl.r1,
                                       sl.r0 > 1e-6 ? sl.r1 / sl.r0 : 1.0, 0.0, info.data());
  if (code != 0) {
    report(name + ": openings answer " + std::to_string(code));
  } else {
    const coverings::face_line face{sl.begin, sl.end, sl.centre, sl.r1};
    coverings::face_outline& outline = coverings::wall_tables().outline;
    const double top = wall.get<wl::height>();
    code = coverings::trace_face_outline(index, face, top, 0, true, info.data(), outline);
    // Only -1 is tried again, this time without the strict flag. The count goes back to 0 first,
    // so that no points of the failed trace count as part of the new outline.
    if (code == -1) {
      outline.count = 0;
      code = coverings::trace_face_outline(index, face, top, 0, false, info.data(), outline);
    }
    if (code == 0) {
      // Merged before anything is printed, so the outline and the openings below are shown as the
      // merge left them. When the trace fails, the openings appear as collected.
      coverings::merge_openings_into_outline(sl.r1 > 1e-6, 0);
      std::string line = name + ": outline";
      for (int32_t i = 1; i <= outline.count; ++i)
        if (const coverings::face_point* p = outline.at(i)) line += point(p->s, p->z);
      report(line);
    } else {
      report(name + ": no outline (" + std::to_string(code) + ")");
    }
    const coverings::opening_table& t = coverings::wall_tables().openings;
    for (int32_t r = 1; r <= t.count; ++r) {
      const coverings::opening_polygon* p = t.at(r);
      if (!p) break;
      std::string line =
          name + ": opening " + std::to_string(r) + (p->rectangle ? " flagged" : " traced");
      // Points are counted from 1. The second bound keeps the loop within the polygon's capacity
      // should its count be larger.
      for (int32_t i = 1; i <= p->count && i <= coverings::opening_polygon_points; ++i)
        line += point(p->points[i].s, p->points[i].z);
      report(line);
    }
  }
  // Written after a failure too, and before the clear below, since the count is kept by the cache.
  report(name + ": " + std::to_string(cache.host_reads()) + " component reads");
  cache.clear();
  coverings::close_wall_tables();
}

int32_t menu_handler(const void* params) {
  try {
    if (host::read<host::menu_params::item_index>(params) != wall_coverings) return 0;
    int32_t walls = 0;
    if (host_element_count(wl::type, 0, &walls) != host::no_error) return 0;
    for (int32_t i = 1; i <= walls; ++i) wall_geometry(i);
  } catch (...) {
    // A throw leaves wall_geometry before its own clean-up, so it is done here; the remaining
    // walls are then not visited.
    coverings::rebuild_model_cache().clear();
    coverings::close_wall_tables();
  }
  return 0;
}

}  // namespace

int32_t register_interface() { return host_register_menu(menu, 32501, 0, 0); }

int32_t initialize() {
  // The host is given a pointer into this module, so the module has to stay loaded for as long as
  // the menu can call it.
  host_keep_loaded(true);
  return host_install_menu_handler(menu, &menu_handler);
}

int32_t free_data() { return 0; }

// Unused: the handler above is installed instead.
int32_t menu_command_handler(const void* params) { return menu_handler(params); }
int32_t module_command_handler(host::handle, void*, bool) { return 0; }
