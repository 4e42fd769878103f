// The project's attribute cache: one attribute object per (index, type) as asked, read from the
// host once and kept until dropped, so that element classes answer their fill, composite and
// layer without owning the answer. The inherited lookups answer copies. It also keeps the
// project's font list.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "framework/library/attribute.h"
#include "framework/library/font_list.h"
#include "framework/library/specification.h"

namespace Archi_frame {

class Archi_spec_cache : public Archi_specification {
 public:
  struct attr_key {
    int16_t index;
    uint32_t type;  // as asked: 0 stays 0
    attr_key(int16_t i, uint32_t t) : index(i), type(t) {}
    attr_key(const attr_key&) = default;
    attr_key& operator=(const attr_key&) = default;
    virtual ~attr_key() = default;
    // By type as signed 32-bit, then by index.
    bool operator<(const attr_key& o) const {
      return int32_t(type) != int32_t(o.type) ? int32_t(type) < int32_t(o.type) : index < o.index;
    }
    bool operator>(const attr_key& o) const { return o < *this; }
    bool operator==(const attr_key& o) const { return index == o.index && type == o.type; }
  };

  // Stands on the first attribute, as the specification does.
  explicit Archi_spec_cache(Archi_project* project) : Archi_specification(project) {}
  Archi_spec_cache() = default;
  // Deletes the font list and every cached attribute.
  ~Archi_spec_cache() override;

  // The cached object (the cache keeps it); read and cached on a miss. Null, and nothing
  // cached, when the host lacks the attribute.
  virtual Archi_attribute* cached_attribute(uint16_t index, uint32_t type);
  // The cached object of the attribute the cursor stands on (the first when it stands nowhere);
  // null on a type without a kind.
  virtual Archi_attribute* cached_current();
  // Copies of the cached objects; the caller owns them.
  Archi_attribute* attribute(int16_t index, uint32_t type) override;
  Archi_attribute* current() override;

  void drop(uint16_t index, uint32_t type);
  void drop(const Archi_attribute& attribute);
  void clear();
  // The host's count of the type; 0 when the host fails.
  uint16_t count_of_type(uint32_t type);
  std::size_t cached_count() const { return cache_.size(); }

  // The font list, built on the first font request and kept: the first and the next family
  // names (or "family charset" texts with charsets); false past the end or when the project has
  // no fonts.
  bool first_font(std::string& name, bool with_charsets);
  bool next_font(std::string& name, bool with_charsets);
  // The charsets of the family of that name, in text order; empty for a name that is none.
  void font_charsets(std::set<std::string>& charsets, const std::string& family);

 private:
  Archi_font_list& fonts();

  std::map<attr_key, std::unique_ptr<Archi_attribute>> cache_;
  std::unique_ptr<Archi_font_list> font_list_;
};

}  // namespace Archi_frame
