// The host's root library: time texts and GUID texts.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"

// Writes the text of a host time value (seconds since 1970-01-01 00:00 UTC) into the buffer.
// Flags: 1 date only, 2 time only, otherwise both. Answers the characters written, 0 on failure.
HOST_LIB int32_t TIGetTimeString(int32_t time, uint32_t flags, char* buffer, int32_t size);

// Writes a GUID's 36-character text (upper-case hex in the host's field order) into the buffer.
// Answers 0, or an error code when the buffer cannot hold the text and its terminator.
HOST_LIB HostErrCode HostRoot_GuidToString(const unsigned char* guid16, char* buffer, int32_t size);
