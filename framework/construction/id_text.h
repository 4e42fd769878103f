// The element ID text of beams, meshes and roofs: a 16-byte field of at most 15 narrow
// characters, zero-terminated, whose last byte is always 0.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

#include "host/record.h"

namespace Archi_frame {

constexpr std::size_t id_text_size = 16;

// The text up to its first zero, never past the field.
template <std::size_t Offset, std::size_t N>
std::string id_text(const host::record<N>& record) {
  static_assert(Offset + id_text_size <= N);
  const char* text = reinterpret_cast<const char*>(record.data() + Offset);
  return std::string(text, strnlen(text, id_text_size));
}

// The text's first 15 characters (it ends at a zero), a zero after them, and the field's last
// byte 0.
template <std::size_t Offset, std::size_t N>
void put_id_text(host::record<N>& record, const std::string& text) {
  static_assert(Offset + id_text_size <= N);
  unsigned char* field = record.data() + Offset;
  const std::size_t n = strnlen(text.c_str(), id_text_size - 1);
  std::memcpy(field, text.c_str(), n);
  field[n] = 0;
  field[id_text_size - 1] = 0;
}

}  // namespace Archi_frame
