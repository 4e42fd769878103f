// The upgrade of old accessory objects: menu 32502 and the 'UPAC' module command replace the
// unlinked accessory objects of the old tools by linked coverings. For each old part name every
// placed object is found, its host is found by geometry (Src/upgrade/host_match.h), the new
// covering is made by name with the old values and handed with the host to the covering code of
// that host type, and the old object is deleted. Objects without a host stay, selected and
// reported.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Src/kinds/menus.h"
#include "framework/app/task.h"
#include "host/element_records.h"

namespace Archi_frame {
class Archi_element;
class Archi_object;
class Archi_progress;
}  // namespace Archi_frame

namespace upgrade {
class host_finder;
}

class accessory_update : public Archi_frame::Archi_task {
 public:
  static constexpr int16_t upgrade_menu = menus::upgrade;
  static constexpr host::fourcc upgrade_command = 'UPAC';

  // Attaches a new covering (record and memo) to the host; 0 when it was linked.
  using upgrade_operation = int32_t (*)(const host::guid* host, bool side,
                                        host::element_record& covering,
                                        host::element_memo_record& memo);

  accessory_update();
  ~accessory_update() override;

  // Menu 32502: the upgrade inside an undoable operation named by the task (also when the host
  // refuses the step); true. Other menus: false.
  bool on_menu_command(Archi_frame::Archi_menu_event& event) override;
  // 'UPAC': the same, silent as the host asks; other commands: false.
  bool on_module_command(Archi_frame::Archi_module_event& event) override;
  std::string name() const override { return "Upgrade Accessory Objects"; }

  // The upgrade; with silent clear its result is also shown to the user. Answers the result.
  std::string run(bool silent);

  // Test switches: the host finding walks the database for every object instead of answering
  // from its index (the answers are the same); the operation of a host type is replaced.
  void use_host_index(bool on) { use_host_index_ = on; }
  void set_operation(uint32_t host_type, upgrade_operation operation);

  uint32_t upgraded_count() const { return upgraded_count_; }

 private:
  void upgrade_part(const std::string& old_name, const std::string& new_name, uint32_t host_type,
                    Archi_frame::Archi_progress& progress);
  void upgrade_object(Archi_frame::Archi_object& old, const std::string& new_name,
                      uint32_t host_type);
  // The old object stays: a copy joins the unlinked objects and the line is reported.
  void keep_unlinked(Archi_frame::Archi_object& old, const std::string& line);
  upgrade_operation operation_of(uint32_t host_type) const;
  std::string finish(bool silent);

  std::vector<std::unique_ptr<Archi_frame::Archi_object>> unlinked_objects_;
  uint32_t upgraded_count_ = 0;
  bool use_host_index_ = true;
  std::unique_ptr<upgrade::host_finder> finder_;  // one run's
  upgrade_operation wall_operation_, slab_operation_, roof_operation_;
};
