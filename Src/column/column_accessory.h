// The column covering tool: item 1 of the "Coverings" menu. One covering object per selected
// column, at the column's origin, angle and story, with the column's values; moved with the
// column, recomputed when it is reshaped, deleted with it.
#pragma once
#include "Src/column/accessory_base.h"

namespace Archi_frame {
class Archi_column;
}

class column_accessory : public accessory_base {
 public:
  column_accessory()
      : accessory_base({.kind = covering_kind::column,
                        .name_index = 1,
                        .message_index = 5,
                        .part_name = "Column (NZ Accessory)",
                        .object_name = "Veltrane Column Footing"}) {}
  std::string name() const override { return "Column Accessory"; }

  void collect_hosts(Archi_frame::Archi_select& set, std::vector<host::guid> guids) override;
  // The element becomes the current host when it is a column.
  bool accept_host(Archi_frame::Archi_element& element) override;
  void observe_host() override;
  void host_guid(host::guid& guid) override;
  double host_level() override;
  int16_t host_story() override;
  // None: the column tool writes no outline.
  Archi_frame::Archi_polygon* host_outline() override { return nullptr; }
  // The column's origin and angle.
  void host_placement(Archi_frame::Archi_point& point, double& angle) override;
  void write_parameters(Archi_frame::Archi_object& covering) override;
  void note_host_event(Archi_frame::Archi_element_event&) override {}
  // Puts the coverings of the event's column (or the event's covering) back on the column's
  // origin and angle with its values, and stores them.
  void update_coverings(Archi_frame::Archi_element_event& event) override;

 private:
  Archi_frame::Archi_column* host_ = nullptr;  // not owned
};
