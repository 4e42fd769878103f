/*
 * Turns the host's selection into a numbered table of walls, chains the walls that meet, and works
 * out which side of each wall a picked point means. select_walls fills the table, then has
 * link_wall_chain join the entries and assign_wall_sides decide one wall per chain and spread its
 * side to the others. Entries count from 1, because a link of 0 means no neighbour and a negative
 * link means a neighbour running the opposite way. Linking must come before the sides, which are
 * found by walking those links.
 */
#include "Src/coverings/wall/wall_select.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "Src/coverings/engine/report_lines.h"
#include "Src/coverings/wall/face_ends.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/input_records.h"
#include "host/wall_records.h"
#include "host/wall_relation_records.h"

namespace coverings {

// Entries live as raw bytes in a host memory block that may be moved when it grows, so they must
// be copyable byte by byte.
static_assert(std::is_trivially_copyable_v<wall_entry>);

namespace {

namespace wl = host::wall;
namespace wr = host::wall_relations;
namespace cw = host::connected_wall;

constexpr int64_t entry_size = int64_t(sizeof(wall_entry));

int64_t entries_held(HostHandle entries) {
  return entries ? int64_t(BMGetHandleSize(entries)) / entry_size : 0;
}

// The entries as one computation sees them: the handle's size is asked once.
class entry_table {
 public:
  explicit entry_table(HostHandle entries) : entries_(entries), held_(entries_held(entries)) {}
  // The handle is dereferenced on each call, but its size is remembered, so the block must not be
  // resized while a table is in use. Slot 0 is within range although no wall is stored there.
  wall_entry* at(int64_t i) const {
    if (i < 0 || i >= held_) return nullptr;
    return reinterpret_cast<wall_entry*>(*entries_) + i;
  }
  int64_t held() const { return held_; }

