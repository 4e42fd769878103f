#include "framework/base/text_format.h"

#include <cmath>
#include <cstdio>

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

}  // namespace

std::string format_text(std::string_view format, std::span<const format_arg> args) {
  std::string out;
  std::size_t next_arg = 0;
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    const std::size_t start = i++;
    if (i < n && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    conversion_parts p;
    bool bad = false;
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
    if (i >= n) {
      out.append(format.substr(start));
      break;
    }
    p.conversion = format[i++];
    const std::string_view literal = format.substr(start, i - start);
    const std::string_view integer_conv = "diouxX";
    const std::string_view float_conv = "eEfFgGaA";
    const bool is_int = integer_conv.find(p.conversion) != std::string_view::npos;
    const bool is_float = float_conv.find(p.conversion) != std::string_view::npos;
    if (!is_int && !is_float && p.conversion != 'c' && p.conversion != 's') {
      // %n, %p and unknown conversions are never performed.
      out.append(literal);
      continue;
    }
    if (bad || next_arg >= args.size()) {
      out.append(literal);
      continue;
    }
    const format_arg& a = args[next_arg++];
    const bool left = p.flags.find('-') != std::string::npos;
    const bool zero = p.flags.find('0') != std::string::npos;
    std::string head = "%" + p.flags;
    std::string width_part = p.width >= 0 ? std::to_string(p.width) : "";
    std::string prec_part = p.precision >= 0 ? "." + std::to_string(p.precision) : "";
    bool ok = false;
    if (is_int) {
      if (!a.is_integer()) {
        out.append(literal);
        continue;
      }
      const bool wide64 = p.length == "ll" || p.length == "I64" || p.length == "j" ||
                          p.length == "z" || p.length == "t";
      const std::string pattern = head + width_part + prec_part + "ll" + p.conversion;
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
    } else if (is_float) {
      if (a.type() == format_arg::kind::text) {
        out.append(literal);
        continue;
      }
      const double v = a.as_double();
      const bool hex = p.conversion == 'a' || p.conversion == 'A';
      const bool fixed = p.conversion == 'f' || p.conversion == 'F';
      if (hex || fixed) {
        ok = print_one(out, head + width_part + prec_part + p.conversion, v);
      } else {
        std::string flags_only;
        for (char f : p.flags)
          if (f != '-' && f != '0') flags_only += f;
        std::string s;
        ok = print_one(s, "%" + flags_only + prec_part + p.conversion, v);
        if (ok) {
          widen_exponent(s);
          pad_to_width(s, p.width, left, zero, std::isfinite(v));
          out += s;
        }
      }
    } else if (p.conversion == 'c') {
      if (!a.is_integer()) {
        out.append(literal);
        continue;
      }
      std::string s(1, static_cast<char>(a.as_unsigned() & 0xFF));
      pad_to_width(s, p.width, left, false, false);
      out += s;
      ok = true;
    } else {  // 's'
      if (a.type() != format_arg::kind::text) {
        out.append(literal);
        continue;
      }
      std::string s = a.text();
      if (p.precision >= 0 && s.size() > static_cast<std::size_t>(p.precision))
        s.resize(static_cast<std::size_t>(p.precision));
      pad_to_width(s, p.width, left, false, false);
      out += s;
      ok = true;
    }
    if (!ok) out.append(literal);
  }
  return out;
}

}  // namespace Archi_frame
