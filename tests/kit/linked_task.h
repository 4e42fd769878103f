// Tasks of the test program's own copy of the add-on: listed with that copy's application, they
// hear the host once that copy's callbacks are installed with the host in place of the module's.
#pragma once
#include "framework/app/application.h"
#include "framework/app/task.h"

namespace testkit {

// Lists a task (owned by the caller until dropped) behind the ones already listed.
inline void list_linked_task(Archi_frame::Archi_task* task) {
  Archi_frame::the_application().add_task(task, false);
}

// Takes the task off the list, deletes it and forgets the name it left; before the host goes.
template <class T>
void drop_linked_task(T*& task) {
  auto& app = Archi_frame::the_application();
  if (task) app.remove_task(task);
  delete task;
  task = nullptr;
  app.set_task_name("");
}

}  // namespace testkit
