// A growable byte buffer with typed writes and reads. Values are written in the running
// machine's byte order and read back through the host's conversions from the byte order of the
// platform that stored them, named by the stream's platform sign.
//
// Reads never look past the bytes held (those written, or those of the last load): a read that
// would fails the stream, and every read of a failed stream gives zero or an empty text. A growth
// the host cannot allocate writes nothing and fails the stream too; a failed stream writes nothing
// more.
#pragma once
#include <cstdint>
#include <string>

#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_point;
class Archi_polygon;

class Archi_memory_stream {
 public:
  static constexpr uint32_t initial_capacity = 10000;
  static constexpr uint32_t growth_step = 5000;

  Archi_memory_stream();
  // Releases a buffer its owner did not release.
  ~Archi_memory_stream();
  Archi_memory_stream(const Archi_memory_stream&) = delete;
  Archi_memory_stream& operator=(const Archi_memory_stream&) = delete;

  // Capacity and free space grow by one step, the bytes kept.
  void grow();
  // Takes the handle's bytes to the start of the buffer for reading, with their platform sign;
  // nothing when the maximum is above 0 and the handle holds more. The positions stay.
  void load(HostHandle handle, int32_t platform, int32_t maximum);
  void release() noexcept;
  // Moves the read position, to read held bytes again; not past the bytes held.
  void seek(uint32_t position) { read_position_ = position < held_ ? position : held_; }

  Archi_memory_stream& write_text(const std::string& text);
  Archi_memory_stream& write_wide_text(const std::u16string& text);
  Archi_memory_stream& write_double(double value);
  Archi_memory_stream& write_short(int16_t value);
  Archi_memory_stream& write_ushort(uint16_t value);
  Archi_memory_stream& write_long(int32_t value);
  Archi_memory_stream& write_ulong(uint32_t value);
  Archi_memory_stream& write_bool(bool value);
  Archi_memory_stream& write_char(char value);
  Archi_memory_stream& write_point(const Archi_point& point);
  // The outer contour's vertex count, each vertex with the sweep of its edge, the hole count and
  // each hole in the same form.
  Archi_memory_stream& write_polygon(const Archi_polygon& polygon);
  Archi_memory_stream& write_bytes(const void* bytes, uint32_t count);

  Archi_memory_stream& read_text(std::string& out);
  Archi_memory_stream& read_wide_text(std::u16string& out);
  Archi_memory_stream& read_double(double& out);
  Archi_memory_stream& read_short(int16_t& out);
  Archi_memory_stream& read_ushort(uint16_t& out);
  Archi_memory_stream& read_long(int32_t& out);
  Archi_memory_stream& read_ulong(uint32_t& out);
  Archi_memory_stream& read_bool(bool& out);
  Archi_memory_stream& read_char(char& out);
  Archi_memory_stream& read_point(Archi_point& out);
  // Fails on counts the bytes left cannot hold and on a hole that has holes of its own; the
  // target is then left empty.
  Archi_memory_stream& read_polygon(Archi_polygon& out);

  bool failed() const { return failed_; }
  int32_t platform() const { return platform_; }
  uint32_t write_position() const { return write_position_; }
  uint32_t read_position() const { return read_position_; }
  int32_t free_space() const { return free_space_; }
  uint32_t capacity() const { return capacity_; }
  // Held bytes not read yet.
  uint32_t bytes_left() const { return held_ > read_position_ ? held_ - read_position_ : 0; }
  const char* data() const { return buffer_; }

 private:
  // Room for n more bytes at the write position, in whole steps; false (and failed) otherwise.
  bool make_room(uint64_t n);
  // Capacity for n bytes from the start, in whole steps.
  bool reach_capacity(uint64_t n);
  bool resize(uint64_t capacity);
  // The next n held bytes, or null (and failed).
  const char* take(uint64_t n);
  template <class T>
  Archi_memory_stream& write_value(T value);
  template <class T, class Convert>
  Archi_memory_stream& read_value(T& out, Convert convert);
  bool read_contour(Archi_polygon& out, bool is_hole);

  int32_t platform_ = 'WW';
  char* buffer_ = nullptr;
  uint32_t write_position_ = 0;
  uint32_t read_position_ = 0;
  int32_t free_space_ = 0;
  uint32_t capacity_ = 0;
  uint32_t held_ = 0;
  bool failed_ = false;
};

// The number of bytes written.
uint32_t memory_stream_size(const Archi_memory_stream& stream);
void memory_stream_free(Archi_memory_stream& stream) noexcept;

}  // namespace Archi_frame
