// What every attribute kind shares: a byte copy of the first Size bytes of its host record (its
// own part, which begins with the header the host gave), and store, clone and reload over it.
// The base header stays the authority: every store writes it over the own part's copy.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>

#include "framework/library/attribute.h"
#include "host/attribute_records.h"
#include "host/record.h"

namespace Archi_frame {

template <class Kind, uint32_t Type, std::size_t Size>
class Archi_attribute_kind : public Archi_attribute {
  static_assert(Size >= host::attribute_header::size && Size <= host::attribute::size);

 public:
  static constexpr uint32_t kind_type = Type;
  using own_record = host::record<Size>;

  Archi_attribute_kind() : Archi_attribute(Type) {}
  Archi_attribute_kind(const host::attribute_record& record, Archi_specification* owner)
      : Archi_attribute(record, owner), own_(record.data()) {}

  // The creator registered in the attribute factory; null when it cannot be allocated.
  static Archi_attribute* creator(const host::attribute_record& record,
                                  Archi_specification* owner) {
    return new (std::nothrow) Kind(record, owner);
  }

  bool store(Archi_specification& specification) override {
    host::attribute_record record;
    std::memcpy(record.data(), own_.data(), Size);
    return store_record(record, specification);
  }
  Archi_attribute* clone() const override {
    return new (std::nothrow) Kind(static_cast<const Kind&>(*this));
  }
  bool reload() override {
    host::attribute_record record;
    if (!read_from_host(record)) return false;
    take_record(record);
    own_ = own_record(record.data());
    return true;
  }

  const own_record& own_part() const { return own_; }

 protected:
  own_record& own() { return own_; }

 private:
  own_record own_;
};

}  // namespace Archi_frame
