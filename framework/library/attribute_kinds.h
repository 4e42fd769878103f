// The attribute kinds that add nothing to their own part: pens, line types, fills, cities, zone
// categories and fonts. Layers, composite structures, layer combinations and materials have
// headers of their own.
#pragma once
#include "framework/library/attribute_kind.h"

namespace Archi_frame {

namespace own_part = host::attribute::own_part;

class Archi_pen final : public Archi_attribute_kind<Archi_pen, attribute_type::pen, own_part::pen> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_line_type final
    : public Archi_attribute_kind<Archi_line_type, attribute_type::line_type, own_part::line_type> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_fill_type final
    : public Archi_attribute_kind<Archi_fill_type, attribute_type::fill, own_part::fill> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_city final
    : public Archi_attribute_kind<Archi_city, attribute_type::city, own_part::city> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_zone_cat final
    : public Archi_attribute_kind<Archi_zone_cat, attribute_type::zone_category,
                                  own_part::zone_category> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;
};

class Archi_font final
    : public Archi_attribute_kind<Archi_font, attribute_type::font, own_part::font> {
 public:
  using Archi_attribute_kind::Archi_attribute_kind;
};

}  // namespace Archi_frame
