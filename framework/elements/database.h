// The cursor shared by the element database, the library and the specification: each
// belongs to one project context.
#pragma once
#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_project;

// Project members live in the host's memory: a failed allocation raises its out-of-memory
// exception.
class Archi_database : public host::host_allocated {
 public:
  explicit Archi_database(Archi_project* project) : project_(project) {}
  Archi_database() = default;
  virtual ~Archi_database() = default;
  Archi_database(const Archi_database&) = delete;
  Archi_database& operator=(const Archi_database&) = delete;

  Archi_project* get_project() const { return project_; }

  // The cursor: each answers true when it stands on an item afterwards.
  virtual bool first() = 0;
  virtual bool last() = 0;
  virtual bool next() = 0;
  virtual bool previous() = 0;

 private:
  Archi_project* project_ = nullptr;  // not owned
};

}  // namespace Archi_frame
