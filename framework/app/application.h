// The add-on's single application object: the task registry, the dispatch of host callbacks to
// the tasks, and the objects it owns. One global instance lives from library load to unload.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/event.h"
#include "framework/app/task.h"
#include "host/types.h"

namespace Archi_frame {

class Archi_product_context;
class Archi_project;
class Archi_progress;
class Archi_language_file;

class Archi_application {
 public:
  Archi_application();
  ~Archi_application();
  Archi_application(const Archi_application&) = delete;
  Archi_application& operator=(const Archi_application&) = delete;

  // Starts the host memory manager and stores the add-on's identity.
  void init(std::string short_name, std::string product_name, std::string file_name,
            uint32_t first_id, uint32_t second_id, uint32_t release, std::string version);
  // Start-up without identity: the host memory manager and the geometry library.
  void init_basic();
  // Releases the geometry library, then ends the host memory manager.
  void exit();

  // An exclusive task becomes the active task, unless one is active already; then, like every
  // other task, it is appended to the list. The application owns listed tasks.
  void add_task(Archi_task* task, bool exclusive);
  // Unregisters without deleting.
  void remove_task(Archi_task* task);
  void suspend_tasks();
  void resume_tasks();

  // Created on first request; raises the host's out-of-memory exception when it cannot be had.
  // A failure met in reading it is shown in an error alert titled "Error".
  Archi_language_file& get_language_file();
  // The project context, made on the first request with this kind; a later request answers the
  // same context whatever its kind, until close_project.
  Archi_project& get_project(uint32_t kind = 0);
  // Destroys the project context and forgets it.
  void close_project();
  bool has_project() const { return project_ != nullptr; }
  // The progress window record, made on first request.
  Archi_progress& get_progress();

  void set_task_name(std::string name);
  std::string task_name() const;

  // ---- The open project and its users (project_info.cpp). The user id is 0 when the host
  // cannot tell; a name is empty for no id, an unknown one or an unanswered 'SHAR'; id 0 names
  // the current user. Path and name are those of the shared project when the project is shared.
  int16_t current_user_id() const;
  std::string user_name(int16_t id) const;
  std::string user_name_2(int16_t id) const;
  int32_t flagged_user_count() const;
  std::string project_path() const;
  std::string project_name() const;

  // ---- The product context (product_lookup.cpp): kept here and handed to the project context,
  // which a context made later takes from here. Not owned.
  void set_product_context(Archi_product_context* context);
  Archi_product_context* product_context() const { return product_context_; }

  const std::vector<Archi_task*>& tasks() const { return tasks_; }
  Archi_task* active_task() const { return active_task_; }

  const std::string& short_name() const { return short_name_; }
  const std::string& product_name() const { return product_name_; }
  const std::string& first_id() const { return first_id_; }
  const std::string& second_id() const { return second_id_; }
  const std::string& file_name() const { return file_name_; }
  uint32_t release() const { return release_; }
  const std::string& version() const { return version_; }

  // Host entry operations: each builds its record, offers it and answers the record's result.
  int32_t on_location_command(const void* payload);
  int32_t on_file_command(const void* payload);
  int32_t on_menu_command(const void* menu_params);
  int32_t on_module_command(uint32_t command_id, uint32_t version, host::handle params,
                            void* result_data, bool silent);
  int32_t on_event_5(const void* payload);
  int32_t on_project_event(uint32_t event_id, int32_t parameter);
  int32_t on_tool_event(const void* payload);
  int32_t on_element_event(const void* notification);
  int32_t on_selection_event(const void* neig);
  int32_t on_tool_default_event(const void* payload);
  int32_t on_dialog_message(int16_t message, int16_t dialog_id, int16_t item_id, int64_t first_word,
                            int64_t second_word);
  int32_t on_command_call(uint32_t id, uint32_t version, host::handle params, bool flag,
                          void* result_data);
  int32_t on_event_13(const void* payload);

  // Offers a record: to the active task alone, else to the listed tasks in order until one
  // answers true.
  void broadcast_menu_command(Archi_menu_event& event) { broadcast(event); }
  void broadcast_element_event(Archi_element_event& event) { broadcast(event); }
  template <class E>
  void broadcast(E& event);
  // Stores the task's name, then asks it.
  template <class E>
  bool offer_to_task(Archi_task& task, E& event);

 private:
  template <class E>
  int32_t enter(E event, bool keep_loaded = true);

  std::vector<Archi_task*> tasks_;
  Archi_product_context* product_context_ = nullptr;
  Archi_task* active_task_ = nullptr;
  std::unique_ptr<Archi_project> project_;
  std::unique_ptr<Archi_language_file> language_file_;
  std::string task_name_;
  std::unique_ptr<Archi_progress> progress_;
  std::string short_name_;
  std::string product_name_;
  std::string first_id_;
  std::string second_id_;
  std::string file_name_;
  uint32_t release_ = 0;
  std::string version_;
};

// The one application object.
Archi_application& the_application();

template <class E>
bool Archi_application::offer_to_task(Archi_task& task, E& event) {
  set_task_name(task.name());
  return (task.*task_handler<E>::value)(event);
}

template <class E>
void Archi_application::broadcast(E& event) {
  if (active_task_) {
    (active_task_->*task_handler<E>::value)(event);
    return;
  }
  // By index: a handler may register or remove tasks while the record is offered.
  for (std::size_t i = 0; i < tasks_.size(); ++i)
    if (offer_to_task(*tasks_[i], event)) return;
}

}  // namespace Archi_frame
