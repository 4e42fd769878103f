// The covering tool of the framework generation: owns one item of the "Coverings" menu, runs its
// command inside an undoable operation named by the tool, collects the selected hosts (the
// parents of selected section elements too), asks for the covering's settings and hands both to
// placement; it follows the host's element notifications batch by batch.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Src/column/accessory_batch.h"
#include "Src/kinds/covering_kinds.h"
#include "Src/kinds/menus.h"
#include "framework/app/task.h"
#include "framework/geometry/arc_edge.h"
#include "host/codes.h"
#include "host/env_records.h"
#include "host/record.h"

namespace Archi_frame {
class Archi_element;
class Archi_object;
class Archi_point;
class Archi_poly_collection;
class Archi_polygon;
class Archi_select;
}  // namespace Archi_frame

class accessory_base : public Archi_frame::Archi_task, public accessory_hooks {
 public:
  static constexpr int16_t coverings_menu = menus::coverings;
  static constexpr int16_t tool_strings = 32520;

  // What a concrete tool is: its covering kind (menu item, hosts, object type and FILE resource
  // of its covering), its texts in string list 32520 and its covering's part and object names.
  struct description {
    int32_t kind;
    int16_t name_index;     // title of the "requires a selection" alert
    int16_t message_index;  // its text
    std::string part_name;
    std::string object_name;
  };

  // Menu 32500 at the tool's own item: the command inside an undoable operation named by the
  // tool (run also when the host refuses the step); true, whatever the command's outcome. Any
  // other command: false.
  bool on_menu_command(Archi_frame::Archi_menu_event& event) override;
  // Follows the host's notifications batch by batch (accessory_batch.h); never claims one.
  bool on_element_event(Archi_frame::Archi_element_event& event) override;
  std::string name() const override { return "Accessory Base"; }

  // The covering command.
  void run();
  // True when at least one host of the selection was collected into the set; otherwise the
  // "requires a selection" alert has been shown.
  bool check_selection(Archi_frame::Archi_select& set);

  // Adds to the set every element of the list that is a host of this tool.
  virtual void collect_hosts(Archi_frame::Archi_select& set, std::vector<host::guid> guids);
  // True when the element is a host of this tool (by default: of its host type).
  virtual bool accept_host(Archi_frame::Archi_element& element);
  // Places one covering per host of the set from the settings object, which it deletes, and
  // makes the saved database current again.
  void place_coverings(Archi_frame::Archi_select& set, Archi_frame::Archi_object* settings);

  // ---- The current host: the one accept_host took last.
  // Attaches the host's observer (placement has checked that it has none yet).
  virtual void observe_host() = 0;
  virtual void host_guid(host::guid& guid) = 0;
  virtual double host_level() = 0;
  virtual int16_t host_story() = 0;
  // The host's plan outline, which the caller then owns; asked only with use_outline_.
  virtual Archi_frame::Archi_polygon* host_outline() = 0;
  virtual void host_placement(Archi_frame::Archi_point& point, double& angle) = 0;
  // The host's polygons; asked only with use_polygons_. None by default.
  virtual bool host_polygons(Archi_frame::Archi_poly_collection&) { return false; }
  // The covering's parameters from the host.
  virtual void write_parameters(Archi_frame::Archi_object& covering) = 0;

  const description& tool() const { return tool_; }
  const covering_kind_facts& kind() const { return kind_facts(tool_.kind); }
  int16_t menu_item() const { return kind().menu_item; }
  uint32_t host_type() const { return kind().host_type; }
  bool in_batch() const { return events_.in_batch(); }
  accessory_batch& events() { return events_; }
  // The outline edges written last, which "ac_coords" refers to.
  const std::vector<Archi_frame::Archi_arc_edge>& edges() const { return edges_; }
  // The database current when the command started ('GDAT').
  const host::database_info_record& saved_database() const { return saved_database_; }

 protected:
  explicit accessory_base(description tool) : tool_(std::move(tool)), events_(*this, host_type()) {}

  bool use_outline_ = false;
  bool use_polygons_ = false;

 private:
  description tool_;
  host::database_info_record saved_database_;
  accessory_batch events_;
  std::vector<Archi_frame::Archi_arc_edge> edges_;
};
