// How a framework covering tool follows the host's element notifications. A batch (-1 .. -2)
// collects the elements reported changed or edited, and the first report that concerns the tool
// (its host type, or an object whose first known linked element is of that type) decides what
// happens at the batch's end: a moved host takes its coverings along by the same transformation,
// a moved covering takes its host and the host's other coverings, a reshaped or changed host has
// its coverings recomputed. A deleted host has its linked elements deleted when the deletion is
// reported.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/event.h"
#include "framework/base/guid_set.h"
#include "host/records.h"

namespace Archi_frame {
class Archi_drawing;
class Archi_element;
class Archi_select;
}  // namespace Archi_frame

// What the batch asks of its tool.
class accessory_hooks {
 public:
  virtual ~accessory_hooks() = default;
  // Told of the first report of a batch whose element is a host of the tool.
  virtual void note_host_event(Archi_frame::Archi_element_event& event) = 0;
  // Recomputes the coverings concerned by a host's or a covering's report.
  virtual void update_coverings(Archi_frame::Archi_element_event& event) = 0;
};

// A notification kept beyond its callback.
class kept_event {
 public:
  explicit kept_event(const Archi_frame::Archi_element_event& event);
  kept_event(const kept_event& other);
  kept_event& operator=(const kept_event&) = delete;
  Archi_frame::Archi_element_event& event() { return event_; }
  host::guid guid() const { return event_.element_guid(); }

 private:
  host::notification_record record_;
  Archi_frame::Archi_element_event event_;
};

class accessory_batch {
 public:
  accessory_batch(accessory_hooks& tool, uint32_t host_type);
  ~accessory_batch();
  accessory_batch(const accessory_batch&) = delete;
  accessory_batch& operator=(const accessory_batch&) = delete;

  // Every notification; the tool never claims one.
  void on_element_event(Archi_frame::Archi_element_event& event);

  bool in_batch() const { return batch_ != nullptr; }
  bool has_pending_event() const { return pending_.has_value(); }
  // The elements of the batch, or null outside one.
  Archi_frame::Archi_select* batch() const { return batch_.get(); }

  // ---- The steps, by themselves for the tool's tests.
  // Run once per batch with its first relevant report.
  void apply_host_edit(Archi_frame::Archi_element_event& event);
  void move_coverings(Archi_frame::Archi_element_event& event, bool skip_objects);
  void follow_linked(const host::guid& element, Archi_frame::Archi_element_event& event);
  bool rebuild_coverings(Archi_frame::Archi_element_event& event, bool skip_objects);
  void delete_linked_coverings(const host::guid& host_guid);

 private:
  Archi_frame::Archi_drawing& plan() const;
  // Adds an element the batch does not hold yet; false (the element dropped) when it does.
  bool add(std::unique_ptr<Archi_frame::Archi_element> element);
  bool is_walk_start(Archi_frame::Archi_element& element) const;
  // Every changed or reshaped report of the batch recomputed, the first one first.
  void rebuild_reported(Archi_frame::Archi_element_event& first, host::fourcc edit,
                        bool skip_objects);
  void end_batch();

  accessory_hooks& tool_;
  uint32_t host_type_;
  std::optional<kept_event> pending_;
  std::unique_ptr<Archi_frame::Archi_select> batch_;
  guid_set members_;                  // of batch_, for "already in the batch"
  std::vector<kept_event> reported_;  // the batch's change and edit reports, one per element
  guid_set followed_;                 // elements whose links a walk has followed
};
