// Host memory handles as the framework hands lists to the host and reads the lists the host
// hands out: allocated zeroed, filled and read between the lock states, freed on every way out,
// and read only by whole entries within the handle's size.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "framework/base/host_release.h"
#include "host/lib/memory.h"
#include "host/record.h"

namespace Archi_frame {

// Frees a host memory handle the framework was handed (BMKillHandle); a null one is left alone.
// Never throws (framework/base/host_release.h).
inline void kill_handle(HostHandle handle) noexcept { release_handle(handle); }

// The first `count` records of Size bytes, as many of them as the handle wholly holds.
template <std::size_t Size>
std::vector<host::record<Size>> handle_entries(HostHandle handle, int64_t count) {
  std::vector<host::record<Size>> out;
  if (!handle || !*handle || count <= 0) return out;
  const int64_t held = std::max<int64_t>(BMGetHandleSize(handle), 0) / int64_t(Size);
  const int64_t n = std::min(count, held);
  out.reserve(std::size_t(n));
  BMModifyHandleState(handle, 1, 0);
  for (int64_t i = 0; i < n; ++i) out.emplace_back(*handle + i * int64_t(Size));
  unlock_handle(handle);
  return out;
}

// Owns one handle: the framework's own list for the host, or a list the host handed out.
class host_handle {
 public:
  host_handle() = default;
  // A handle of the size, zeroed unless it is to be read over whole; null (ok() false) when the
  // host gives none.
  explicit host_handle(std::size_t bytes, bool zeroed = true)
      : handle_(BMAllocateHandle(static_cast<int32_t>(bytes), zeroed ? 2 : 0, 0)) {}
  // Takes over a handle the host handed out (null: none).
  static host_handle adopting(HostHandle handle) {
    host_handle owner;
    owner.handle_ = handle;
    return owner;
  }
  ~host_handle() { free(); }
  host_handle(const host_handle&) = delete;
  host_handle& operator=(const host_handle&) = delete;
  host_handle(host_handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  host_handle& operator=(host_handle&& other) noexcept {
    if (this != &other) {
      free();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }

  bool ok() const { return handle_ != nullptr; }
  HostHandle get() const { return handle_; }
  // Where the host puts a handle it hands out; the handle held before is freed.
  HostHandle* receive() {
    free();
    return &handle_;
  }
  void free() noexcept { release_handle(handle_); }
  // Hands the handle on; the owner holds none afterwards.
  HostHandle release() {
    HostHandle h = handle_;
    handle_ = nullptr;
    return h;
  }
  std::size_t size() const {
    return handle_ ? std::size_t(std::max<int32_t>(BMGetHandleSize(handle_), 0)) : 0;
  }
  // Copies bytes in at an offset the handle holds; nothing to copy touches nothing.
  void put(std::size_t offset, const void* data, std::size_t bytes) {
    if (!handle_ || !bytes || offset + bytes > size()) return;
    BMModifyHandleState(handle_, 1, 0);
    std::memcpy(*handle_ + offset, data, bytes);
    unlock_handle(handle_);
  }
  // The items one after the other from the start, in one locked copy.
  template <class T>
  void put_all(const std::vector<T>& items) {
    static_assert(std::is_trivially_copyable_v<T>);
    put(0, items.data(), items.size() * sizeof(T));
  }
  // The first `count` records of Size bytes, as many of them as the handle wholly holds.
  template <std::size_t Size>
  std::vector<host::record<Size>> entries(int64_t count) const {
    return handle_entries<Size>(handle_, count);
  }

 private:
  HostHandle handle_ = nullptr;
};

// Owns one plain block (BMAllocatePtr) the host handed out.
class host_block {
 public:
  host_block() = default;
  static host_block adopting(HostPtr block) {
    host_block owner;
    owner.block_ = block;
    return owner;
  }
  host_block(host_block&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  ~host_block() { release_block(block_); }
  host_block(const host_block&) = delete;
  host_block& operator=(const host_block&) = delete;

  HostPtr get() const { return block_; }
  // Where the host puts a block it hands out; the block held before is freed.
  HostPtr* receive() {
    release_block(block_);
    return &block_;
  }

 private:
  HostPtr block_ = nullptr;
};

}  // namespace Archi_frame
