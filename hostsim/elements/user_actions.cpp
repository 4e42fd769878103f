/*
 * Plays a user's copy, edit, settings change, reshape or delete on the element store and reports
 * it to the add-on as one batch. An action looks up its elements, saves their state as the parent,
 * applies the change and queues a record where the element is observed; deliver then sends the
 * queue between a -1 and a -2 mark. By default a delete removes its elements only after the
 * delivery. The queue sits in one static state while it goes out, so parent_of and notified can
 * answer from inside an event, and is emptied afterwards.
 */
#include "hostsim/elements/user_actions.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "hostsim/elements/edit_engine.h"
#include "hostsim/elements/links.h"
#include "hostsim/core/guid_map.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/solid_links.h"
#include "hostsim/elements/wall_joins.h"
#include "hostsim/records/layouts.h"

namespace hostsim::user_actions {
namespace {

namespace eh = hostsim::layout::element_header;
namespace tr = hostsim::layout::transform;
namespace ep = hostsim::layout::edit_params;

// One queued notification. The earlier state is held here and not looked up, so it still answers
// after the element is changed or removed.
struct notified_element {
  host::guid guid;
  int32_t code;
  parent before;
};

struct state {
  options opts;
  std::vector<notified_element> batch;
  guid_map<std::size_t> place;  // of each element's first record in the batch
  // Set just before a record is sent and nulled after the last one, so the closing mark goes out
  // with no current element.
  host::guid current;
};

// Made on first use and shared by every Host in the process; reset() puts it back to defaults,
// options included.
state& st() {
  static state s;
  return s;
}

// Takes the header as the element has it now, so the record of an edit carries the new state and
// the old one is reached through parent_of.
host::notification_record notification(int32_t code, const stored_element& e) {
  host::notification_record r;
  r.set<hostsim::layout::notification::event_code>(code);
  const host::element_header_record h = e.record.header();
  std::memcpy(r.data() + hostsim::layout::notification::header::offset, h.data(), eh::size);
  return r;
}

// Delivers the batch of the notified elements; the records are built before anything is sent.
// No batch at all when no observed element was touched.
bool deliver(Host& host, std::vector<notified_element> batch) {
  if (batch.empty()) return true;
  std::vector<host::notification_record> records;
  for (const notified_element& n : batch) {
    if (stored_element* e = host.elements().find(n.guid)) {
      records.push_back(notification(n.code, *e));
    } else {
      // The element has left the store before its notification, as with deleted_unreadable, so the
      // store's observed header stands in for it.
      host::notification_record r;
      r.set<hostsim::layout::notification::event_code>(n.code);
      const host::element_header_record h = host.elements().observed_header(n.guid);
      std::memcpy(r.data() + hostsim::layout::notification::header::offset, h.data(), eh::size);
      records.push_back(r);
    }
  }
  // The batch must be in place before the first event, because a handler may call parent_of while
  // element_event runs. The place map is rebuilt with it, as its values are indexes into this
  // vector.
  st().batch = std::move(batch);
  st().place.clear();
  for (std::size_t i = 0; i < st().batch.size(); ++i) st().place.insert(st().batch[i].guid, i);
  // The records go out one by one; the notified element is known to the parent query.
  std::size_t next = 0;
  host.elements().begin_batch();
  host::notification_record mark;
  mark.set<hostsim::layout::notification::event_code>(-1);
  // A refused opening mark stops the batch: neither records nor the closing mark follow.
  bool all = host.element_event(mark).has_value();
  if (all) {
    for (const auto& rec : records) {
      st().current = st().batch[next++].guid;
      // The call stands left of && so that the remaining records still go out after one has
      // failed; the failure only turns the answer false.
      all = host.element_event(rec).has_value() && all;
    }
    st().current = {};
    mark.set<hostsim::layout::notification::event_code>(-2);
    all = host.element_event(mark).has_value() && all;
  }
  host.elements().end_batch();
  st().batch.clear();
  st().place.clear();
  return all;
}

parent state_of(const stored_element& e) { return {e.record.full(), e.memo}; }

// The record the change writes, with the element's identity kept whatever the change wrote.
void apply_change(stored_element& e, host::element_record r,
                  const std::function<void(host::element_record&)>& change) {
  change(r);
  // These come from the stored element, not from r. The change never sees the memo, so has_memo
  // must keep its stored value too.
  r.set<eh::type>(e.type());
  r.set<eh::index>(e.index());
  r.set<eh::guid>(e.guid());
  r.set<eh::has_memo>(e.record.get<eh::has_memo>());
  e.record = r;
}

// The transformation the host reports for an edit, as the add-on reads it back to repeat it.
host::transform_record transform_of(const host::edit_params_record& p) {
  host::transform_record t;
  const host::fourcc code = p.get<ep::edit_code>();
  const double ox = p.get<ep::origin_x>(), oy = p.get<ep::origin_y>();
  const double bx = p.get<ep::first_x>(), by = p.get<ep::first_y>(), bz = p.get<ep::first_z>();
  const double fx = p.get<ep::second_x>(), fy = p.get<ep::second_y>(), fz = p.get<ep::second_z>();
  t.set<tr::edit_code>(code);
  t.set<tr::displacement_x>(fx - bx);
  t.set<tr::displacement_y>(fy - by);
  t.set<tr::vertical_displacement>(fz - bz);
  t.set<tr::origin_x>(ox);
  t.set<tr::origin_y>(oy);
  if (code == 'ROTZ') {
    // The unit vector of the turn from the first to the second point about the origin.
    const double turn = std::atan2(fy - oy, fx - ox) - std::atan2(by - oy, bx - ox);
    // Going from (1, 0) to (0, 1) about (0, 0) is a turn of pi/2, which gives the pair (0, 1). A
    // difference beyond pi needs no wrapping, since cosine and sine repeat.
    t.set<tr::rotation_x>(std::cos(turn));
    t.set<tr::rotation_y>(std::sin(turn));
  }
  // The axis runs through the first point, which replaces the origin set above, and is not scaled
  // to unit length: points (1, 1) and (1, 4) give origin (1, 1) and axis (0, 3).
  if (code == 'MIRR') {
    t.set<tr::origin_x>(bx);
    t.set<tr::origin_y>(by);
    t.set<tr::mirror_axis_x>(fx - bx);
    t.set<tr::mirror_axis_y>(fy - by);
  }
  return t;
}

}  // namespace

options& current_options() { return st().opts; }

// An unknown GUID ends the call at once: copies made before it stay in the store and no batch is
// sent.
bool copy(Host& host, const std::vector<host::guid>& elements, std::vector<host::guid>* copies) {
  element_store& store = host.elements();
  std::vector<notified_element> batch;
  for (const host::guid& g : elements) {
    stored_element* source = store.find(g);
    if (!source) return false;
    const parent before = state_of(*source);
    const bool observed = store.is_observed(g);
    stored_element& made = store.add(before.record, before.memo);
    const host::guid copy = made.guid();
    // The source is looked up again here, so nothing relies on its pointer from before the add.
    host.add_to_transcript("user", "copied type " + std::to_string(made.type()) + " #" +
                                       std::to_string(store.find(g)->index()) + " to #" +
                                       std::to_string(made.index()));
    if (st().opts.copies_inherit) {
      element_links::copy_links(g, copy);
      if (observed) store.observe(copy);
    }
    if (copies) copies->push_back(copy);
    // Queued because the source is observed, even when the copy itself is not; the parent is the
    // source's state.
    if (observed) batch.push_back({copy, 2, before});
  }
  return deliver(host, std::move(batch));
}

bool edit(Host& host, const std::vector<host::guid>& elements,
          const host::edit_params_record& params) {
  element_store& store = host.elements();
  std::vector<notified_element> batch;
  for (const host::guid& g : elements) {
    stored_element* e = store.find(g);
    if (!e) return false;
    const parent before = state_of(*e);
    apply_edit(*e, params);
    // The wall grid keeps its own copy of the reference line, so it is told after the move and
    // before the batch, in which a handler may ask for relations.
    wall_joins::wall_changed(store, *e);
    host.add_to_transcript(
        "user", "edited type " + std::to_string(e->type()) + " #" + std::to_string(e->index()));
    if (store.is_observed(g)) batch.push_back({g, 4, before});
  }
  // Derived from the parameters alone, so one transformation serves the whole batch. It is set
  // only around the delivery.
  host.set_transform(transform_of(params));
  const bool all = deliver(host, std::move(batch));
  host.clear_transform();
  return all;
}

bool change_settings(Host& host, const host::guid& element,
                     const std::function<void(host::element_record&)>& change, int32_t code) {
  element_store& store = host.elements();
  stored_element* e = store.find(element);
  if (!e) return false;
  const parent before = state_of(*e);
  // The old record is passed by value, so the change works on a copy and the parent keeps the
  // values from before.
  apply_change(*e, before.record, change);
  wall_joins::wall_changed(store, *e);
  host.add_to_transcript("user", "changed the settings of type " + std::to_string(e->type()) +
                                     " #" + std::to_string(e->index()));
  std::vector<notified_element> batch;
  if (store.is_observed(element)) batch.push_back({element, code, before});
  return deliver(host, std::move(batch));
}

bool reshape(Host& host, const std::vector<host::guid>& elements, host::fourcc code,
             const std::function<void(host::element_record&)>& change) {
  element_store& store = host.elements();
  std::vector<notified_element> batch;
  for (const host::guid& g : elements) {
    stored_element* e = store.find(g);
    if (!e) return false;
    const parent before = state_of(*e);
    apply_change(*e, before.record, change);
    host.add_to_transcript(
        "user", "reshaped type " + std::to_string(e->type()) + " #" + std::to_string(e->index()));
    if (store.is_observed(g)) batch.push_back({g, 4, before});
  }
  // Only the code and a ratio of 1.0 are filled in, so the add-on learns the kind of edit but no
  // measure of it.
  host::transform_record t;
  t.set<tr::edit_code>(code);
  t.set<tr::resize_ratio>(1.0);
  host.set_transform(t);
  const bool all = deliver(host, std::move(batch));
  host.clear_transform();
  return all;
}

// An unknown GUID answers false before anything is removed, since the first loop only collects
// targets and parents.
bool remove(Host& host, const std::vector<host::guid>& elements) {
  element_store& store = host.elements();
  std::vector<stored_element*> targets;
  std::vector<notified_element> batch;
  for (const host::guid& g : elements) {
    stored_element* e = store.find(g);
    if (!e) return false;
    targets.push_back(e);
    host.add_to_transcript(
        "user", "deleted type " + std::to_string(e->type()) + " #" + std::to_string(e->index()));
    if (store.is_observed(g)) batch.push_back({g, 5, state_of(*e)});
  }
  if (st().opts.deleted_unreadable) {
    // The element reads are refused, but its links stay listed until the batch ends.
    const bool kept = element_links::keeps_dangling_links();
    element_links::keep_dangling_links(true);
    // This outer batch spans the removals as well as the batch that deliver opens and closes
    // inside it.
    store.begin_batch();
    for (stored_element* e : targets) store.remove(*e);
    const bool all = deliver(host, std::move(batch));
    store.end_batch();
    element_links::keep_dangling_links(kept);
    // Then the links of everything deleted meanwhile go, the add-on's own deletions included.
    if (!kept)
      for (const element_links::stored_link& l : element_links::all())
        for (const host::guid& end : {l.from, l.to})
          if (!store.find(end)) element_links::element_deleted(end);
    return all;
  }
  // Walls leave the relation grid first, so during the batch the remaining walls no longer list
  // them, although they can still be read.
  for (stored_element* e : targets) wall_joins::wall_leaving(*e);
  const bool all = deliver(host, std::move(batch));
  // What the add-on deleted itself meanwhile is gone already.
  for (const host::guid& g : elements)
    if (stored_element* e = store.find(g)) store.remove(*e);
  // Has to follow the removals: a leaving wall still found in the store is put back into the grid.
  wall_joins::leaving_done(store);
  return all;
}

// The pointer leads into the batch and is good only during the delivery; afterwards the map is
// empty and the answer is null.
const parent* parent_of(const host::guid& element) {
  const std::size_t* at = st().place.find(element);
  return at ? &st().batch[*at].before : nullptr;
}

host::guid notified() { return st().current; }

void reset() { st() = state{}; }

}  // namespace hostsim::user_actions
