// A host zone (element type 17): a room outline in plan carried by a zone-stamp library part
// (kind 6). Its memo data is the outline, then the stamp's parameters and gables; a new zone is
// loaded only once it has an outline.
#pragma once
#include <cstdint>
#include <string>

#include "framework/drafting/pattern.h"
#include "framework/elements/polygon_memo.h"
#include "framework/library/lib_part.h"
#include "host/outline_records.h"
#include "host/zone_records.h"

namespace Archi_frame {

class Archi_zone : public drafting_element<Archi_zone, Archi_lib_part, host::zone::copied_size,
                                           Archi_polygon_memo> {
 public:
  // A new zone of the library part (its index at offset 4), without an outline.
  explicit Archi_zone(const host::libpart_record& part);
  Archi_zone(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  // Parameters cloned and the loaded flag; no outline, no gables.
  Archi_zone(const Archi_zone& other);
  ~Archi_zone() override;

  // Kind 6 of the library-part factory: the host's default zone, whose stamp it keeps whatever
  // part was asked for.
  static Archi_element* default_creator(const host::libpart_record& part, uint32_t variation);

  bool memo_load() override;
  // A new zone is loaded exactly when it has an outline.
  bool memo_reload() override;
  bool memo_read() override;
  bool memo_fill(host::element_memo_record& memo) override;

  // Both write, read the parameters back from the host, and write again.
  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  // The record and header; the loaded flag stays.
  bool reload() override { return reload_body(); }
  // A copy of the outline, none without one; true either way.
  bool get_outline(Archi_poly_collection& outline) override;
  // The outline's bounding box: its x and y extents and its centre; false without an outline.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override;
  void set_id_string(const std::string& id) override;
  bool uses_zone_category(const Archi_attribute& a) override;
  bool uses_pen(const Archi_attribute& a) override;
  void replace_zone_category(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  unsigned char* library_index_field() override;

  virtual void set_pen(const Archi_attribute& a);
  virtual void set_zone_category(const Archi_attribute& a);

  // The outline's counts at 488.
  host::polygon_counts_record counts() const;

 private:
  memo_protocol protocol();
  // The outline's bounding box; false without an outline.
  bool outline_box(Archi_rect& box);
};

}  // namespace Archi_frame
