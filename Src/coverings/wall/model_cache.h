// The 3D component reads of one wall rebuild. Nothing is written to the project before the store
// step, so a wall's model cannot change while its coverings are computed: every component answer
// (failures included) is asked of the host once and repeated from here, keyed by the body asked
// last, the kind and the index. The host sees fewer read-only calls and no other difference.
#pragma once
#include <cstdint>
#include <vector>

#include "host/model3d_records.h"

namespace coverings {

class model_cache {
 public:
  // The host's answer to the component record's kind and index, as model3d_get_component gives
  // it. A part (every kind but a body) belongs to the body asked for last; when the host last
  // read another body, that body is asked again first. A repeated part answer restores the
  // record's first part_bytes bytes, which hold every field a part has; a body's, all of it.
  int32_t get(void* component);
  // Forgets every answer: the start and the end of a rebuild.
  void clear();

  // Host calls made through the cache since the last clear.
  uint64_t host_reads() const { return host_reads_; }
  // Answers kept since the last clear.
  std::size_t size() const { return count_; }

  // A test switch: with it off every read goes to the host (the reference the cache must equal).
  static void set_enabled(bool on);
  static bool enabled();

  static constexpr std::size_t part_bytes = 64;

 private:
  struct key {
    int32_t body;
    uint32_t kind;
    int32_t index;
    bool operator==(const key&) const = default;
  };
  struct key_hash {
    std::size_t operator()(const key& k) const noexcept;
  };
  struct answer {
    int32_t code;
    std::size_t offset;  // into bytes_
    std::size_t size;
  };

  // One place of the open-addressed index; it holds an answer while its generation is the
  // cache's, so a clear forgets every answer without touching the places.
  struct slot {
    key k{};
    answer a{};
    uint32_t generation = 0;
  };

  int32_t ask_host(void* component);
  static std::size_t first_place(const key& k, std::size_t mask);
  const answer* find(const key& k) const;
  void keep(const key& k, int32_t code, const void* component, std::size_t size);
  void grow();

  std::vector<slot> slots_;  // a power of two, at most half of them used
  std::size_t count_ = 0;
  uint32_t generation_ = 1;
  std::vector<unsigned char> bytes_;
  int32_t body_ = 0;       // the body the caller asked for last (0: none yet)
  int32_t host_body_ = 0;  // the body the host read last through the cache
  uint64_t host_reads_ = 0;
};

// The cache of the rebuild that runs now (one computation runs at a time).
model_cache& rebuild_model_cache();
// One component read through the rebuild's cache.
int32_t read_model_component(host::component_3d_record& component);

}  // namespace coverings
