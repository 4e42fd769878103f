// A placed drawing (element type 30): a drawing placed with a boundary polygon, a pen and a line
// type, two texts it may take from its source, and a link to the source that the host keeps and
// answers through 'PDLN'. The boundary is its memo data, which only change_full writes: store and
// create send no memo.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/drafting/pattern.h"
#include "framework/elements/polygon_memo.h"
#include "host/lib/files.h"
#include "host/quiet_call.h"
#include "host/view_records.h"

namespace Archi_frame {

class Archi_object;

// A file location object the host handed out, released as its destructor would; the release
// cannot throw (host/quiet_call.h).
struct host_location_release {
  void operator()(void* location) const noexcept {
    host::release_quietly([location] { IOLocationRelease(location); });
  }
};
using host_location = std::unique_ptr<void, host_location_release>;

class Archi_placed_drawing
    : public drafting_element<Archi_placed_drawing, Archi_element,
                              host::placed_drawing::copied_size, Archi_polygon_memo> {
 public:
  // A new placed drawing: its type only, no defaults.
  Archi_placed_drawing();
  Archi_placed_drawing(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig);
  // The record, not the boundary: a stored copy reads it again.
  Archi_placed_drawing(const Archi_placed_drawing& other);
  ~Archi_placed_drawing() override;

  // Without a memo: a stored drawing with memo data is refused by the host write.
  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  bool uses_pen(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;

  virtual void set_line_type(const Archi_attribute& a);
  virtual void set_pen(const Archi_attribute& a);

  // The full change with the boundary; false, with nothing written, when no memo can be had.
  bool change_full(Archi_drawing* drawing);

  // ---- The link, asked afresh each time; a refusal answers null, 0, false or empty.
  host::guid get_source_guid();
  host_location get_source_location();
  // The path of the source's location; empty without one.
  std::string get_source_path();
  uint32_t get_link_type();
  uint32_t get_link_value();
  bool get_link_flag();
  // The record's own text when its kind is 2, else the source's; the own text when refused.
  std::string get_text_1();
  std::string get_text_2();

  std::array<unsigned char, 16> get_stored_guid() const;
  // The boundary carried into the drawing's own frame: minus the origin, turned back by the
  // angle, scaled by 1 / (factor 1 x factor 2). Empty without a boundary, or when a factor is 0
  // or not finite.
  Archi_polygon get_boundary();
  // The object element at the index at 732; null for an index of 0 or less.
  std::unique_ptr<Archi_object> get_object();

 private:
  memo_protocol protocol() override;
  // One 'PDLN' query into the record; what it owns is released whatever the host answered,
  // but for the location when `keep` receives it. True when the host answered 0.
  bool query_link(host::drawing_link_record& link, host_location* keep = nullptr);
  std::string text(uint32_t kind, std::size_t own, std::size_t source);
};

}  // namespace Archi_frame
