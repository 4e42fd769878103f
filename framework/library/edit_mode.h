// The value of the covering objects' shared edit mode, as the project writes it into the library
// part "velt_edit_mode" (Archi_project::apply_edit_mode).
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Archi_frame {

struct Archi_edit_mode_value {
  static constexpr uint32_t integer = 0;
  static constexpr uint32_t real = 1;
  static constexpr uint32_t text = 2;
  static constexpr std::size_t value_size = 256;
  static constexpr std::size_t longest_text = value_size - 1;

  std::u16string name;
  uint32_t type = integer;
  // A 32-bit integer, a double, or a narrow text with its terminator, by type.
  std::array<unsigned char, value_size> value{};

  void set_integer(int32_t v);
  void set_real(double v);
  // False, and nothing changed, for a text longer than longest_text.
  bool set_text(const std::string& v);

  int32_t integer_value() const;
  double real_value() const;
  // The text up to its terminator; false when the field holds none.
  bool text_value(std::string& out) const;
};

}  // namespace Archi_frame
