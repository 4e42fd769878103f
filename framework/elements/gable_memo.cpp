/*
 * Moves gable records between a memo handle and a vector, as plain bytes in both directions.
 * Reading replaces the vector, and writing allocates a handle that the memo then carries.
 */
#include "framework/elements/gable_memo.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame {

Archi_gable_memo& Archi_gable_memo::operator=(const Archi_gable_memo& other) {
  if (this == &other) return *this;
  gables_ = other.gables_;
  set_loaded(other.loaded());
  return *this;
}

Archi_gable_memo::~Archi_gable_memo() = default;

bool Archi_gable_memo::read_gables(const host::element_memo_record& memo) {
  HostHandle h = memo.get<host::element_memo::gables>();
  if (!h) return true;
  const int32_t size = std::max(BMGetHandleSize(h), 0);
  gables_.clear();
  BMModifyHandleState(h, 1, 0);
  // The division leaves out a partial last record: 200 bytes at 88 each give two gables, and the
  // last 24 bytes are ignored.
  for (int32_t i = 0; i + 1 <= size / int32_t(host::gable::size); ++i)
    gables_.emplace_back(*h + std::size_t(i) * host::gable::size);
  BMModifyHandleState(h, 3, 0);
  return true;
}

bool Archi_gable_memo::write_gables(host::element_memo_record& memo) {
  const std::size_t bytes = gables_.size() * host::gable::size;
  HostHandle h = BMAllocateHandle(int32_t(bytes), 2, 0);
  if (!h) return false;
  // The memo gets the handle before it is filled, so whoever releases the memo frees it.
  memo.set<host::element_memo::gables>(h);
  BMModifyHandleState(h, 1, 0);
  for (std::size_t i = 0; i < gables_.size(); ++i)
    std::memcpy(*h + i * host::gable::size, gables_[i].data(), host::gable::size);
  BMModifyHandleState(h, 3, 0);
  return true;
}

}  // namespace Archi_frame
