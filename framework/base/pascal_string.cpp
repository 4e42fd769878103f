/*
 * Keeps a text in a fixed block whose first byte is the length, so character i sits at byte i + 1.
 * Reads stop at that length, and a longer text is clipped or a bad length refused, so the length
 * always fits its byte. Bytes past the length are left as they were, and no terminator is written.
 */
#include "framework/base/pascal_string.h"

#include <algorithm>
#include <cstring>

#include "framework/base/exception.h"

namespace Archi_frame {
namespace {
constexpr std::size_t max_length = 255;
const char* const raiser = "Archi_pascal_string";
}  // namespace

Archi_pascal_string::Archi_pascal_string() { std::memset(bytes_, 0, sizeof bytes_); }

uint8_t Archi_pascal_string::length() const { return bytes_[0]; }

void Archi_pascal_string::set_length(int32_t length) {
  if (length < 0 || length > static_cast<int32_t>(max_length)) throw Archi_except_badindex(raiser);
  // Only the length changes: growing uncovers whatever bytes follow, zeros in a fresh string,
  // older characters after a shorter assign.
  bytes_[0] = static_cast<unsigned char>(length);
}

char& Archi_pascal_string::at(int32_t index) {
  if (index < 0 || index >= bytes_[0]) throw Archi_except_badindex(raiser);
  return reinterpret_cast<char&>(bytes_[index + 1]);
}

const char& Archi_pascal_string::at(int32_t index) const {
  if (index < 0 || index >= bytes_[0]) throw Archi_except_badindex(raiser);
  return reinterpret_cast<const char&>(bytes_[index + 1]);
}

Archi_pascal_string& Archi_pascal_string::assign(const std::string& text) {
  const std::size_t n = std::min(text.size(), max_length);
  bytes_[0] = static_cast<unsigned char>(n);
  std::memcpy(bytes_ + 1, text.data(), n);
  return *this;
}

Archi_pascal_string& Archi_pascal_string::assign(const Archi_pascal_string& other) {
  // Copies the length byte and the used characters only; the test keeps memcpy from running on
  // overlapping memory.
  if (this != &other) std::memcpy(bytes_, other.bytes_, std::size_t(other.bytes_[0]) + 1);
  return *this;
}

bool Archi_pascal_string::equals(const std::string& text) const {
  // The text is not clipped first, so one of 256 characters never equals, even right after it was
  // assigned.
  return text.size() == bytes_[0] && std::memcmp(bytes_ + 1, text.data(), text.size()) == 0;
}

bool Archi_pascal_string::equals(const Archi_pascal_string& other) const {
  return bytes_[0] == other.bytes_[0] && std::memcmp(bytes_ + 1, other.bytes_ + 1, bytes_[0]) == 0;
}

void Archi_pascal_string::join(const char* chars, std::size_t count) {
  const std::size_t first = bytes_[0];
  // With 250 characters held and 10 offered, total is 255 and five are taken. first never exceeds
  // 255, so total - first cannot wrap.
  const std::size_t total = std::min(first + count, max_length);
  // The operand may be this string itself: only its first characters are read, past them written.
  std::memmove(bytes_ + 1 + first, chars, total - first);
  bytes_[0] = static_cast<unsigned char>(total);
}

Archi_pascal_string Archi_pascal_string::append(const Archi_pascal_string& other) {
  // This string changes in place, while the result is a copy: appending to that result leaves this
  // one alone.
  join(reinterpret_cast<const char*>(other.bytes_ + 1), other.bytes_[0]);
  return *this;
}

Archi_pascal_string Archi_pascal_string::append(const std::string& text) {
  join(text.data(), text.size());
  return *this;
}

Archi_pascal_string Archi_pascal_string::plus(const Archi_pascal_string& other) const {
  Archi_pascal_string result(*this);
  result.append(other);
  return result;
}

Archi_pascal_string Archi_pascal_string::plus(const std::string& text) const {
  Archi_pascal_string result(*this);
  result.append(text);
  return result;
}

std::string Archi_pascal_string::text() const {
  // Built from the stored length, so a NUL inside the text is kept.
  return std::string(reinterpret_cast<const char*>(bytes_ + 1), bytes_[0]);
}

}  // namespace Archi_frame
