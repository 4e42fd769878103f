// Rights and reservations of kinds of project objects in a shared (teamwork) project. The
// framework names each kind by a code from 1001 to 1062, the host by a GUID. Nothing is kept
// between calls, and nothing raises: a host failure is a false answer.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"
#include "host/record.h"

namespace Archi_frame {

// The host's GUID of a code; the null GUID for a code that names no kind the host grants rights
// on (inside 1001 to 1062) and for every code outside the range.
host::guid teamwork_object_guid(int32_t code);

// The project information says the project is shared; false when the host cannot tell.
bool project_is_teamwork();
bool project_is_shared();
bool project_is_online();
bool project_is_offline_teamwork();

// Whether this user may create (the lower code of a pair), modify (the higher one), or do either
// (a single code) the objects of a kind. A project the host reports as not shared grants every
// right without asking it; a project the host cannot describe grants none, and neither does a
// shared one for a code outside 1001 to 1062. Codes inside the range that the host has no kind
// for are granted.
bool has_teamwork_right(int32_t code);
// The host's reservation status of the code's kind (0 when the host does not lock it); the host
// writes the objects in the way into the conflicts list, which may be null.
int32_t teamwork_status(int32_t code, HostHandle conflicts);
// True when this user holds the kind afterwards; a free kind is reserved, one held already is
// left as it is.
bool reserve_teamwork_object(int32_t code);
// True when the kind is free afterwards; one this user holds is released.
bool release_teamwork_object(int32_t code);

}  // namespace Archi_frame
