/*
 * Wraps the host's interactive input calls: each request fills an input record, puts the prompt at
 * its start, calls the host and copies the answer out. Points and lines leave the caller's
 * variable untouched when the host refuses. A polyline also carries two handles, which
 * drawn_polyline owns from the moment the call returns.
 */
#include "Src/coverings/plates/drawn_input.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Src/coverings/engine/report_lines.h"
#include "host/forwarders.h"
#include "host/input_records.h"

namespace coverings {
namespace {

// The prompt at the start of the record, at most 255 characters and the terminator.
void put_prompt(unsigned char* record, int16_t item) {
  std::string text;
  load_resource_string(text, covering_messages, item);
  const std::size_t n = std::min(text.size(), host::prompt_size - 1);
  std::memcpy(record, text.data(), n);
  record[n] = 0;
}

}  // namespace

bool ask_point(const point_request& request, plan_point& picked) {
  namespace pi = host::point_input;
  host::point_input_record r;
  put_prompt(r.data(), request.prompt);
  r.set<pi::flag_256>(request.byte_256);
  r.set<pi::flag>(request.byte_257);
  // Without slope cursors the record's cursor field is left as the record was constructed.
  if (request.slope_cursors) {
    host::cursor_set cursors;
    cursors.fill(36);
    r.set<pi::cursors>(cursors);
  }
  if (host_interface_call(pi::code, r.data(), nullptr, nullptr) != host::no_error) return false;
  picked = {r.get<pi::x>(), r.get<pi::y>(), r.get<pi::z>()};
  return true;
}

bool ask_line(int16_t prompt, const plan_point& start, plan_point& end) {
  namespace li = host::line_input;
  host::line_input_record r;
  put_prompt(r.data(), prompt);
  r.set<li::start_x>(start.x);
  r.set<li::start_y>(start.y);
  r.set<li::start_z>(start.z);
  if (host_interface_call(li::code, r.data(), nullptr, nullptr) != host::no_error) return false;
  end = {r.get<li::end_x>(), r.get<li::end_y>(), r.get<li::end_z>()};
  return true;
}

void drawn_polyline::release() {
  if (coords) BMKillHandle(&coords);
  if (arcs) BMKillHandle(&arcs);
  // Cleared so that the destructor can run release again after an explicit call without freeing
  // twice.
  coords = arcs = nullptr;
}

bool ask_polyline(int16_t prompt, int32_t mode, const plan_point& start, drawn_polyline& out) {
  namespace po = host::polygon_input;
  // An object used a second time would otherwise lose the handles of its previous answer.
  out.release();
  host::polygon_input_record r;
  put_prompt(r.data(), prompt);
  r.set<po::field_260>(mode);
  r.set<po::first_x>(start.x);
  r.set<po::first_y>(start.y);
  r.set<po::first_z>(start.z);
  const int32_t result = host_interface_call(po::code, r.data(), nullptr, nullptr);
  // Taken before the result is looked at, so the handles of a refused input are freed with out.
  out.coords = r.get<po::vertices>();
  out.arcs = r.get<po::arcs>();
  // Counts beyond the handles are cut to what they hold: entry 0 of the points is unused.
  auto entries = [](HostHandle h, int64_t size) -> int64_t {
    // Whole 16-byte entries in the handle, 0 for a null one. A point handle of 96 bytes holds 6
    // entries, so at most 5 points count once entry 0 is left out.
    return h && *h ? std::max<int32_t>(BMGetHandleSize(h), 0) / size : 0;
  };
  out.count = int32_t(std::clamp<int64_t>(r.get<po::count>(), 0,
                                          std::max<int64_t>(entries(out.coords, 16) - 1, 0)));
  // Arcs start at entry 0, so nothing is subtracted here.
  out.arc_count = int32_t(std::clamp<int64_t>(r.get<po::arc_count>(), 0, entries(out.arcs, 16)));
  out.open = r.get<po::open>();
  return result == host::no_error;
}

}  // namespace coverings
