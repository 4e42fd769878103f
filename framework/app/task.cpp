/*
 * Supplies the default behaviour of a task: each event handler passes its record to ignore_event
 * and so answers false, leaving the event unhandled, while suspend and resume set a flag and
 * answer true. A derived task overrides the handlers it wants. Storage for tasks comes from the
 * host's allocator, not the C++ heap.
 */
#include "framework/app/task.h"

#include "host/lib/memory.h"
#include "host/quiet_call.h"

namespace Archi_frame {

Archi_task::~Archi_task() = default;

bool Archi_task::on_event_14(Archi_event_14& e) { return ignore_event(e); }
bool Archi_task::on_event_13(Archi_event_13& e) { return ignore_event(e); }
bool Archi_task::on_dialog_message(Archi_dialog_message& e) { return ignore_event(e); }
bool Archi_task::on_tool_default_event(Archi_tool_default_event& e) { return ignore_event(e); }
bool Archi_task::on_selection_event(Archi_selection_event& e) { return ignore_event(e); }
bool Archi_task::on_element_event(Archi_element_event& e) { return ignore_event(e); }
bool Archi_task::on_tool_event(Archi_tool_event& e) { return ignore_event(e); }
bool Archi_task::on_project_event(Archi_project_event& e) { return ignore_event(e); }
bool Archi_task::on_event_5(Archi_event_5& e) { return ignore_event(e); }
bool Archi_task::on_command_call(Archi_command_event& e) { return ignore_event(e); }
bool Archi_task::on_module_command(Archi_module_event& e) { return ignore_event(e); }
bool Archi_task::on_menu_command(Archi_menu_event& e) { return ignore_event(e); }
bool Archi_task::on_file_command(Archi_file_event& e) { return ignore_event(e); }
bool Archi_task::on_location_command(Archi_location_event& e) { return ignore_event(e); }

bool Archi_task::suspend() {
  running_ = false;
  return true;
}

bool Archi_task::resume() {
  running_ = true;
  return true;
}

// Derived tasks inherit this pair, so a block from HostMemAllocate goes back through HostMemFree.
// The two must change together.
void* Archi_task::operator new(std::size_t size) { return HostMemAllocate(size); }
void Archi_task::operator delete(void* block) noexcept {
  host::release_quietly([block] { HostMemFree(block); });
}

}  // namespace Archi_frame
