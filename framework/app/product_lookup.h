// A lookup of one value in the project's product database by record path and keyword, answered
// in new host handles that the caller takes over.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"

namespace Archi_frame {

// The path is the name, then the folder and the sub-folder when given and not empty, joined with
// "\" (a null name counts as empty); a path that ends in "]" names the keyword between its first
// "[" and the first "]" after it and is looked up without the bracketed part. The unused value
// is ignored; the index limits the children of a Vector.
//
// 0: the count and three new handles (the entry values, one double per positive entry value, the
// answer's text bytes), which the caller frees. 0xFFFF, with nothing touched, when an out
// argument is missing or the application has no product context; 0xFFFF with the count 0 and
// the handles null when the project has no loaded database or the host has no memory for them.
uint16_t lookup_product_value(const char* name, int32_t unused, const char* folder,
                              const char* sub_folder, int32_t index, int32_t* count,
                              HostHandle* values, HostHandle* doubles, HostHandle* text);

}  // namespace Archi_frame
