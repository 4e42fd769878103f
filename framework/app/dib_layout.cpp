/*
 * Decides whether a block of bytes is a bitmap the drawing accepts and works out where its pixel
 * rows start. The checks run in reading order: room for both fixed headers, then the claimed
 * header length, the dimensions and the format, and at the end the sum of the parts against the
 * size. A failed check ends with none.
 */
#include "framework/app/dib_layout.h"

#include "host/picture_records.h"

namespace Archi_frame {
namespace {

constexpr int32_t largest_side = 32767;

bool uncompressed_depth(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

std::optional<Dib_layout> dib_layout(const unsigned char* data, int64_t size) {
  namespace bf = host::bitmap_file;
  namespace bi = host::bitmap_info;
  const int64_t file_header = int64_t(bf::size);
  if (!data || size < file_header + int64_t(bi::size)) return std::nullopt;
  if (host::read<bf::type>(data) != bf::signature) return std::nullopt;
  const unsigned char* info = data + bf::size;
  const int64_t header_size = host::read<bi::header_size>(info);
  if (header_size < int64_t(bi::size) || file_header + header_size > size) return std::nullopt;
  if (host::read<bi::planes>(info) != 1) return std::nullopt;

  const int32_t width = host::read<bi::width>(info);
  const int64_t height = host::read<bi::height>(info);
  // Held in 64 bits, so negating the lowest 32-bit height cannot overflow.
  const int64_t rows = height < 0 ? -height : height;
  if (width < 1 || width > largest_side || rows < 1 || rows > largest_side) return std::nullopt;

  const uint32_t bits = host::read<bi::bit_count>(info);
  const uint32_t compression = host::read<bi::compression>(info);
  int64_t colours = host::read<bi::colours_used>(info);
  // A stored count of 0 means a full table: 8 bits give 256 entries, 4 bits give 16.
  if (colours == 0 && bits <= 8) colours = int64_t(1) << bits;

  int64_t pixel_bytes = 0;
  int64_t masks = 0;
  if (compression == bi::rgb && uncompressed_depth(bits)) {
    // Rows are padded to four bytes: width 5 at 24 bits is 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes.
    pixel_bytes = rows * ((int64_t(width) * bits + 31) / 32 * 4);
  } else if (compression == bi::bitfields && (bits == 16 || bits == 32)) {
    masks = int64_t(bi::mask_bytes);
    pixel_bytes = rows * ((int64_t(width) * bits + 31) / 32 * 4);
  } else if ((compression == bi::rle8 && bits == 8) || (compression == bi::rle4 && bits == 4)) {
    pixel_bytes = host::read<bi::size_image>(info);
  } else {
    return std::nullopt;
  }
  // A 40-byte header with 256 colours and no masks gives 40 + 1024 = 1064.
  const int64_t bits_offset = header_size + 4 * colours + masks;
  if (file_header + bits_offset + pixel_bytes > size) return std::nullopt;

  Dib_layout out;
  out.width = width;
  out.height = int32_t(rows);
  out.bits_offset = bits_offset;
  out.colours = colours;
  return out;
}

}  // namespace Archi_frame
