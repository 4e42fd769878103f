/*
 * Implements both marker kinds once, as a template over element type and view kind, and
 * instantiates it for worksheets and details. A write expands the short record_ to a full host
 * record, sends it with the boundary memo and copies the full record back into record_. The memo
 * has to be filled before sent() is asked, because filling it puts the boundary's counts into
 * record_ and sent() decides by them. The view methods only read the reference kept in record_.
 */
#include "framework/drafting/worksheet_detail.h"

#include "framework/drafting/view_reference.h"
#include "framework/library/object.h"

namespace Archi_frame {
namespace {

namespace vm = host::view_marker;
namespace dv = host::database_view;

}  // namespace

template <class D, uint32_t T, int32_t K>
Archi_view_marker<D, T, K>::Archi_view_marker() : pattern(T, type_defaults::read) {}

template <class D, uint32_t T, int32_t K>
Archi_view_marker<D, T, K>::Archi_view_marker(const host::element_record& record,
                                              Archi_drawing* drawing, const host::neig_record* neig)
    : pattern(record, drawing, neig) {}

template <class D, uint32_t T, int32_t K>
Archi_view_marker<D, T, K>::Archi_view_marker(const Archi_view_marker& other) : pattern(other) {
  // The base copy may bring the boundary along, so it is dropped here.
  this->clear_polygon();
}

template <class D, uint32_t T, int32_t K>
Archi_view_marker<D, T, K>::~Archi_view_marker() = default;

template <class D, uint32_t T, int32_t K>
host::polygon_counts_record Archi_view_marker<D, T, K>::counts() const {
  // Built from the record at each call. It is a copy, so a change to it reaches the record only
  // when it is copied back, as the write callback does.
  return host::polygon_counts_record(this->record_.data() + vm::counts);
}

template <class D, uint32_t T, int32_t K>
memo_protocol Archi_view_marker<D, T, K>::protocol() {
  return {*this, *this, [this] { return this->has_polygon(); },
          [this](host::element_memo_record& m) { return this->read_polygon(counts(), m); },
          [this](host::element_memo_record& m) {
            // The counts go into the record only after the polygon is written, so a failure leaves
            // the old ones in place.
            host::polygon_counts_record c = counts();
            if (!this->write_polygon(c, m, false, false)) return false;
            std::memcpy(this->record_.data() + vm::counts, c.data(), c.size);
            return true;
          }};
}

// A negative count is as empty as 0.
template <class D, uint32_t T, int32_t K>
host::element_memo_record* Archi_view_marker<D, T, K>::sent(host::element_memo_record* memo) const {
  // Decides by the record's count, not by the memo's content: with a count of 0 even a memo passed
  // in by the caller is withheld.
  return this->record_.template get<vm::coord_count>() >= 1 ? memo : nullptr;
}

template <class D, uint32_t T, int32_t K>
bool Archi_view_marker<D, T, K>::store(const host::element_record* source,
                                       host::element_memo_record* memo) {
  host::element_memo_record local;
  // Releases the local memo on every way out. A memo passed in by the caller is not put under this
  // owner.
  const memo_owner owned(local);
  if (!memo) {
    if (!this->local_memo(local)) return false;
    memo = &local;
  }
  host::element_record full;
  this->to_full(this->record_, full);
  // Without a source the record being written serves as its own source. The result is held in ok
  // because the record still has to be copied back, which happens whether or not the write
  // succeeded.
  const bool ok = this->write(full, source ? source : &full, sent(memo));
  this->from_full(full, this->record_);
  return ok;
}

template <class D, uint32_t T, int32_t K>
bool Archi_view_marker<D, T, K>::create(Archi_drawing* drawing) {
  return this->with_own_memo(true, [&](host::element_record& full, host::element_memo_record* m) {
    const bool ok = this->write_new(full, sent(m), drawing);
    // Takes over what the host call left in the full record; without this, record_ would still
    // hold its state from before the creation.
    this->from_full(full, this->record_);
    return ok;
  });
}

template <class D, uint32_t T, int32_t K>
bool Archi_view_marker<D, T, K>::create_with_marker(Archi_drawing* drawing, Archi_object& marker) {
  return this->with_own_memo(true, [&](host::element_record& full, host::element_memo_record* m) {
    host::element_record marker_record;
    const Archi_object::part_record object_part = marker.get_record();
    // Only the part of the record that the object keeps is copied, so its own size bounds the copy
    // and not that of the full host record.
    std::memcpy(marker_record.data(), object_part.data(), object_part.size);
    host::element_memo_record marker_memo;
    // The marker's memo must last until the host call below has returned; the owner then releases
    // it at the end of the lambda.
    const memo_owner owned(marker_memo);
    marker.get_memo(marker_memo);
    const bool ok = this->write_new_with_markers(full, sent(m), drawing, &marker_record,
                                                 &marker_memo, nullptr, nullptr);
    // Only this element takes its record back. The marker's local record is discarded, so the
    // marker object passed in is not updated from it.
    this->from_full(full, this->record_);
    return ok;
  });
}

template <class D, uint32_t T, int32_t K>
bool Archi_view_marker<D, T, K>::uses_pen(const Archi_attribute& a) {
  return this->template uses<vm::pen>(a);
}
template <class D, uint32_t T, int32_t K>
void Archi_view_marker<D, T, K>::replace_pen(const Archi_attribute& a) {
  this->template put<vm::pen>(a);
}
template <class D, uint32_t T, int32_t K>
bool Archi_view_marker<D, T, K>::uses_line_type(const Archi_attribute& a) {
  return this->template uses<vm::line_type>(a);
}
template <class D, uint32_t T, int32_t K>
void Archi_view_marker<D, T, K>::replace_line_type(const Archi_attribute& a) {
  this->template put<vm::line_type>(a);
}
template <class D, uint32_t T, int32_t K>
void Archi_view_marker<D, T, K>::set_line_type(const Archi_attribute& a) {
  this->template put<vm::line_type>(a);
}
template <class D, uint32_t T, int32_t K>
void Archi_view_marker<D, T, K>::set_pen(const Archi_attribute& a) {
  this->template put<vm::pen>(a);
}

template <class D, uint32_t T, int32_t K>
host::database_info_record Archi_view_marker<D, T, K>::get_database_info() const {
  return view_info<vm::view>(K, this->record_);
}

template <class D, uint32_t T, int32_t K>
bool Archi_view_marker<D, T, K>::shows_database(const host::database_info_record& info) const {
  return names_view<vm::view_part_a, vm::view_part_b>(info, this->record_);
}

// The member definitions exist only in this source file, so each marker kind needs an
// instantiation here, placed after them. A further kind without one would fail to link.
template class Archi_view_marker<Archi_worksheet, vm::worksheet_type, dv::worksheet>;
template class Archi_view_marker<Archi_detail, vm::detail_type, dv::detail>;

Archi_worksheet::Archi_worksheet() = default;
Archi_worksheet::Archi_worksheet(const host::element_record& record, Archi_drawing* drawing,
                                 const host::neig_record* neig)
    : Archi_view_marker(record, drawing, neig) {}
// Archi_memo is a virtual base, so this most derived class has to initialise it; left out, it
// would be default constructed instead of copied.
Archi_worksheet::Archi_worksheet(const Archi_worksheet& other)
    : Archi_memo(other), Archi_view_marker(other) {}
Archi_worksheet::~Archi_worksheet() = default;

Archi_detail::Archi_detail() = default;
Archi_detail::Archi_detail(const host::element_record& record, Archi_drawing* drawing,
                           const host::neig_record* neig)
    : Archi_view_marker(record, drawing, neig) {}
Archi_detail::Archi_detail(const Archi_detail& other)
    : Archi_memo(other), Archi_view_marker(other) {}
Archi_detail::~Archi_detail() = default;

}  // namespace Archi_frame
