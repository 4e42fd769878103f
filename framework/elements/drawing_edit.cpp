// The drawing's writes: creation (with markers), change in place, deletion, defaults, and the
// reads that serve them (memos, parameters).
#include <exception>
#include <vector>

#include "framework/base/host_handle.h"
#include "framework/elements/drawing.h"
#include "framework/elements/memo_release.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace eh = host::element_header;
namespace sub = host::subelement;

bool has_memo(const host::element_record& record) { return record.get<eh::has_memo>() != 0; }

// A memo the operation read for itself: disposed by an explicit call on every way out; the
// destructor disposes it only while an exception unwinds.
class own_memo {
 public:
  own_memo() = default;
  own_memo(const own_memo&) = delete;
  own_memo& operator=(const own_memo&) = delete;
  ~own_memo() {
    if (read_ && std::uncaught_exceptions()) try {
        dispose();
      } catch (...) {
      }
  }
  void dispose() {
    if (read_) release_memo(memo_);
    read_ = false;
  }
  // Disposes the memo and passes the answer on.
  bool done(bool answer) {
    dispose();
    return answer;
  }
  host::element_memo_record* read(const host::element_record& record) {
    host::element_header_record header(record.data());
    read_ = Archi_drawing::read_memo(header, memo_, host::element_memo::all_parts);
    return read_ ? &memo_ : nullptr;
  }

 private:
  host::element_memo_record memo_;
  bool read_ = false;
};

static_assert(sizeof(host::subelement_record) == sub::size, "records lie back to back");

// The record of a new element: a record that still names an element is not one.
void as_new(host::element_record& record) {
  record.set<eh::index>(0);
  record.set<eh::guid>({});
}

void fill_subelement(host::subelement_record& s, const host::element_record& marker,
                     const host::element_memo_record* memo, uint32_t kind, uint32_t order) {
  std::memcpy(s.data() + sub::record_offset, marker.data(), host::element::size);
  std::memcpy(s.data() + sub::mask_offset, host::full_element_mask().data(), host::element::size);
  if (memo) std::memcpy(s.data() + sub::memo_offset, memo->data(), host::element_memo::size);
  s.set<sub::kind>(kind);
  s.set<sub::order>(order);
}

}  // namespace

bool Archi_drawing::read_memo(const host::element_header_record& header,
                              host::element_memo_record& memo, uint32_t part_mask) {
  memo.clear();
  if (!header.get<eh::has_memo>()) return true;
  if (header.get<eh::type>() == 0 || header.get<eh::index>() == 0) return false;
  const host::guid guid = header.get<eh::guid>();
  return host_element_get_memo(guid.bytes.data(), memo.data(), part_mask) == host::no_error;
}

// An element the record's index names is replaced: the new one is created first, from the
// record as a new element's (its index and GUID cleared), and the old one deleted only then, so
// a refused creation leaves the user's element and the record as they were. When the old one
// cannot be deleted the new one goes again and the answer is false. A record saying it has a
// memo needs one (an existing element's own is read).
bool Archi_drawing::create_element(host::element_record& record, host::element_memo_record* memo) {
  own_memo read;
  const bool replaces = record.get<eh::index>() != 0;
  if (has_memo(record) && !memo && !(replaces && (memo = read.read(record)))) return false;
  const host::element_record before = record;
  as_new(record);
  if (host_element_create(record.data(), has_memo(record) ? memo->data() : nullptr) !=
      host::no_error) {
    record = before;
    return read.done(false);
  }
  if (!replaces || delete_element(host::element_header_record(before.data())))
    return read.done(true);
  delete_element(host::element_header_record(record.data()));
  record = before;
  return read.done(false);
}

