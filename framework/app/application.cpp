#include "framework/app/application.h"

#include <algorithm>
#include <utility>

#include "framework/app/element_classes.h"
#include "framework/app/notify.h"
#include "framework/app/progress.h"
#include "framework/base/text_convert.h"
#include "framework/io/language_file.h"
#include "framework/library/project.h"
#include "host/forwarders.h"
#include "host/lib/geometry.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {
Archi_project& application_project(uint32_t kind) { return the_application().get_project(kind); }
}  // namespace

// Before the host's first call the floors below learn their element classes and the way to the
// application's project context.
Archi_application::Archi_application() {
  register_element_classes();
  set_project_source(&application_project);
}

Archi_application::~Archi_application() {
  // A task listed twice is still deleted once.
  for (std::size_t i = 0; i < tasks_.size(); ++i)
    if (std::find(tasks_.begin(), tasks_.begin() + i, tasks_[i]) == tasks_.begin() + i)
      delete tasks_[i];
  tasks_.clear();
  project_.reset();
  progress_.reset();
  language_file_.reset();
}

void Archi_application::init(std::string short_name, std::string product_name,
                             std::string file_name, uint32_t first_id, uint32_t second_id,
                             uint32_t release, std::string version) {
  MemoryManagerStart(64);
  short_name_ = std::move(short_name);
  product_name_ = std::move(product_name);
  file_name_ = std::move(file_name);
  first_id_ = uint_to_string(first_id);
  second_id_ = uint_to_string(second_id);
  release_ = release;
  version_ = std::move(version);
}

void Archi_application::init_basic() {
  MemoryManagerStart(64);
  GeometryLibraryStart();
  release_ = 0;
}

void Archi_application::exit() {
  GeometryLibraryRelease();
  MemoryManagerEnd();
}

void Archi_application::add_task(Archi_task* task, bool exclusive) {
  if (!task) return;
  if (exclusive && !active_task_) {
    suspend_tasks();
    active_task_ = task;
    return;
  }
  tasks_.push_back(task);
}

void Archi_application::remove_task(Archi_task* task) {
  if (active_task_ && active_task_ == task) {
    active_task_ = nullptr;
    resume_tasks();
    return;
  }
  auto it = std::find(tasks_.begin(), tasks_.end(), task);
  if (it != tasks_.end()) tasks_.erase(it);
}

void Archi_application::suspend_tasks() {
  for (std::size_t i = 0; i < tasks_.size(); ++i) tasks_[i]->suspend();
}

void Archi_application::resume_tasks() {
  for (std::size_t i = 0; i < tasks_.size(); ++i) tasks_[i]->resume();
}

// The file is read when made; a failure it met is told here, and a file whose telling fails is
// not kept, so the next request reads it again.
Archi_language_file& Archi_application::get_language_file() {
  if (!language_file_) {
    std::unique_ptr<Archi_language_file> made(new Archi_language_file());
    if (!made->failure().empty()) Archi_error("Error").show(made->failure());
    language_file_ = std::move(made);
  }
  return *language_file_;
}

Archi_project& Archi_application::get_project(uint32_t kind) {
  if (!project_) project_.reset(new Archi_project(kind, product_context_));
  return *project_;
}

void Archi_application::close_project() { project_.reset(); }

Archi_progress& Archi_application::get_progress() {
  if (!progress_) progress_.reset(new Archi_progress());
  return *progress_;
}

void Archi_application::set_task_name(std::string name) { task_name_ = std::move(name); }
std::string Archi_application::task_name() const { return task_name_; }

template <class E>
int32_t Archi_application::enter(E event, bool keep_loaded) {
  if (keep_loaded) host_keep_loaded(true);
  broadcast(event);
  return static_cast<int32_t>(event.result());
}

int32_t Archi_application::on_location_command(const void* payload) {
  return enter(Archi_location_event(payload));
}
int32_t Archi_application::on_file_command(const void* payload) {
  return enter(Archi_file_event(payload));
}
int32_t Archi_application::on_menu_command(const void* menu_params) {
  return enter(Archi_menu_event(menu_params));
}
int32_t Archi_application::on_module_command(uint32_t command_id, uint32_t version,
                                             host::handle params, void* result_data, bool silent) {
  return enter(Archi_module_event(command_id, version, params, result_data, silent));
}
int32_t Archi_application::on_event_5(const void* payload) { return enter(Archi_event_5(payload)); }
int32_t Archi_application::on_project_event(uint32_t event_id, int32_t parameter) {
  host_keep_loaded(true);
  Archi_project_event event(event_id, parameter);
  broadcast(event);
  // Every event but 64 resets the plan, making the context and the plan when there are none;
  // 32 (the project closes) then ends the context.
  if (event_id != 64) get_project(0).reset_plan();
  if (event_id == 32) close_project();
  return static_cast<int32_t>(event.result());
}
int32_t Archi_application::on_tool_event(const void* payload) {
  return enter(Archi_tool_event(payload));
}
int32_t Archi_application::on_element_event(const void* notification) {
  return enter(Archi_element_event(notification));
}
int32_t Archi_application::on_selection_event(const void* neig) {
  return enter(Archi_selection_event(neig));
}
int32_t Archi_application::on_tool_default_event(const void* payload) {
  return enter(Archi_tool_default_event(payload));
}
int32_t Archi_application::on_dialog_message(int16_t message, int16_t dialog_id, int16_t item_id,
                                             int64_t first_word, int64_t second_word) {
  // A dialog's messages arrive inside a host call that is already running.
  return enter(Archi_dialog_message(message, dialog_id, item_id, first_word, second_word), false);
}
int32_t Archi_application::on_command_call(uint32_t id, uint32_t version, host::handle params,
                                           bool flag, void* result_data) {
  return enter(Archi_command_event(id, version, params, flag, result_data));
}
int32_t Archi_application::on_event_13(const void* payload) {
  return enter(Archi_event_13(payload));
}

// Constructed when the library is loaded, before the host's first call.
namespace {
Archi_application g_application;
}  // namespace

Archi_application& the_application() { return g_application; }

}  // namespace Archi_frame
