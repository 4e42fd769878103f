#include "framework/base/text_format.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace Archi_frame {
namespace {

// One printf conversion appended to out; false when the runtime refuses the conversion.
template <class T>
bool print_one(std::string& out, const std::string& pattern, T value) {
  const int n = std::snprintf(nullptr, 0, pattern.c_str(), value);
  if (n < 0) return false;
  std::string buf(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(buf.data(), buf.size(), pattern.c_str(), value);
  buf.resize(static_cast<std::size_t>(n));
  out += buf;
  return true;
}

// Widens a printed exponent ("e+05") to three digits ("e+005").
void widen_exponent(std::string& s) {
  const auto e = s.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= s.size()) return;
  const std::size_t digits = e + 2;
  if (s[e + 1] != '+' && s[e + 1] != '-') return;
  const std::size_t count = s.size() - digits;
  if (count < 3) s.insert(digits, 3 - count, '0');
}

// Pads a converted value to its field width as printf would.
void pad_to_width(std::string& s, int width, bool left, bool zero, bool finite) {
  if (width <= 0 || s.size() >= static_cast<std::size_t>(width)) return;
  const std::size_t fill = static_cast<std::size_t>(width) - s.size();
  if (left) {
    s.append(fill, ' ');
  } else if (zero && finite) {
    std::size_t at = 0;
    if (!s.empty() && (s[0] == '-' || s[0] == '+' || s[0] == ' ')) at = 1;
    s.insert(at, fill, '0');
  } else {
    s.insert(0, fill, ' ');
  }
}

struct conversion_parts {
  std::string flags;
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
  std::string length;
  char conversion = 0;
};

bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

constexpr std::string_view integer_conversions = "diouxX";
constexpr std::string_view float_conversions = "eEfFgGaA";

// Whether the conversion is one the formatter performs; %n, %p and unknown ones never are.
bool performed(char conversion) {
  return integer_conversions.find(conversion) != std::string_view::npos ||
         float_conversions.find(conversion) != std::string_view::npos || conversion == 'c' ||
         conversion == 's';
}

// The parts of one conversion, read from just after its '%'; i ends past the conversion
// character. A '*' takes the next argument, which must be an integer (else bad is set). Nothing
// when the format ends inside the conversion.
std::optional<conversion_parts> read_conversion(std::string_view format, std::size_t& i,
                                                std::span<const format_arg> args,
                                                std::size_t& next_arg, bool& bad) {
  const std::size_t n = format.size();
  // A width or precision: digits, or '*' taking an integer argument.
  auto take_number = [&](bool& has) -> int {
    has = false;
    if (i < n && format[i] == '*') {
      ++i;
      if (next_arg >= args.size() || !args[next_arg].is_integer()) {
        bad = true;
        ++next_arg;
        return 0;
      }
      const int64_t v = args[next_arg++].as_signed();
      has = true;
      return v > 100000 ? 100000 : v < -100000 ? -100000 : static_cast<int>(v);
    }
    int v = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      if (v < 100000) v = v * 10 + (format[i] - '0');
      has = true;
      ++i;
    }
    return v;
  };
  conversion_parts p;
  while (i < n && is_flag(format[i])) p.flags += format[i++];
  bool has = false;
  int v = take_number(has);
  if (has) {
    if (v < 0) p.flags += '-';
    p.width = v < 0 ? -v : v;
  }
  if (i < n && format[i] == '.') {
    ++i;
    v = take_number(has);
    p.precision = !has ? 0 : v < 0 ? -1 : v;
  }
  if (format.substr(i, 3) == "I64" || format.substr(i, 3) == "I32") {
    p.length = std::string(format.substr(i, 3));
    i += 3;
  } else if (format.substr(i, 2) == "hh" || format.substr(i, 2) == "ll") {
    p.length = std::string(format.substr(i, 2));
    i += 2;
  } else if (i < n && std::string_view("hlLzjt").find(format[i]) != std::string_view::npos) {
    p.length = std::string(1, format[i++]);
  }
  if (i >= n) return std::nullopt;
  p.conversion = format[i++];
  return p;
}

bool has_flag(const conversion_parts& p, char flag) {
  return p.flags.find(flag) != std::string::npos;
}
std::string width_part(const conversion_parts& p) {
  return p.width >= 0 ? std::to_string(p.width) : "";
}
std::string precision_part(const conversion_parts& p) {
  return p.precision >= 0 ? "." + std::to_string(p.precision) : "";
}

