// One library part as the library describes it: the host's record and details of the part, its
// default sizes and default parameters (read on first use), in the class of the part's standard
// subtype.
#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "framework/library/parameter_memo.h"
#include "host/codes.h"
#include "host/element_records.h"
#include "host/lib/memory.h"
#include "host/library_records.h"
#include "host/types.h"

namespace Archi_frame {

class Archi_libpart_definition;

// Makes a definition of one class from a part's record and details.
using libpart_definition_creator = std::unique_ptr<Archi_libpart_definition> (*)(
    const host::libpart_record& record, const host::libpart_details_record& details);

class Archi_libpart_definition : public host::host_allocated, public Archi_parameter_memo {
 public:
  // An empty definition: no parameters, record and details zero.
  Archi_libpart_definition() = default;
  // The part of that library index, read from the host.
  explicit Archi_libpart_definition(uint32_t index);
  // The part of that file or document name in the project's library; a name the library does
  // not know gives an empty definition with the missing flag set.
  explicit Archi_libpart_definition(std::u16string_view name);
  Archi_libpart_definition(const host::libpart_record& record,
                           const host::libpart_details_record& details);
  Archi_libpart_definition(const Archi_libpart_definition& other);
  Archi_libpart_definition& operator=(const Archi_libpart_definition&) = delete;
  virtual ~Archi_libpart_definition();

  // A definition is no placed part: a changed parameter marks nothing.
  void set_modified() override {}
  // The part's default sizes, read with its parameters; 0.0 when they cannot be read.
  virtual double default_a();
  virtual double default_b();
  virtual bool spare_slot(int32_t);
  // A new copy of the same class, owned by the caller; null when the host has no memory for it.
  virtual std::unique_ptr<Archi_libpart_definition> clone() const;

  // The default parameters with A and B, read from the host once; an index 0 definition counts
  // as loaded when it holds parameters.
  bool memo_load() override;
  bool memo_reload() override;
  bool memo_read() override;
  bool memo_fill(host::element_memo_record& memo) override;

  // Record and details zero.
  void clear();
  // Reads the record and details of an index; a record the host does not give leaves it cleared
  // with the index and the missing flag set.
  void load(uint32_t index);

  int32_t index() const { return record_.get<host::libpart::library_index>(); }
  uint32_t type() const { return record_.get<host::libpart::type_code>(); }
  std::u16string document_name() const;
  std::u16string file_name() const;
  std::string unique_id() const;
  std::string parent_id() const;
  bool missing() const { return record_.get<host::libpart::missing>() != 0; }
  // The host's file location of the part; the host owns it.
  const void* location() const { return record_.get<host::libpart::location>(); }
  const host::libpart_record& record() const { return record_; }
  const host::libpart_details_record& details() const { return details_; }

  // The data of one section of the part, or null; the caller frees it.
  host::handle section(host::fourcc type, int16_t sub_id) const;
  // Appends the header of every section of the part; answers their number, 0 when the host
  // fails.
  int32_t section_list(std::vector<host::section_header_record>& headers) const;
  // Replaces the parameters by those of the host list; the loaded flag takes the result.
  bool load_parameters_from(HostHandle list);
  // The loaded parameters become the part's parameter section; false when they are not loaded.
  using Archi_parameter_memo::write_parameters;
  bool write_parameters();
  // Reads a section and writes it back unchanged; true when the host takes it.
  bool rewrite_section(host::fourcc type, int16_t sub_id) const;
  // Makes the parameter list of the memo, with the default sizes, the part's parameter section;
  // only a part that has one is updated. True on success.
  bool write_section(const host::element_memo_record& memo) const;
  // Makes the part, with the memo's parameters, the default of the object tool. The mask sent
  // is cleared: nothing of the record is asked to change.
  bool default_element(const host::element_memo_record& memo) const;

 protected:
  double default_a_ = 0.0;
  double default_b_ = 0.0;
  host::libpart_record record_;
  host::libpart_details_record details_;
};

// One class of the family: its copy and its creator, each null when the host has no memory.
template <class Self, class Base>
class libpart_definition_kind : public Base {
 public:
  libpart_definition_kind(const host::libpart_record& record,
                          const host::libpart_details_record& details)
      : Base(record, details) {}
  std::unique_ptr<Archi_libpart_definition> clone() const override {
    return std::unique_ptr<Archi_libpart_definition>(new (std::nothrow)
                                                         Self(static_cast<const Self&>(*this)));
  }
  static std::unique_ptr<Archi_libpart_definition> creator(
      const host::libpart_record& record, const host::libpart_details_record& details) {
    return std::unique_ptr<Archi_libpart_definition>(new (std::nothrow) Self(record, details));
  }
};

// Every part of no other standard subtype, the general object included.
class Archi_object_definition
    : public libpart_definition_kind<Archi_object_definition, Archi_libpart_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
  // The details' first byte is not 0.
  virtual bool details_flag() const { return details_.get<host::libpart_details::flag>() != 0; }
};

class Archi_plan_sign_definition
    : public libpart_definition_kind<Archi_plan_sign_definition, Archi_object_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
};

// A macro has no default sizes and never reads its parameters.
class Archi_macro_definition
    : public libpart_definition_kind<Archi_macro_definition, Archi_object_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
  double default_a() override { return 0.0; }
  double default_b() override { return 0.0; }
  bool memo_load() override { return false; }
};

class Archi_property_definition
    : public libpart_definition_kind<Archi_property_definition, Archi_object_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
};

class Archi_light_definition
    : public libpart_definition_kind<Archi_light_definition, Archi_object_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
};

class Archi_label_definition
    : public libpart_definition_kind<Archi_label_definition, Archi_object_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
};

// The zone stamp.
class Archi_room_definition
    : public libpart_definition_kind<Archi_room_definition, Archi_object_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
};

// The base of doors and windows; the library never makes it.
class Archi_joinery_definition : public Archi_libpart_definition {
 public:
  Archi_joinery_definition(const host::libpart_record& record,
                           const host::libpart_details_record& details)
      : Archi_libpart_definition(record, details) {}
  std::unique_ptr<Archi_libpart_definition> clone() const override {
    return std::unique_ptr<Archi_libpart_definition>(new (std::nothrow)
                                                         Archi_joinery_definition(*this));
  }
};

class Archi_door_definition
    : public libpart_definition_kind<Archi_door_definition, Archi_joinery_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
};

class Archi_window_definition
    : public libpart_definition_kind<Archi_window_definition, Archi_joinery_definition> {
 public:
  using libpart_definition_kind::libpart_definition_kind;
};

// Library-part type codes 0 to 12 as a ring.
uint32_t next_libpart_type(uint32_t type);
uint32_t previous_libpart_type(uint32_t type);

}  // namespace Archi_frame
