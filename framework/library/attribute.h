// One host attribute (a pen, layer, line type, fill, composite structure ...): a copy of its host
// header, the specification it was read through and whether a kind's variable-size data has been
// read. The kinds add their own part of the host record.
#pragma once
#include <cstdint>
#include <string>

#include "host/attribute_records.h"
#include "host/record.h"

namespace Archi_frame {

class Archi_specification;

namespace attribute_type {
constexpr uint32_t pen = 1, layer = 2, line_type = 3, fill = 4, composite = 5, material = 6,
                   city = 7, layer_combination = 8, zone_category = 9, font = 10;
}  // namespace attribute_type

// One entry of the type-name table; the table ends with type 0 and an empty name.
struct Archi_attr_type_name {
  uint32_t type;
  const char* name;
};
extern const Archi_attr_type_name attribute_type_names[11];

// The name in a record's header, up to its first NUL and never past the name field.
std::string header_name(const void* record);

class Archi_attribute {
 public:
  // An all-zero header carrying the type: an attribute the host does not have yet.
  explicit Archi_attribute(uint32_t type);
  // The record's header; the owner is kept, not owned.
  Archi_attribute(const host::attribute_record& record, Archi_specification* owner);
  Archi_attribute(const Archi_attribute&) = default;
  Archi_attribute& operator=(const Archi_attribute&) = default;

  // Builds a full host record from the kind's own part and writes it through the specification.
  virtual bool store(Archi_specification& specification) = 0;
  virtual ~Archi_attribute() = default;
  // An element record holds index x sign: a composite structure answers -1, so that one field
  // holds a fill when positive and a composite when negative.
  virtual int16_t index_sign() const { return 1; }
  // A copy of the same kind; the caller owns it. Null when it cannot be allocated.
  virtual Archi_attribute* clone() const = 0;
  // Reads the attribute again from the host; false, with nothing changed, when the host no
  // longer has it.
  virtual bool reload() = 0;

  uint32_t type() const { return header_.get<host::attribute_header::type>(); }
  bool is_type(uint32_t type) const { return this->type() == type; }
  bool is_type_named(const std::string& name) const { return is_type(type_by_name(name)); }
  int16_t index() const { return header_.get<host::attribute_header::index>(); }
  void set_index(uint16_t index) {
    header_.set<host::attribute_header::index>(static_cast<int16_t>(index));
  }
  int16_t flags() const { return header_.get<host::attribute_header::flags>(); }
  void set_flags(uint16_t flags);
  // Up to the first NUL, never past the name field.
  std::string name() const;
  // Keeps the first 31 characters.
  void set_name(const std::string& name);
  host::guid unique_id() const { return header_.get<host::attribute_header::unique_id>(); }
  bool is_modified() const { return modified_; }
  Archi_specification* owner() const { return owner_; }
  bool memo_loaded() const { return memo_loaded_; }

  // Writes the record, with this attribute's header over its own, through the specification
  // (created when the index is 0, else changed) and takes the header back whatever the answer.
  bool store_record(host::attribute_record& record, Archi_specification& specification);
  // Takes the record's header and clears the modified flag; answers false.
  bool take_record(const host::attribute_record& record);
  // Creates in the host the attribute the record's header describes, its own data all zero; the
  // record receives the host's index. Only the record is read and written.
  bool create_in_host(host::attribute_record& record);
  // The type id of a type name, compared without case; 0 for a name not in the table.
  static uint32_t type_by_name(const std::string& name);

 protected:
  // The host's current record of this attribute (its type and index) into a zeroed record.
  bool read_from_host(host::attribute_record& record) const;
  void set_memo_loaded(bool loaded) { memo_loaded_ = loaded; }

 private:
  bool modified_ = false;
  host::attribute_header_record header_;
  Archi_specification* owner_ = nullptr;  // not owned
  bool memo_loaded_ = false;
};

}  // namespace Archi_frame
