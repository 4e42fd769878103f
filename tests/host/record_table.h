// The host records the add-on exchanges, as the system's own description of them lays them out
// (hostsim/records/layouts.def, typed from that description and never from host/): each
// record's size and every field it names, with offset, width and kind, and whether the
// description places it or the project chose it. Beside each stands host/'s definition of the
// same field, so a field moved in host/ disagrees with this table, and with the simulated host
// that reads the records through the same list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/record.h"

namespace record_table {

enum class kind { i8, u8, i16, u16, i32, u32, f32, f64, pointer, bytes };

// Who fixed a size or a field: the description, the project, or the description its start and
// the project its width.
enum class source { described, choice, open_width };

struct layout {
  std::size_t offset = 0;
  std::size_t width = 0;  // 0: no width (a position only)
  kind type = kind::bytes;
};

template <class T>
constexpr kind kind_of() {
  if constexpr (std::is_pointer_v<T>) {
    return kind::pointer;
  } else if constexpr (std::is_same_v<T, double>) {
    return kind::f64;
  } else if constexpr (std::is_same_v<T, float>) {
    return kind::f32;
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

// host/'s definition of a field (host::field<T, Off>), of a run of bytes and of a position.
template <class F>
constexpr layout defined() {
  return {F::offset, sizeof(typename F::type), kind_of<typename F::type>()};
}
constexpr layout run(std::size_t offset, std::size_t width) { return {offset, width, kind::bytes}; }
constexpr layout position(std::size_t offset) { return {offset, 0, kind::bytes}; }

// One of host/'s definitions and the field of the table it stands for.
struct definition {
  std::string_view record;
  std::string_view field;
  std::string_view host_name;  // as host/ spells it
  layout defined;
};
struct size_definition {
  std::string_view record;
  std::string_view host_name;
  std::size_t size;
};
const std::vector<definition>& host_definitions();
const std::vector<size_definition>& host_sizes();

struct field_row {
  std::string name;
  layout described;
  source from = source::described;
  std::vector<kind> also;  // kinds another description reads the field as
  std::vector<const definition*> defined;
};

struct record_row {
  std::string name;                // also the test's parameter name
  std::size_t described_size = 0;  // 0: no size (a payload the host points at)
  source from = source::described;
  std::vector<const size_definition*> defined_sizes;
  std::vector<field_row> fields;
};

inline void PrintTo(const record_row& r, std::ostream* out) { *out << r.name; }
const char* kind_name(kind k);

// Every record of the table, host/'s definitions joined to their rows.
const std::vector<record_row>& records();
// One record or field of the table by name; fails the test when there is none.
const record_row& record(std::string_view name);
const field_row& field(std::string_view record, std::string_view name);

}  // namespace record_table
