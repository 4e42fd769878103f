// The operations of the older covering code: element headers, the test by index, links and
// their flags, the parent of a notified element, solid-element operations, the 'SECF' flag and
// parameter lists.
#include <cstring>
#include <string>
#include <vector>

#include "host/covering_records.h"
#include "host/lib/memory.h"
#include "hostsim/project/attributes.h"
#include "hostsim/elements/covering_services.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/environment.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/solid_links.h"
#include "hostsim/elements/user_actions.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace eh = hostsim::layout::element_header;

// Copies the bytes, so p needs no alignment and the result stays valid after the caller's buffer
// is overwritten. p must not be null: the operations below test their arguments before they call
// this.
host::guid guid_at(const void* p) {
  host::guid g;
  std::memcpy(g.bytes.data(), p, sizeof g.bytes);
  return g;
}

std::string shown(const stored_element& e) {
  return "type " + std::to_string(e.type()) + " #" + std::to_string(e.index());
}

// The highest byte is printed first, so 0x53454346 gives SECF.
std::string code_text(host::fourcc c) {
  return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
}

// The single instance lives in st(). reset() assigns a fresh value to the whole of it, so a field
// added here is cleared without further code.
struct state {
  guid_list<bool> filtered;
  std::vector<unsigned char> change_flags;
};

state& st() {
  static state s;
  return s;
}

// Parameter records: the value handle of an array record is the list's own.

}  // namespace

namespace covering_services {

void filter_out(const host::guid& element, bool out) {
  if (out)
    st().filtered.add(element, true);
  else
    st().filtered.remove(element);
}
bool passes_view_filter(const host::guid& element) { return !st().filtered.contains(element); }
const std::vector<unsigned char>& change_flags() { return st().change_flags; }

void install(Host& h) {
  h.set_family_handler("environment_call", 'CSPG', [](void* p1, void*, void*) {
    // The pointer itself carries the value and is never dereferenced; a value other than 0 or 1 is
    // refused before the state is touched.
    const auto value = reinterpret_cast<intptr_t>(p1);
    if (value != 0 && value != 1) return host::err_bad_parameter;
    auto& env = environment::current();
    // The environment offers a toggle here, so it is called only when the wanted state differs
    // from the present one. Sending 1 twice therefore leaves groups suspended instead of ending
    // the suspension.
    if (env.groups_suspended != (value == 1)) environment::toggle_suspension();
    return host::no_error;
  });
}

void element_created(Host& h, const stored_element& e) {
  if (e.type() != host::label::type) return;
  // The link runs from the label's own parent GUID. A missing parent, or one that is no object,
  // leaves everything as it was, and a second label on the same object replaces the first in the
  // object's record.
  stored_element* labelled = h.elements().find(e.record.get<hostsim::layout::label::parent_guid>());
  if (labelled && labelled->type() == host::covering_object::type)
    labelled->record.set<hostsim::layout::object::label_guid>(e.guid());
}

void reset() { st() = state{}; }

}  // namespace covering_services

// The header is both question and answer: find_header reads the GUID, or the type and index, from
// it, and the same bytes are then overwritten with the stored header. When nothing is found the
// caller's bytes stay as they were.
int32_t Host::op_element_get_header(void* header, uint32_t) {
  if (!header) return host::err_bad_parameter;
  stored_element* e = elements_->find_header(header);
  if (!e) return host::err_deleted;
  const host::element_header_record h = e->record.header();
  std::memcpy(header, h.data(), eh::size);
  return host::no_error;
}

// The stored element does not hold its layer's flags, so they are looked up by the layer number in
// its record. An index with no element, deleted ones included, fails the test.
bool Host::op_element_test_by_index(uint32_t type, int32_t index, uint32_t bits, uint32_t) {
  const stored_element* e = elements_->find(type, index);
  return e && passes_test(*e, bits,
                          attributes_->layer_flags_of(
                              e->record.get<hostsim::layout::element_header::layer>()));
}

int32_t Host::op_element_link(const void* from, const void* to, uint32_t flags) {
  if (!from || !to) return host::err_bad_parameter;
  // The refusal comes after the null checks and before the lookup, so a call made while changes
  // are refused gets that code even when an element is gone.
  if (int32_t refused = may_change()) return refused;
  stored_element* a = elements_->find(guid_at(from));
  stored_element* b = elements_->find(guid_at(to));
  if (!a || !b) return host::err_deleted;
  element_links::make(a->guid(), b->guid(), flags);
  say("link", shown(*a) + " -> " + shown(*b) + ", flags " + std::to_string(flags));
  return host::no_error;
}

