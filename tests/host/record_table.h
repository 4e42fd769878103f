// The host records the add-on exchanges, as the system's own description of them lays them out:
// each record's size and every field it names, with offset, width and kind. The numbers here are
// typed from that description, never taken from host/; beside each stands host/'s definition of
// the same field, so a field moved in host/ (or moved on both sides of the boundary) disagrees
// with this table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <vector>

namespace record_table {

enum class kind { i8, u8, i16, u16, i32, u32, f64, pointer, bytes };

struct layout {
  std::size_t offset;
  std::size_t width;  // 0: the description gives no width (a text buffer that runs on)
  kind type;
};

// A field as the description states it; the width follows from the kind.
constexpr layout at(std::size_t offset, kind k) {
  std::size_t w = 0;
  switch (k) {
    case kind::i8:
    case kind::u8:
      w = 1;
      break;
    case kind::i16:
    case kind::u16:
      w = 2;
      break;
    case kind::i32:
    case kind::u32:
      w = 4;
      break;
    case kind::f64:
    case kind::pointer:  // 64-bit host
      w = 8;
      break;
    case kind::bytes:
      break;
  }
  return {offset, w, k};
}
constexpr layout bytes_at(std::size_t offset, std::size_t width) {
  return {offset, width, kind::bytes};
}

template <class T>
constexpr kind kind_of() {
  if constexpr (std::is_pointer_v<T>) {
    return kind::pointer;
  } else if constexpr (std::is_same_v<T, double>) {
    return kind::f64;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
    return std::is_signed_v<T> ? kind::i8 : kind::u8;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 2) {
    return std::is_signed_v<T> ? kind::i16 : kind::u16;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
    return std::is_signed_v<T> ? kind::i32 : kind::u32;
  } else {
    return kind::bytes;
  }
}

// host/'s definition of a field (host::field<T, Off>).
template <class F>
constexpr layout defined() {
  return {F::offset, sizeof(typename F::type), kind_of<typename F::type>()};
}

struct field_row {
  std::string_view name;
  layout described;
  layout defined;
};

struct record_row {
  std::string_view name;       // also the test's parameter name
  std::size_t described_size;  // 0: the description gives no size
  std::size_t defined_size;
  std::vector<field_row> fields;
};

inline void PrintTo(const record_row& r, std::ostream* out) { *out << r.name; }

// Every record of the table.
const std::vector<record_row>& records();
// One field of the table by record and field name; fails the test when there is none.
const field_row& field(std::string_view record, std::string_view name);

}  // namespace record_table