bool Archi_drawing::create_with_markers(host::element_record& record,
                                        host::element_memo_record* memo,
                                        const host::element_record* first_marker,
                                        host::element_memo_record* first_memo,
                                        const host::element_record* second_marker,
                                        host::element_memo_record* second_memo) {
  // An element that exists already is deleted only once its successor stands: a refused
  // creation leaves the user's element in the host, and an old one that cannot be deleted takes
  // its successor with it again, as in create_element.
  own_memo read;
  const bool replaces = record.get<eh::index>() != 0;
  if (has_memo(record) && !memo && !(replaces && (memo = read.read(record)))) return false;
  std::vector<host::subelement_record> subs(2);
  if (first_marker) fill_subelement(subs[0], *first_marker, first_memo, 1, 0);
  const bool second = second_marker && has_memo(*second_marker);
  if (second_marker) fill_subelement(subs[1], *second_marker, second ? second_memo : nullptr, 2, 1);
  subs[1].set<sub::order>(1);
  const int32_t count = second ? 2 : 1;
  const host::element_record before = record;
  as_new(record);
  if (host_element_create_with_subelements(record.data(), has_memo(record) ? memo->data() : nullptr,
                                           count, subs[0].data()) != host::no_error) {
    record = before;
    return read.done(false);
  }
  if (!replaces || delete_element(host::element_header_record(before.data())))
    return read.done(true);
  // The host wrote the markers it made back into their records: they go with their owner.
  std::vector<host::element_header_record> made{host::element_header_record(record.data())};
  for (int32_t i = 0; i < count; ++i)
    made.emplace_back(subs[std::size_t(i)].data() + sub::record_offset);
  delete_elements(made);
  record = before;
  return read.done(false);
}

bool Archi_drawing::change_element(host::element_record& record, const host::element_record* source,
                                   host::element_memo_record* memo,
                                   const host::element_record* mask) {
  own_memo read;
  if (has_memo(record) && !memo && !(memo = read.read(record))) return false;
  host_handle headers(eh::size);
  if (!headers.ok()) return read.done(false);
  headers.put(0, record.data(), eh::size);
  return read.done(host_element_change_several(
                       headers.get(), 1, (source ? source : &record)->data(),
                       has_memo(record) ? memo->data() : nullptr,
                       (mask ? mask : &host::full_element_mask())->data()) == host::no_error);
}

bool Archi_drawing::change_element_full(host::element_record& record,
                                        host::element_memo_record* memo) {
  return host_element_change(record.data(), host::full_element_mask().data(),
                             memo ? memo->data() : nullptr, host::element_memo::all_parts,
                             true) == host::no_error;
}

bool Archi_drawing::refresh_record(host::element_record& record) {
  return read_by_index(record, uint32_t(record.get<eh::index>()), record.get<eh::type>(), true,
                       false);
}

bool Archi_drawing::delete_element(const host::element_header_record& header) {
  return delete_elements({header});
}

bool Archi_drawing::delete_elements(const std::vector<host::element_header_record>& headers) {
  host_handle list(headers.size() * eh::size);
  if (!list.ok()) return false;
  list.put_all(headers);
  return host_element_delete(list.get(), int32_t(headers.size())) == host::no_error;
}

bool Archi_drawing::set_defaults(host::element_record& record, host::element_memo_record* memo) {
  return host_element_change_defaults(record.data(), memo ? memo->data() : nullptr,
                                      host::full_element_mask().data()) == host::no_error;
}

bool Archi_drawing::get_parameters(const host::element_header_record& header,
                                   host::parameter_editing_record& out) {
  namespace pe = host::parameter_editing;
  out.clear();
  host::parameter_editing_record editing;
  editing.set<pe::type>(header.get<eh::type>());
  editing.set<pe::index>(uint32_t(header.get<eh::index>()));
  if (host_utility_call('OPAR', editing.data(), nullptr, nullptr) != host::no_error) return false;
  const bool ok = host_utility_call('GPAR', out.data(), nullptr, nullptr) == host::no_error;
  host_utility_call('CPAR', nullptr, nullptr, nullptr);
  return ok;
}

}  // namespace Archi_frame
