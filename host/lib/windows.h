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

// ---- GDI and USER drawing ----
// Handles are opaque and pointer-wide; colours are 0x00BBGGRR.

using HANDLE = void*;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBRUSH = HANDLE;
using HFONT = HANDLE;
using HICON = HANDLE;
using HMODULE = HANDLE;
using HRSRC = HANDLE;
using COLORREF = uint32_t;
// GrayStringA's output function; the add-on passes none.
using GRAYSTRINGPROC = int32_t (*)(HDC dc, intptr_t data, int32_t count);

namespace host {

// A rectangle as DrawTextExA takes it: left, top, right, bottom, 32-bit each.
namespace win_rect {
constexpr std::size_t size = 16;
using left = field<int32_t, 0>;
using top = field<int32_t, 4>;
using right = field<int32_t, 8>;
using bottom = field<int32_t, 12>;
}  // namespace win_rect
using win_rect_record = record<win_rect::size>;

// A point as Polygon takes them, in an array: x, y, 32-bit each.
namespace win_point {
constexpr std::size_t size = 8;
using x = field<int32_t, 0>;
using y = field<int32_t, 4>;
}  // namespace win_point
using win_point_record = record<win_point::size>;

// Stock objects.
constexpr int32_t white_brush = 0;
constexpr int32_t gray_brush = 2;
constexpr int32_t black_brush = 4;
constexpr int32_t null_pen = 8;

constexpr uint32_t dt_calcrect = 0x400;  // DrawTextExA measures instead of drawing
constexpr uint32_t image_icon = 1;
constexpr uint32_t lr_shared = 0x8000;  // the icon stays the system's: never destroyed
constexpr uint32_t di_mask = 1;
constexpr uint32_t di_normal = 3;
constexpr int32_t resource_type_group_icon = 14;

// A resource named by its number where a name is asked for.
inline const char* int_resource(int32_t id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<uint16_t>(id)));
}

}  // namespace host

HOST_LIB HGDIOBJ GetStockObject(int32_t object);
HOST_LIB HBRUSH CreateSolidBrush(COLORREF colour);
// Answers the object of the same kind selected before.
HOST_LIB HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HOST_LIB int32_t DeleteObject(HGDIOBJ object);
HOST_LIB int32_t RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                           int32_t ellipse_width, int32_t ellipse_height);
HOST_LIB int32_t Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Answers the colour it replaces.
HOST_LIB COLORREF SetBkColor(HDC dc, COLORREF colour);
HOST_LIB COLORREF GetSysColor(int32_t index);
// `rect` is a host::win_rect record; with dt_calcrect it is set to the text's extent. Answers
// the text's height. A count of -1 reads up to the terminator.
HOST_LIB int32_t DrawTextExA(HDC dc, char* text, int32_t count, void* rect, uint32_t format,
                             void* params);
HOST_LIB int32_t GrayStringA(HDC dc, HBRUSH brush, GRAYSTRINGPROC output, intptr_t data,
                             int32_t count, int32_t x, int32_t y, int32_t width, int32_t height);
HOST_LIB HRSRC FindResourceA(HMODULE module, const char* name, const char* type);
HOST_LIB HANDLE LoadImageA(HMODULE module, const char* name, uint32_t type, int32_t width,
                           int32_t height, uint32_t flags);
HOST_LIB int32_t DrawIconEx(HDC dc, int32_t x, int32_t y, HICON icon, int32_t width, int32_t height,
                            uint32_t step, HBRUSH flicker_free_brush, uint32_t flags);
// `points` is an array of `count` host::win_point records.
HOST_LIB int32_t Polygon(HDC dc, const void* points, int32_t count);

// Copies a device-independent bitmap's pixel rows, scaled, into the destination rectangle;
// `info` is the bitmap information header with the colour table (and masks) behind it.
HOST_LIB int32_t StretchDIBits(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t source_x, int32_t source_y, int32_t source_width,
                               int32_t source_height, const void* bits, const void* info,
                               uint32_t usage, uint32_t operation);
