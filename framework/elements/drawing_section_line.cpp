// The cut line of the section or elevation in the current window, found among the markers of the
// floor plan.
#include "framework/base/host_handle.h"
#include "framework/drafting/cut_plane.h"
#include "framework/elements/drawing.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace di = host::database_info;
namespace dv = host::database_view;

// The marker type a window kind lists; 0 for a window without one.
uint32_t marker_type(int32_t window_kind) {
  if (window_kind == dv::section) return host::cut_plane::type;
  if (window_kind == dv::elevation) return host::cut_plane::elevation_type;
  return 0;
}

}  // namespace

std::unique_ptr<Archi_path> Archi_drawing::get_section_line() {
  host::database_info_record saved, window;
  if (!get_database_info(saved) || !get_window_info(window)) return nullptr;
  const uint32_t type = marker_type(window.get<di::type>());
  if (type == 0) return nullptr;
  std::unique_ptr<Archi_path> line;
  host_handle guids;
  if (set_database(database_record(di::floor_plan, {})) &&
      host_element_list(type, guids.receive()) == host::no_error) {
    // Whole GUIDs within the handle.
    const std::size_t n = guids.size() / sizeof(host::guid);
    for (std::size_t i = 0; i < n; ++i) {
      host::guid g;
      std::memcpy(g.bytes.data(), *guids.get() + i * sizeof g, sizeof g);
      std::unique_ptr<Archi_element> e = get_element(g, type);
      Archi_cut_plane* marker = Archi_cut_plane::from_element(e.get());
      if (!marker || !marker->shows_database(window)) continue;
      const Archi_path* held = marker->get_path();
      if (held && held->point_count() > 0) {
        line = std::make_unique<Archi_path>(*held);
        if (marker->direction_byte() == 0) line->reverse();
      }
      break;
    }
  }
  guids.free();
  set_database(saved);
  return line;
}

}  // namespace Archi_frame