// Integers print at their length's width: 32-bit unless "ll", "I64", "j", "z" or "t" says 64.
std::optional<std::string> convert_integer(const conversion_parts& p, const format_arg& a) {
  if (!a.is_integer()) return std::nullopt;
  const bool wide64 = p.length == "ll" || p.length == "I64" || p.length == "j" || p.length == "z" ||
                      p.length == "t";
  const std::string pattern =
      "%" + p.flags + width_part(p) + precision_part(p) + "ll" + p.conversion;
  std::string out;
  bool ok = false;
  if (p.conversion == 'd' || p.conversion == 'i') {
    int64_t v = a.as_signed();
    if (p.length == "hh")
      v = static_cast<int8_t>(v);
    else if (p.length == "h")
      v = static_cast<int16_t>(v);
    else if (!wide64)
      v = static_cast<int32_t>(v);
    ok = print_one(out, pattern, static_cast<long long>(v));
  } else {
    uint64_t v = a.as_unsigned();
    if (p.length == "hh")
      v = static_cast<uint8_t>(v);
    else if (p.length == "h")
      v = static_cast<uint16_t>(v);
    else if (!wide64)
      v = static_cast<uint32_t>(v);
    ok = print_one(out, pattern, static_cast<unsigned long long>(v));
  }
  if (!ok) return std::nullopt;
  return out;
}

// "%e" and "%g" exponents get three digits; the padding follows the widening.
std::optional<std::string> convert_float(const conversion_parts& p, const format_arg& a) {
  if (a.type() == format_arg::kind::text) return std::nullopt;
  const double v = a.as_double();
  const bool hex = p.conversion == 'a' || p.conversion == 'A';
  const bool fixed = p.conversion == 'f' || p.conversion == 'F';
  std::string out;
  if (hex || fixed) {
    if (!print_one(out, "%" + p.flags + width_part(p) + precision_part(p) + p.conversion, v))
      return std::nullopt;
    return out;
  }
  std::string flags_only;
  for (char f : p.flags)
    if (f != '-' && f != '0') flags_only += f;
  if (!print_one(out, "%" + flags_only + precision_part(p) + p.conversion, v)) return std::nullopt;
  widen_exponent(out);
  pad_to_width(out, p.width, has_flag(p, '-'), has_flag(p, '0'), std::isfinite(v));
  return out;
}

std::optional<std::string> convert_char(const conversion_parts& p, const format_arg& a) {
  if (!a.is_integer()) return std::nullopt;
  std::string out(1, static_cast<char>(a.as_unsigned() & 0xFF));
  pad_to_width(out, p.width, has_flag(p, '-'), false, false);
  return out;
}

std::optional<std::string> convert_text(const conversion_parts& p, const format_arg& a) {
  if (a.type() != format_arg::kind::text) return std::nullopt;
  std::string out = a.text();
  if (p.precision >= 0 && out.size() > static_cast<std::size_t>(p.precision))
    out.resize(static_cast<std::size_t>(p.precision));
  pad_to_width(out, p.width, has_flag(p, '-'), false, false);
  return out;
}

// The converted argument; nothing when it cannot give this conversion.
std::optional<std::string> convert(const conversion_parts& p, const format_arg& a) {
  if (integer_conversions.find(p.conversion) != std::string_view::npos)
    return convert_integer(p, a);
  if (float_conversions.find(p.conversion) != std::string_view::npos) return convert_float(p, a);
  if (p.conversion == 'c') return convert_char(p, a);
  return convert_text(p, a);
}

}  // namespace

// A placeholder that cannot be performed (an unknown conversion, a missing argument or one of
// the wrong kind) stands in the text as written.
std::string format_text(std::string_view format, std::span<const format_arg> args) {
  std::string out;
  std::size_t next_arg = 0;
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    const std::size_t start = i++;
    if (i < n && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    bool bad = false;
    const std::optional<conversion_parts> p = read_conversion(format, i, args, next_arg, bad);
    if (!p) {
      out.append(format.substr(start));
      break;
    }
    const std::string_view literal = format.substr(start, i - start);
    if (!performed(p->conversion) || bad || next_arg >= args.size()) {
      out.append(literal);
      continue;
    }
    const std::optional<std::string> value = convert(*p, args[next_arg++]);
    if (value)
      out += *value;
    else
      out.append(literal);
  }
  return out;
}

}  // namespace Archi_frame
