/*
 * Turns an image description into a device-independent bitmap and hands it out or draws it. The
 * source is chosen by what is filled in: no name gives a plain-colour bitmap, a name alone is
 * looked up in the library, and a name with a folder is read from disk. Whatever the source, load
 * converts other formats to a DIB through the host and checks the layout before answering. Drawing
 * loads a picture of its own for each call, while picture_data and image_info keep theirs in the
 * image, because callers receive pointers into it.
 */
#include "framework/app/image.h"

#include <cstring>
#include <utility>

#include "framework/app/application.h"
#include "framework/app/dib_layout.h"
#include "framework/base/host_handle.h"
#include "framework/library/library.h"
#include "framework/library/project.h"
#include "host/codes.h"
#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/lib/memory.h"
#include "host/lib/windows.h"

namespace Archi_frame {
namespace {

constexpr uint32_t picture_part_type = 11;
constexpr host::fourcc picture_section = 'GIFF';
constexpr int16_t any_sub_id = -1;  // 65535
constexpr int32_t file_error = -7003;
constexpr int32_t no_memory = int32_t(0x81060002);

// The plain-colour bitmap: 8 by 8, one bit per pixel, two colour entries, 8 rows of 4 bytes.
constexpr uint32_t colour_info_offset = 14;
constexpr uint32_t colour_table_bytes = 8;
constexpr uint32_t colour_rows_bytes = 32;
// With the standard 40-byte info header this is 14 + 40 + 8 + 32 = 94 bytes, and the pixels begin
// at 94 - 32 = 62.
constexpr uint32_t colour_bitmap_bytes =
    colour_info_offset + host::bitmap_info::size + colour_table_bytes + colour_rows_bytes;

std::string lower_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The DIB of a loaded picture: its bytes and their checked layout; none when it is not one.
struct checked_dib {
  const unsigned char* bytes = nullptr;
  Dib_layout layout;
};
// The answered bytes point into the picture's own handle, so they may be used only while the
// picture lives and its data is not replaced.
std::optional<checked_dib> dib_of(const Archi_picture& picture) {
  const host::handle data = picture.data();
  if (picture.format() != host::picture_format::dib || !data || !*data) return std::nullopt;
  const auto bytes = reinterpret_cast<const unsigned char*>(*data);
  const auto layout = dib_layout(bytes, BMGetHandleSize(data));
  if (!layout) return std::nullopt;
  return checked_dib{bytes, *layout};
}

}  // namespace

// ---- Archi_picture ----

Archi_picture::~Archi_picture() { kill_handle(data()); }

// The picture takes ownership of the handle and destroys the one it held. Setting the same handle
// again must do nothing, or the data just set would be destroyed.
void Archi_picture::set_data(host::handle data) {
  const host::handle old = this->data();
  if (old == data) return;
  kill_handle(old);
  record_.set<host::picture::data>(data);
}

// ---- Archi_image ----

Archi_image::Archi_image(int32_t resource_id) : kind_(resource_kind), value_(resource_id) {}

Archi_image::Archi_image(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

Archi_image::Archi_image(uint8_t red, uint8_t green, uint8_t blue, std::string name,
                         std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)), red_(red), green_(green), blue_(blue) {}

// The handed-out picture is not copied: it belongs to the other image, and the copy loads its own
// when asked.
Archi_image::Archi_image(const Archi_image& other)
    : name_(other.name_),
      folder_(other.folder_),
      red_(other.red_),
      green_(other.green_),
      blue_(other.blue_),
      kind_(other.kind_),
      value_(other.value_) {}

Archi_image& Archi_image::operator=(const Archi_image& other) {
  if (this != &other) {
    name_ = other.name_;
    folder_ = other.folder_;
    red_ = other.red_;
    green_ = other.green_;
    blue_ = other.blue_;
    kind_ = other.kind_;
    value_ = other.value_;
    // The kept picture was loaded from the old description, so it is dropped; pointers handed out
    // from it end here.
    handed_out_.reset();
  }
  return *this;
}

Archi_image::~Archi_image() = default;

// Judges by the name alone, ignoring ASCII case, and does not look at the contents; a name without
// a dot or with an unlisted extension answers none.
int32_t Archi_image::format_of(const std::string& file_name) {
  const auto dot = file_name.find('.');
  if (dot == std::string::npos) return host::picture_format::none;
  const std::string ext = lower_ascii(file_name.substr(dot + 1));
  if (ext == "bmp") return host::picture_format::dib;
  if (ext == "jpeg" || ext == "jpg") return host::picture_format::jpeg;
  if (ext == "tiff" || ext == "tif") return host::picture_format::tiff;
  if (ext == "gif") return host::picture_format::gif;
  if (ext == "pict") return host::picture_format::pict;
  return host::picture_format::none;
}

// Answers true only when the whole file was read. On false the picture may already hold a partly
// filled buffer, so callers discard it.
bool Archi_image::read_file(const host::file_location_record& location, Archi_picture& picture) {
  int32_t error = file_error;
  int32_t file = 0;
  if (IOFileMake(location.data(), host::file_fail_if_missing, &file) != host::no_error)
    return false;
  uint64_t length = 0;
  if (IOFileGetStatus(file) == host::no_error && IOFileOpen(file, host::file_read) == 0 &&
      IOFileGetDataLength(file, &length) == 0) {
    // The handle's size is 32-bit: a longer file cannot be read whole.
    if (length > uint64_t(INT32_MAX)) {
      error = file_error;
    } else if (host::handle data = BMAllocateHandle(int32_t(length), 2, 0); !data) {
      error = no_memory;
    } else {
      // From here the picture owns the buffer, so a failed read below needs no release of its own.
      picture.set_data(data);
      BMModifyHandleState(data, 1, 0);
      uint64_t got = 0;
      error = IOFileReadBin(file, *data, length, &got);
      // The end of the file reached by the last byte is a whole read; fewer bytes are not.
      if ((uint32_t(error) & 0xffffu) == 0x100) error = 0;
      if (error == 0 && got != length) error = file_error;
      BMModifyHandleState(data, 3, 0);
    }
  }
  IOFileClose(file);
  IOFileDispose(file);
  return error == 0;
}

// The handle answered belongs to the caller; load passes it straight to a picture.
host::handle Archi_image::make_colour_bitmap() const {
  host::handle data = BMAllocateHandle(int32_t(colour_bitmap_bytes), 2, 0);
  if (!data) return nullptr;
  BMModifyHandleState(data, 1, 0);
  auto* bytes = reinterpret_cast<unsigned char*>(*data);
  namespace bf = host::bitmap_file;
  namespace bi = host::bitmap_info;
  host::write<bf::type>(bytes, bf::signature);
  host::write<bf::file_size>(bytes, colour_bitmap_bytes);
  host::write<bf::bits_offset>(bytes, colour_bitmap_bytes - colour_rows_bytes);
  unsigned char* info = bytes + colour_info_offset;
  host::write<bi::header_size>(info, uint32_t(bi::size));
  host::write<bi::width>(info, 8);
  host::write<bi::height>(info, 8);
  host::write<bi::planes>(info, 1);
  host::write<bi::bit_count>(info, 1);
  unsigned char* table = info + bi::size;
  for (int entry = 0; entry < 2; ++entry) {
    // Colour entries are stored as blue, green, red and a zero byte. Both entries get the same
    // colour, so either pixel value shows it.
    table[4 * entry] = blue_;
    table[4 * entry + 1] = green_;
    table[4 * entry + 2] = red_;
    table[4 * entry + 3] = 0;
  }
  // A row of 8 one-bit pixels needs one byte, padded to the 4-byte row boundary DIBs require; 8
  // such rows make the 32 bytes filled here.
  std::memset(table + colour_table_bytes, 0xFF, colour_rows_bytes);
  BMModifyHandleState(data, 3, 0);
  return data;
}

// Builds a new picture on every call and keeps nothing. Null means that the source was not found,
// could not be read or converted, or has no valid DIB layout.
std::unique_ptr<Archi_picture> Archi_image::load() const {
  std::unique_ptr<Archi_picture> picture(new (std::nothrow) Archi_picture);
  if (!picture) return nullptr;
  int32_t format = host::picture_format::none;
  if (name_.empty()) {
    host::handle data = make_colour_bitmap();
    if (!data) return nullptr;
    picture->set_data(data);
    format = host::picture_format::dib;
  } else if (folder_.empty()) {
    std::u16string wide;
    auto definition = the_application().get_project(0).get_library().definition_by_file(
        assign_wide(wide, name_.c_str()));
    if (!definition) return nullptr;
    if (definition->type() == picture_part_type) {
      format = format_of(narrow_string(definition->file_name()));
      const void* location = definition->location();
      if (!location) return nullptr;
      if (!read_file(host::file_location_record(location), *picture)) return nullptr;
    }
    // Reached for a definition of another type, or for a picture file whose extension is not
    // recognised; then the embedded section is tried. It replaces any file data already read.
    if (format == host::picture_format::none) {
      if (host::handle section = definition->section(picture_section, any_sub_id)) {
        picture->set_data(section);
        format = host::picture_format::gif;
      }
    }
  } else {
    format = format_of(name_);
    host::file_location_record location;
    if (IOLocationFromPath(location.data(), (folder_ + name_).c_str()) != host::no_error)
      return nullptr;
    if (!read_file(location, *picture)) return nullptr;
  }
  // No known format means the conversion below could not be told what it is given, so even a file
  // that was read successfully is refused.
  if (format == host::picture_format::none) return nullptr;
  picture->set_format(format);
  if (format != host::picture_format::dib) {
    host::picture_record result;
    result.set<host::picture::format>(host::picture_format::dib);
    const int32_t answer =
        host_utility_call('CPIC', picture->record().data(), result.data(), nullptr);
    const host::handle converted = result.get<host::picture::data>();
    if (answer != host::no_error) {
      // The result record may carry a handle even when the call failed, and no picture owns it
      // yet.
      kill_handle(converted);
      return nullptr;
    }
    // Replacing the data also destroys the unconverted source, which must therefore stay in place
    // until the call above has finished.
    picture->set_data(converted);
    picture->set_format(host::picture_format::dib);
  }
  // The check covers all sources, including bitmap files taken as they are, since later code reads
  // headers and pixels by their offsets.
  if (!dib_of(*picture)) return nullptr;
  return picture;
}

void* Archi_image::picture_data() {
  // The old picture is released before the new one is loaded, so a pointer from an earlier call is
  // dead after this one, even when loading fails.
  handed_out_.reset();
  handed_out_ = load();
  return handed_out_ ? handed_out_->data_place() : nullptr;
}

void Archi_image::image_info(int32_t& kind, intptr_t& data) {
  if (kind_ == resource_kind) {
    kind = resource_kind;
    data = value_;
    return;
  }
  // These values stand when loading fails, so a caller sees kind 0 with no data.
  kind = 0;
  data = 0;
  if (!picture_data()) return;
  kind = 2;
  // Skips the file header, so the address is that of the info header. It points into the kept
  // picture and lasts until that is replaced or the image is destroyed.
  data = reinterpret_cast<intptr_t>(*handed_out_->data() + host::bitmap_file::size);
}

// Shrinks one side of the drawing area to the picture's proportions and centres it. A 50 by 100
// picture in a 200 by 200 area gives 10000 < 20000, so the width becomes 50 * 200 / 100 = 100 and
// x becomes 50; a 100 by 50 picture gets height 100 and y 50 instead. A zero side returns early
// and keeps the divisions valid.
void Archi_image::fit(host::user_item_draw_record& drawing, int16_t width, int16_t height) {
  if (width == 0 || height == 0) return;
  namespace ud = host::user_item_draw;
  const int32_t w = drawing.get<ud::width>();
  const int32_t h = drawing.get<ud::height>();
  // Cross-multiplying compares the two width-to-height ratios without division or rounding.
  if (int32_t(width) * h < int32_t(height) * w) {
    const auto fitted = int32_t(double(width) * h / height + 0.5);
    drawing.set<ud::x>(int16_t((w - fitted) / 2));
    drawing.set<ud::width>(int16_t(fitted));
  } else {
    const auto fitted = int32_t(double(height) * w / width + 0.5);
    drawing.set<ud::y>(int16_t((h - fitted) / 2));
    drawing.set<ud::height>(int16_t(fitted));
  }
}

void Archi_image::draw(const host::user_item_draw_record& drawing) const {
  const auto picture = load();
  if (!picture) return;
  const auto dib = dib_of(*picture);
  if (!dib) return;
  const unsigned char* info = dib->bytes + host::bitmap_file::size;
  // The fitting changes the record, so it works on a copy and the caller's stays as given.
  host::user_item_draw_record target = drawing;
  fit(target, int16_t(dib->layout.width), int16_t(dib->layout.height));
  namespace ud = host::user_item_draw;
  try {
    StretchDIBits(reinterpret_cast<HDC>(target.get<ud::device_context>()), target.get<ud::x>(),
                  target.get<ud::y>(), target.get<ud::width>(), target.get<ud::height>(), 0, 0,
                  dib->layout.width, dib->layout.height, info + dib->layout.bits_offset, info,
                  host::dib_rgb_colors, host::srccopy);
  } catch (...) {
    // Drawing is best effort: a failure inside the host's drawing shows nothing.
  }
}

}  // namespace Archi_frame
