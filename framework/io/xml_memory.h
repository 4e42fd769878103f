// Where a document's tree keeps its elements, attributes, texts and lists. The reader builds a
// document in one xml_memory: pieces handed out front to back from large blocks and given back all
// at once with the document, instead of a few small heap blocks per element. Given-back blocks
// wait in a cache all documents share (up to cached_bytes), so the next document is built in
// memory already mapped: handing the blocks back to the system and faulting them in again on the
// next read cost about as much as the parse itself. Elements made by hand keep their texts and
// lists on the heap (a null xml_memory).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Archi_frame {

class xml_memory {
 public:
  static constexpr std::size_t block_bytes = std::size_t(64) << 10;
  // A piece above this size gets a cached block of its own (a long list or text), so growing it
  // gives the smaller one back at once.
  static constexpr std::size_t piece_bytes = block_bytes / 4;
  static constexpr std::size_t cached_bytes = std::size_t(32) << 20;

  xml_memory() = default;
  xml_memory(const xml_memory&) = delete;
  xml_memory& operator=(const xml_memory&) = delete;
  ~xml_memory();

  // Bytes above 0, at an alignment that is a power of two; throws std::bad_alloc.
  void* take(std::size_t bytes, std::size_t alignment) {
    const std::uintptr_t at = (next_ + alignment - 1) & ~std::uintptr_t(alignment - 1);
    if (bytes > piece_bytes || at > end_ || end_ - at < bytes)
      return take_block_for(bytes, alignment);
    next_ = at + bytes;
    return reinterpret_cast<void*>(at);
  }
  // A piece taken here: one of its own goes back to the cache now, a small one with the document.
  void give_back(void* piece, std::size_t bytes) noexcept;

  // The units left in the current block (at most a small piece's), where a text whose length is
  // found while it is written can go before it is taken with taken_to.
  char16_t* units_left(std::size_t& units) const {
    const std::uintptr_t at = (next_ + 1) & ~std::uintptr_t(1);
    const std::size_t room = at < end_ ? (end_ - at) / 2 : 0;
    units = room < piece_bytes / 2 ? room : piece_bytes / 2;
    return reinterpret_cast<char16_t*>(at);
  }
  void taken_to(const void* end) { next_ = reinterpret_cast<std::uintptr_t>(end); }
  // The whole room of the current block, for pieces written before they are taken with taken_to.
  std::uintptr_t room_begin() const { return next_; }
  std::uintptr_t room_end() const { return end_; }

  // A node from the heap added to a tree in this memory has to be deleted on its own; without
  // one, nothing in the memory needs ending before the memory goes.
  void note_heap_node() { holds_heap_nodes_ = true; }
  bool holds_heap_nodes() const { return holds_heap_nodes_; }

 private:
  void* take_block_for(std::size_t bytes, std::size_t alignment);
  void room_for_a_block();

  std::uintptr_t next_ = 0;
  std::uintptr_t end_ = 0;
  bool holds_heap_nodes_ = false;
  // Every block this document holds, with its size class.
  std::vector<std::pair<void*, uint32_t>> blocks_;
};

// Storage for a text or a list: in the memory when there is one, else on the heap.
void* xml_storage_take(xml_memory* memory, std::size_t bytes, std::size_t alignment);
void xml_storage_give_back(xml_memory* memory, void* piece, std::size_t bytes) noexcept;

// Storage for an element or attribute: the reader's in a document's memory, the others' on the
// heap (out of line, so that no caller sees the heap's allocation itself).
inline void* xml_node_take(std::size_t bytes, xml_memory& memory) {
  return memory.take(bytes, alignof(std::uint64_t));
}
void* xml_node_heap_take(std::size_t bytes);
void xml_node_heap_give_back(void* node) noexcept;

// An element's or attribute's UTF-16 text; the owner passes its memory to every call.
class xml_chars {
 public:
  xml_chars() = default;
  xml_chars(const xml_chars&) = delete;
  xml_chars& operator=(const xml_chars&) = delete;