int32_t Host::op_element_get_link_flags(const void* from, const void* to, uint32_t* flags) {
  if (!from || !to || !flags) return host::err_bad_parameter;
  *flags = 0;
  // A link whose flags are 0 and a missing link both leave *flags at 0; only the return code tells
  // them apart.
  const auto f = element_links::flags(guid_at(from), guid_at(to));
  if (!f) return host::err_bad_parameter;
  *flags = *f;
  return host::no_error;
}

int32_t Host::op_notify_get_parent_element(void* record, void* memo, uint32_t) {
  if (!record) return host::err_bad_parameter;
  host::guid g = host::read<eh::guid>(record);
  // A null GUID in the record stands for the element now being notified, so a caller inside a
  // notification need not name it.
  if (g.is_null()) g = user_actions::notified();
  const user_actions::parent* p = user_actions::parent_of(g);
  if (!p) return host::err_bad_parameter;
  // The memo goes out before the record is written: if an allocation fails, hand_out_memo has
  // already freed its parts and the caller's record is unchanged. A null memo skips this step.
  if (memo && !hand_out_memo(p->memo, memo_bits::all_known, memo)) return host::err_memory_full;
  std::memcpy(record, p->record.data(), hostsim::layout::element::size);
  return host::no_error;
}

int32_t Host::op_solid_link_list(const void* guid, host::handle* partners, int32_t* count) {
  // Both outputs are cleared before the arguments are judged, so that a caller who gets an error
  // still sees a null handle and a count of 0.
  if (partners) *partners = nullptr;
  if (count) *count = 0;
  if (!guid || !partners || !count) return host::err_bad_parameter;
  if (!elements_->find(guid_at(guid))) return host::err_deleted;
  const std::vector<host::guid> list = solid_links::partners(guid_at(guid));
  // No partners is a success with a null handle, which keeps it apart from the null handle of a
  // failed allocation.
  if (list.empty()) return host::no_error;
  // A short answer registered for this operation cuts the handle but not the count: with two
  // partners the count is still 2, however many bytes are cut. The caller receives the handle.
  host::handle out = hand_out_handle(list.data(), list.size() * sizeof(host::guid),
                                     elements_->short_by("solid_link_list"));
  if (!out) return host::err_memory_full;
  *partners = out;
  *count = int32_t(list.size());
  return host::no_error;
}

int32_t Host::op_solid_link_get_operation(const void* element, const void* partner,
                                          host::fourcc* operation) {
  if (!element || !partner || !operation) return host::err_bad_parameter;
  *operation = 0;
  // The elements themselves are not looked up, so a deleted element is answered like a pair
  // without an operation, with err_bad_parameter and not err_deleted.
  const solid_links::operation* o = solid_links::find(guid_at(element), guid_at(partner));
  if (!o) return host::err_bad_parameter;
  *operation = o->code;
  return host::no_error;
}

int32_t Host::op_solid_link_get_flags(const void* element, const void* partner, uint32_t* flags) {
  if (!element || !partner || !flags) return host::err_bad_parameter;
  *flags = 0;
  const solid_links::operation* o = solid_links::find(guid_at(element), guid_at(partner));
  if (!o) return host::err_bad_parameter;
  *flags = o->flags;
  return host::no_error;
}

int32_t Host::op_solid_link_create(const void* element, const void* partner, host::fourcc operation,
                                   uint32_t flags) {
  if (!element || !partner) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  stored_element* a = elements_->find(guid_at(element));
  stored_element* b = elements_->find(guid_at(partner));
  if (!a || !b) return host::err_deleted;
  // Comparing the stored elements catches an element given as its own partner. It stands after the
  // null test because two unknown GUIDs would also compare equal.
  if (a == b) return host::err_bad_parameter;
  solid_links::make(a->guid(), b->guid(), operation, flags);
  say("solid", "'" + code_text(operation) + "' " + shown(*a) + " with " + shown(*b) + ", flags " +
                   std::to_string(flags));
  return host::no_error;
}

int32_t Host::op_solid_link_remove(const void* element, const void* partner) {
  if (!element || !partner) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  // The pair is removed first and the elements are looked up only for the log line. One that is
  // not found is printed as a question mark and the removal still stands.
  if (!solid_links::remove(guid_at(element), guid_at(partner))) return host::err_bad_parameter;
  const stored_element* a = elements_->find(guid_at(element));
  const stored_element* b = elements_->find(guid_at(partner));
  say("solid", "removed " + (a ? shown(*a) : std::string("?")) + " with " +
                   (b ? shown(*b) : std::string("?")));
  return host::no_error;
}

int32_t Host::op_set_element_change_flag(host::fourcc code, const void* value) {
  if (code != 'SECF' || !value) return host::err_bad_parameter;
  // One byte is read through value, whatever the width of the caller's variable, and it is
  // appended, so repeated equal values are each kept.
  st().change_flags.push_back(*static_cast<const unsigned char*>(value));
  return host::no_error;
}

}  // namespace hostsim
