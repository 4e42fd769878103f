/*
 * Stores a covering and keeps its solid links equal to its host's. store_covering writes the new
 * placement into the record, then creates the element, moves it by host edits or changes it in
 * place, and finally reports GUID and index and calls transfer_links. Creating or editing can give
 * the element another GUID, so later steps take it from the record again. Label handling belongs
 * to the creation path, while refresh_object_parameters separately renews a memo's parameter list.
 */
#include "Src/coverings/engine/covering_store.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Src/coverings/engine/header_list.h"
#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/engine/report_lines.h"
#include "Src/coverings/geometry/plan_geometry.h"
#include "host/construction_records.h"
#include "host/covering_records.h"
#include "host/forwarders.h"
#include "host/records.h"

namespace coverings {
namespace {

namespace eh = host::element_header;
namespace co = host::covering_object;
namespace po = host::placed_object;
namespace ep = host::edit_params;
namespace pe = host::parameter_editing;

// Callers set 1 before host_element_change and 0 after it, with no return in between, so the flag
// does not stay raised.
void change_flag(unsigned char value) { host_set_element_change_flag('SECF', &value); }

// Accepts null and leaves null behind, so releasing twice does no harm.
void release(HostHandle& h) {
  if (h) BMKillHandle(&h);
  h = nullptr;
}

// A host list of GUIDs, read by whole entries within its handle.
std::vector<host::guid> partners_of(const host::guid& element, bool& ok) {
  HostHandle list = nullptr;
  int32_t count = 0;
  ok = host_solid_link_list(element.bytes.data(), &list, &count) == host::no_error;
  std::vector<host::guid> out;
  // Only whole 16-byte entries count: a 40-byte handle holds 2, even if the host reports 3. The ok
  // flag separates a refused listing from an empty one.
  const int64_t held = list && *list ? int64_t(BMGetHandleSize(list)) / 16 : 0;
  const int64_t n = ok ? std::min<int64_t>(std::max(count, 0), held) : 0;
  for (int64_t i = 0; i < n; ++i) {
    host::guid g;
    std::memcpy(g.bytes.data(), *list + i * 16, 16);
    out.push_back(g);
  }
  release(list);
  return out;
}

// An operation that could not be read equals nothing, not even another unread one, so doubt leads
// transfer_links to rebuild the links.
struct operation {
  host::fourcc code = 0;
  uint32_t flags = 0;
  bool ok = false;
  bool operator==(const operation& o) const {
    return ok && o.ok && code == o.code && flags == o.flags;
  }
};

operation operation_of(const host::guid& element, const host::guid& partner) {
  // The flags are asked for only after the code was read; either refusal leaves ok false.
  operation o;
  o.ok = host_solid_link_get_operation(element.bytes.data(), partner.bytes.data(), &o.code) ==
             host::no_error &&
         host_solid_link_get_flags(element.bytes.data(), partner.bytes.data(), &o.flags) ==
             host::no_error;
  return o;
}

// Moves and turns the covering by host edits; the covering may come back with a new GUID.
void edit_into_place(const store_request& r) {
  HostHandle neigs = BMAllocateHandle(int32_t(host::neig::size), 2, 0);
  if (!neigs) return;
  host::write<host::neig::type>(*neigs, host::object_neig_type);
  host::write<host::neig::guid>(*neigs, r.record.get<eh::guid>());
  host::write<host::neig::point_flags>(*neigs, 0);
  host::edit_params_record edit;
  edit.set<ep::with_delete>(1);
  const plan_point old_at{r.before.x, r.before.y}, new_at{r.now.x, r.now.y};
  // Only the plan distance decides. A change of level alone causes no drag; the new level is in
  // the record that store_covering passes to its change call.
  if (plan_distance(old_at, new_at) > 1e-6) {
    edit.set<ep::edit_code>('DRAG');
    edit.set<ep::first_x>(r.before.x);
    edit.set<ep::first_y>(r.before.y);
    edit.set<ep::first_z>(r.before.level);
    edit.set<ep::second_x>(r.now.x);
    edit.set<ep::second_y>(r.now.y);
    edit.set<ep::second_z>(r.now.level);
    host_element_edit(neigs, 1, edit.data());
  }
  // The turn comes after the drag and is about the new position. Turning from 0 to a quarter
  // circle at (2, 3) gives the reference points (3, 3) and (2, 4).
  if (std::fabs(r.before.angle - r.now.angle) > 1e-6) {
    edit.set<ep::edit_code>('ROTZ');
    edit.set<ep::origin_x>(r.now.x);
    edit.set<ep::origin_y>(r.now.y);
    edit.set<ep::first_x>(r.now.x + std::cos(r.before.angle));
    edit.set<ep::first_y>(r.now.y + std::sin(r.before.angle));
    edit.set<ep::first_z>(0);
    edit.set<ep::second_x>(r.now.x + std::cos(r.now.angle));
    edit.set<ep::second_y>(r.now.y + std::sin(r.now.angle));
    edit.set<ep::second_z>(0);
    host_element_edit(neigs, 1, edit.data());
  }
  // The edits may have replaced the GUID in the neig, so the record takes it from there before the
  // handle goes.
  r.record.set<eh::guid>(host::read<host::neig::guid>(*neigs));
  release(neigs);
}

}  // namespace

placement placement_of(const host::element_record& c) {
  return {c.get<eh::story>(), c.get<po::level>(), c.get<po::x>(), c.get<po::y>(),
          c.get<po::angle>()};
}

// create takes precedence over move, and with neither set the element is changed in place. The
// placement is written into the caller's record in all three cases.
int32_t store_covering(const store_request& r, host::guid& covering, uint32_t& index) {
  host::element_record& rec = r.record;
  rec.set<eh::story>(r.now.story);
  rec.set<po::level>(r.now.level);
  rec.set<co::scale_x>(1.0);
  rec.set<co::scale_y>(1.0);
  rec.set<co::flag>(0);
  rec.set<po::x>(r.now.x);
  rec.set<po::y>(r.now.y);
  rec.set<po::angle>(r.now.angle);
  int32_t result = host::no_error;
  if (r.create) {
    // Cleared so that a GUID left from an earlier covering cannot pass the null test after
    // creation.
    rec.set<eh::guid>({});
    result = host_element_create(rec.data(), r.memo.data());
    // Success without a GUID is reported as err_generic. This return comes before transfer_links,
    // since there is no covering to link.
    if (result != host::no_error || rec.get<eh::guid>().is_null()) {
      covering = {};
      index = 0;
      return result != host::no_error ? result : host::err_generic;
    }
    if (r.label && r.label_memo) {
      // The old label is deleted through the GUID in the record, then a copy is attached to the
      // new covering.
      delete_element_by_guid(rec.get<co::label_guid>());
      recreate_label(r.label, r.label_memo, rec.get<eh::guid>());
    }
  } else if (r.move) {
    edit_into_place(r);
    // Built after edit_into_place, so the copied header names the covering by its current GUID.
    HostHandle named = BMAllocateHandle(int32_t(eh::size), 2, 0);
    if (!named) {
      report_line(memory_short, 1);
      // No early return: the covering may already have moved and changed its GUID, which the
      // caller still needs along with the error.
      result = host::err_memory_full;
    } else {
      std::memcpy(*named, rec.data(), eh::size);
      result = host_element_change_several(named, 1, rec.data(), r.memo.data(),
                                           host::full_element_mask().data());
      release(named);
    }
  } else {
    change_flag(1);
    rec.set<co::change_a>(0);
    rec.set<co::change_b>(0);
    result =
        host_element_change(rec.data(), host::full_element_mask().data(), r.memo.data(), 4, true);
    change_flag(0);
  }
  // Also reached when the change was refused, so a returned error does not mean that covering is
  // null.
  covering = rec.get<eh::guid>();
  index = uint32_t(rec.get<eh::index>());
  transfer_links(r.host, covering);
  return result;
}

void delete_element_by_guid(const host::guid& element) {
  if (element.is_null()) return;
  header_list list;
  if (!list.ok()) {
    report_line(memory_short, 1);
    return;
  }
  host::element_header_record header;
  // The GUID is the one field set in the header; the element is identified by it alone.
  header.set<eh::guid>(element);
  list.remove(header.data());
}

void recreate_label(const host::element_record* label, const host::element_memo_record* memo,
                    const host::guid& covering) {
  if (!label || !memo) return;
  // The caller's label record stays untouched; only the copy is pointed at the new covering.
  host::element_record copy = *label;
  copy.set<host::label::labelled_guid>(covering);
  host_element_create(copy.data(), memo->data());
}

// Compares partners and operations first and touches the links only on a difference. If the host
// has partners A and B and the covering only A, the link to A is removed and both are created
// anew.
void transfer_links(const host::guid& host_guid, const host::guid& covering) {
  if (host_guid.is_null() || covering.is_null()) return;
  bool listed_host = false, listed_covering = false;
  const std::vector<host::guid> a = partners_of(host_guid, listed_host);
  const std::vector<host::guid> b = partners_of(covering, listed_covering);
  // Without both lists nothing is known to differ.
  if (!listed_host || !listed_covering) return;
  // With equal sizes and no repeated partners, finding each host partner among the covering's
  // proves the two sets equal; order does not matter.
  bool same = a.size() == b.size();
  for (std::size_t i = 0; same && i < a.size(); ++i) {
    bool shared = false;
    for (const host::guid& p : b) shared = shared || p == a[i];
    same = shared && operation_of(host_guid, a[i]) == operation_of(covering, a[i]);
  }
  if (same) return;
  for (const host::guid& p : b) host_solid_link_remove(covering.bytes.data(), p.bytes.data());
  for (const host::guid& p : a) {
    // The host may list the covering itself as a partner, and it must not be linked to itself.
    if (p == covering) continue;
    // Read from the host's link, because the covering's own links were just removed. An unreadable
    // operation is not recreated.
    const operation o = operation_of(host_guid, p);
    if (o.ok) host_solid_link_create(covering.bytes.data(), p.bytes.data(), o.code, o.flags);
  }
}

void refresh_object_parameters(const host::element_record& record,
                               host::element_memo_record& memo) {
  host::parameter_editing_record open;
  open.set<pe::library_index>(-1);
  open.set<pe::type>(record.get<eh::type>());
  open.set<pe::index>(uint32_t(record.get<eh::index>()));
  if (host_utility_call('OPAR', open.data(), nullptr, nullptr) != host::no_error) return;
  host::parameter_editing_record computed;
  const int32_t got = host_utility_call('GPAR', computed.data(), nullptr, nullptr);
  // Closes what the first call opened, whether or not the parameters were obtained, so it must
  // stay ahead of the return below.
  host_utility_call('CPAR', nullptr, nullptr, nullptr);
  HostHandle list = computed.get<pe::parameters>();
  if (got != host::no_error || !list) {
    release_parameter_list(list);
    return;
  }
  // The memo's old list is freed before the new one takes its place. From then on the memo holds
  // the new list, so it is not released here.
  HostHandle replaced = memo.get<host::element_memo::parameters>();
  release_parameter_list(replaced);
  memo.set<host::element_memo::parameters>(list);
  change_flag(1);
  host::element_record no_mask;
  host_element_change(record.data(), no_mask.data(), memo.data(), 4, true);
  change_flag(0);
}

}  // namespace coverings
