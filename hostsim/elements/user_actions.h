// The user's own actions on the simulated project, as a scenario or a test scripts them: the
// host applies the change, then sends one notification batch (-1, one record per observed
// element the action touched: 2 copy, 3 settings, 4 edit, 5 delete, then -2). While the batch is
// delivered, `notify_get_parent_element` answers each notified element's parent (a copy's
// source, the state before a change), the transformation of an edit stays answerable, and a
// deleted element stays readable with its links until the batch ends.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/records.h"
#include "hostsim/elements/elements.h"

namespace hostsim {
class Host;
}

namespace hostsim::user_actions {

struct options {
  // A copy takes over its source's links and observation (by default it has neither).
  bool copies_inherit = false;
  // A deleted element is gone before its notification (reads answer 0x8106012e); its links
  // stay listed until the batch ends.
  bool deleted_unreadable = false;
};
options& current_options();

// Each answers false when the host could not deliver the batch.
// Copies the elements; each copy's GUID goes to `copies` in order.
bool copy(Host& host, const std::vector<host::guid>& elements,
          std::vector<host::guid>* copies = nullptr);
// Moves the elements by the edit (kinds the edit engine does not move keep their records).
bool edit(Host& host, const std::vector<host::guid>& elements,
          const host::edit_params_record& params);
// Changes one element's record through the function; notified as a settings change (3), or as
// an edit (4) when a test needs one the edit engine cannot make.
bool change_settings(Host& host, const host::guid& element,
                     const std::function<void(host::element_record&)>& change, int32_t code = 3);
// Changes each element's record through the function and reports it as an edit of the code
// ('RSIZ', 'STRE', 'VSTR', 'GENE'): a reshaping the add-on reads but cannot repeat.
bool reshape(Host& host, const std::vector<host::guid>& elements, host::fourcc code,
             const std::function<void(host::element_record&)>& change);
bool remove(Host& host, const std::vector<host::guid>& elements);

// ---- What `notify_get_parent_element` answers during the batch.
struct parent {
  host::element_record record;
  memo_parts memo;
};
// The parent of an element notified in this batch, or null.
const parent* parent_of(const host::guid& element);
// The element whose notification is being delivered (null between records).
host::guid notified();
void reset();

}  // namespace hostsim::user_actions
