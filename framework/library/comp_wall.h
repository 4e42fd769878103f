// A composite structure: the skins a composite wall is built from, read from the host on first
// use, with the core and outer thickness. Its index is negated in element records.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/library/attribute_kind.h"

namespace Archi_frame {

// One skin: a copy of the host's 24-byte skin record.
class Archi_comp_wall_fill {
 public:
  Archi_comp_wall_fill() = default;
  explicit Archi_comp_wall_fill(const host::composite_skin_record& record) : record_(record) {}
  Archi_comp_wall_fill(const Archi_comp_wall_fill&) = default;
  Archi_comp_wall_fill& operator=(const Archi_comp_wall_fill&) = default;
  virtual ~Archi_comp_wall_fill() = default;

  // A core skin.
  bool is_flagged() const {
    return (record_.get<host::composite_skin::flags>() & host::composite_skin::core_flag) != 0;
  }
  double thickness() const { return record_.get<host::composite_skin::thickness>(); }
  const host::composite_skin_record& record() const { return record_; }

 private:
  host::composite_skin_record record_;
};

class Archi_comp_wall final
    : public Archi_attribute_kind<Archi_comp_wall, attribute_type::composite,
                                  host::attribute::own_part::composite> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;

  int16_t index_sign() const override { return -1; }

  // Reads the skins once; throws the composite memo error when the host gives none, and asks
  // again next time.
  bool read_memo();
  // Fills the skin list from the host: at most the skins the own part counts, never past the
  // records the host's handle holds.
  bool read_fills();
  // Skin i from 0; an index outside the list throws the bad-index exception.
  const Archi_comp_wall_fill& fill(int32_t index);
  // The flagged skins together (0 when none is flagged).
  double core_thickness();
  // The skins before the first flagged one (all when none is flagged).
  double outer_thickness();
  const std::vector<Archi_comp_wall_fill>& skins() const { return skins_; }

 private:
  std::vector<Archi_comp_wall_fill> skins_;
};

}  // namespace Archi_frame
