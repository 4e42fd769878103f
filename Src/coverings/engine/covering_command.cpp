/*
 * Runs the covering commands and passes element notifications to the link engine.
 * run_covering_command takes settings and a memo from the chooser, then links a covering to each
 * host in the selection or calls the command's place function. rebuild_from_host reads a host
 * afresh for a writer, and links_on_element_event maps notification codes to engine calls. Memos
 * and handles obtained from the host are released before each return, while the copy lists stay in
 * static storage from one notification to the next.
 */
#include "Src/coverings/engine/covering_command.h"

#include <algorithm>
#include <cmath>

#include "Src/coverings/engine/param_list.h"
#include "Src/settings/covering_settings.h"
#include "framework/app/event.h"
#include "framework/elements/memo_release.h"
#include "host/forwarders.h"
#include "host/records.h"

namespace coverings {
namespace {

namespace eh = host::element_header;

// Both ends of the range belong to it.
bool is_host_neig(const covering_command& c, uint32_t type) {
  return type >= c.first_neig && type <= c.last_neig;
}

}  // namespace

settings_chooser& covering_settings_chooser() {
  // Returned by reference, so an assignment to the result changes the chooser for later commands.
  static settings_chooser chooser = &choose_covering_settings;
  return chooser;
}

bool side_of_settings(const covering_command& command, const host::element_memo_record& memo) {
  double value = command.side_default;
  get_memo_param(memo.data(), command.side_parameter, value);
  // The parameter is a double, so 1 is matched with a tolerance: 0.999995 counts as one, 0.9 does
  // not.
  const bool one = std::fabs(value - 1.0) < 1e-5;
  return command.first_side_at_one ? one : !one;
}

int32_t run_covering_command(const covering_command& command) {
  host::element_memo_record memo;
  host::element_record settings;
  const settings_chooser chooser = covering_settings_chooser();
  // A null chooser is treated like a cancelled dialog.
  if (!chooser || chooser(command.kind, settings, memo) == -1) {
    Archi_frame::release_memo(memo);
    return 0;
  }

  host::selection_info_record info;
  HostHandle neigs = nullptr;
  const bool read = host_selection_get(info.data(), &neigs, false) == host::no_error;
  if (read) {
    // The region handle comes along with the selection information and is not used here, so it is
    // freed at once.
    HostHandle region = info.get<host::selection_info::region>();
    if (region) BMKillHandle(&region);
  }
  bool linked = false;
  if (read && info.get<host::selection_info::kind>() == 1) {
    const bool side = side_of_settings(command, memo);
    // The neigs the list holds whole, however many the information counts.
    const int64_t held = neigs && *neigs ? int64_t(BMGetHandleSize(neigs)) / host::neig::size : 0;
    // A negative count becomes 0, and a count of 5 over a handle holding 3 whole neigs becomes 3.
    const int64_t n = std::min<int64_t>(std::max(info.get<host::selection_info::count>(), 0), held);
    for (int64_t i = 0; i < n; ++i) {
      // The handle is dereferenced anew on each pass, so a block that moves during link_covering
      // leaves no stale pointer.
      const host::neig_record neig(*neigs + i * host::neig::size);
      if (!is_host_neig(command, neig.get<host::neig::type>())) continue;
      // Set without looking at the outcome of the link: one host in the selection is enough to
      // keep place from running.
      linked = true;
      link_covering(command.link, neig.get<host::neig::guid>(), side, settings, memo,
                    command.rebuild);
    }
  }
  if (!linked) command.place(settings, memo);
  if (neigs) BMKillHandle(&neigs);
  Archi_frame::release_memo(memo);
  return 0;
}

int32_t rebuild_from_host(covering_writer writer, const host::guid& host, host::guid& covering,
                          uint32_t& index, host::element_record& record,
                          host::element_memo_record& memo, bool create, bool move,
                          const host::element_record* label,
                          const host::element_memo_record* label_memo) {
  // Cleared first, so an early exit leaves a null GUID and index 0. The return value is 0 on every
  // path and tells the caller nothing.
  covering = {};
  index = 0;
  if (!host_element_test(host.bytes.data(), 0, 0)) return 0;
  host::element_record host_record;
  host_record.set<eh::guid>(host);
  if (host_element_get(host_record.data(), 0) != host::no_error) return 0;
  host::element_memo_record host_memo;
  if (host_element_get_memo(host.bytes.data(), host_memo.data(), host::element_memo::all_parts) !=
      host::no_error) {
    // Released after a refused read too, since some parts may already have been filled.
    Archi_frame::release_memo(host_memo);
    return 0;
  }
  writer(record, memo, host_record, host_memo, covering, index, create, move, label, label_memo);
  Archi_frame::release_memo(host_memo);
  return 0;
}

copy_list& batch_copies(covering_link_kind kind) {
  // Static, so a list outlives the single notification that adds to it. Any kind other than slab
  // or roof shares the wall list.
  static copy_list slab_list, roof_list, wall_list;
  return kind == slab_link ? slab_list : kind == roof_link ? roof_list : wall_list;
}

void release_batch_copies() {
  for (covering_link_kind kind : {slab_link, roof_link, wall_link}) {
    copy_list& list = batch_copies(kind);
    if (list.handle) BMKillHandle(&list.handle);
    // Resets the whole entry, so a second release finds no handle and the next batch starts empty.
    list = {};
  }
}

int32_t links_on_element_event(covering_link_kind kind, copy_list& copies,
                               covering_rebuild_callback rebuild,
                               const Archi_frame::Archi_element_event& event) {
  // Read from the notification itself: the engine's code links without the event classes.
  const void* n = event.payload();
  const int32_t code = n ? host::read<host::notification::event_code>(n) : -1;
  // The element's GUID is read from the header embedded in the notification at header_offset.
  const host::guid element = n ? host::read<eh::guid>(static_cast<const unsigned char*>(n) +
                                                      host::notification::header_offset)
                               : host::guid{};
  switch (code) {
    case -2:
      links_on_batch_end(copies);
      break;
    case -1:
      links_on_batch_begin(copies);
      break;
    case 2:
      links_on_copy(kind, element, copies);
      break;
    case 3:
    case 4:
      // One call serves both codes; the flag is true for 3 and false for 4.
      links_on_host_changed(kind, element, code == 3, rebuild);
      break;
    case 5: {
      // The engine call needs these two outputs, but nothing here uses them.
      int32_t first = 0, second = 0;
      links_on_host_deleted(kind, element, first, second);
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace coverings
