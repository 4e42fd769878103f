// Every placed library part of the host (objects, lamps, doors, windows, zones): the index of the
// library part it places, that part's parameters and its gables, one loaded flag for both.
// Beside it the library-part factory: a part's kind by its standard subtype, and a new element
// of that kind from the host's defaults.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "framework/elements/element.h"
#include "framework/elements/gable_memo.h"
#include "framework/library/parameter_memo.h"
#include "host/library_records.h"

namespace Archi_frame {

class Archi_library;
class Archi_libpart_definition;

// A new element of a library-part kind from the host's defaults, owned by the caller; null when
// the host refuses them.
using libpart_default_creator = Archi_element* (*)(const host::libpart_record& part,
                                                   uint32_t variation);

// One library-part kind and the creator of its default elements.
struct libpart_kind {
  int32_t kind;
  libpart_default_creator creator;
};

class Archi_lib_part : public Archi_element, public Archi_parameter_memo, public Archi_gable_memo {
 public:
  // The library-part kinds.
  enum : int32_t { window_kind = 2, door_kind = 3, object_kind = 4, light_kind = 5, zone_kind = 6 };

  explicit Archi_lib_part(uint32_t type, int32_t library_index = 0);
  Archi_lib_part(const host::element_header_record& header, int32_t library_index,
                 Archi_drawing* drawing, const host::neig_record* neig);
  // The element part, clones of the parameters and the library index; no gables.
  Archi_lib_part(const Archi_lib_part& other);
  Archi_lib_part& operator=(const Archi_lib_part& other);
  ~Archi_lib_part() override;

  // A changed parameter marks the element modified.
  void set_modified() override { Archi_element::set_modified(); }
  std::string lib_part_name() const override { return name(); }

  // New: the parameters held, else the part's defaults; stored: the host memo's parameters and
  // gables.
  bool memo_load() override;
  bool memo_reload() override;
  bool memo_read() override;
  bool memo_fill(host::element_memo_record& memo) override;

  // The part's definition in the project's library cache, which owns it; null when the library
  // has no part of the index.
  virtual Archi_libpart_definition* definition() const;
  // The bytes of the library index inside the subclass's record copy.
  virtual unsigned char* library_index_field() = 0;
  // Without a definition: A 1.0, B 0.0, the texts empty.
  virtual double default_a() const;
  virtual double default_b() const;
  virtual std::string name() const;
  virtual std::string unique_id() const;
  virtual std::string parent_id() const;
  // The placed part's actual parameters as the host's parameter script left them; the defaults
  // of the library part for a new part, one without a drawing, or when the host fails.
  virtual bool load_parameters();

  int32_t library_index() const { return library_index_; }
  // The library index in the record copy.
  int32_t record_library_index();
  // The library part's default parameters in place of the held ones.
  bool load_default_parameters();
  // The parameters of a list the caller keeps; the loaded flag takes the result.
  bool read_parameters_from_handle(HostHandle list);

  // ---- The library-part factory. The kinds' classes live on the floors above: the application
  // hands each floor's table of kinds over at start-up (a table handed over again is taken once),
  // and register_kinds fills the registry from them when it is still empty.
  static void add_kinds(std::span<const libpart_kind> kinds);
  static void register_kinds();
  // 2 window, 3 door, 4 object, 5 light, 6 zone.
  static int32_t kind_of(const host::libpart_record& part);
  static void find_standard_subtypes();
  // The index of a name in the given library (else the project's); a name with a '.' is a file
  // name. 0 when unknown.
  static int32_t find_part_index(const std::u16string& name, Archi_library* library);
  static Archi_element* create_by_index(int32_t index, uint32_t variation);
  static Archi_element* create_by_name(const std::string& name, Archi_library* library,
                                       uint32_t variation);
  // The standard subtype ID the factory found for a kind (2, 3, 5 or 6); empty otherwise.
  static const std::string& standard_id(int32_t kind);
  // Forgets the IDs found, so the next classification searches again (a new library).
  static void forget_standard_subtypes();

 private:
  int32_t library_index_ = 0;
};

}  // namespace Archi_frame
