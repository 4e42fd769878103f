// The element ID text of a record: 16 bytes, zero-terminated, at most 15 characters.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

namespace Archi_frame {

constexpr std::size_t id_text_size = 16;

// Read within the field, terminator or not.
inline std::string read_id_text(const unsigned char* field) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, id_text_size));
}

// The first 15 characters (the text ends at a zero), terminated, and the field's last byte 0.
inline void write_id_text(unsigned char* field, const std::string& id) {
  const std::size_t n = strnlen(id.c_str(), id_text_size - 1);
  std::memcpy(field, id.c_str(), n);
  field[n] = 0;
  field[id_text_size - 1] = 0;
}

}  // namespace Archi_frame
