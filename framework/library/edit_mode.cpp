/*
 * Keeps one value in a fixed 256-byte buffer with a type tag. The setters write the tag, zero the
 * buffer and copy the bytes in; the getters read the bytes back without looking at the tag, so
 * check type before choosing one.
 */
#include "framework/library/edit_mode.h"

#include <cstring>

namespace Archi_frame {

void Archi_edit_mode_value::set_integer(int32_t v) {
  type = integer;
  value.fill(0);
  std::memcpy(value.data(), &v, sizeof v);
}

void Archi_edit_mode_value::set_real(double v) {
  type = real;
  value.fill(0);
  std::memcpy(value.data(), &v, sizeof v);
}

bool Archi_edit_mode_value::set_text(const std::string& v) {
  // The text ends at its first zero byte, if it has one. 255 bytes still fit, since the fill
  // leaves the last byte as terminator.
  const std::size_t length = strnlen(v.c_str(), v.size());
  if (length > longest_text) return false;
  type = text;
  value.fill(0);
  std::memcpy(value.data(), v.data(), length);
  return true;
}

int32_t Archi_edit_mode_value::integer_value() const {
  int32_t v;
  std::memcpy(&v, value.data(), sizeof v);
  return v;
}

double Archi_edit_mode_value::real_value() const {
  double v;
  std::memcpy(&v, value.data(), sizeof v);
  return v;
}

bool Archi_edit_mode_value::text_value(std::string& out) const {
  const auto* at = reinterpret_cast<const char*>(value.data());
  const std::size_t length = strnlen(at, value_size);
  if (length == value_size) return false;
  out.assign(at, length);
  return true;
}

}  // namespace Archi_frame
