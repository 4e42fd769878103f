// A host roof (element type 9): a sloped plane over a plan outline, turning about a pivot line.
// It keeps the leading 336 bytes of its record and its outline and edge records in a roof memo;
// a roof not yet in the host never counts as loaded. It answers the height of its plane over a
// plan point.
#pragma once
#include "framework/construction/outline_element.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

// A field of a record copy read and written in place, as a reference to the double would be:
// the record's bytes are not a double's storage, so every access copies.
template <class F, std::size_t N>
class record_field_ref {
 public:
  explicit record_field_ref(host::record<N>& record) : record_(record) {}
  operator typename F::type() const { return record_.template get<F>(); }
  record_field_ref& operator=(const typename F::type& v) {
    record_.template set<F>(v);
    return *this;
  }

 private:
  host::record<N>& record_;
};

struct roof_layout : plate_fields {
  static constexpr std::size_t size = host::roof::copied_size;
  static constexpr std::size_t id_offset = host::roof::id_offset;
  static constexpr std::size_t counts_offset = host::roof::counts_offset;
};

class Archi_roof : public Archi_outline_element<Archi_roof_memo, roof_layout> {
 public:
  // A new roof with the host's default roof settings.
  Archi_roof();
  Archi_roof(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  // Loaded when the memo's outline reads; the memo stays the caller's.
  Archi_roof(const host::element_record& record, const host::element_memo_record& memo,
             Archi_drawing* drawing);
  Archi_roof(const Archi_roof& other);
  Archi_roof& operator=(const Archi_roof& other);
  ~Archi_roof() override;

  // The element factory's creator of type 9; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  static Archi_roof* cast(Archi_element* element);

  // The pitch as stored.
  bool get_angle(double& angle) override;

  // The pivot line at the pivot level.
  Archi_segment pivot_line() const;
  // The ends' plan positions, and the mean of their z as the pivot level; not a modification.
  void set_pivot_line(const Archi_segment& line);
  template <class F>
  using field_ref = record_field_ref<F, roof_layout::size>;
  field_ref<host::roof::pivot_level> pivot_level() {
    return field_ref<host::roof::pivot_level>(record_);
  }
  field_ref<host::roof::pivot_height> pivot_height() {
    return field_ref<host::roof::pivot_height>(record_);
  }
  field_ref<host::roof::pitch> pitch() { return field_ref<host::roof::pitch>(record_); }

  // The unit plan normal to the right of the pivot line seen from its begin.
  Archi_point pivot_normal() const;
  // The pivot normal or its opposite, by the side flag and the pitch's sign.
  Archi_point fall_direction() const;
  Archi_point rise_direction() const;
  // The height of the plane over p's plan position: the signed distance from the pivot line
  // (positive on the rising side) x tan |pitch| + the pivot level + the height at 136.
  double height_at(const Archi_point& p) const;
  // height_at plus the level of the roof's story, read from the host for the call (an index the
  // host does not list counts as level 0).
  double level_at(const Archi_point& p) const;
  // The level of the plane over the outline's point farthest along the rising side. A roof
  // without an outline has none to be highest over: it answers the level over its pivot line.
  double top_level();

 private:
  memo_protocol protocol() override;
};

}  // namespace Archi_frame
