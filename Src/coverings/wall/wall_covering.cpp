/*
 * Places covering objects on wall faces and keeps them in step with their walls. Placing links a
 * covering to each selected wall through the link engine, which is handed wall_rebuild as its
 * callback; that function reads the wall, computes the covered face in the shared working tables,
 * writes the parameters and stores the covering. Element events gather changed walls in one batch
 * list, and the end of the batch rebuilds their coverings along with those of the walls joined to
 * them. The working tables serve one rebuild at a time, so wall_rebuild both opens and closes
 * them.
 */
#include "Src/coverings/wall/wall_covering.h"

#include <cmath>
#include <numbers>

#include "Src/coverings/engine/covering_command.h"
#include "Src/coverings/engine/covering_layers.h"
#include "Src/coverings/engine/covering_store.h"
#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/geometry/plan_geometry.h"
#include "Src/coverings/wall/face_ends.h"
#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/free_wall.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/notches.h"
#include "Src/coverings/wall/wall_openings.h"
#include "Src/coverings/wall/wall_params.h"
#include "Src/coverings/wall/wall_select.h"
#include "Src/coverings/wall/wall_tables.h"
#include "framework/app/event.h"
#include "framework/elements/memo_release.h"
#include "host/arc_group_records.h"
#include "host/codes.h"
#include "host/env_records.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "host/wall_relation_records.h"

namespace coverings {
namespace {

namespace eh = host::element_header;
namespace wl = host::wall;
namespace wr = host::wall_relations;
namespace di = host::database_info;
constexpr double pi = std::numbers::pi;
constexpr uint32_t object_type = 6;
constexpr uint32_t visible_layer = 2;

// Exists from event -1 until event -2 or release_changed_walls; while it does not exist,
// wall_on_changed drops wall changes.
wall_guid_list changed;

// The stories' levels, read once per callback: stories cannot change inside one. Outside a
// scope every rebuild asks the host.
struct story_cache {
  bool active = false;
  // Kept apart from the level list, so a host that answers with no levels is not asked again.
  bool read = false;
  std::vector<story_entry> levels;
};
story_cache stories;

// Scopes may nest: only the one that found the cache inactive clears it, so an inner scope that
// ends first leaves the levels in place for the outer one.
class story_scope {
 public:
  story_scope() : outer_(!stories.active) {
    if (outer_) stories.active = true;
  }
  ~story_scope() {
    if (outer_) stories = {};
  }
  story_scope(const story_scope&) = delete;
  story_scope& operator=(const story_scope&) = delete;

 private:
  bool outer_;
};

double level_of_story(int16_t story) {
  if (!stories.active) return story_level(story);
  if (!stories.read) {
    stories.levels = story_levels();
    stories.read = true;
  }
  return level_in(stories.levels, story);
}

// The working tables and the 3D read cache live for one rebuild: given back by close() on the
// normal way out, by the destructor only while an exception unwinds.
class rebuild_scope {
 public:
  rebuild_scope() { rebuild_model_cache().clear(); }
  ~rebuild_scope() {
    if (!open_) return;
    try {
      close();
    } catch (...) {
    }
  }
  rebuild_scope(const rebuild_scope&) = delete;
  rebuild_scope& operator=(const rebuild_scope&) = delete;
  void close() {
    // Cleared before the work, so a close that throws is not tried a second time by the
    // destructor.
    open_ = false;
    close_wall_tables();
    rebuild_model_cache().clear();
  }

