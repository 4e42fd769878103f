// The Windows services the add-on calls: the version information of a file and UUID creation.
// Our own declarations of what the add-on expects of them; the host (here: hostsim) implements
// them. 32-bit values are int32_t/uint32_t.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"
#include "host/record.h"

namespace host {

// The fixed file information that VerQueryValueA answers for the root block "\".
namespace fixed_file_info {
constexpr std::size_t size = 52;
constexpr uint32_t signature_value = 0xFEEF04BD;
using signature = field<uint32_t, 0>;
using struct_version = field<uint32_t, 4>;
using file_version_ms = field<uint32_t, 8>;   // major << 16 | minor
using file_version_ls = field<uint32_t, 12>;  // build << 16 | revision
using product_version_ms = field<uint32_t, 16>;
using product_version_ls = field<uint32_t, 20>;
}  // namespace fixed_file_info
using fixed_file_info_record = record<fixed_file_info::size>;

// A UUID: 32-bit, two 16-bit, then eight bytes.
namespace uuid {
constexpr std::size_t size = 16;
using data1 = field<uint32_t, 0>;
using data2 = field<uint16_t, 4>;
using data3 = field<uint16_t, 6>;
constexpr std::size_t data4_offset = 8;
}  // namespace uuid
using uuid_record = record<uuid::size>;

// Status codes of the RPC functions.
constexpr int32_t rpc_ok = 0;
constexpr int32_t rpc_out_of_memory = 14;
constexpr int32_t rpc_uuid_no_address = 1739;
constexpr int32_t rpc_uuid_local_only = 1824;  // unique on this computer only

}  // namespace host

// Size of the file's version information; 0 when it has none (or the file is missing).
HOST_LIB uint32_t GetFileVersionInfoSizeA(const char* path, uint32_t* handle);
// Copies the version information into data; non-zero on success.
HOST_LIB int32_t GetFileVersionInfoA(const char* path, uint32_t handle, uint32_t size, void* data);
// Points *value into the block at a sub-block ("\" is the fixed file information); non-zero on
// success.
HOST_LIB int32_t VerQueryValueA(const void* block, const char* sub_block, void** value,
                                uint32_t* size);

HOST_LIB int32_t UuidCreate(void* uuid);
// The 36-character text form, released with RpcStringFreeA.
HOST_LIB int32_t UuidToStringA(const void* uuid, unsigned char** text);
HOST_LIB int32_t RpcStringFreeA(unsigned char** text);

// The structured-exception translator of the running thread: called with the fault's code when
// a processor fault happens on the thread; it throws the exception the fault becomes, or returns
// to let the fault go on. Setting one answers the one it replaces (null: none).
using se_translator_function = void (*)(uint32_t code, void* exception_pointers);
HOST_LIB se_translator_function SetStructuredExceptionTranslator(se_translator_function translator);
