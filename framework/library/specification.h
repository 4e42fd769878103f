// The project's attribute database cursor.
#pragma once
#include "framework/elements/database.h"

namespace Archi_frame {

class Archi_specification : public Archi_database {
 public:
  explicit Archi_specification(Archi_project* project) : Archi_database(project) {}
  Archi_specification() = default;

  // Attributes are not walked yet.
  bool first() override { return false; }
  bool last() override { return false; }
  bool next() override { return false; }
  bool previous() override { return false; }
};

}  // namespace Archi_frame
