/*
 * Reads icon ids out of a menu item's caret codes, and checks that the bytes of an icon resource
 * form an uncompressed bitmap of at most 256 by 256 pixels with its pixels inside the resource.
 * The two functions share no state.
 */
#include "hostsim/core/menu_icons.h"

#include <cstring>

namespace hostsim::menu_icons {
namespace {

// Copies the bytes because a field may lie unaligned. The caller checks the bounds first.
template <class T>
T at(const unsigned char* bytes, std::size_t offset) {
  T v;
  std::memcpy(&v, bytes + offset, sizeof v);
  return v;
}

constexpr std::size_t file_header = 14, info_header = 40;

}  // namespace

std::vector<int32_t> named_in(const std::string& item) {
  std::vector<int32_t> ids;
  for (std::size_t caret = item.find('^'); caret != std::string::npos;
       caret = item.find('^', caret + 1)) {
    std::size_t end = caret + 1;
    int64_t id = 0;
    // Takes at most six digits, so id stays small; a seventh is left over and makes code_ends
    // false.
    while (end < item.size() && item[end] >= '0' && item[end] <= '9' && end - caret <= 6)
      id = id * 10 + (item[end++] - '0');
    const bool code_ends = end == item.size() || item[end] == '^';
    // "^E3" has no digit after the caret and "^12a" doesn't end after its digits, so neither
    // counts. 32767 is the last id taken.
    if (end > caret + 1 && code_ends && id <= INT16_MAX) ids.push_back(int32_t(id));
  }
  return ids;
}

std::optional<std::string> fault_of(const host::resource_entry* icon) {
  if (!icon || !icon->data) return "no such icon resource";
  const unsigned char* b = icon->data;
  const uint64_t size = icon->size;
  // The size is tested first, so the header reads below stay within the bytes.
  if (size < file_header + info_header || b[0] != 'B' || b[1] != 'M' ||
      at<uint32_t>(b, 14) != info_header)
    return "not a bitmap file";
  const int32_t width = at<int32_t>(b, 18), height = at<int32_t>(b, 22);
  const uint16_t bits = at<uint16_t>(b, 28);
  const uint32_t offset = at<uint32_t>(b, 10), compression = at<uint32_t>(b, 30);
  if (width < 1 || height == 0 || width > 256 || height > 256 || height < -256 ||
      (bits != 24 && bits != 32) || compression != 0)
    return "a bitmap the menu cannot show";
  // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and fill 16.
  const uint64_t stride = (uint64_t(width) * bits / 8 + 3) / 4 * 4;
  // A negative height means rows stored from the top down; only their number matters here.
  const uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : height);
  // offset > size is ruled out before the subtraction, which would wrap around otherwise.
  if (offset < file_header + info_header || offset > size || size - offset < stride * rows)
    return "its pixels run past its bytes";
  return std::nullopt;
}

}  // namespace hostsim::menu_icons