 private:
  HostHandle entries_;
  int64_t held_;
};

// The selected walls by GUID: the chaining asks it once per joined wall.
struct guid_hash {
  std::size_t operator()(const host::guid& g) const {
    uint64_t a, b;
    std::memcpy(&a, g.bytes.data(), 8);
    std::memcpy(&b, g.bytes.data() + 8, 8);
    return std::size_t(a * 0x9E3779B97F4A7C15ull ^ b);
  }
};
using entry_numbers = std::unordered_map<host::guid, int32_t, guid_hash>;

// Room for entries 0 .. n; the block grows geometrically so a long selection costs few
// reallocations.
bool reserve_entries(HostHandle& entries, int64_t& held, int64_t n) {
  if (n < held) return true;
  // Starting from one entry, a request for entry 1 makes room for 8 and a request for entry 8
  // makes room for 16. If the doubled size passes the 32-bit byte limit, exactly n + 1 entries are
  // tried. On failure the caller still holds the old handle.
  int64_t want = std::max<int64_t>(8, held * 2);
  while (want <= n) want *= 2;
  if (want * entry_size > std::numeric_limits<int32_t>::max()) {
    want = n + 1;
    if (want * entry_size > std::numeric_limits<int32_t>::max()) return false;
  }
  HostHandle grown = BMReallocHandle(entries, int32_t(want * entry_size), 2, 0);
  if (!grown) return false;
  entries = grown;
  held = want;
  return true;
}

bool coverable(const host::element_record& w) {
  return w.get<wl::kind>() != wl::polygon && w.get<wl::field_126>() == 0 &&
         !(w.get<wl::field_192>() > 1e-6);
}

bool wall_neig(uint32_t type) { return (type >= 1 && type <= 4) || type == 68 || type == 69; }

// The joined walls of one list: GUID and flag of entry k, within the handle.
struct connected_list {
  HostHandle handle = nullptr;
  int64_t count = 0;
  // The recorded count is limited to what the handle can hold; a null handle or a negative count
  // gives an empty list. The handle is borrowed from the relations record, so the list must be
  // used before release_relations.
  connected_list(const host::wall_relations_record& r, std::size_t list, std::size_t count_at) {
    std::memcpy(&handle, r.data() + list, sizeof handle);
    int32_t n = 0;
    std::memcpy(&n, r.data() + count_at, sizeof n);
    const int64_t held = handle ? int64_t(BMGetHandleSize(handle)) / int64_t(cw::size) : 0;
    count = std::max<int64_t>(0, std::min<int64_t>(n, held));
  }
  host::guid guid(int64_t k) const { return host::read<cw::guid>(*handle + k * cw::size); }
  uint8_t flag(int64_t k) const { return host::read<cw::flag>(*handle + k * cw::size); }
};

// Pairs entry i with the first selected wall of the list whose slot is free.
void pair_with(int32_t i, const connected_list& list, const entry_numbers& numbers,
               const entry_table& table, bool at_begin) {
  // Both walls' links are written together, so they stay mutual. The sign compares directions: if
  // the ends of walls 1 and 2 meet, wall 1 gets next -2 and wall 2 gets next -1; if wall 1's end
  // meets wall 2's begin, they get next 2 and previous 1. The caller has already checked that
  // entry i's own slot is free.
  for (int64_t k = 0; k < list.count; ++k) {
    auto it = numbers.find(list.guid(k));
    if (it == numbers.end() || it->second == i) continue;
    const int32_t j = it->second;
    wall_entry* e = table.at(i);
    wall_entry* o = table.at(j);
    if (!e || !o) continue;
    const bool with_its_begin = list.flag(k) != 0;
    if (!with_its_begin && o->next == 0) {
      // Its end meets our begin (our end meets its end).
      if (at_begin) {
        o->next = i;
        e->previous = j;
      } else {
        o->next = -i;
        e->next = -j;
      }
      return;
    }
    if (with_its_begin && o->previous == 0) {
      if (at_begin) {
        // Begin meets begin, so the walls run opposite ways and both links are negative.
        o->previous = -i;
        e->previous = -j;
      } else {
        o->previous = i;
        e->next = j;
      }
      return;
    }
  }
}

// Locations 0 and 3 form one class and the remaining values the other, matching the reversal in
// side_of_wall.
bool same_class(uint32_t a, uint32_t b) {
  auto mirrored = [](uint32_t c) { return c == 0 || c == 3; };
  return mirrored(a) == mirrored(b);
}

// forward tells which end of the wall was measured: true for its begin, false for its end.
struct best_wall {
  int32_t number;
  bool forward;
  double distance;
};

// Measures the end that is the begin in the start wall's direction, so a wall running the other
// way is measured at its own end. The strict comparison keeps the earlier wall on a tie.
void consider(best_wall& best, const plan_point& p, const wall_entry& k, int32_t number,
              bool direction) {
  const double d = plan_distance(p, direction ? k.begin : k.end);
  if (d < best.distance) best = {number, direction, d};
}

// Walks the chain from entry i, marking walls visited, until it comes back to i (answered
// true), meets a visited wall or ends. `step` (entry, number, direction) is called for each.
template <class Step>
bool walk(const entry_table& table, int32_t i, int32_t link, bool forward, Step step) {
  // direction is true while the current wall runs like entry i, and each negative link flips it.
  // Going forward from wall 1 over link -2, wall 2 is entered at its end, so the walk leaves
  // through its previous link. The caller marks entry i itself and clears old marks beforehand.
  bool direction = true;
  while (link != 0) {
    const int32_t k = link < 0 ? -link : link;
    if (k == i) return true;
    wall_entry* e = table.at(k);
    if (!e || e->visited) return false;
    e->visited = 1;
    if (link < 0) direction = !direction;
    step(*e, k, direction, link);
    link = (direction == forward) ? e->next : e->previous;
  }
  return false;
}

}  // namespace

wall_entry* wall_entry_at(HostHandle entries, int64_t i) {
  if (i < 0 || i >= entries_held(entries)) return nullptr;
  return reinterpret_cast<wall_entry*>(*entries) + i;
}

// On true the caller owns the entries handle, even with count 0, which is also the answer when the
// selection cannot be read. On false the handle has been freed and set to null.
bool select_walls(int32_t& count, HostHandle& entries) {
  count = 0;
  entries = BMAllocateHandle(int32_t(entry_size), 2, 0);
  if (!entries) return false;
  int64_t held_entries = 1;
  auto fail = [&] {
    BMKillHandle(&entries);
    entries = nullptr;
    count = 0;
    return false;
  };

  host::selection_info_record info;
  HostHandle neigs = nullptr;
  if (host_selection_get(info.data(), &neigs, true) != 0) {
    if (neigs) BMKillHandle(&neigs);
    return true;
  }
  // The selection's region is not used here, but its handle has to be freed.
  if (HostHandle region = info.get<host::selection_info::region>()) BMKillHandle(&region);
  const int64_t held = neigs ? int64_t(BMGetHandleSize(neigs)) / int64_t(host::neig::size) : 0;
  const int64_t n =
      std::max<int64_t>(0, std::min<int64_t>(info.get<host::selection_info::count>(), held));
  for (int64_t k = 0; k < n; ++k) {
    const host::neig_record neig(*neigs + k * int64_t(host::neig::size));
    if (!wall_neig(neig.get<host::neig::type>())) continue;
    host::element_record w;
    w.set<host::element_header::guid>(neig.get<host::neig::guid>());
    // One wall that cannot be read gives up the whole selection, whereas a wall that fails
    // coverable() is just passed over.
    if (host_element_get(w.data(), 0) != 0) {
      BMKillHandle(&neigs);
      return fail();
    }
    if (!coverable(w)) continue;
    if (!reserve_entries(entries, held_entries, int64_t(count) + 1)) {
      BMKillHandle(&neigs);
      return fail();
    }
    ++count;
    wall_entry e;
    e.guid = w.get<host::element_header::guid>();
    e.begin = {w.get<wl::begin_x>(), w.get<wl::begin_y>(), 0};
    e.end = {w.get<wl::end_x>(), w.get<wl::end_y>(), 0};
    e.sweep = w.get<wl::arc_angle>();
    // The centre is computed for curved walls alone; side_of_wall applies the same 1e-6 limit
    // before it reads it.
    if (std::fabs(e.sweep) > 1e-6) arc_centre(e.begin, e.end, e.sweep, e.centre);
    e.location = uint32_t(w.get<wl::ref_line_location>());
    // The block is addressed afresh for each wall, since reserve_entries may have moved it.
    reinterpret_cast<wall_entry*>(*entries)[count] = e;
  }
  if (neigs) BMKillHandle(&neigs);
  if (count == 0) return true;

  link_wall_chain(count, entries);

  host::point_input_record pick;
  std::string prompt;
  load_resource_string(prompt, covering_messages, side_point_prompt);
  std::memcpy(pick.data(), prompt.data(),
              std::min<std::size_t>(prompt.size(), host::prompt_size - 1));
  pick.set<host::point_input::flag_256>(0);
  pick.set<host::point_input::flag>(1);
  host::cursor_set cursors;
  cursors.fill(36);
  pick.set<host::point_input::cursors>(cursors);
  if (host_interface_call(host::point_input::code, pick.data(), nullptr, nullptr) != 0)
    return fail();
  assign_wall_sides({pick.get<host::point_input::x>(), pick.get<host::point_input::y>(), 0}, count,
                    entries);
  return true;
}

void link_wall_chain(int32_t count, HostHandle entries) {
  const entry_table table(entries);
  entry_numbers numbers;
  try {
    numbers.reserve(std::size_t(std::max(count, 0)));
    // emplace keeps the first number if a GUID occurs twice.
    for (int32_t i = 1; i <= count; ++i)
      if (const wall_entry* e = table.at(i)) numbers.emplace(e->guid, i);
  } catch (const std::bad_alloc&) {
    return;  // the walls stay unchained
  }
  for (int32_t i = 1; i <= count; ++i) {
    wall_entry* e = table.at(i);
    if (!e) break;
    host::wall_relations_record r;
    // A wall whose relations cannot be read is skipped, but may still be linked from a neighbour's
    // list.
    if (host_element_get_relations(e->guid.bytes.data(), wr::wall_type, r.data()) != 0) continue;
    // An earlier wall may have filled this slot already; pairing again would overwrite one half of
    // a mutual link.
    if (e->previous == 0)
      pair_with(i, connected_list(r, wr::at_begin::offset, wr::at_begin_count::offset), numbers,
                table, true);
    if (table.at(i)->next == 0)
      pair_with(i, connected_list(r, wr::at_end::offset, wr::at_end_count::offset), numbers, table,
                false);
    release_relations(r);
  }
}

// Works in two passes: the first decides one wall in each chain, the nearest to p, and the second
// carries its side along the links. The visited marks must be clear on entry.
void assign_wall_sides(const plan_point& p, int32_t count, HostHandle entries) {
  const entry_table table(entries);
  // Entry 0 is not a wall, so the highest usable number is one less than the entries held. After
  // this, at(i) cannot be null in the loops below.
  count = int32_t(std::min<int64_t>(count, table.held() - 1));
  for (int32_t i = 1; i <= count; ++i) {
    wall_entry* first = table.at(i);
    if (first->visited) continue;
    first->visited = 1;
    best_wall best{i, true, plan_distance(p, first->begin)};
    auto step = [&](const wall_entry& k, int32_t number, bool direction, int32_t) {
      consider(best, p, k, number, direction);
    };
    // If the forward walk returns to the start, the chain is a ring and every wall in it has been
    // seen, so the backward walk is left out.
    if (!walk(table, i, first->next, true, step)) walk(table, i, first->previous, false, step);

    // The wall beside the nearest end may be nearer along its other end.
    wall_entry* b = table.at(best.number);
    // The link's sign tells which end of the neighbour is at the joint. With previous -3, wall 3
    // touches with its begin and its far end is its end; if that is nearer to p than this wall's
    // far end, wall 3 is taken, with forward true because the joint is at its begin.
    const int32_t j = best.forward ? b->previous : b->next;
    const wall_entry* o = j ? table.at(j < 0 ? -j : j) : nullptr;
    if (o && best.forward &&
        plan_distance(p, b->end) > plan_distance(p, j < 0 ? o->end : o->begin)) {
      best = {j < 0 ? -j : j, j < 0, 0};
    } else if (o && !best.forward &&
               plan_distance(p, b->begin) > plan_distance(p, j < 0 ? o->begin : o->end)) {
      best = {j < 0 ? -j : j, j > 0, 0};
    }
    b = table.at(best.number);

    const int32_t n = best.forward ? b->previous : b->next;
    const wall_entry* neighbour = n ? table.at(n < 0 ? -n : n) : nullptr;
    // q is the neighbour's far end. The sweep is signed for the way from q to the joint, so it is
    // reversed when the neighbour itself runs from the joint to q.
    plan_point q;
    double neighbour_sweep = 0;
    if (neighbour && best.forward) {
      q = n < 0 ? neighbour->end : neighbour->begin;
      neighbour_sweep = n < 0 ? -neighbour->sweep : neighbour->sweep;
    } else if (neighbour) {
      q = n < 0 ? neighbour->begin : neighbour->end;
      neighbour_sweep = n > 0 ? -neighbour->sweep : neighbour->sweep;
    }
    b->side = side_of_wall(p, b->location, b->begin, b->end, b->sweep, b->centre,
                           neighbour != nullptr, best.forward, q, neighbour_sweep)
                  ? 1
                  : 0;
    b->decided = 1;
  }

  // The marks of the first pass would stop the second walk at once.
  for (int32_t i = 1; i <= count; ++i) table.at(i)->visited = 0;
  for (int32_t i = 1; i <= count; ++i) {
    wall_entry* decided = table.at(i);
    if (!decided->decided) continue;
    decided->visited = 1;
    for (bool forward : {true, false}) {
      // Side and location start again from the decided wall for each direction, then follow the
      // walk wall by wall.
      uint8_t side = decided->side;
      uint32_t location = decided->location;
      auto spread = [&](wall_entry& k, int32_t, bool, int32_t link) {
        const bool same = same_class(location, k.location);
        // A change of class and a change of direction each turn the side over, and together they
        // cancel. From side 1 at location 0, link -2 to a wall at location 0 gives side 0; to a
        // wall at location 1 it stays 1.
        if ((!same && link > 0) || (same && link < 0)) side = side ? 0 : 1;
        k.side = side;
        location = k.location;
      };
      if (walk(table, i, forward ? decided->next : decided->previous, forward, spread)) break;
    }
  }
}

bool side_of_wall(const plan_point& p, uint32_t location, const plan_point& a, const plan_point& b,
                  double sweep, const plan_point& centre, bool has_neighbour,
                  bool neighbour_at_begin, const plan_point& q, double neighbour_sweep) {
  bool result;
  // On a curved wall, a point closer to the centre than the wall's begin answers true directly.
  // Otherwise the sign of the cross product decides: for a wall from (0,0) to (4,0) and a point
  // (1,2) it is 8, so true, which location 0 or 3 then reverses.
  if (std::fabs(sweep) > 1e-6 && plan_distance(centre, a) > plan_distance(centre, p))
    result = true;
  else
    result = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) > 0;
  if (location == 0 || location == 3) result = !result;
  if (!has_neighbour) return result;
  const plan_point& joint = neighbour_at_begin ? a : b;
  const plan_point& far = neighbour_at_begin ? b : a;
  plan_point crossing;
  // Looks from the wall's far end to p; if the neighbour crosses that line, the answer turns over.
  // For a wall from (0,0) to (4,0) with a neighbour at its begin reaching (0,4), the line to p
  // (-1,1) crosses the neighbour at (0,0.8), so true becomes false. The sweep is negated because
  // the arc is taken here from the joint to q.
  const bool hit = std::fabs(neighbour_sweep) > 1e-6
                       ? arc_segment_intersection(joint, q, -neighbour_sweep, far, p, crossing)
                       : segment_intersection(joint, q, far, p, crossing);
  return hit ? !result : result;
}

}  // namespace coverings
