#include "Src/column/accessory_batch.h"

#include <cstring>

#include "Src/column/linked_guids.h"
#include "Src/column/plan_switch.h"
#include "framework/app/application.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "framework/library/project.h"
#include "host/forwarders.h"

using namespace Archi_frame;

namespace {

namespace eh = host::element_header;
constexpr uint32_t object_type = 6;
constexpr int32_t batch_capacity = 20;

// The edits that move a host, and those that reshape it.
enum class edit_action { none, move, move_skip_objects, rebuild, rebuild_skip_objects };

edit_action action_of(host::fourcc edit) {
  switch (edit) {
    case 'ROTZ':
    case 'DRAG':
    case 'MIRR':
      return edit_action::move;
    case 'ELEV':
      return edit_action::move_skip_objects;
    case 'GENE':
    case 'RSIZ':
    case 'STRE':
      return edit_action::rebuild;
    case 'VSTR':
      return edit_action::rebuild_skip_objects;
    default:
      return edit_action::none;
  }
}

// The edit code of the transformation being reported; 0 when the host reports none.
host::fourcc reported_edit() {
  host::transform_record t;
  if (host_notify_get_transform(t.data()) != host::no_error) return 0;
  return t.get<host::transform::edit_code>();
}

}  // namespace

kept_event::kept_event(const Archi_element_event& event) : event_(record_.data()) {
  if (event.payload())
    std::memcpy(record_.data(), event.payload(), host::notification::size);
  else
    record_.set<host::notification::event_code>(event.event_code());
}

kept_event::kept_event(const kept_event& other) : record_(other.record_), event_(record_.data()) {}

accessory_batch::accessory_batch(accessory_hooks& tool, uint32_t host_type)
    : tool_(tool), host_type_(host_type) {}

accessory_batch::~accessory_batch() = default;

Archi_drawing& accessory_batch::plan() const { return the_application().get_project(0).get_plan(); }

bool accessory_batch::add(std::unique_ptr<Archi_element> element) {
  if (!element || !batch_) return false;
  if (!members_.insert(element->get_guid()).second) return false;
  batch_->add(element.release(), false);
  return true;
}

void accessory_batch::on_element_event(Archi_element_event& event) {
  switch (event.event_code()) {
    case -1:
      end_batch();
      batch_ = std::make_unique<Archi_select>(&plan(), batch_capacity);
      break;
    case 3:
    case 4: {
      if (!batch_) break;
      const host::guid guid = event.element_guid();
      const uint32_t type = uint32_t(event.element_type());
      std::unique_ptr<Archi_element> element = plan().get_element(guid, type);
      const bool first_report = !members_.contains(guid);
      bool concerns_tool = false;
      if (!pending_) {
        if (type == host_type_) {
          tool_.note_host_event(event);
          concerns_tool = true;
        } else if (type == object_type && linked_known_element(element.get()) == host_type_) {
          concerns_tool = true;
        }
        if (concerns_tool) pending_.emplace(event);
      }
      if (first_report) reported_.emplace_back(event);
      add(std::move(element));
      break;
    }
    case 5: {
      if (uint32_t(event.element_type()) != host_type_) break;
      host::element_record record;
      record.set<eh::type>(host_type_);
      record.set<eh::guid>(event.element_guid());
      const int32_t err = host_element_get(record.data(), 0);
      if (err == host::no_error || err == host::err_deleted)
        delete_linked_coverings(event.element_guid());
      break;
    }
    case -2:
      if (pending_) apply_host_edit(pending_->event());
      end_batch();
      break;
    default:
      break;
  }
}

void accessory_batch::end_batch() {
  // The set ends without selecting anything: nothing is newly selected after an edit.
  pending_.reset();
  batch_.reset();
  members_.clear();
  reported_.clear();
  followed_.clear();
}

