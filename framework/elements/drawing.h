// One host element database: lookups that hand out element wrappers, and rebuild requests.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/elements/database.h"
#include "framework/elements/element.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_drawing : public Archi_database {
 public:
  Archi_drawing(Archi_project* project, uint32_t kind, bool flag);
  ~Archi_drawing() override;

  // Empties the neig list and leaves list mode.
  virtual void leave_list();
  // A new wrapper of the element with this GUID, or null when it cannot be read or its type has
  // no element class. Type 0 means the cursor's type.
  virtual std::unique_ptr<Archi_element> get_element(const host::guid& guid, uint32_t type);

  // Asks the host to rebuild the current database; answers the host's code.
  int32_t rebuild_database();
  // Asks the host to rebuild and regenerate the views.
  void regenerate();

  uint32_t kind() const { return kind_; }
  bool list_mode() const { return list_mode_; }

 private:
  uint32_t kind_;
  bool list_mode_ = false;
  std::vector<host::neig_record> neigs_;
};

}  // namespace Archi_frame
