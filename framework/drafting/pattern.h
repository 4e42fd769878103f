// The one construction of every drafting and view element class: a byte copy of the leading N
// bytes of its host record beside its memo mixins, and, written once here, the bodies that store,
// create and reload it through that copy, the attribute fields and ID text in it, its creator and
// checked conversion, and the default creator of the library-part kinds. A class gives its record
// layout and the virtual operations of its kind, nothing more.
#pragma once
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "framework/elements/element.h"
#include "framework/elements/id_text.h"
#include "framework/elements/memo.h"
#include "framework/elements/memo_release.h"
#include "host/forwarders.h"
#include "host/library_records.h"

namespace Archi_frame {

// Whether a type constructor reads the host's default settings of its type.
enum class type_defaults { none, read };

// The four memo operations of a class with mixins, through the one protocol the class gives.
template <bool HoldsMemo>
class protocol_memo_ops {};
template <>
class protocol_memo_ops<true> : public virtual Archi_memo {
 public:
  bool memo_load() override { return protocol().load(); }
  bool memo_reload() override { return protocol().reload(); }
  bool memo_read() override { return protocol().read(); }
  bool memo_fill(host::element_memo_record& memo) override { return protocol().fill(memo); }

 protected:
  // The class's test for a new element, its reader and its writer.
  virtual memo_protocol protocol() = 0;
};

// Derived: the element class. Base: Archi_element or the base of its kind. N: the bytes of the
// host record it keeps. Mixins: its memo mixins, in order. A class over a base with memo
// operations of its own (a library part) gives its four memo operations itself.
template <class Derived, class Base, std::size_t N, class... Mixins>
class drafting_element
    : public Base,
      public Mixins...,
      public protocol_memo_ops<(sizeof...(Mixins) > 0) && !std::is_base_of_v<Archi_memo, Base>> {
  static_assert(N >= host::element_header::size && N <= host::element::size);

 public:
  using part_record = host::record<N>;
  static constexpr std::size_t copied_size = N;
  // Whether the class writes memo data (a label decides per element); a library part's base
  // holds its parameters.
  static constexpr bool holds_memo = sizeof...(Mixins) > 0 || std::is_base_of_v<Archi_memo, Base>;

  // The element factory's creator: null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig) {
    return new (std::nothrow) Derived(record, drawing, neig);
  }
  // Null for none, or for an element of another class.
  static Derived* from_element(Archi_element* element) { return dynamic_cast<Derived*>(element); }

  const part_record& record() const { return record_; }
  part_record& record() { return record_; }

  // The plain bodies; a class whose writing or reading differs overrides them.
  bool store(const host::element_record* source, host::element_memo_record* memo) override {
    return write_body(source, memo);
  }
  bool create(Archi_drawing* drawing) override { return create_body(drawing); }
  bool reload() override { return reload_body(); }

 protected:
  // A new element of the type; the copy holds the host's defaults or, without them, the header.
  drafting_element(uint32_t type, type_defaults defaults) : Base(type) {
    if (defaults == type_defaults::read) {
      host::element_record d;
      this->from_full(this->read_defaults(d, type), record_);
    } else {
      std::memcpy(record_.data(), this->get_head().data(), host::element_header::size);
    }
  }
  drafting_element(const host::element_record& record, Archi_drawing* drawing,
                   const host::neig_record* neig)
      : Base(host::element_header_record(record.data()), drawing, neig) {
    this->from_full(record, record_);
  }
  // A library-part class: a new element of the part, and one from the host whose base takes
  // the library index the record holds in IndexField.
  drafting_element(uint32_t type, int32_t library_index) : Base(type, library_index) {
    std::memcpy(record_.data(), this->get_head().data(), host::element_header::size);
  }
  template <class IndexField>
  drafting_element(const host::element_record& record, Archi_drawing* drawing,
                   const host::neig_record* neig, IndexField)
      : Base(host::element_header_record(record.data()), int32_t(record.get<IndexField>()), drawing,
             neig) {
    this->from_full(record, record_);
  }
  drafting_element(const drafting_element&) = default;
  drafting_element& operator=(const drafting_element&) = delete;
  ~drafting_element() override = default;

  // ---- Writing and reading through the record copy. The copy takes back whatever the host
  // answered, so it always holds the last record the host gave.

