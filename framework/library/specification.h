// The project's attributes as a cursor: it walks the host's attributes of one fixed type or of
// all types in turn, keeps the host record it stands on, looks attributes up by index and by
// name, builds them in their kinds, and writes host attribute records back.
#pragma once
#include <cstdint>
#include <string>

#include "framework/elements/database.h"
#include "host/attribute_records.h"

namespace Archi_frame {

class Archi_attribute;

class Archi_specification : public Archi_database {
 public:
  // Fills the attribute factory when it is empty and stands on the first attribute of all
  // types.
  explicit Archi_specification(Archi_project* project);
  // Stands nowhere: record, types, index and count zero.
  Archi_specification() = default;

  // The first attribute of the current type, or of the types after it when no type is fixed;
  // the last of the current type or of the types before it; the next; the previous. A false
  // answer leaves the cursor where it was.
  bool first() override;
  bool last() override;
  bool next() override;
  bool previous() override;

  // Looks the name (its first 255 characters) up in the type (0: the fixed type) into the
  // caller's record and stands on it, its type fixed; false for type 0 without a fixed type.
  virtual bool get_by_name(const std::string& name, uint32_t type, host::attribute_record& record);
  virtual bool select_by_name(const std::string& name, uint32_t type);
  // Type 0: the fixed type, else the current type.
  virtual bool select_by_index(uint16_t index, uint32_t type);
  // Stands on the attribute the record's header names and fixes its type.
  virtual bool select(host::attribute_record& record);
  // A new attribute of its kind, the caller owns it; null when the host lacks it or the type has
  // no kind. Type 0: the fixed type, else the current type. The cursor does not move.
  virtual Archi_attribute* attribute(int16_t index, uint32_t type);
  // The attribute the cursor stands on (the first when it stands nowhere), passing over types
  // without a kind; the caller owns it.
  virtual Archi_attribute* current();
  // Changes the attribute the record names, or creates it when its index is 0 (the record then
  // holds the host's index).
  virtual bool store(host::attribute_record& record,
                     host::attribute_definitions_record* definitions);
  // Fixes the type (0: all types) and moves to its first attribute; false when it has none,
  // the cursor's record left where it stood.
  virtual bool set_type(uint32_t type);
  // Reads the attribute the record names into it; false when the host lacks it.
  virtual bool contains(host::attribute_record& record);
  virtual void show_and_unlock_layer_at(uint16_t index);
  virtual bool show_and_unlock_layer(Archi_attribute& layer);
  virtual void show_layer_at(uint16_t index);
  virtual bool show_layer(Archi_attribute& layer);

  // The one body of the four cursor moves.
  bool step(int32_t start, bool forward);
  // Reads one attribute into a zeroed record of that type and index; with any_type false a
  // fixed type must match.
  bool read_attribute(host::attribute_record& record, int32_t index, uint32_t type, bool any_type);
  // The current record's type and index become the cursor's; its count is read again.
  void take_current();
  // 0 after 14, else type + 1; 14 before 0, else type - 1.
  static uint32_t attribute_type_after(uint32_t type) { return type >= 14 ? 0 : type + 1; }
  static uint32_t attribute_type_before(uint32_t type) { return type == 0 ? 14 : type - 1; }
  // Clears every layer's flags word in the host; false when the project has no layers.
  bool clear_all_layer_flags();

  const host::attribute_record& current_record() const { return current_record_; }
  uint32_t current_type() const { return current_type_; }
  int32_t current_index() const { return current_index_; }
  uint32_t fixed_type() const { return fixed_type_; }
  int16_t count() const { return count_; }

 protected:
  // The host's count of a type, 0 when the host fails.
  static int16_t host_count(uint32_t type);

 private:
  bool select_named(const std::string& name, uint32_t type, host::attribute_record& record);

  host::attribute_record current_record_;
  uint32_t current_type_ = 0;
  int32_t current_index_ = 0;
  uint32_t fixed_type_ = 0;
  int16_t count_ = 0;
};

}  // namespace Archi_frame
