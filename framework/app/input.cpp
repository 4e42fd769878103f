/*
 * Has the user enter points through the host: each function fills an input record with a prompt
 * and the points already known, hands it to the host through ask, and reads the answer from that
 * same record. The functions build on each other, input_line on input_point and input_line_from,
 * and input_arc_sweep on input_line, so an arc takes three inputs in a row. Because ask throws on
 * an error, the code after it reads a completed answer, and a cancel at a later step discards the
 * earlier ones.
 */
#include "framework/app/input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "framework/base/errors.h"
#include "framework/base/handle_view.h"
#include "framework/base/host_handle.h"
#include "framework/geometry/implicit_line.h"
#include "host/forwarders.h"
#include "host/input_records.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

constexpr host::cursor_set point_cursors = {17, 25, 33, 25, 33, 25, 33, 25};
constexpr host::cursor_set line_cursors = {28, 29, 31, 30, 32, 17, 34, 35};
constexpr host::cursor_set arc_cursors = {36, 37, 37, 37, 37, 37, 37, 37};

// The prompt field holds 255 characters and the terminator.
template <std::size_t N>
void put_prompt(host::record<N>& rec, const std::string& prompt) {
  // One byte is kept back for the terminator: a prompt of 300 characters is cut to 255 and the
  // zero goes into byte 255. The prompt lies at the very start of each record passed here.
  std::size_t n = std::min(prompt.size(), host::prompt_size - 1);
  std::memcpy(rec.data(), prompt.data(), n);
  rec.data()[n] = 0;
}

template <std::size_t N>
void ask(host::fourcc code, host::record<N>& rec) {
  // A cancel and a real host error end in the same exception, so a caller cannot tell them apart.
  if (host_interface_call(code, rec.data(), nullptr, nullptr) != host::no_error)
    throw User_abort_err();
}

Archi_point answered_point(const host::point_input_record& rec) {
  namespace pi = host::point_input;
  return {rec.get<pi::x>(), rec.get<pi::y>(), rec.get<pi::z>()};
}

// The host's vertex handle, owned before it is read and killed when the reading ends.
class vertex_handle {
 public:
  explicit vertex_handle(HostHandle h)
      : h_(host_handle::adopting(h)), view_(h, 2 * sizeof(double)) {}
  vertex_handle(const vertex_handle&) = delete;
  vertex_handle& operator=(const vertex_handle&) = delete;
  // The entries 1 .. count - 1 that the handle really holds: a count beyond them is not read.
  int64_t last_entry(int32_t count) const { return view_.bounded(int64_t(count)) - 1; }
  // The index is not checked here, so callers keep it within last_entry. An entry is two doubles,
  // hence the vertex has z 0 whatever the height of the first point.
  Archi_point entry(int64_t i) const {
    double xy[2] = {0, 0};
    view_.copy(i, xy);
    return {xy[0], xy[1], 0.0};
  }

 private:
  // Members are initialised in the order of declaration, so this owner must stay above view_: it
  // then holds the handle before the view is built on it.
  host_handle h_;
  Archi_handle_view view_;
};

}  // namespace

Archi_point input_point(std::string prompt, host::neig_record* picked) {
  namespace pi = host::point_input;
  host::point_input_record rec;
  put_prompt(rec, prompt);
  rec.set<pi::flag>(1);
  rec.set<pi::cursors>(point_cursors);
  ask(pi::code, rec);
  if (picked) std::memcpy(picked->data(), rec.data() + pi::neig_offset, host::neig::size);
  return answered_point(rec);
}

Archi_segment input_line_from(const Archi_point& start, std::string end_prompt) {
  namespace li = host::line_input;
  host::line_input_record rec;
  rec.set<li::start_x>(start.x());
  rec.set<li::start_y>(start.y());
  rec.set<li::start_z>(start.z());
  put_prompt(rec, end_prompt);
  rec.set<li::flag>(1);
  rec.set<li::cursors>(line_cursors);
  ask(li::code, rec);
  // The start comes back exactly as it was given; the host's answer supplies just the end.
  return {start, {rec.get<li::end_x>(), rec.get<li::end_y>(), rec.get<li::end_z>()}};
}

Archi_segment input_line(std::string start_prompt, std::string end_prompt) {
  Archi_point start = input_point(std::move(start_prompt));
  return input_line_from(start, std::move(end_prompt));
}

double input_arc_sweep(std::string centre_prompt, std::string start_prompt,
                       std::string end_prompt) {
  namespace ai = host::arc_input;
  Archi_segment base = input_line(std::move(centre_prompt), std::move(start_prompt));
  // The line was asked for from the centre outwards, so its start is the arc's centre and its end
  // the arc's start point.
  Archi_point centre = base.start(), start = base.end();
  host::arc_input_record rec;
  put_prompt(rec, end_prompt);
  rec.set<ai::centre_x>(centre.x());
  rec.set<ai::centre_y>(centre.y());
  rec.set<ai::centre_z>(centre.z());
  rec.set<ai::start_x>(start.x());
  rec.set<ai::start_y>(start.y());
  rec.set<ai::start_z>(start.z());
  rec.set<ai::flag_a>(1);
  rec.set<ai::flag_b>(1);
  rec.set<ai::cursors>(arc_cursors);
  ask(ai::code, rec);
  Archi_point end(rec.get<ai::end_x>(), rec.get<ai::end_y>(), rec.get<ai::end_z>());
  constexpr double two_pi = 2 * std::numbers::pi;
  double a_end = Archi_implicit_line(centre, end).angle();
  double a_start = Archi_implicit_line(centre, start).angle();
  // The full turn is added first because fmod keeps the sign of its dividend. From 350 to 10
  // degrees this gives 10 + 360 - 350 = 20, not -340.
  double sweep = std::fmod(a_end + two_pi - a_start, two_pi);
  return rec.get<ai::sense>() ? -sweep : sweep;
}

Archi_polygon input_polygon(std::string first_prompt, std::string rest_prompt) {
  namespace pi = host::point_input;
  namespace po = host::polygon_input;
  host::point_input_record first;
  host::polygon_input_record rest;
  put_prompt(first, first_prompt);
  ask(pi::code, first);
  put_prompt(rest, rest_prompt);
  Archi_point start = answered_point(first);
  rest.set<po::first_x>(start.x());
  rest.set<po::first_y>(start.y());
  rest.set<po::first_z>(start.z());
  rest.set<po::field_260>(0);
  ask(po::code, rest);
  // The returned handle gets its owner before anything else is read, so a throw while the polygon
  // is built still releases it.
  vertex_handle vertices(rest.get<po::vertices>());
  const int64_t last = vertices.last_entry(rest.get<po::count>());
  // With nothing to read, last is -1; it is raised to 0, for the cast to unsigned would turn it
  // into a huge size.
  Archi_polygon polygon(false, static_cast<uint32_t>(std::max<int64_t>(last, 0)));
  // Reading starts at entry 1, so a count of 5 offers at most four vertices, entries 1 to 4.
  for (int64_t i = 1; i <= last; ++i) polygon.add_vertex(vertices.entry(i), -1, true);
  return polygon;
}

}  // namespace Archi_frame
