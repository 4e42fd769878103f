#include "framework/io/xml_memory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

#include "framework/io/utf8.h"

namespace Archi_frame {
namespace {

constexpr uint32_t block_class = std::bit_width(xml_memory::block_bytes - 1);
static_assert(std::size_t(1) << block_class == xml_memory::block_bytes);
constexpr uint32_t classes = 64;

// Under the address sanitizer blocks go straight back to the heap: it then sees a node read
// after its document went, and a node from the heap nobody deleted (the cache would hold a
// pointer to it).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t cache_limit = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t cache_limit = 0;
#else
constexpr std::size_t cache_limit = xml_memory::cached_bytes;
#endif
#else
constexpr std::size_t cache_limit = xml_memory::cached_bytes;
#endif

// Blocks by size class (2^class bytes). Never destroyed: a document that outlives the others at
// the program's end still gives its blocks back to it.
struct block_cache {
  std::mutex lock;
  std::vector<void*> free[classes];
  std::size_t bytes = 0;
};

block_cache& cache() {
  static block_cache* const shared = new block_cache;
  return *shared;
}

void* take_block(uint32_t size_class) {
  block_cache& c = cache();
  {
    std::lock_guard<std::mutex> hold(c.lock);
    std::vector<void*>& list = c.free[size_class];
    if (!list.empty()) {
      void* block = list.back();
      list.pop_back();
      c.bytes -= std::size_t(1) << size_class;
      return block;
    }
  }
  return ::operator new(std::size_t(1) << size_class);
}

void give_block(void* block, uint32_t size_class) noexcept {
  const std::size_t size = std::size_t(1) << size_class;
  block_cache& c = cache();
  try {
    std::lock_guard<std::mutex> hold(c.lock);
    if (c.bytes + size <= cache_limit) {
      c.free[size_class].push_back(block);
      c.bytes += size;
      return;
    }
  } catch (...) {
    // No room to note the block: it goes back to the heap.
  }
  ::operator delete(block);
}

}  // namespace

xml_memory::~xml_memory() {
  for (const auto& [block, size_class] : blocks_) give_block(block, size_class);
}

void xml_memory::room_for_a_block() {
  // Before a block is taken, which then cannot be lost.
  if (blocks_.size() == blocks_.capacity())
    blocks_.reserve(std::max<std::size_t>(16, 2 * blocks_.size()));
}

void* xml_memory::take_block_for(std::size_t bytes, std::size_t alignment) {
  if (bytes > piece_bytes) {
    if (bytes > (std::size_t(1) << (classes - 2))) throw std::bad_alloc();
    const uint32_t size_class = std::bit_width(bytes - 1);
    room_for_a_block();
    void* block = take_block(size_class);
    blocks_.emplace_back(block, size_class);
    return block;
  }
  room_for_a_block();
  void* block = take_block(block_class);
  blocks_.emplace_back(block, block_class);
  next_ = reinterpret_cast<std::uintptr_t>(block);
  end_ = next_ + block_bytes;
  return take(bytes, alignment);
}

void xml_memory::give_back(void* piece, std::size_t bytes) noexcept {
  if (bytes <= piece_bytes) return;
  // The latest blocks are the likeliest: a list or text grows while the document is read.
  for (std::size_t i = blocks_.size(); i-- > 0;)
    if (blocks_[i].first == piece) {
      give_block(piece, blocks_[i].second);
      blocks_[i] = blocks_.back();
      blocks_.pop_back();
      return;
    }
}

void* xml_storage_take(xml_memory* memory, std::size_t bytes, std::size_t alignment) {
  if (memory) return memory->take(bytes, alignment);
  return ::operator new(bytes);
}

void xml_storage_give_back(xml_memory* memory, void* piece, std::size_t bytes) noexcept {
  if (memory)
    memory->give_back(piece, bytes);
  else
    ::operator delete(piece);
}

void* xml_node_heap_take(std::size_t bytes) { return ::operator new(bytes); }

void xml_node_heap_give_back(void* node) noexcept { ::operator delete(node); }

void xml_storage_too_long() { throw std::length_error("XML text or list too long"); }

char16_t* xml_chars::room(std::size_t more, xml_memory* memory) {
  const std::size_t need = std::size_t(size_) + more;
  if (need > capacity_) {
    if (need > UINT32_MAX) xml_storage_too_long();
    const std::size_t capacity =
        std::min<std::size_t>(std::max<std::size_t>(need, std::size_t(capacity_) * 2), UINT32_MAX);
    auto* data = static_cast<char16_t*>(
        xml_storage_take(memory, capacity * sizeof(char16_t), alignof(char16_t)));
    if (size_) std::memcpy(data, data_, std::size_t(size_) * sizeof(char16_t));
    if (data_) xml_storage_give_back(memory, data_, std::size_t(capacity_) * sizeof(char16_t));
    data_ = data;
    capacity_ = uint32_t(capacity);
  }
  return data_ + size_;
}

void xml_chars::assign(std::u16string_view text, xml_memory* memory) {
  size_ = 0;
  append(text, memory);
}

void xml_chars::append(std::u16string_view text, xml_memory* memory) {
  if (text.empty()) return;
  char16_t* to = room(text.size(), memory);
  std::memcpy(to, text.data(), text.size() * sizeof(char16_t));
  size_ += uint32_t(text.size());
}

std::size_t xml_chars::beyond_ascii(std::string_view bytes, char16_t* to) {
  return wide_units_from_utf8(bytes, to);
}

void xml_chars::release(xml_memory* memory) noexcept {
  if (data_) xml_storage_give_back(memory, data_, std::size_t(capacity_) * sizeof(char16_t));
  data_ = nullptr;
  size_ = capacity_ = 0;
}

}  // namespace Archi_frame
