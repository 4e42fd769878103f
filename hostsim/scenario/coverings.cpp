/*
 * Builds slabs and roofs with rectangular outlines in the simulated host, scripts line input, and
 * checks parameter values written on an element. slab and roof fill in what is their own and leave
 * outline, counts, attributes and naming to add_plate. The new GUID goes into the shared name
 * table, where later steps find it. A step returns an empty string when it succeeds and a message
 * when a check fails, and throws when the step itself cannot be carried out.
 */
#include "hostsim/scenario/coverings.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "host/element_records.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"
#include "hostsim/scenario/attributes.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/library/parameters.h"

namespace hostsim::scenario::coverings {
namespace {

namespace eh = hostsim::layout::element_header;

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A reference with '#' is a type and an index, so "6#1" is element 1 of type 6, which must exist
// now. Numbers that cannot be read end in the same error as a missing element. Other references
// are looked up as names, and the GUID returned may belong to an element since removed.
host::guid resolve(Host& h, const model::names& named, const step& s, const std::string& ref) {
  const auto hash = ref.find('#');
  if (hash != std::string::npos) {
    try {
      const uint32_t type = uint32_t(std::stoul(ref.substr(0, hash)));
      const int32_t index = int32_t(std::stol(ref.substr(hash + 1)));
      if (stored_element* e = h.elements().find(type, index)) return e->guid();
    } catch (...) {
    }
    throw std::runtime_error(where(s) + ": no element " + ref);
  }
  auto it = named.find(ref);
  if (it == named.end()) throw std::runtime_error(where(s) + ": no element named " + ref);
  return it->second;
}

// A rectangle w x h from (x, y), counter-clockwise, closed, one contour.
memo_parts rectangle(double x, double y, double w, double h) {
  // Points count from 1, so slot 0 is a zero filler. For 4 x 3 at the origin the rest are (0,0),
  // (4,0), (4,3), (0,3) and (0,0) again to close the outline.
  const double points[6][2] = {{0, 0}, {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  std::vector<unsigned char> coords(sizeof points);
  std::memcpy(coords.data(), points, sizeof points);
  // The contour ends count from a leading 0 as well: the single contour ends at point 5, the
  // closing one.
  const uint32_t ends[2] = {0, 5};
  std::vector<unsigned char> contour_ends(sizeof ends);
  std::memcpy(contour_ends.data(), ends, sizeof ends);
  return {{hostsim::layout::element_memo::coords::offset, coords},
          {hostsim::layout::element_memo::contour_ends::offset, contour_ends},
          {hostsim::layout::element_memo::arcs::offset, {}}};
}

// The attribute fields slabs and roofs share, 1 each as the host's defaults have them.
// Pens, line type, fill and materials 1; a roof's lie where a slab's do.
void attributes(host::element_record& r) {
  namespace sl = hostsim::layout::slab;
  // One set of slab fields serves both element types, which only works while the layouts agree.
  // The build stops if either of these two fields moves apart.
  static_assert(std::is_same_v<sl::pen_1, hostsim::layout::roof::pen_1> &&
                std::is_same_v<sl::material_3, hostsim::layout::roof::material_3>);
  r.set<sl::pen_1>(1);
  r.set<sl::line_type>(1);
  r.set<sl::fill>(1);
  r.set<sl::pen_2>(1);
  r.set<sl::pen_3>(1);
  r.set<sl::pen_4>(1);
  r.set<sl::material_1>(1);
  r.set<sl::material_2>(1);
  r.set<sl::material_3>(1);
}

std::string add_plate(Host& h, model::names& named, const step& s, host::element_record& r,
                      std::size_t counts_offset) {
  const double x = real(s, "x"), y = real(s, "y"), w = real(s, "w", "4"), ht = real(s, "h", "3");
  r.set<eh::layer>(int16_t(1));
  attributes(r);
  // Five points including the closing one, one contour and no arcs. These must agree with what
  // rectangle builds.
  const int32_t counts[3] = {5, 1, 0};
  std::memcpy(r.data() + counts_offset, counts, sizeof counts);
  // Using a name again makes it point to the new element, while the earlier element stays in the
  // store.
  named[attr(s, "name")] = h.elements().add(r, rectangle(x, y, w, ht)).guid();
  return {};
}

}  // namespace

std::string input_line(Host& host, model::names&, const step& s) {
  model::scripted_input(host).line_end(real(s, "x"), real(s, "y"), real(s, "z"));
  return {};
}

std::string input_cancel(Host& host, model::names&, const step& s) {
  // Read as a wider integer first, because 0x81060003 does not fit a signed 32-bit value until it
  // is narrowed.
  model::scripted_input(host).cancel(
      int32_t(std::stoll(attr(s, "code", "0x81060003"), nullptr, 0)));
  return {};
}

std::string slab(Host& h, model::names& named, const step& s) {
  host::element_record r;
  r.set<eh::type>(8u);
  namespace sl = hostsim::layout::slab;
  r.set<sl::height>(real(s, "thickness", "0.3"));
  r.set<sl::level>(real(s, "level"));
  return add_plate(h, named, s, r, sl::counts::offset);
}

std::string roof(Host& h, model::names& named, const step& s) {
  host::element_record r;
  r.set<eh::type>(9u);
  // The defaults must match those in add_plate, or the pivot line would no longer lie on the
  // outline's first edge.
  const double x = real(s, "x"), y = real(s, "y"), w = real(s, "w", "4");
  namespace rf = hostsim::layout::roof;
  r.set<rf::pivot_level>(real(s, "height", "3"));
  r.set<rf::pivot_height>(real(s, "thickness", "0.2"));
  // The step gives degrees and the record holds radians: 30 becomes about 0.5236.
  r.set<rf::pitch>(real(s, "pitch", "30") * 3.141592653589793 / 180);
  r.set<rf::begin_x>(x);
  r.set<rf::begin_y>(y);
  r.set<rf::end_x>(x + w);
  r.set<rf::end_y>(y);
  // Any slope other than 0 selects side 1.
  r.set<rf::side>(real(s, "slope", "1") != 0 ? 1 : 0);
  return add_plate(h, named, s, r, rf::counts::offset);
}

// A type#index reference to a missing element throws in resolve, while a name whose element is
// gone gets as far as the failure message here.
std::string expect_cells(Host& h, model::names& named, const step& s) {
  const stored_element* e = h.elements().find(resolve(h, named, s, attr(s, "element")));
  const std::string name = attr(s, "name");
  if (!e) return "no element " + attr(s, "element");
  const parameter_list list = parameters_of(*e);
  const stored_parameter* p = find_parameter(list, name);
  if (!p) return "no parameter " + name;
  std::vector<double> wanted;
  for (const std::string& w : words(attr(s, "values"))) wanted.push_back(to_real(s, w));
  // A single value is treated as an array of one cell, so both kinds share the comparison.
  const std::vector<double> got = p->is_array() ? p->numbers() : std::vector<double>{p->number()};
  bool same = got.size() == wanted.size();
  // Differing lengths fail without comparing cells, which also keeps the index within both arrays.
  for (std::size_t i = 0; same && i < got.size(); ++i) same = std::fabs(got[i] - wanted[i]) < 1e-9;
  if (same) return {};
  std::ostringstream shown;
  for (double v : got) shown << ' ' << v;
  return name + " is" + shown.str();
}

}  // namespace hostsim::scenario::coverings
