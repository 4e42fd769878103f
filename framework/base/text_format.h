// The one printf-style formatter of the framework. Every number-to-text conversion and every
// formatted resource string goes through it, so they all print as the host platform's runtime
// does: "%e" and "%g" exponents have at least three digits, "%i"/"%u"/"%x" without "ll" are
// 32-bit. The arguments carry their types, so a placeholder without a matching argument (or of a
// kind the argument cannot give) is written as it stands instead of reading a missing argument.
#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Archi_frame {

class format_arg {
 public:
  enum class kind { signed_int, unsigned_int, floating, text };

  template <std::signed_integral T>
  format_arg(T v) : kind_(kind::signed_int), i_(v) {}
  template <std::unsigned_integral T>
  format_arg(T v) : kind_(kind::unsigned_int), u_(v) {}
  format_arg(bool v) : kind_(kind::signed_int), i_(v ? 1 : 0) {}
  format_arg(double v) : kind_(kind::floating), d_(v) {}
  format_arg(float v) : kind_(kind::floating), d_(v) {}
  format_arg(const char* v) : kind_(kind::text), s_(v ? v : "(null)") {}
  format_arg(const std::string& v) : kind_(kind::text), s_(v) {}
  format_arg(std::string_view v) : kind_(kind::text), s_(v) {}

  kind type() const { return kind_; }
  int64_t as_signed() const { return kind_ == kind::signed_int ? i_ : static_cast<int64_t>(u_); }
  uint64_t as_unsigned() const {
    return kind_ == kind::unsigned_int ? u_ : static_cast<uint64_t>(i_);
  }
  double as_double() const {
    return kind_ == kind::floating     ? d_
           : kind_ == kind::signed_int ? static_cast<double>(i_)
                                       : static_cast<double>(u_);
  }
  bool is_integer() const { return kind_ == kind::signed_int || kind_ == kind::unsigned_int; }
  const std::string& text() const { return s_; }

 private:
  kind kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double d_ = 0;
  std::string s_;
};

// The format with its arguments substituted.
std::string format_text(std::string_view format, std::span<const format_arg> args);

template <class... A>
std::string format_values(std::string_view format, const A&... args) {
  const std::array<format_arg, sizeof...(A)> list{format_arg(args)...};
  return format_text(format, list);
}

}  // namespace Archi_frame
