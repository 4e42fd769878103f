// Test-local element and attribute classes for the element model's tests.
#pragma once
#include <string>
#include <vector>

#include "framework/elements/drawing.h"
#include "framework/elements/element.h"
#include "framework/elements/gable_memo.h"
#include "framework/elements/memo.h"
#include "framework/library/attribute.h"

namespace element_support {

using namespace Archi_frame;

// An attribute whose index sign is chosen (-1 as a composite structure's).
class signed_attribute : public Archi_attribute {
 public:
  signed_attribute(uint32_t type, uint16_t index, int16_t sign = 1)
      : Archi_attribute(type), sign_(sign) {
    set_index(index);
  }
  int16_t index_sign() const override { return sign_; }
  bool store(Archi_specification&) override { return false; }
  Archi_attribute* clone() const override { return new signed_attribute(*this); }
  bool reload() override { return false; }

 private:
  int16_t sign_;
};

// An element that keeps its whole record and writes it back as it is: the arc and circle rule
// is the base's, so a test class of type 21 is an arc as far as writing goes.
class whole_record_element : public Archi_element {
 public:
  explicit whole_record_element(const host::element_record& record, Archi_drawing* drawing)
      : Archi_element(host::element_header_record(record.data()), drawing, nullptr),
        record_(record) {}
  bool store(const host::element_record* source, host::element_memo_record* memo) override {
    host::element_record full = record_;
    const bool ok = write(full, source, memo);
    record_ = full;
    return ok;
  }
  bool create(Archi_drawing* drawing) override {
    host::element_record full = record_;
    const bool ok = write_new(full, nullptr, drawing);
    record_ = full;
    return ok;
  }
  bool reload() override {
    host::element_record full;
    if (!get_element(full)) return false;
    record_ = full;
    set_head(host::element_header_record(full.data()));
    return true;
  }
  host::element_record& record() { return record_; }

 private:
  host::element_record record_;
};

// An element of no class: the base's constructors, nothing written.
class plain_element : public Archi_element {
 public:
  using Archi_element::Archi_element;
  bool store(const host::element_record*, host::element_memo_record*) override { return false; }
  bool create(Archi_drawing*) override { return false; }
  bool reload() override { return false; }
};

// Answers true from every uses operation and writes down which one was asked.
class recording_element : public plain_element {
 public:
  std::vector<std::string> asked;

#define RECORDING_KIND(kind)                          \
  bool uses_##kind(const Archi_attribute&) override { \
    asked.push_back("uses_" #kind);                   \
    return true;                                      \
  }                                                   \
  void replace_##kind(const Archi_attribute&) override { asked.push_back("replace_" #kind); }
  RECORDING_KIND(pen)
  RECORDING_KIND(layer)
  RECORDING_KIND(line_type)
  RECORDING_KIND(fill)
  RECORDING_KIND(composite)
  RECORDING_KIND(material)
  RECORDING_KIND(city)
  RECORDING_KIND(layer_combination)
  RECORDING_KIND(zone_category)
  RECORDING_KIND(font)
#undef RECORDING_KIND
};

// A test-local element class over a memo mixin, as the element classes use one: a record copy
// of N bytes and the memo protocol with the class's test, reader and writer.
template <class Mixin, std::size_t N, class Base = Archi_element>
class memo_element : public Base, public Mixin {
 public:
  using part = host::record<N>;
  memo_element(const host::element_record& record, Archi_drawing* drawing)
      : Base(host::element_header_record(record.data()), drawing, nullptr),
        record_(record.data()) {}

  bool memo_load() override { return protocol().load(); }
  bool memo_reload() override { return protocol().reload(); }
  bool memo_read() override { return protocol().read(); }
  bool memo_fill(host::element_memo_record& memo) override { return protocol().fill(memo); }
  bool store(const host::element_record* source, host::element_memo_record* memo) override {
    return protocol().store(record_, source, memo);
  }
  bool create(Archi_drawing* drawing) override { return protocol().create(record_, drawing); }
  bool reload() override { return protocol().reload_record(record_); }
  part& record() { return record_; }

 protected:
  virtual memo_protocol protocol() = 0;
  part record_;
};

// An element class with a gable memo.
class gabled_element : public memo_element<Archi_gable_memo, 328> {
 public:
  using memo_element::memo_element;

 protected:
  memo_protocol protocol() override {
    return {*this, *this, [this] { return load_default(); },
            [this](const host::element_memo_record& m) { return read_gables(m); },
            [this](host::element_memo_record& m) { return write_gables(m); }};
  }
};

}  // namespace element_support
