// A picture a dialog shows: a plain colour, a picture file in a folder, a picture library part
// of the project's library, or an image resource. It loads as a Windows bitmap (DIB) in a host
// memory handle, other formats converted by the host, and draws into a user item keeping its
// proportions.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/lib/memory.h"
#include "host/picture_records.h"
#include "host/records.h"

namespace Archi_frame {

// A loaded picture: the picture record, which owns its data handle. It lives in host memory, for
// the host reads the handle from its place in the record.
class Archi_picture : public host::host_allocated {
 public:
  Archi_picture() = default;
  ~Archi_picture();
  Archi_picture(const Archi_picture&) = delete;
  Archi_picture& operator=(const Archi_picture&) = delete;

  int32_t format() const { return record_.get<host::picture::format>(); }
  void set_format(int32_t format) { record_.set<host::picture::format>(format); }
  host::handle data() const { return record_.get<host::picture::data>(); }
  // The handle held before is freed.
  void set_data(host::handle data);
  host::picture_record& record() { return record_; }
  // The place of the data handle inside the record, as the host takes it.
  void* data_place() { return record_.data() + host::picture::data::offset; }

 private:
  host::picture_record record_;
};

class Archi_image {
 public:
  static constexpr int16_t resource_kind = 3;
  static constexpr int16_t picture_kind = 6;

  Archi_image() = default;
  explicit Archi_image(int32_t resource_id);
  Archi_image(std::string name, std::string folder);
  Archi_image(uint8_t red, uint8_t green, uint8_t blue, std::string name, std::string folder);
  // Copies every field; the copy has handed nothing out.
  Archi_image(const Archi_image& other);
  Archi_image& operator=(const Archi_image& other);
  virtual ~Archi_image();

  const std::string& get_name() const { return name_; }
  const std::string& get_folder() const { return folder_; }
  int16_t kind() const { return kind_; }
  int32_t value() const { return value_; }

  // The picture as a DIB whose layout has been checked against its handle, or none when it
  // cannot be had; a load that fails half-way frees what it made.
  std::unique_ptr<Archi_picture> load() const;
  // The place of the data handle in a freshly loaded picture, or null. The image keeps the
  // picture until it hands out the next or goes.
  void* picture_data();
  // Kind 3: (3, the resource id) without loading. Otherwise (2, the address of the loaded
  // bitmap's information header), the picture kept as picture_data keeps it, or (0, 0).
  void image_info(int32_t& kind, intptr_t& data);

  // The picture format of a file name by the whole text after its first '.', without case.
  static int32_t format_of(const std::string& file_name);
  // Reads the whole file into a new handle stored in the picture; false on any failure, a short
  // read and a length past 32 bits among them.
  static bool read_file(const host::file_location_record& location, Archi_picture& picture);
  // An 8 by 8 bitmap of one bit per pixel in the image's colour; null when the host has no
  // memory.
  host::handle make_colour_bitmap() const;
  // Letterboxes a picture of that size into the drawing record's destination.
  static void fit(host::user_item_draw_record& drawing, int16_t width, int16_t height);
  // Draws the picture into the user item of the drawing record; nothing when it cannot be had.
  void draw(const host::user_item_draw_record& drawing) const;

 private:
  std::string name_;
  std::string folder_;
  uint8_t red_ = 0, green_ = 0, blue_ = 0;
  int16_t kind_ = picture_kind;
  int32_t value_ = 0;
  std::unique_ptr<Archi_picture> handed_out_;
};

}  // namespace Archi_frame
