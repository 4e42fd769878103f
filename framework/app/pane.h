// The empty base that marks a task as something shown to the user (dialogs, notices).
#pragma once

namespace Archi_frame {

class Archi_pane {};

}  // namespace Archi_frame
