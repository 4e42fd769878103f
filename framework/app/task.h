// A task: anything that wants to hear from the host. Each handler answers true when it handled
// the event; the defaults decline.
#pragma once
#include <cstddef>
#include <string>

#include "framework/app/event.h"

namespace Archi_frame {

class Archi_task {
 public:
  Archi_task() = default;
  virtual ~Archi_task();

  // The slot order of these eighteen operations is fixed; derived classes append theirs after.
  virtual bool on_event_14(Archi_event_14& event);
  virtual bool on_event_13(Archi_event_13& event);
  virtual bool on_dialog_message(Archi_dialog_message& event);
  virtual bool on_tool_default_event(Archi_tool_default_event& event);
  virtual bool on_selection_event(Archi_selection_event& event);
  virtual bool on_element_event(Archi_element_event& event);
  virtual bool on_tool_event(Archi_tool_event& event);
  virtual bool on_project_event(Archi_project_event& event);
  virtual bool on_event_5(Archi_event_5& event);
  virtual bool on_command_call(Archi_command_event& event);
  virtual bool on_module_command(Archi_module_event& event);
  virtual bool on_menu_command(Archi_menu_event& event);
  virtual bool on_file_command(Archi_file_event& event);
  virtual bool on_location_command(Archi_location_event& event);
  virtual bool suspend();
  virtual bool resume();
  // The task's display name.
  virtual std::string name() const = 0;

  // Tasks live in the host's memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

 protected:
  static bool ignore_event(const Archi_event&) { return false; }

 private:
  bool running_ = true;  // cleared by suspend, set by resume; nothing reads it
};

// The task handler that receives each kind of record.
template <class E>
struct task_handler;
#define ARCHI_TASK_HANDLER(E, h)                                     \
  template <>                                                        \
  struct task_handler<E> {                                           \
    static constexpr bool (Archi_task::*value)(E&) = &Archi_task::h; \
  };
ARCHI_TASK_HANDLER(Archi_location_event, on_location_command)
ARCHI_TASK_HANDLER(Archi_file_event, on_file_command)
ARCHI_TASK_HANDLER(Archi_menu_event, on_menu_command)
ARCHI_TASK_HANDLER(Archi_module_event, on_module_command)
ARCHI_TASK_HANDLER(Archi_event_5, on_event_5)
ARCHI_TASK_HANDLER(Archi_project_event, on_project_event)
ARCHI_TASK_HANDLER(Archi_tool_event, on_tool_event)
ARCHI_TASK_HANDLER(Archi_element_event, on_element_event)
ARCHI_TASK_HANDLER(Archi_selection_event, on_selection_event)
ARCHI_TASK_HANDLER(Archi_tool_default_event, on_tool_default_event)
ARCHI_TASK_HANDLER(Archi_dialog_message, on_dialog_message)
ARCHI_TASK_HANDLER(Archi_command_event, on_command_call)
ARCHI_TASK_HANDLER(Archi_event_13, on_event_13)
ARCHI_TASK_HANDLER(Archi_event_14, on_event_14)
#undef ARCHI_TASK_HANDLER

}  // namespace Archi_frame
