// Three small wrappers of the host's drafting types: a hotspot (element type 24) with its pen and
// plan position, a group (28), which never holds memo data of its own and so always writes the
// host's memo back, and a camera (26). The group and the camera keep their record whole.
#pragma once
#include <cstdint>

#include "framework/drafting/pattern.h"
#include "framework/elements/drafting_memos.h"
#include "framework/geometry/point.h"
#include "host/zone_records.h"

namespace Archi_frame {

class Archi_hotspot
    : public drafting_element<Archi_hotspot, Archi_element, host::hotspot::copied_size> {
 public:
  // A new hotspot with the host's default hotspot settings.
  Archi_hotspot();
  Archi_hotspot(const host::element_record& record, Archi_drawing* drawing,
                const host::neig_record* neig);
  Archi_hotspot(const Archi_hotspot& other);
  ~Archi_hotspot() override;

  // (x, y, 0); always true.
  bool get_position(Archi_point& position) override;
  bool uses_pen(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  virtual void set_pen(const Archi_attribute& a);
};

class Archi_group_type : public drafting_element<Archi_group_type, Archi_element,
                                                 host::group::copied_size, Archi_group_memo> {
 public:
  // A new group: the type only, no defaults read.
  Archi_group_type();
  Archi_group_type(const host::element_record& record, Archi_drawing* drawing,
                   const host::neig_record* neig);
  // Never loaded.
  Archi_group_type(const Archi_group_type& other);
  ~Archi_group_type() override;

 private:
  memo_protocol protocol() override;
};

class Archi_camera
    : public drafting_element<Archi_camera, Archi_element, host::camera::copied_size> {
 public:
  // A new camera: the type only, no defaults read.
  Archi_camera();
  Archi_camera(const host::element_record& record, Archi_drawing* drawing,
               const host::neig_record* neig);
  Archi_camera(const Archi_camera& other);
  ~Archi_camera() override;
};

}  // namespace Archi_frame