 private:
  bool open_ = true;
};

int32_t read_wall(const host::guid& g, host::element_record& w) {
  // Emptied first, so that nothing but the GUID is handed to the host and no field of an earlier
  // read remains.
  w.clear();
  w.set<eh::guid>(g);
  return host_element_get(w.data(), 0);
}

bool has_links(const host::element_record& w) {
  link_pair links;
  return read_links(w.data(), links) == host::no_error;
}

// Rebuilds the wall's coverings when it is readable and covered.
void rebuild_covered_wall(const host::guid& g) {
  host::element_record w;
  // A wall that cannot be read or carries no link is passed over silently; the caller learns
  // nothing of it.
  if (read_wall(g, w) != host::no_error || !has_links(w)) return;
  links_on_host_changed(wall_link, g, false, &wall_rebuild);
}

// Reads the wall's relations and rebuilds the coverings of the walls joined to it.
void rebuild_neighbours(const host::guid& g, const wall_guid_list* skip) {
  host::wall_relations_record relations;
  if (host_element_get_relations(&g, wr::wall_type, relations.data()) != host::no_error) return;
  rebuild_connected_walls(relations.data(), skip);
  release_relations(relations);
}

// Automatic grouping over several walls: a new group whose GUID every covering of the command
// is created with.
void group_coverings(int32_t walls, host::element_record& settings) {
  unsigned char automatic = 0;
  host_environment_call('ISAG', &automatic, nullptr, nullptr);
  // A single wall needs no group, so the settings then keep the group GUID they came with.
  if (automatic != 1 || walls < 2) return;
  host::element_record group;
  host::element_memo_record group_memo;
  group.set<eh::type>(host::group_element::type);
  host_element_get_defaults(group.data(), group_memo.data());
  const int32_t created = host_element_create(group.data(), group_memo.data());
  Archi_frame::release_memo(group_memo);
  // If the group cannot be created the coverings are still placed, only without the new GUID.
  if (created == host::no_error) settings.set<eh::group_guid>(group.get<eh::group_guid>());
}

// One covering linked to the wall, made from its own copy of the settings' parameters.
void place_one(const wall_entry& entry, host::element_record& settings,
               host::element_memo_record& memo) {
  namespace em = host::element_memo;
  // The memo's own list is set aside here and put back at the end, so that each wall in the loop
  // of wall_place_coverings starts from the same settings, whatever the rebuild wrote for the wall
  // before.
  HostHandle own = memo.get<em::parameters>();
  HostHandle copy = nullptr;
  const bool copied = duplicate_parameter_list(own, copy);
  if (copied) memo.set<em::parameters>(copy);
  link_covering(wall_link, entry.guid, entry.side != 0, settings, memo, &wall_rebuild);
  // Without a copy the memo still holds its own list, which belongs to the caller and must not be
  // released here.
  if (!copied) return;
  // The rebuild may have put the host's list in place of the copy: whichever is there goes.
  HostHandle used = memo.get<em::parameters>();
  release_parameter_list(used);
  memo.set<em::parameters>(own);
}

// What compute_face hands back to wall_rebuild. The other fields count only when result is
// no_error.
struct face_geometry {
  int32_t result = 0;
  double offset = 0;
  // Factor that turns an opening's position along the wall into a distance along the face; 1
  // leaves it unchanged.
  double scale = 1;
  double sweep = 0;
  // Plan direction of the face at its begin, in radians; it goes into the covering's placement.
  double angle = 0;
};

// The covered face's geometry: its ends trimmed to the joined walls with their mitre angles, the
// junctions along it, the openings it is cut around, its outline traced from the wall's 3D model
// with the openings merged in, and the direction (for a curved face the sweep) of its trimmed
// ends.
void compute_face(const host::element_record& w, bool side_flag, side_line& line, double z0,
                  void* info, face_geometry& g) {
  // Later steps work on what earlier ones left in these shared tables, so the order is fixed:
  // ends, junctions, openings, outline, merge. The first step that fails leaves its code in
  // g.result and ends the work.
  wall_working_tables& t = wall_tables();
  const bool curved = line.r1 > 1e-6 && line.r0 > 1e-6;
  // Copied before face_end_angles receives the ends, because the junctions and openings below are
  // still measured from the untrimmed points.
  const plan_point untrimmed_begin = line.begin, untrimmed_end = line.end;
  const host::guid wall = w.get<eh::guid>();
  host::wall_relations_record relations;
  g.result = host_element_get_relations(&wall, wr::wall_type, relations.data());
  if (g.result != host::no_error) return;
  wall_connections connections;
  read_connections(relations.data(), connections);
  g.result = face_end_angles(w, connections, line.direction, line.side != 0, line.begin, line.end,
                             line.centre, line.r1, g.offset);
  if (g.result == host::no_error) {
    // Junction 0 stands for the face itself: its first point is the begin and its second the end.
    const junction_record* face = t.junctions.at(0);
    if (curved) {
      // Distances grow with the radius: with r0 = 4 and r1 = 5 the scale is 1.25, so an opening at
      // 2 lies at 2.5 along the face.
      g.scale = line.r1 / line.r0;
    } else if (face) {
      const plan_point along{face->second_x - face->first_x, face->second_y - face->first_y, 0};
      const double c = std::cos(angle_between(line.direction, along));
      // A face running at 60 degrees to the wall's direction gets 1 / 0.5 = 2. Near a right angle
      // the cosine vanishes, and 1 is used to avoid dividing by it.
      g.scale = std::fabs(c) > 1e-6 ? 1 / std::fabs(c) : 1.0;
    }
    g.result = collect_junctions(connections, line.begin, line.end, untrimmed_begin, untrimmed_end,
                                 line.centre, line.r1, line.side != 0);
  }
  // Stands before the result is tested, so the relations are given back whether or not the steps
  // above succeeded.
  release_relations(relations);
  if (g.result != host::no_error) return;

  // Heights are relative to the story: with the story at 3.0, base 0.1 and height 2.7, the outline
  // is traced between 3.1 and 5.8.
  const double base = w.get<wl::base_level>(), height = w.get<wl::height>();
  g.result = collect_openings(w, side_flag, line.side, line.end, untrimmed_begin, line.centre,
                              line.r1, g.scale, z0 + base, info);
  if (g.result != host::no_error) return;
  const face_line face{line.begin, line.end, line.centre, line.r1};
  g.result = trace_face_outline(w.get<eh::index>(), face, z0 + base + height, z0 + base, true, info,
                                t.outline);
  // The answer -1 gets a second attempt with the flag off. The first attempt may have left points
  // behind, so the outline and its corner marks are reset before it.
  if (g.result == -1) {
    t.outline.count = 0;
    t.outline.bottom_end = t.outline.right_end = t.outline.top_start = 0;
    g.result = trace_face_outline(w.get<eh::index>(), face, z0 + base + height, z0 + base, false,
                                  info, t.outline);
  }
  if (g.result != host::no_error) return;
  g.result = merge_openings_into_outline(line.r1 > 1e-6, g.offset);
  if (g.result != host::no_error) return;

  const junction_record* f = t.junctions.at(0);
  if (!f) {
    g.result = own_failure;
    return;
  }
  const plan_point b{f->first_x, f->first_y, 0}, e{f->second_x, f->second_y, 0};
  if (curved) {
    const plan_point u{b.x - line.centre.x, b.y - line.centre.y, 0};
    const plan_point v{e.x - line.centre.x, e.y - line.centre.y, 0};
    g.sweep = angle_between(u, v);
    // The angle between two radii cannot tell an arc from its complement. With the begin radius
    // (1, 0), direction (0, 1) and end radius (0, -1) the angle is 90 degrees and the dot product
    // -1, so the sweep becomes 270 degrees.
    if (dot_product(line.direction, v) < -1e-6) g.sweep = 2 * pi - g.sweep;
    // The tangent stands a quarter turn from the radius: a begin radius along (1, 0) gives pi / 2,
    // which points along (0, 1).
    g.angle = safe_atan2(u.y, u.x) + pi / 2;
  } else {
    g.sweep = 0;
    g.angle = safe_atan2(e.y - b.y, e.x - b.x);
  }
}

wall_attributes attributes_of(const host::element_record& w) {
  // Filled by position, so the order has to match the fields of wall_attributes; note that the
  // pens go in as 2, 1, 4, 3.
  return {w.get<wl::thickness>(),  w.get<wl::end_thickness>(), w.get<wl::material_1>(),
          w.get<wl::material_2>(), w.get<wl::material_3>(),    w.get<wl::pen_2>(),
          w.get<wl::pen_1>(),      w.get<wl::pen_4>(),         w.get<wl::pen_3>(),
          w.get<wl::structure>(),  w.get<wl::line_type>()};
}

}  // namespace

int32_t wall_coverings_command() {
  const story_scope scope;
  host::element_memo_record memo;
  host::element_record settings;
  const settings_chooser chooser = covering_settings_chooser();
  // No chooser, or the answer -1, places nothing; the memo is released below in either case.
  if (chooser && chooser(covering_kind::wall, settings, memo) != -1)
    wall_place_coverings(settings, memo);
  Archi_frame::release_memo(memo);
  return 0;
}

void wall_place_coverings(host::element_record& settings, host::element_memo_record& memo) {
  wall_guid_list placed;
  if (!placed.create()) return;
  int32_t count = 0;
  HostHandle entries = nullptr;
  if (!select_walls(count, entries)) {
    placed.release();
    return;
  }
  group_coverings(count, settings);
  // Entries are numbered from 1, unlike the placed list, which counts from 0.
  for (int32_t i = 1; i <= count; ++i) {
    const wall_entry* entry = wall_entry_at(entries, i);
    if (!entry) continue;
    const wall_entry e = *entry;  // the rebuild may move the host's handles
    place_one(e, settings, memo);
    placed.append(e.guid);
  }
  // Neighbours wait until all coverings are placed. Passing the placed list as the skip list keeps
  // the new coverings from being rebuilt again through a neighbour.
  if (count > 0)
    for (int32_t i = 0; i < placed.count(); ++i) rebuild_neighbours(placed.at(i), &placed);
  else
    wall_place_free_coverings(true, settings, memo);
  placed.release();
  if (entries) BMKillHandle(&entries);
}

int32_t wall_rebuild(const host::guid& wall, bool side, host::guid& covering, uint32_t& index,
                     host::element_record& record, host::element_memo_record& memo, bool create,
                     bool move, const host::element_record* label,
                     const host::element_memo_record* label_memo) {
  // Reset before the first return, so an early exit leaves the caller an empty GUID and index 0.
  covering = {};
  index = 0;
  close_wall_tables();
  // A wall that is gone is no error: 0 tells the caller there was nothing to do.
  if (!host_element_test(wall.bytes.data(), 0, 0)) return 0;
  host::element_record w;
  int32_t result = read_wall(wall, w);
  if (result != host::no_error) return result;
  if (std::fabs(w.get<wl::arc_angle>()) > 1e-6) {
    // Preset to 1, so only a parameter that reads as zero refuses the curved wall.
    double curved = 1.0;
    get_memo_param(memo.data(), "ac_curved_wall", curved);
    if (std::fabs(curved) < 1e-5) return own_failure;
  }
  // Declared after the early returns and before the tables are opened, so whichever way the
  // function is left from here on, they are closed again.
  rebuild_scope scope;
  if (!open_wall_tables()) {
    scope.close();
    return own_failure;
  }

  // -1 marks a part without this parameter; any other value means it is there, and only then is it
  // written and the object refreshed below.
  double access = -1.0;
  get_memo_param(memo.data(), "ac_addon_access", access);
  const bool has_access = std::fabs(access + 1.0) >= 1e-5;
  // A covering the user changed is the user's; one rebuilt for its wall is the add-on's.
  if (has_access) set_memo_param(memo.data(), "ac_addon_access", !create && move ? 0.0 : 1.0);
  // Taken before store_covering gets the record, so that the old placement can be passed along
  // with the new one.
  const placement before = placement_of(record);

  const double z0 = level_of_story(w.get<eh::story>());
  host::info_3d_record info;
  host_element_get_3d_info(wl::type, w.get<eh::index>(), info.data());
  side_line line = covering_side_line(side, w);
  const double segments = arc_segment_count(line.r0);

  face_geometry g;
  compute_face(w, side, line, z0, info.data(), g);
  result = g.result;
  if (result == host::no_error) {
    // Reached only with complete geometry. The junctions are trimmed first because the parameters
    // are then written from the same working tables.
    trim_junctions(line.r1, g.sweep, g.offset);
    result = wall_write_parameters(line.r1, g.sweep, segments, g.offset, line.side,
                                   attributes_of(w), memo.get<host::element_memo::parameters>());
  }
  const junction_record* f = wall_tables().junctions.at(0);
  if (result == host::no_error && !f) result = own_failure;
  if (result == host::no_error) {
    const placement now{w.get<eh::story>(), w.get<wl::base_level>(), f->first_x, f->first_y,
                        g.angle};
    const store_request request{record, memo, wall, now, before, create, move, label, label_memo};
    result = store_covering(request, covering, index);
  }
  if (has_access) {
    // Grouping is suspended only around the refresh, and the earlier state is handed back to
    // restore_groups.
    const bool switched = suspend_groups();
    refresh_object_parameters(record, memo);
    restore_groups(switched);
  }
  transfer_links(wall, record.get<eh::guid>());
  // Closed by hand on the normal path, so that an exception from closing reaches the caller; the
  // destructor would swallow it.
  scope.close();
  return result;
}

int32_t wall_on_element_event(const Archi_frame::Archi_element_event& event) {
  const story_scope scope;
  const host::guid element = event.element_guid();
  copy_list& copies = batch_copies(wall_link);
  switch (event.event_code()) {
    case -2:
      wall_on_batch_end();
      break;
    case -1:
      // If the host refuses the list, the copy bookkeeping is not started either.
      if (changed.create()) links_on_batch_begin(copies);
      break;
    case 2:
      links_on_copy(wall_link, element, copies);
      break;
    case 3:
    case 4:
      // Event 3 counts as a change of settings, event 4 does not.
      wall_on_changed(element, event.event_code() == 3);
      break;
    case 5: {
      int32_t first = 0, second = 0;
      // The deleted wall's own links are dealt with before the neighbours are rebuilt. The two
      // numbers are required outputs that are not used here.
      links_on_host_deleted(wall_link, element, first, second);
      wall_on_deleted(element);
      break;
    }
    default:
      break;
  }
  return 0;
}

// A changed covering is passed on at once, while a wall is only noted for the end of the batch.
// The contains test lists a wall once however many changes it reports.
void wall_on_changed(const host::guid& element, bool settings_changed) {
  host::element_header_record header;
  header.set<eh::guid>(element);
  if (host_element_get_header(header.data(), 0) != host::no_error) return;
  const uint32_t type = header.get<eh::type>();
  if (type == object_type) {
    links_on_covering_changed(wall_link, element, settings_changed, &wall_rebuild);
  } else if (type == wl::type && changed.exists() && !changed.contains(element)) {
    changed.append(element);  // a list that cannot grow leaves the wall out
  }
}

void wall_on_deleted(const host::guid& element) {
  host::element_header_record header;
  header.set<eh::guid>(element);
  if (host_element_get_header(header.data(), 0) != host::no_error) return;
  // The joined walls' faces were trimmed to this wall, so they are computed anew; with no skip
  // list, all of them are.
  if (header.get<eh::type>() == wl::type) rebuild_neighbours(element, nullptr);
}

void wall_on_batch_end() {
  if (changed.exists() && changed.count() > 0) {
    host::database_info_record current;
    bool switched = false;
    // The rebuilds run on the floor plan, so another current database is swapped for it and put
    // back after the loop. If the switch fails, the rebuilds still run where they are.
    if (host_database_call('GDAT', current.data(), nullptr, nullptr) == host::no_error &&
        current.get<di::type>() != di::floor_plan) {
      host::database_info_record plan;
      plan.set<di::type>(di::floor_plan);
      switched = host_database_call('CDAT', plan.data(), nullptr, nullptr) == host::no_error;
    }
    for (int32_t i = 0; i < changed.count(); ++i) {
      const host::guid g = changed.at(i);
      host::element_record w;
      if (read_wall(g, w) != host::no_error) continue;
      // The layer test holds back only the wall's own coverings; its neighbours are rebuilt below
      // regardless.
      if (has_links(w) && host_element_test(g.bytes.data(), visible_layer, 0))
        links_on_host_changed(wall_link, g, false, &wall_rebuild);
      // Changed walls are skipped as neighbours because this loop gives each its own turn.
      rebuild_neighbours(g, &changed);
    }
    if (switched) host_database_call('CDAT', current.data(), nullptr, nullptr);
  }
  changed.release();
  links_on_batch_end(batch_copies(wall_link));
}

const wall_guid_list& changed_walls() { return changed; }

void release_changed_walls() { changed.release(); }

void rebuild_connected_walls(const void* relations, const wall_guid_list* skip) {
  wall_connections connections;
  read_connections(relations, connections);
  for (const auto& list : connections.lists)
    for (const joined_wall& j : list)
      if (!skip || skip->count() < 1 || !skip->contains(j.guid)) rebuild_covered_wall(j.guid);
}

int32_t wall_upgrade_object(const host::guid* wall, bool side, host::element_record& covering,
                            host::element_memo_record& memo) {
  if (!wall) return own_failure;
  // Opened before the link is made, so a rebuild that follows from it reads the stories at most
  // once.
  const story_scope scope;
  return link_covering(wall_link, *wall, side, covering, memo, &wall_rebuild);
}

}  // namespace coverings
