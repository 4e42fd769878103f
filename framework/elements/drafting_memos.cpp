/*
 * Moves cut lines, texts and dimension points between the host's memo parts and plain values held
 * by the mixins. Accessors that need the held data run memo_load first, readers fill the member
 * from a memo, and writers allocate a new handle, store it in the memo and copy the member into
 * it. Where bytes are copied through a handle here, BMModifyHandleState is called with 1 before
 * and 3 after. A writer returns false without storing a handle when the allocation fails; a stored
 * handle stays with the memo.
 */
#include "framework/elements/drafting_memos.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/base/host_handle.h"
#include "host/lib/memory.h"

namespace Archi_frame {
namespace {

namespace em = host::element_memo;
namespace cd = host::coord;

}  // namespace

// ---------------------------------------------------------------- cut line

Archi_cutplane_memo::Archi_cutplane_memo() : path_(5) {}

// Archi_memo is a virtual base: the initializer given here applies only when the object built is
// itself an Archi_cutplane_memo, otherwise the most derived class initializes it.
Archi_cutplane_memo::Archi_cutplane_memo(const Archi_cutplane_memo& other)
    : Archi_memo(other), path_(other.path_) {}

Archi_cutplane_memo& Archi_cutplane_memo::operator=(const Archi_cutplane_memo& other) {
  if (this == &other) return *this;
  path_ = other.path_;
  set_loaded(other.loaded());
  return *this;
}

Archi_cutplane_memo::~Archi_cutplane_memo() = default;

Archi_path* Archi_cutplane_memo::get_path() { return memo_load() ? &path_ : nullptr; }

void Archi_cutplane_memo::set_path(const Archi_path& path) {
  if (path.point_count() == 0) return;
  // Loading comes before the assignment, since a load that read the host's line afterwards would
  // replace the new one. The result is not checked: the path is set even when the load fails.
  memo_load();
  path_ = path;
}

void Archi_cutplane_memo::clear_path() {
  path_.clear();
  set_loaded(false);
}

bool Archi_cutplane_memo::read_path(uint16_t count, const host::element_memo_record& memo) {
  if (count < 1) return false;
  const char* block = memo.get<em::cut_line>();
  if (!block ||
      int64_t(BMGetPtrSize(const_cast<char*>(block))) < int64_t(count) * int64_t(cd::size))
    return false;
  HostHandle coords = memo.get<em::coords>();
  if (coords) BMModifyHandleState(coords, 1, 0);
  // Cleared only after the checks, so the refusals above leave the held line as it was.
  path_.clear();
  for (uint16_t i = 0; i < count; ++i) {
    const host::coord_record c(block + std::size_t(i) * cd::size);
    path_.add_point({c.get<cd::x>(), c.get<cd::y>(), 0});
  }
  if (coords) BMModifyHandleState(coords, 3, 0);
  return has_path();
}

// The count is the host's 16-bit field: a line of more points writes only as many as it counts.
bool Archi_cutplane_memo::write_path(uint16_t& count, host::element_memo_record& memo) {
  if (!has_path()) return false;
  count = static_cast<uint16_t>(path_.point_count());
  HostHandle h = BMAllocateHandle(int32_t(count) * int32_t(cd::size), 2, 0);
  if (!h) return false;
  memo.set<em::coords>(h);
  BMModifyHandleState(h, 1, 0);
  for (uint16_t i = 0; i < count; ++i) {
    host::coord_record c;
    c.set<cd::x>(path_[i]->x());
    c.set<cd::y>(path_[i]->y());
    std::memcpy(*h + std::size_t(i) * cd::size, c.data(), cd::size);
  }
  BMModifyHandleState(h, 3, 0);
  return true;
}

// ---------------------------------------------------------------- text

Archi_text_memo::Archi_text_memo() = default;

Archi_text_memo::Archi_text_memo(const Archi_text_memo& other)
    : Archi_memo(other), text_(other.text_) {}

Archi_text_memo::~Archi_text_memo() = default;

std::string* Archi_text_memo::get_text() { return memo_load() ? &text_ : nullptr; }

void Archi_text_memo::set_text(const std::string& text) {
  if (text.empty()) return;
  memo_load();
  text_ = text;
}

bool Archi_text_memo::read_text(host::element_memo_record& memo) {
  text_.clear();
  if (HostHandle h = memo.get<em::text>()) {
    const auto size = std::size_t(std::max(BMGetHandleSize(h), 0));
    if (size && *h) {
      BMModifyHandleState(h, 1, 0);
      // A handle of 8 bytes that holds "Wall", a zero and three more bytes gives a text of 4
      // characters; the bytes after the zero are ignored.
      const void* zero = std::memchr(*h, 0, size);
      text_.assign(*h, zero ? static_cast<const char*>(zero) - *h : size);
      BMModifyHandleState(h, 3, 0);
    }
  }
  release_memo(memo);
  return true;
}

bool Archi_text_memo::write_text(host::element_memo_record& memo) {
  // Parts put in the memo before this call are no longer named by it afterwards, so the text has
  // to be written before any other part.
  memo.clear();
  HostHandle h = BMAllocateHandle(int32_t(text_.size() + 1), 2, 0);
  if (!h) return false;
  memo.set<em::text>(h);
  BMModifyHandleState(h, 1, 0);
  std::memcpy(*h, text_.c_str(), text_.size() + 1);
  BMModifyHandleState(h, 3, 0);
  return true;
}

// ---------------------------------------------------------------- dimension points

Archi_dimension_memo::Archi_dimension_memo() = default;

Archi_dimension_memo::Archi_dimension_memo(const Archi_dimension_memo& other)
    : Archi_memo(other), points_(other.points_) {}

Archi_dimension_memo::~Archi_dimension_memo() = default;

bool Archi_dimension_memo::add_point(const Archi_dimension_point& point) {
  if (!loaded()) memo_load();
  points_.push_back(point);
  // Marks the points as held, so that a later access keeps the added point instead of reading the
  // host's points again.
  set_loaded(true);
  return true;
}

bool Archi_dimension_memo::remove_point(int32_t index) {
  if (!memo_load() || index < 0 || index >= point_count()) return false;
  points_.erase(points_.begin() + index);
  return true;
}

// The shared empty point lives as long as the program.
Archi_dimension_point& Archi_dimension_memo::point(int32_t index) {
  static Archi_dimension_point empty;
  if (!memo_load() || index < 0 || index >= point_count()) return empty;
  // The reference points into the vector: adding, removing or rereading points can leave it
  // dangling, so it must not be kept.
  return points_[std::size_t(index)];
}

bool Archi_dimension_memo::read_points(const host::element_memo_record& memo, uint32_t count) {
  points_.clear();
  // A count of 0 sets no limit, so the size of the handle alone decides how many records are read.
  const int64_t wanted = count ? int64_t(count) : std::numeric_limits<int64_t>::max();
  for (const auto& r :
       handle_entries<host::dimension_point::size>(memo.get<em::dimension_points>(), wanted))
    points_.emplace_back(r);
  return true;
}

bool Archi_dimension_memo::write_points(host::element_memo_record& memo, uint32_t& count) {
  // Without this load, an element whose points were not read yet would be written with an empty
  // list.
  if (!memo_load()) return false;
  count = uint32_t(points_.size());
  constexpr std::size_t size = host::dimension_point::size;
  HostHandle h = BMAllocateHandle(int32_t(points_.size() * size), 2, 0);
  if (!h) return false;
  memo.set<em::dimension_points>(h);
  BMModifyHandleState(h, 1, 0);
  for (std::size_t i = 0; i < points_.size(); ++i)
    std::memcpy(*h + i * size, points_[i].record().data(), size);
  BMModifyHandleState(h, 3, 0);
  return true;
}

}  // namespace Archi_frame
