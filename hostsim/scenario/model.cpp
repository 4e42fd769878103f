/*
 * Plays the scenario steps that create, copy, edit and delete elements, script the user's drawn
 * input, and check records, links, layers, databases, parameters and groups. Steps find elements
 * through resolve, by type#index or by a name kept in the shared name table. User actions go
 * through user_actions and fail when the add-on does not take the batch. An empty string means
 * success, text is a failed check, and an exception means the step is malformed. Drawn input waits
 * in one shared queue bound to the current host, and input_left_over tells what was missing or
 * unused.
 */
#include "hostsim/scenario/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "host/construction_records.h"
#include "host/element_records.h"
#include "host/records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/project/databases.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"
#include "hostsim/scenario/attributes.h"
#include "hostsim/elements/user_actions.h"
#include "hostsim/elements/grouping.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/library/parameters.h"
#include "host/input_records.h"
#include "host/outline_records.h"
#include "host/lib/memory.h"

namespace hostsim::scenario::model {
namespace {

namespace eh = hostsim::layout::element_header;
namespace ep = hostsim::layout::edit_params;

// Base 0 reads 0x as hexadecimal and a leading 0 as octal, so "010" is 8. The whole text must be
// used up, so "12x" is refused.
int64_t whole(const step& s, const std::string& text) {
  try {
    std::size_t used = 0;
    const int64_t v = std::stoll(text, &used, 0);
    if (used == text.size()) return v;
  } catch (...) {
  }
  throw std::runtime_error(where(s) + ": not a number: " + text);
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// "type#index" of a reference, when it has that form.
bool type_and_index(const std::string& ref, uint32_t& type, int32_t& index) {
  // "6#1" has the form, while "#1", "6#", "a#1" and "6#1#2" do not and are treated as names by the
  // callers.
  const auto hash = ref.find('#');
  if (hash == std::string::npos || hash == 0 || hash + 1 == ref.size()) return false;
  for (std::size_t i = 0; i < ref.size(); ++i)
    if (i != hash && !std::isdigit(static_cast<unsigned char>(ref[i]))) return false;
  // Digits alone can still be too large to convert. That also returns false, so type and index
  // count only when the result is true.
  try {
    type = uint32_t(std::stoul(ref.substr(0, hash)));
    index = int32_t(std::stol(ref.substr(hash + 1)));
  } catch (...) {
    return false;
  }
  return true;
}

// The GUID a reference names: a live element by type and index, or a name (whose element may be
// gone).
host::guid resolve(Host& h, const names& named, const step& s, const std::string& ref) {
  uint32_t type = 0;
  int32_t index = 0;
  if (type_and_index(ref, type, index)) {
    // Only the GUID is handed on, not the pointer, so a later step or check looks the element up
    // afresh.
    if (stored_element* e = h.elements().find(type, index)) return e->guid();
    throw std::runtime_error(where(s) + ": no element " + ref);
  }
  auto it = named.find(ref);
  if (it == named.end()) throw std::runtime_error(where(s) + ": no element named " + ref);
  return it->second;
}

// A missing attribute counts as true. Other spellings such as "1" or "yes" are errors rather than
// false, so a typing slip cannot turn a check round.
bool truth(const step& s, const char* name) {
  const std::string v = attr(s, name, "true");
  if (v != "true" && v != "false")
    throw std::runtime_error(where(s) + ": " + name + ": neither true nor false: " + v);
  return v == "true";
}

std::string shown(Host& h, const host::guid& g) {
  if (const stored_element* e = h.elements().find(g))
    return std::to_string(e->type()) + "#" + std::to_string(e->index());
  return "an element gone";
}

}  // namespace

// Keeps the order and any repeats of the references, which user_copy needs to pair copies with
// names. The first reference that does not resolve throws, before the caller has acted on any of
// them.
std::vector<host::guid> resolve_all(Host& h, const names& named, const step& s,
                                    const std::string& refs) {
  std::vector<host::guid> out;
  for (const std::string& r : words(refs)) out.push_back(resolve(h, named, s, r));
  return out;
}

bool element_list(const std::string& text) { return !words(text).empty(); }

// Tests the form only: a kind letter, a decimal offset, '=' and a value. The shortest entry is
// "d0=1", hence the minimum of four characters, and eq below 2 means the offset is missing. A 'c'
// value must have exactly four characters. Empty text is refused.
bool settings_list(const std::string& text) {
  for (const std::string& w : words(text)) {
    const auto eq = w.find('=');
    if (w.size() < 4 || eq == std::string::npos || eq < 2 || eq + 1 == w.size()) return false;
    if (w[0] != 'd' && w[0] != 'u' && w[0] != 'c') return false;
    for (std::size_t i = 1; i < eq; ++i)
      if (!std::isdigit(static_cast<unsigned char>(w[i]))) return false;
    if (w[0] == 'c' && w.size() - eq - 1 != 4) return false;
  }
  return !words(text).empty();
}

std::string element(Host& h, names& named, const step& s) {
  const std::string name = attr(s, "name");
  const int64_t type = whole(s, attr(s, "type"));
  // Checked before a record is built, so an unknown type leaves neither an element nor a name
  // behind.
  if (!element_store::known_type(uint32_t(type)))
    throw std::runtime_error(where(s) + ": no element type " + std::to_string(type));
  host::element_record r;
  r.set<eh::type>(uint32_t(type));
  r.set<eh::layer>(int16_t(whole(s, attr(s, "layer", "1"))));
  memo_parts memo;
  const double x = real(s, "x"), y = real(s, "y"), level = real(s, "level");
  if (type == 8) {
    r.set<hostsim::layout::slab::height>(level);
    // Five slots of two doubles, with slot 0 left zero because points count from 1. The outline is
    // a triangle: at the origin it runs (0,0), (4,0), (4,3) and back to (0,0).
    std::vector<unsigned char> coords(16 * 5, 0);
    const double points[4][2] = {{x, y}, {x + 4, y}, {x + 4, y + 3}, {x, y}};
    for (int i = 0; i < 4; ++i) std::memcpy(coords.data() + 16 * (i + 1), points[i], 16);
    memo[hostsim::layout::element_memo::coords::offset] = coords;
  }
  if (type == host::column::type) {
    // A column stands at (x, y) on its base level.
    r.set<hostsim::layout::column::origin_x>(x);
    r.set<hostsim::layout::column::origin_y>(y);
    r.set<hostsim::layout::column::base_level>(level);
  }
  // Other element types store neither position nor level here; they get only their type, their
  // layer and an empty memo.
  named[name] = h.elements().add(r, memo).guid();
  return {};
}

std::string layer(Host& h, names&, const step& s) {
  h.attributes().set_layer_flags(int32_t(whole(s, attr(s, "index"))),
                                 int16_t(whole(s, attr(s, "flags"))));
  return {};
}

std::string user_copy(Host& h, names& named, const step& s) {
  const std::vector<host::guid> sources = resolve_all(h, named, s, attr(s, "elements"));
  const std::vector<std::string> copy_names = words(attr(s, "names", ""));
  // Names are optional, but a partial list is refused before anything is copied, since it would
  // leave unclear which copy a name means.
  if (!copy_names.empty() && copy_names.size() != sources.size())
    throw std::runtime_error(where(s) + ": one name for each copy");
  // The options are shared with other user actions, so the flag is set for this copy alone and put
  // back to false right after it.
  user_actions::current_options().copies_inherit = attr(s, "inherit", "false") == "true";
  std::vector<host::guid> copies;
  const bool delivered = user_actions::copy(h, sources, &copies);
  user_actions::current_options().copies_inherit = false;
  // Bounded by both lists because fewer copies may come back than were asked for. Names without a
  // copy are left as they were.
  for (std::size_t i = 0; i < copy_names.size() && i < copies.size(); ++i)
    named[copy_names[i]] = copies[i];
  return delivered ? std::string() : "the add-on did not take the batch";
}

namespace {
// The typed settings of a step ("d128=2.5 u264=2 c4=VWCV") written into a record.
void write_settings(const step& s, const std::string& settings, host::element_record& r) {
  // Relies on settings_list having accepted the text, since the cuts below assume '=' and a digit
  // offset. "d128=2.5" writes the double 2.5 over bytes 128 to 135.
  for (const std::string& w : words(settings)) {
    const auto eq = w.find('=');
    const auto offset = std::size_t(std::stoul(w.substr(1, eq - 1)));
    const std::string value = w.substr(eq + 1);
    // Eight bytes must fit whatever the kind, although 'u' and 'c' write four, so the last offset
    // accepted is the record size less 8.
    if (offset + 8 > hostsim::layout::element::size)
      throw std::runtime_error(where(s) + ": offset beyond the record: " + w);
    if (w[0] == 'd') {
      const double v = std::stod(value);
      // Copied as bytes because the offset comes from the scenario and need not be aligned for a
      // double.
      std::memcpy(r.data() + offset, &v, 8);
    } else if (w[0] == 'u') {
      const auto v = uint32_t(whole(s, value));
      std::memcpy(r.data() + offset, &v, 4);
    } else {
      // The first character becomes the highest byte: "VWCV" gives 0x56574356.
      uint32_t v = 0;
      for (char c : value) v = (v << 8) | static_cast<unsigned char>(c);
      std::memcpy(r.data() + offset, &v, 4);
    }
  }
}
}  // namespace

// DRAG, ROTZ, MIRR and ELEV describe a movement in the edit record and share the call to
// user_actions::edit at the end. The four reshaping codes carry changed fields instead, so they go
// through user_actions::reshape and return early.
std::string user_edit(Host& h, names& named, const step& s) {
  const std::string code = attr(s, "code");
  const std::vector<host::guid> elements = resolve_all(h, named, s, attr(s, "elements"));
  host::edit_params_record p;
  if (code == "DRAG") {
    // The displacement goes into the second point alone, and the first point is not set.
    p.set<ep::edit_code>('DRAG');
    p.set<ep::second_x>(real(s, "dx"));
    p.set<ep::second_y>(real(s, "dy"));
  } else if (code == "ROTZ") {
    // The angle is in radians. The first point is (1, 0) and the second is that point turned about
    // the origin: angle 0 leaves them equal, and 1.5708 puts the second near (0, 1).
    const double a = real(s, "angle");
    p.set<ep::edit_code>('ROTZ');
    p.set<ep::first_x>(1);
    p.set<ep::second_x>(std::cos(a));
    p.set<ep::second_y>(std::sin(a));
  } else if (code == "MIRR") {
    // About the axis from (x1, y1) to (x2, y2).
    p.set<ep::edit_code>('MIRR');
    p.set<ep::first_x>(real(s, "x1"));
    p.set<ep::first_y>(real(s, "y1"));
    p.set<ep::second_x>(real(s, "x2"));
    p.set<ep::second_y>(real(s, "y2"));
  } else if (code == "ELEV") {
    p.set<ep::edit_code>('ELEV');
    p.set<ep::second_z>(real(s, "dz"));
  } else if (code == "RSIZ" || code == "STRE" || code == "VSTR" || code == "GENE") {
    // A reshaping: the records change as the step's settings say.
    const std::string settings = attr(s, "set", "");
    // A reshaping may leave out its settings, in which case write_settings changes nothing and the
    // action is still played.
    if (!settings.empty() && !settings_list(settings))
      throw std::runtime_error(where(s) + ": set: " + settings);
    // The branch has matched one of four codes, so indexes 0 to 3 exist. "GENE" packs to
    // 0x47454E45.
    const host::fourcc c =
        host::fourcc(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                     uint32_t(uint8_t(code[2])) << 8 | uint8_t(code[3]));
    const bool delivered = user_actions::reshape(
        h, elements, c, [&](host::element_record& r) { write_settings(s, settings, r); });
    return delivered ? std::string() : "the add-on did not take the batch";
  } else {
    throw std::runtime_error(where(s) + ": code: DRAG, ROTZ, MIRR, ELEV, RSIZ, STRE, VSTR or " +
                             "GENE, not " + code);
  }
  const bool delivered = user_actions::edit(h, elements, p);
  return delivered ? std::string() : "the add-on did not take the batch";
}

std::string user_settings(Host& h, names& named, const step& s) {
  const host::guid g = resolve(h, named, s, attr(s, "element"));
  const std::string settings = attr(s, "set");
  // Unlike a reshaping, a settings change must name at least one field, because settings_list
  // refuses empty text.
  if (!settings_list(settings)) throw std::runtime_error(where(s) + ": set: " + settings);
  // The new values are handed over as a callback, so user_actions chooses when the record changes
  // in relation to its notifications.
  const bool delivered = user_actions::change_settings(
      h, g, [&](host::element_record& r) { write_settings(s, settings, r); });
  return delivered ? std::string() : "the add-on did not take the batch";
}

// Each typed field of the step ("d128=1.5708 u264=2 c4=VWCV") against the element's record:
// doubles within the tolerance, the others exactly.
std::string expect_record(Host& h, names& named, const step& s) {
  const host::guid g = resolve(h, named, s, attr(s, "element"));
  const stored_element* e = h.elements().find(g);
  if (!e) return shown(h, g) + " is gone";
  const std::string fields = attr(s, "values");
  if (!settings_list(fields)) throw std::runtime_error(where(s) + ": values: " + fields);
  // The expected record starts as a copy of the element's own and has the wanted fields written
  // over it. Text is thus converted exactly as when settings are written, and offsets are
  // bounds-checked before the reads below.
  host::element_record want = e->record.full();
  write_settings(s, fields, want);
  const host::element_record got = e->record.full();
  const double tolerance = real(s, "tolerance", "1e-9");
  std::string failed;
  for (const std::string& w : words(fields)) {
    const auto offset = std::size_t(std::stoul(w.substr(1, w.find('=') - 1)));
    bool same = false;
    std::string shown_value;
    if (w[0] == 'd') {
      double a = 0, b = 0;
      std::memcpy(&a, got.data() + offset, 8);
      std::memcpy(&b, want.data() + offset, 8);
      same = std::fabs(a - b) <= tolerance;
      std::ostringstream out;
      // 17 significant digits tell any two doubles apart, so a miss just beyond the tolerance is
      // visible in the message.
      out.precision(17);
      out << a;
      shown_value = out.str();
    } else {
      uint32_t a = 0, b = 0;
      std::memcpy(&a, got.data() + offset, 4);
      std::memcpy(&b, want.data() + offset, 4);
      same = a == b;
      shown_value = std::to_string(a);
    }
    // Mismatches are gathered rather than stopping at the first, giving text such as "d128 is 2.5,
    // u264 is 3".
    if (!same)
      failed += (failed.empty() ? "" : ", ") + w.substr(0, w.find('=')) + " is " + shown_value;
  }
  return failed.empty() ? std::string() : shown(h, g) + ": " + failed;
}

// Names stay in the table after the deletion, so a later expect_element can still name the element
// and find it gone.
std::string user_delete(Host& h, names& named, const step& s) {
  const bool delivered = user_actions::remove(h, resolve_all(h, named, s, attr(s, "elements")));
  return delivered ? std::string() : "the add-on did not take the batch";
}

std::string expect_link(Host& h, names& named, const step& s) {
  const host::guid from = resolve(h, named, s, attr(s, "from"));
  const host::guid to = resolve(h, named, s, attr(s, "to"));
  const std::string want = attr(s, "flags");
  const auto flags = element_links::flags(from, to);
  const std::string got = flags ? std::to_string(*flags) : "none";
  // Both sides become decimal text, so a wanted "0x10" matches flags 16. The word "none" matches
  // only when there is no link, which differs from a link with flags 0.
  const std::string expected = want == "none" ? want : std::to_string(whole(s, want));
  if (got == expected) return {};
  return "link " + shown(h, from) + " -> " + shown(h, to) + ": flags " + got + ", expected " +
         expected;
}

std::string expect_observed(Host& h, names& named, const step& s) {
  const host::guid g = resolve(h, named, s, attr(s, "element"));
  const bool want = truth(s, "observed");
  if (h.elements().is_observed(g) == want) return {};
  return shown(h, g) + (want ? " is not observed" : " is observed");
}

std::string expect_element(Host& h, names& named, const step& s) {
  const std::string ref = attr(s, "element");
  const bool want = truth(s, "exists");
  bool exists = false;
  uint32_t type = 0;
  int32_t index = 0;
  // This form is looked up directly because resolve throws for a missing element, and then
  // exists="false" could never pass. A name still goes through resolve, so one that was never
  // given is an error rather than an absence.
  if (type_and_index(ref, type, index))
    exists = h.elements().find(type, index) != nullptr;
  else
    exists = h.elements().find(resolve(h, named, s, ref)) != nullptr;
  if (exists == want) return {};
  return ref + (want ? " does not exist" : " exists");
}

std::string expect_layer(Host& h, names&, const step& s) {
  const auto index = int32_t(whole(s, attr(s, "index")));
  // Narrowed to 16 bits like the stored flags, so both sides of the comparison have the same width
  // and sign.
  const auto want = int16_t(whole(s, attr(s, "flags")));
  const int16_t got = h.attributes().layer_flags_of(index);
  if (got == want) return {};
  return "layer " + std::to_string(index) + " has flags " + std::to_string(got) + ", expected " +
         std::to_string(want);
}

std::string window(Host& h, names&, const step& s) {
  const auto kind = uint32_t(whole(s, attr(s, "kind")));
  databases& dbs = h.elements().dbs();
  for (const database& d : dbs.all())
    if (d.kind == kind) {
      // The first database of the kind becomes both the current one and the window's, as if the
      // user had switched to it.
      dbs.current = dbs.window = d;
      return {};
    }
  throw std::runtime_error(where(s) + ": no database of kind " + std::to_string(kind));
}

// Checks the current kind, then the latest switches, then a request, and reports the first that
// fails. The last two are skipped when their attribute is absent.
std::string expect_database(Host& h, names&, const step& s) {
  const auto kind = uint32_t(whole(s, attr(s, "kind")));
  const databases& dbs = h.elements().dbs();
  if (dbs.current.kind != kind)
    return "the current database is of kind " + std::to_string(dbs.current.kind) + ", expected " +
           std::to_string(kind);
  // The kinds 'CDAT' made current last, in order: a step's switch to the plan and its way back.
  std::vector<uint32_t> switches;
  for (const std::string& w : words(attr(s, "made-current", "")))
    switches.push_back(uint32_t(whole(s, w)));
  const auto& made = dbs.made_current;
  // Only the end of the history is compared. With kinds 1, 3, 1 made current and "3 1" wanted, the
  // comparison starts at position 3 - 2 = 1 and passes. The size test first keeps that subtraction
  // from wrapping below zero.
  bool ends_so = switches.size() <= made.size();
  for (std::size_t i = 0; ends_so && i < switches.size(); ++i)
    ends_so = made[made.size() - switches.size() + i].kind == switches[i];
  if (!ends_so) {
    std::string seen;
    for (const database& d : made) seen += (seen.empty() ? "" : " ") + std::to_string(d.kind);
    return "the databases made current were of kinds \"" + seen + "\"";
  }
  const std::string request = attr(s, "request", "");
  if (request.empty() ||
      std::find(dbs.requests.begin(), dbs.requests.end(), request) != dbs.requests.end())
    return {};
  return "no request \"" + request + "\" was made";
}

// ---- The drawn input of the free wall coverings, automatic grouping and covering checks.
namespace {

// The user's scripted points and polylines for the host being played. Polylines answer 'IPOL'
// in its polyline form (arcs and the open byte); everything else is the input script's.
struct drawn_input {
  Host* host = nullptr;
  // Optional because an input_script is built for a particular host, which is not known until
  // input_of is called.
  std::optional<input_script> points;
  struct polyline {
    std::vector<std::pair<double, double>> points;
    // Each pair is the number of the point where the arc begins and its sweep angle.
    std::vector<std::pair<int32_t, double>> arcs;
    bool open = true;
  };
  std::deque<polyline> drawn;
  std::size_t unscripted_polylines = 0;
};

drawn_input& input() {
  static drawn_input in;
  return in;
}

drawn_input& input_of(Host& h) {
  drawn_input& in = input();
  // Using another host drops what was scripted for the previous one. Hosts are told apart by
  // address alone, so forget_input has to run between hosts in case a new one lands at an old
  // address.
  if (in.host != &h) {
    in = drawn_input{};
    // Set before the handler can run, so that its own call to input_of finds this state instead of
    // starting again.
    in.host = &h;
    in.points.emplace(h);
    h.set_family_handler("interface_call", 'IPOL', [&h](void* record, void*, void*) {
      drawn_input& d = input_of(h);
      if (!record) return host::err_cancel;
      // Nothing is left to draw, so the request is cancelled as if the user had given up, and
      // counted for input_left_over.
      if (d.drawn.empty()) {
        ++d.unscripted_polylines;
        return host::err_cancel;
      }
      // Copied before the pop, which would leave a reference to the front dangling.
      const drawn_input::polyline l = d.drawn.front();
      d.drawn.pop_front();
      namespace pi = hostsim::layout::polygon_input;
      // Coordinates count from 1, so three points take 64 bytes of which the first 16 stay zero.
      // The count written to the record below leaves that slot out.
      std::vector<unsigned char> coords(16 * (l.points.size() + 1), 0), arcs;
      for (std::size_t i = 0; i < l.points.size(); ++i) {
        std::memcpy(&coords[16 * (i + 1)], &l.points[i].first, 8);
        std::memcpy(&coords[16 * (i + 1) + 8], &l.points[i].second, 8);
      }
      for (const auto& [first, sweep] : l.arcs) {
        host::arc_record a;
        a.set<hostsim::layout::arc::begin>(first);
        // An arc spans one edge, from its begin point to the next one.
        a.set<hostsim::layout::arc::end>(first + 1);
        a.set<hostsim::layout::arc::angle>(sweep);
        arcs.insert(arcs.end(), a.data(), a.data() + a.size);
      }
      HostHandle c = hand_out_handle(coords.data(), coords.size(), 0);
      HostHandle a = arcs.empty() ? nullptr : hand_out_handle(arcs.data(), arcs.size(), 0);
      // A null arc handle is an error only when there are arcs. If either handle is missing, the
      // other is released so that nothing leaks, and the record is left unwritten. The polyline
      // has been taken from the queue all the same.
      if (!c || (!arcs.empty() && !a)) {
        if (c) BMKillHandle(&c);
        if (a) BMKillHandle(&a);
        return host::err_memory_full;
      }
      // From here the record carries the handles, and this handler does not release them.
      host::write<pi::vertices>(record, c);
      host::write<pi::arcs>(record, a);
      host::write<pi::count>(record, int32_t(l.points.size()));
      host::write<pi::arc_count>(record, int32_t(l.arcs.size()));
      host::write<pi::open>(record, l.open ? 1 : 0);
      return host::no_error;
    });
  }
  return in;
}

// Reads "4,0" as x 4 and y 0. The parts are put into a copy of the step so that real parses them
// and its errors name the right line. Without a comma y is empty, which real refuses.
std::pair<double, double> point_of(const step& s, const std::string& text) {
  const auto comma = text.find(',');
  step one = s;
  one.attributes = {{"x", text.substr(0, comma)},
                    {"y", comma == std::string::npos ? "" : text.substr(comma + 1)}};
  return {real(one, "x"), real(one, "y")};
}

}  // namespace

void forget_input() { input() = drawn_input{}; }

// Binding the host early means that polyline requests are counted even in a scenario with no input
// step.
void install_input(Host& h) { input_of(h); }

// Tells both sides of a mismatch: requests that found no answer, and answers that were never asked
// for. When the state belongs to another host, or to none, there is nothing to report.
std::vector<std::string> input_left_over(Host& h) {
  drawn_input& in = input();
  if (in.host != &h || !in.points) return {};
  std::vector<std::string> problems;
  const std::size_t unscripted = in.points->unscripted() + in.unscripted_polylines;
  if (unscripted)
    problems.push_back(std::to_string(unscripted) + " input request(s) found nothing scripted");
  for (const std::string& m : in.points->mismatches()) problems.push_back("input: " + m);
  const std::size_t unused = in.points->pending() + in.drawn.size();
  if (unused)
    problems.push_back(std::to_string(unused) + " scripted input answer(s) never asked for");
  return problems;
}

// Dereferencing is valid because input_of fills points whenever it binds a host. The reference
// lasts until another host is bound or forget_input is called.
input_script& scripted_input(Host& h) { return *input_of(h).points; }

std::string input_point(Host& h, names&, const step& s) {
  input_of(h).points->point(real(s, "x"), real(s, "y"));
  return {};
}

std::string input_polyline(Host& h, names&, const step& s) {
  drawn_input::polyline l;
  for (const std::string& p : words(attr(s, "points"))) l.points.push_back(point_of(s, p));
  // "2:1.57" is an arc from point 2 to point 3 with a sweep of 1.57.
  for (const std::string& a : words(attr(s, "arcs", ""))) {
    const auto colon = a.find(':');
    if (colon == std::string::npos)
      throw std::runtime_error(where(s) + ": arcs: not first:sweep: " + a);
    step one = s;
    one.attributes = {{"sweep", a.substr(colon + 1)}};
    l.arcs.emplace_back(int32_t(whole(s, a.substr(0, colon))), real(one, "sweep"));
  }
  l.open = truth(s, "open");
  // Queued only once the whole step has been read, so a malformed one adds nothing. Polylines are
  // answered in the order of their steps.
  input_of(h).drawn.push_back(std::move(l));
  return {};
}

std::string automatic_grouping(Host&, names&, const step& s) {
  // The switch belongs to the shared grouping state rather than to the host passed in, so it is
  // not tied to one Host object.
  grouping::current().automatic = truth(s, "on");
  return {};
}

std::string expect_parameter(Host& h, names& named, const step& s) {
  const host::guid g = resolve(h, named, s, attr(s, "element"));
  const stored_element* e = h.elements().find(g);
  if (!e) return shown(h, g) + " is gone";
  const std::string name = attr(s, "name");
  const parameter_list list = parameters_of(*e);
  const stored_parameter* p = find_parameter(list, name);
  if (!p) return shown(h, g) + " has no parameter " + name;
  const double want = real(s, "value");
  // A difference equal to the tolerance still passes, so tolerance="0" asks for an exact match.
  if (std::fabs(p->number() - want) <= real(s, "tolerance", "1e-9")) return {};
  return shown(h, g) + " " + name + " = " + std::to_string(p->number()) + ", expected " +
         std::to_string(want);
}

std::string expect_group(Host& h, names& named, const step& s) {
  const host::guid g = resolve(h, named, s, attr(s, "element"));
  const stored_element* e = h.elements().find(g);
  if (!e) return shown(h, g) + " is gone";
  const host::guid group = resolve(h, named, s, attr(s, "group"));
  // Compares GUIDs only. A group given by name may therefore be gone already and still match a
  // member that refers to it.
  if (e->record.get<eh::group_guid>() == group) return {};
  return shown(h, g) + " is not in the group " + shown(h, group);
}

}  // namespace hostsim::scenario::model
