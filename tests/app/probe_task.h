// A task that writes down every call it receives and answers what the test chose.
#pragma once
#include <string>
#include <vector>

#include "framework/app/application.h"
#include "framework/app/task.h"

// Records which task handler ran, for what kind of event and under which stored task name. The
// event handlers pass their own name to note(), which appends a task_call to a log owned by the
// test and returns the answer fixed at construction. suspend and resume are logged as well but
// return what the base class answers. Probes given the same log show the order of calls across
// tasks.
struct task_call {
  std::string task;
  std::string operation;
  uint32_t kind;            // kind of the record received, 0 for suspend and resume
  std::string stored_name;  // the application's task name while the handler ran
  // Compares all four fields, so a test can write an expected log as plain task_call values.
  bool operator==(const task_call&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const task_call& c) {
  return out << c.task << "." << c.operation << "(kind " << c.kind << ", stored '" << c.stored_name
             << "')";
}

class probe_task : public Archi_frame::Archi_task {
 public:
  // The three pointers are borrowed and must outlive the probe. Each may be null: without a log
  // nothing is recorded, without an application the stored name stays empty, and without a deleted
  // list the destructor is silent.
  probe_task(std::string name, bool answer, std::vector<task_call>* log,
             const Archi_frame::Archi_application* app = nullptr,
             std::vector<std::string>* deleted = nullptr)
      : name_(std::move(name)), answer_(answer), log_(log), app_(app), deleted_(deleted) {}
  // Leaves the name behind, so a test can tell which tasks were deleted and in what order.
  ~probe_task() override {
    if (deleted_) deleted_->push_back(name_);
  }

  bool on_event_14(Archi_frame::Archi_event_14& e) override { return note("on_event_14", e); }
  bool on_event_13(Archi_frame::Archi_event_13& e) override { return note("on_event_13", e); }
  bool on_dialog_message(Archi_frame::Archi_dialog_message& e) override {
    return note("on_dialog_message", e);
  }
  bool on_tool_default_event(Archi_frame::Archi_tool_default_event& e) override {
    return note("on_tool_default_event", e);
  }
  bool on_selection_event(Archi_frame::Archi_selection_event& e) override {
    return note("on_selection_event", e);
  }
  bool on_element_event(Archi_frame::Archi_element_event& e) override {
    return note("on_element_event", e);
  }
  bool on_tool_event(Archi_frame::Archi_tool_event& e) override { return note("on_tool_event", e); }
  bool on_project_event(Archi_frame::Archi_project_event& e) override {
    return note("on_project_event", e);
  }
  bool on_event_5(Archi_frame::Archi_event_5& e) override { return note("on_event_5", e); }
  bool on_command_call(Archi_frame::Archi_command_event& e) override {
    return note("on_command_call", e);
  }
  bool on_module_command(Archi_frame::Archi_module_event& e) override {
    return note("on_module_command", e);
  }
  bool on_menu_command(Archi_frame::Archi_menu_event& e) override {
    return note("on_menu_command", e);
  }
  bool on_file_command(Archi_frame::Archi_file_event& e) override {
    return note("on_file_command", e);
  }
  bool on_location_command(Archi_frame::Archi_location_event& e) override {
    return note("on_location_command", e);
  }
  bool suspend() override {
    // Kind is 0 because no event record arrives here, and the stored name is left empty even when
    // an application was given.
    if (log_) log_->push_back({name_, "suspend", 0, ""});
    return Archi_task::suspend();
  }
  bool resume() override {
    if (log_) log_->push_back({name_, "resume", 0, ""});
    return Archi_task::resume();
  }
  std::string name() const override { return name_; }

 private:
  bool note(const char* operation, const Archi_frame::Archi_event& e) {
    // The application's task name is read while the handler is still running, before the answer
    // returns to the caller, so the log shows what was stored at that moment.
    if (log_) log_->push_back({name_, operation, e.kind(), app_ ? app_->task_name() : ""});
    return answer_;
  }

  std::string name_;
  bool answer_;
  std::vector<task_call>* log_;
  const Archi_frame::Archi_application* app_;
  std::vector<std::string>* deleted_;
};
