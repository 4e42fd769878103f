// The elements an element is linked to, as the host lists them.
#pragma once
#include <optional>
#include <vector>

#include "host/record.h"

// The linked GUIDs in the host's order, read within the list's handle whatever count the host
// reports; none when the host refuses.
std::optional<std::vector<host::guid>> linked_guids(const host::guid& element);
