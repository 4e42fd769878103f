// A fixed-size text with a leading length byte, as older host interfaces and file records carry
// short names: 256 bytes, the length (0..255) then the characters.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_pascal_string {
 public:
  Archi_pascal_string();

  uint8_t length() const;
  // A length outside 0..255 raises Archi_except_badindex and changes nothing.
  void set_length(int32_t length);
  // An index outside 0..length-1 raises Archi_except_badindex.
  char& at(int32_t index);
  const char& at(int32_t index) const;

  // Takes the text's first 255 characters at most.
  Archi_pascal_string& assign(const std::string& text);
  Archi_pascal_string& assign(const Archi_pascal_string& other);
  bool equals(const std::string& text) const;
  bool equals(const Archi_pascal_string& other) const;
  // Joining keeps 255 characters; what does not fit is dropped.
  Archi_pascal_string append(const Archi_pascal_string& other);
  Archi_pascal_string append(const std::string& text);
  Archi_pascal_string plus(const Archi_pascal_string& other) const;
  Archi_pascal_string plus(const std::string& text) const;
  std::string text() const;

 private:
  void join(const char* chars, std::size_t count);

  unsigned char bytes_[256];
};

static_assert(sizeof(Archi_pascal_string) == 256);

}  // namespace Archi_frame