  std::u16string_view view() const { return {data_, size_}; }
  // text must not lie in this text's own storage.
  void assign(std::u16string_view text, xml_memory* memory);
  void append(std::u16string_view text, xml_memory* memory);
  // UTF-8 bytes, converted as wide_from_utf8 converts them. A run of ASCII (most character runs
  // of a document) goes over here, unit for unit.
  void append_utf8(std::string_view bytes, xml_memory* memory) {
    char16_t* to = data_ + size_;
    if (bytes.size() > std::size_t(capacity_ - size_)) {
      if (!capacity_ && memory && first_ascii_in_room(bytes, *memory)) return;
      to = room(bytes.size(), memory);
    }
    std::size_t i = 0;
    for (; i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80; ++i)
      to[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    size_ += uint32_t(i == bytes.size() ? i : beyond_ascii(bytes, to));
  }
  // An empty text set to a NUL-terminated run of UTF-8 bytes in the memory, converted as
  // wide_from_utf8 converts it. ASCII that fits the block's room (names and most values) is
  // measured as it is written, and takes just its units.
  void assign_utf8_terminated(const char* bytes, xml_memory& memory) {
    std::size_t units = 0;
    char16_t* const to = memory.units_left(units);
    std::size_t i = 0;
    for (; i < units; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0 || c >= 0x80) break;
      to[i] = char16_t(c);
    }
    if (i < units && bytes[i] == 0) {
      if (i == 0) return;
      memory.taken_to(to + i);
      data_ = to;
      size_ = capacity_ = uint32_t(i);
      return;
    }
    append_utf8(bytes, &memory);
  }
  void release(xml_memory* memory) noexcept;
  // An empty text set to size units already written at data, in the owner's memory.
  void set_written(char16_t* data, std::size_t size) {
    data_ = size ? data : nullptr;
    size_ = capacity_ = uint32_t(size);
  }

 private:
  // A first text of ASCII that fits the block's room goes there, taking just its units.
  bool first_ascii_in_room(std::string_view bytes, xml_memory& memory) {
    std::size_t units = 0;
    char16_t* const to = memory.units_left(units);
    if (bytes.empty() || bytes.size() > units) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c >= 0x80) return false;
      to[i] = char16_t(c);
    }
    memory.taken_to(to + bytes.size());
    data_ = to;
    size_ = capacity_ = uint32_t(bytes.size());
    return true;
  }
  // Room for more units after the text; where they go.
  char16_t* room(std::size_t more, xml_memory* memory);
  // The units of bytes, which hold more than ASCII, written at to.
  static std::size_t beyond_ascii(std::string_view bytes, char16_t* to);

  char16_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

// An element's list of owned pointers, in the order added.
template <class T>
class xml_list {
 public:
  xml_list() = default;
  xml_list(const xml_list&) = delete;
  xml_list& operator=(const xml_list&) = delete;

  std::size_t size() const { return size_; }
  T* const* begin() const { return data_; }
  T* const* end() const { return data_ + size_; }
  T* operator[](std::size_t index) const { return data_[index]; }

  void reserve(std::size_t n, xml_memory* memory) {
    if (n > capacity_) grow_to(n, memory);
  }
  void push_back(T* item, xml_memory* memory) {
    if (size_ == capacity_) grow_to(capacity_ < 4 ? 4 : std::size_t(capacity_) * 2, memory);
    data_[size_++] = item;
  }
  // An empty list set to size items already written at data, in the owner's memory.
  void set_written(T** data, std::size_t size) {
    data_ = data;
    size_ = capacity_ = uint32_t(size);
  }
  void release(xml_memory* memory) noexcept {
    if (data_) xml_storage_give_back(memory, data_, std::size_t(capacity_) * sizeof(T*));
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

 private:
  void grow_to(std::size_t n, xml_memory* memory);

  T** data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

// Counts past 32 bits do not fit a list's or text's size.
[[noreturn]] void xml_storage_too_long();

template <class T>
void xml_list<T>::grow_to(std::size_t n, xml_memory* memory) {
  if (n > UINT32_MAX) xml_storage_too_long();
  auto** data = static_cast<T**>(xml_storage_take(memory, n * sizeof(T*), alignof(T*)));
  for (uint32_t i = 0; i < size_; ++i) data[i] = data_[i];
  if (data_) xml_storage_give_back(memory, data_, std::size_t(capacity_) * sizeof(T*));
  data_ = data;
  capacity_ = uint32_t(n);
}

}  // namespace Archi_frame