  // Writes with the given memo, else one the element fills, else the host's; without memo data
  // the write carries none. False, with no host write, when no memo can be had.
  bool write_body(const host::element_record* source, host::element_memo_record* memo,
                  bool memo_data = holds_memo) {
    host::element_memo_record local;
    const memo_owner owned(local);
    if (!memo_data) {
      memo = nullptr;
    } else if (!memo) {
      if (!local_memo(local)) return false;
      memo = &local;
    }
    host::element_record full;
    this->to_full(record_, full);
    const bool ok = this->write(full, source ? source : &full, memo);
    this->from_full(full, record_);
    return ok;
  }
  bool create_body(Archi_drawing* drawing, bool memo_data = holds_memo) {
    return with_own_memo(memo_data,
                         [&](host::element_record& full, host::element_memo_record* memo) {
                           const bool ok = this->write_new(full, memo, drawing);
                           this->from_full(full, record_);
                           return ok;
                         });
  }
  // Runs `write` over a full record built from the copy and a memo of the element's own (none
  // without memo data), which is released afterwards. False, with nothing written, when no memo
  // can be had.
  template <class Write>
  bool with_own_memo(bool memo_data, Write write) {
    host::element_memo_record local;
    const memo_owner owned(local);
    if (memo_data && !local_memo(local)) return false;
    host::element_record full;
    this->to_full(record_, full);
    return write(full, memo_data ? &local : nullptr);
  }
  // The record by type and GUID into the copy, its header taken; false leaves all as it was.
  bool reload_body() {
    host::element_record full;
    if (!this->get_element(full)) return false;
    this->from_full(full, record_);
    this->set_head(host::element_header_record(full.data()));
    return true;
  }
  // The same, and the memo data is read again on next use.
  bool reload_unloaded() {
    if (!reload_body()) return false;
    this->set_loaded(false);
    return true;
  }
  // Library parts and labels read their parameters back from the host between two writes.
  template <class Load>
  bool refreshing_store(const host::element_record* source, host::element_memo_record* memo,
                        bool memo_data, Load load_parameters) {
    if (!write_body(source, memo, memo_data)) return false;
    if (this->get_index() == 0 && !this->relocate()) return false;
    if (!load_parameters()) return false;
    return write_body(source, memo, memo_data);
  }
  template <class Load>
  bool refreshing_create(Archi_drawing* drawing, bool memo_data, Load load_parameters) {
    return create_body(drawing, memo_data) && load_parameters() &&
           write_body(nullptr, nullptr, memo_data);
  }
  // The memo a write made for itself: filled by the element, else the host's stored one.
  bool local_memo(host::element_memo_record& local) {
    if constexpr (holds_memo)
      return fill_or_fetch_memo(*this, *this, local);
    else
      return this->fetch_memo(local);
  }

  // ---- Attribute fields: the attribute's index times its sign.
  template <class... F>
  bool uses(const Archi_attribute& a) const {
    return Base::template slots_use<N, F...>(record_, a);
  }
  // Every field named, then the modified flag.
  template <class... F>
  void put(const Archi_attribute& a) {
    this->template slots_replace<N, F...>(record_, a);
  }

  // ---- The 16-byte ID text at Offset.
  template <std::size_t Offset>
  std::string id_text() const {
    static_assert(Offset + id_text_size <= N);
    return read_id_text(record_.data() + Offset);
  }
  template <std::size_t Offset>
  void put_id_text(const std::string& id) {
    static_assert(Offset + id_text_size <= N);
    write_id_text(record_.data() + Offset, id);
    this->set_modified();
  }

  part_record record_;
};

// The default creator of a library-part kind: the type's defaults (record and memo) with the
// variation, the has-memo byte set and the part's library index in IndexField (none for void);
// null when the host refuses the defaults or the allocation fails. The memo is released.
template <class Derived, class IndexField = void>
Archi_element* default_element(uint32_t type, const host::libpart_record& part,
                               uint32_t variation) {
  namespace eh = host::element_header;
  host::element_record record;
  host::element_memo_record memo;
  const memo_owner owned(memo);
  record.set<eh::type>(type);
  record.set<eh::variation>(variation);
  if (host_element_get_defaults(record.data(), memo.data()) != host::no_error) return nullptr;
  record.set<eh::has_memo>(1);
  if constexpr (!std::is_void_v<IndexField>)
    record.set<IndexField>(typename IndexField::type(part.get<host::libpart::library_index>()));
  return new (std::nothrow) Derived(record, nullptr, nullptr);
}

}  // namespace Archi_frame
