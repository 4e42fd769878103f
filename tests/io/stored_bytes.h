// Builds stored product data byte by byte, in the running machine's order or swapped as the
// other platform stores it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace iotest {

class stored_bytes {
 public:
  explicit stored_bytes(bool swapped = false) : swapped_(swapped) {}
  stored_bytes& text(const std::string& t) {
    bytes_ += t;
    bytes_ += '\0';
    return *this;
  }
  stored_bytes& u32(uint32_t v) { return raw(&v, sizeof v); }
  stored_bytes& i32(int32_t v) { return raw(&v, sizeof v); }
  stored_bytes& f64(double v) { return raw(&v, sizeof v); }
  stored_bytes& fill(std::size_t n, unsigned char v) {
    bytes_.append(n, static_cast<char>(v));
    return *this;
  }
  stored_bytes& flag(unsigned char v) {
    bytes_ += static_cast<char>(v);
    return *this;
  }
  // Fields 1 to 10 of a record: name, type, type name, list name, three flags, unit, minimum,
  // maximum.
  stored_bytes& head(const std::string& name, int32_t type, const std::string& type_name = "",
                     const std::string& list_name = "", unsigned char limit = 0,
                     unsigned char locked = 0, unsigned char null = 0, const std::string& unit = "",
                     const std::string& minimum = "", const std::string& maximum = "") {
    text(name).i32(type).text(type_name).text(list_name).flag(limit).flag(locked).flag(null);
    return text(unit).text(minimum).text(maximum);
  }
  const std::string& str() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  stored_bytes& raw(const void* v, std::size_t n) {
    char b[8];
    std::memcpy(b, v, n);
    if (swapped_)
      for (std::size_t i = 0; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
    bytes_.append(b, n);
    return *this;
  }
  bool swapped_;
  std::string bytes_;
};

}  // namespace iotest
