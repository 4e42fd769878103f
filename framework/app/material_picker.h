// The material picker of the host's user-control library: the callback that fills the list of
// entries the picker shows from the project's material attributes, and its steps.
#pragma once
#include <cstdint>
#include <vector>

#include "host/lib/memory.h"

namespace Archi_frame {

// The picker's callback: request 1 or 3 asks the size of the entry list, 2 or 4 the entries.
void material_picker_callback(void* record);

// A handle of 16-bit material indices: the given ones, or with none every readable material.
// 0x81060068 without a handle output; the host's memory error when the handle cannot be made.
int32_t material_picker_indices(const std::vector<int32_t>& indices, int16_t& count,
                                HostHandle* handle);
// (count - 1) x 3336 + 3512, written into the record; -1, and nothing written, when that does
// not fit 32 bits.
int64_t material_picker_size(void* record, int32_t count);
// The entry list written into the record's buffer; null, the buffer untouched, when it is too
// small or there is none.
void* material_picker_fill(void* record, int32_t count, HostHandle indices);
// One entry into 3336 bytes; the host's error when the material cannot be read.
int32_t material_picker_entry(int32_t index, unsigned char* entry);
// Each component times 256, truncated and held from 0 to 255.
void colour_to_bytes(const double components[3], uint8_t bytes[3]);
// Changes a handle's size (BMReallocHandle, flags 0); the handle, or null when it cannot.
HostHandle resize_handle(HostHandle handle, int32_t size);

}  // namespace Archi_frame
