// Host records: byte arrays of their exact sizes, read and written through typed fields at named
// offsets. Never a compiler-laid-out struct: the host's layout is what counts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace host {

// A field of type T at byte offset Off.
template <class T, std::size_t Off>
struct field {
  static_assert(std::is_trivially_copyable_v<T>);
  using type = T;
  static constexpr std::size_t offset = Off;
  static constexpr std::size_t end = Off + sizeof(T);
};

// Reads and writes a field through a pointer to a host-owned record.
template <class F>
typename F::type read(const void* rec) {
  typename F::type v;
  std::memcpy(&v, static_cast<const unsigned char*>(rec) + F::offset, sizeof v);
  return v;
}
template <class F>
void write(void* rec, const typename F::type& v) {
  std::memcpy(static_cast<unsigned char*>(rec) + F::offset, &v, sizeof v);
}

// A record the add-on or the simulator owns: N bytes, zeroed on construction.
template <std::size_t N>
class record {
 public:
  static constexpr std::size_t size = N;
  record() { bytes_.fill(0); }
  explicit record(const void* from) { std::memcpy(bytes_.data(), from, N); }

  template <class F>
  typename F::type get() const {
    static_assert(F::end <= N, "field outside the record");
    return read<F>(bytes_.data());
  }
  template <class F>
  void set(const typename F::type& v) {
    static_assert(F::end <= N, "field outside the record");
    write<F>(bytes_.data(), v);
  }

  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  void clear() { bytes_.fill(0); }
  bool operator==(const record&) const = default;

 private:
  std::array<unsigned char, N> bytes_;
};

// A 16-byte host identifier of elements and library parts.
struct guid {
  std::array<unsigned char, 16> bytes{};
  bool is_null() const {
    for (auto b : bytes)
      if (b) return false;
    return true;
  }
  bool operator==(const guid&) const = default;
};
static_assert(sizeof(guid) == 16);

}  // namespace host