void accessory_batch::apply_host_edit(Archi_element_event& event) {
  switch (event.event_code()) {
    case 3:
      rebuild_reported(event, 0, false);
      return;
    case 4:
      break;
    default:
      return;
  }
  const host::fourcc edit = reported_edit();
  switch (action_of(edit)) {
    case edit_action::move:
      move_coverings(event, false);
      return;
    case edit_action::move_skip_objects:
      move_coverings(event, true);
      return;
    case edit_action::rebuild:
      rebuild_reported(event, edit, false);
      return;
    case edit_action::rebuild_skip_objects:
      rebuild_reported(event, edit, true);
      return;
    case edit_action::none:
      return;
  }
}

// The first report decides; the recomputation then covers every report of the batch that is a
// change, or an edit when the batch's edit reshapes, so no reshaped host keeps stale coverings.
void accessory_batch::rebuild_reported(Archi_element_event& first, host::fourcc edit,
                                       bool skip_objects) {
  plan_switch on_plan(plan());
  rebuild_coverings(first, skip_objects);
  const host::guid first_guid = first.element_guid();
  for (kept_event& r : reported_) {
    if (r.guid() == first_guid) continue;
    const int32_t code = r.event().event_code();
    if (code == 3 || (code == 4 && edit != 0)) rebuild_coverings(r.event(), skip_objects);
  }
  on_plan.restore();
}

// Only hosts, and coverings whose first known linked element is a host, start a walk: another
// kind's element moved with them (a slab, and its covering of the older engine, which rebuilds
// it in place) is left to its own tool.
bool accessory_batch::is_walk_start(Archi_element& element) const {
  if (element.get_type() == host_type_) return true;
  return element.get_type() == object_type && linked_known_element(&element) == host_type_;
}

void accessory_batch::move_coverings(Archi_element_event& event, bool skip_objects) {
  if (!batch_) return;
  plan_switch on_plan(plan());
  // Elements that join the batch during the walk are not starting points themselves.
  const int32_t count = batch_->count();
  for (int32_t i = 0; i < count; ++i) {
    Archi_element* element = batch_->pick_at(i)->get_element();
    if (!element) continue;
    if (skip_objects && element->get_type() == object_type) continue;
    if (!is_walk_start(*element)) continue;
    follow_linked(element->get_guid(), event);
  }
  on_plan.restore();
}

// Each element's links are followed once: hosts linked to hosts would bring the walk back.
void accessory_batch::follow_linked(const host::guid& element, Archi_element_event& event) {
  if (element.is_null() || !followed_.insert(element).second) return;
  const auto links = linked_guids(element);
  if (!links) return;
  for (const host::guid& g : *links) {
    std::unique_ptr<Archi_element> linked = plan().get_element(g, 0);
    if (!linked) continue;
    const bool is_host = linked->get_type() == host_type_;
    // An element the user moved with the others is not moved twice.
    if (!members_.contains(g)) {
      kept_event copy(event);
      linked->follow_transformation(copy.event());
    }
    add(std::move(linked));
    if (is_host) follow_linked(g, event);
  }
}

bool accessory_batch::rebuild_coverings(Archi_element_event& event, bool skip_objects) {
  plan_switch on_plan(plan());
  const uint32_t type = uint32_t(event.element_type());
  if (type == host_type_) {
    tool_.update_coverings(event);
  } else if (type == object_type && !skip_objects) {
    if (const auto links = linked_guids(event.element_guid())) {
      for (const host::guid& g : *links) {
        std::unique_ptr<Archi_element> linked = plan().get_element(g, 0);
        if (!linked) continue;
        if (linked->get_type() == host_type_) tool_.update_coverings(event);
        break;
      }
    }
  }
  on_plan.restore();
  return true;
}

void accessory_batch::delete_linked_coverings(const host::guid& host_guid) {
  if (host_guid.is_null()) return;
  const auto links = linked_guids(host_guid);
  if (!links) return;
  std::vector<host::element_header_record> headers;
  for (const host::guid& g : *links)
    if (std::unique_ptr<Archi_element> linked = plan().get_element(g, 0))
      headers.push_back(linked->get_head());
  if (!headers.empty()) plan().delete_elements(headers);
}
