/*
 * Lets the user pick one kind's settings in the host's dialog and hands them back as an element
 * record and memo. choose_covering_settings makes a chooser_state and calls choose_settings_step;
 * run_settings_dialog then shows the dialog, reads the object defaults back and checks their
 * layer, repeating until the layer is accepted or the user cancels. The accepted settings go into
 * the state, are deep-copied into the per-kind cache and deep-copied again for the caller, so the
 * three own separate handles and are released separately. Failures travel as exceptions inside and
 * become -1 in choose_covering_settings.
 */
#include "Src/settings/covering_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/base/resource_scope.h"
#include "framework/elements/memo_release.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"
#include "host/lib/dg.h"
#include "host/library_records.h"
#include "host/settings_records.h"
#include "host/teamwork_records.h"

namespace covering_settings {
namespace {

namespace eh = host::element_header;
namespace em = host::element_memo;
namespace hp = host::parameter;
namespace ah = host::attribute_header;
namespace wi = host::workspace_info;

// Three separate numberings: an element header's type, a library part's type code and an attribute
// header's type. The values cannot stand in for one another.
constexpr uint32_t object_type = 6;
constexpr uint32_t object_part_type = 4;
constexpr uint32_t layer_type = 2;
using library_index_field = host::object_element::library_index;
constexpr int16_t layer_hidden = 1, layer_locked = 2;
constexpr int16_t alert_hidden = 32550, alert_locked = 32551, alert_outside_workspace = 32552,
                  alert_hidden_and_locked = 32553, alert_missing = 32554;
// The alerts' button numbers: the first brings the settings dialog up again, the second ends the
// choice, and the third clears the layer's hidden and locked bits.
constexpr int16_t choose_layer = 1, cancel = 2, repair = 3;

std::array<cache_slot, covering_kind::count>& cache() {
  static std::array<cache_slot, covering_kind::count> slots;
  return slots;
}

// A null handle counts as 0 bytes, so the copy functions treat null and empty sources alike and
// answer both with a null copy.
int64_t handle_bytes(HostHandle h) { return h ? int64_t(BMGetHandleSize(h)) : 0; }

HostHandle handle_at(const host::element_memo_record& memo, std::size_t offset) {
  HostHandle h;
  std::memcpy(&h, memo.data() + offset, sizeof h);
  return h;
}
void put_handle(host::element_memo_record& memo, std::size_t offset, HostHandle h) {
  std::memcpy(memo.data() + offset, &h, sizeof h);
}

// The handles lie side by side from the start of the memo, handle i at i * sizeof(HostHandle);
// with 8-byte handles, number 3 is at offset 24. The copy loops depend on this layout.
constexpr std::size_t memo_handles = em::handle_count;

// The number is the line of the call or a fixed one; 655 gives the text
// "..\Src\AccObjectChooser(655): General error".
[[noreturn]] void general_error(int32_t line) {
  throw Exception("..\\Src\\AccObjectChooser", line, "General error");
}

// The layer's name within its field, terminated or not.
std::string layer_name(const host::attribute_record& layer) {
  const char* at = reinterpret_cast<const char*>(layer.data() + ah::name::offset);
  return std::string(at, strnlen(at, ah::name_size));
}

// Whether the team workspace holds the layer: false with the answer of the alert in `button`,
// true when it does or when the project has no workspace to ask.
bool in_workspace(int16_t layer_index, const std::string& name, int16_t& button) {
  host::project_info_record project;
  if (host_environment_call('PROJ', project.data(), nullptr, nullptr) != host::no_error)
    return true;
  // The locations 'PROJ' leaves in the record are the host's own.
  host::workspace_info_record workspace;
  if (host_environment_call(host::workspace_code,
                            project.data() + host::project_info::user_id::offset, workspace.data(),
                            nullptr) != host::no_error)
    return true;
  HostHandle layers = workspace.get<wi::layers>();
  const int64_t held = handle_bytes(layers) / int64_t(sizeof(uint16_t));
  // The stated count is capped by what the handle holds: a count of 5 over 6 bytes of two-byte
  // indexes gives 3 rounds, and a null handle gives none.
  const int64_t count = std::min<int64_t>(workspace.get<wi::layer_count>(), held);
  bool found = false;
  for (int64_t i = 0; i < count && !found; ++i) {
    uint16_t index;
    std::memcpy(&index, *layers + i * int64_t(sizeof index), sizeof index);
    found = index == uint16_t(layer_index);
  }
  // The list has been read for the last time, so the workspace data is released here for both
  // outcomes, before an alert can keep the user waiting.
  host_dispose_workspace_info(workspace.data());
  if (found) return true;
  button = show_resource_alert(alert_outside_workspace, name.c_str());
  return false;
}

// Clears the bits in the layer and writes it back.
void clear_layer_flags(host::attribute_record& layer, int16_t bits) {
  // The layer is written back together with its definitions, so they are fetched first; if that
  // fails, nothing is modified.
  host::attribute_definitions_record definitions;
  const int16_t index = layer.get<ah::index>();
  if (host_attribute_get_definitions(int32_t(layer_type), index, definitions.data()) !=
      host::no_error) {
    host_dispose_attribute_definitions(definitions.data());
    general_error(__LINE__);
  }
  // Only the named bits go: flags of 7 with bits of 3 become 4.
  layer.set<ah::flags>(int16_t(layer.get<ah::flags>() & ~bits));
  const int32_t written = host_attribute_modify(layer.data(), definitions.data());
  host_dispose_attribute_definitions(definitions.data());
  if (written != host::no_error) general_error(__LINE__);
}

// The body's answer; when it fails, the memo is released and the failure goes on.
template <class F>
bool with_memo(host::element_memo_record& memo, F body) {
  // Only a throw releases the memo here. A body that returns false must have released it already,
  // and one that returns true leaves the handles in it for the caller to take over.
  try {
    return body();
  } catch (...) {
    Archi_frame::release_memo(memo);
    throw;
  }
}

}  // namespace

Exception::Exception(const char* file, int32_t line, const char* message) {
  // Building the text can itself run out of memory; it is then left empty and what() answers
  // "error". A 32-bit number takes at most 11 characters and a terminator, so 16 are enough.
  try {
    char number[16];
    std::snprintf(number, sizeof number, "%d", int(line));
    text = std::string(file) + "(" + number + "): " + message;
  } catch (...) {
    text.clear();
  }
}

const char* Exception::what() const noexcept { return text.empty() ? "error" : text.c_str(); }

// The kind is used as an index without a check, so it must be 0 to 3.
const cache_slot& cached(int32_t kind) { return cache()[std::size_t(kind)]; }

void release_cache() {
  for (cache_slot& slot : cache()) {
    if (slot.valid) Archi_frame::release_memo(slot.memo);
    // A fresh slot is invalid and holds none of the released handles, so the next choice of this
    // kind counts as a first use again.
    slot = cache_slot{};
  }
}

// The whole list is copied flat first, then its array handles are cleared and replaced one by one
// with copies. The result is handed over only at the end, so the copy stays null whenever this
// throws.
void copy_parameter_handle(HostHandle& copy, HostHandle source) {
  copy = nullptr;
  const int64_t bytes = handle_bytes(source);
  if (bytes == 0) return;
  HostHandle made = nullptr;
  if (BMHandleToHandle(source, &made) != host::no_error || !made) throw std::bad_alloc();
  // A copy of another size cannot be told apart from the source's values: it goes alone.
  if (handle_bytes(made) != bytes) {
    BMKillHandle(&made);
    throw std::bad_alloc();
  }
  // The list's length comes from its size alone: 2160 bytes are two records.
  const int64_t n = bytes / int64_t(hp::size);
  // Until its own copy is made, a record names no values: a copy given up frees only its own.
  for (int64_t i = 0; i < n; ++i) {
    char* rec = *made + i * int64_t(hp::size);
    if (host::read<hp::type_modifier>(rec) == hp::array_modifier)
      host::write<hp::array>(rec, nullptr);
  }
  for (int64_t i = 0; i < n; ++i) {
    const char* from = *source + i * int64_t(hp::size);
    // A record without an array is complete after the flat copy; an array record whose handle is
    // null keeps the null set above.
    if (host::read<hp::type_modifier>(from) != hp::array_modifier) continue;
    HostHandle values = host::read<hp::array>(from), values_copy = nullptr;
    if (!values) continue;
    if (BMHandleToHandle(values, &values_copy) != host::no_error || !values_copy) {
      host_dispose_parameter_list(&made);
      throw std::bad_alloc();
    }
    host::write<hp::array>(*made + i * int64_t(hp::size), values_copy);
  }
  copy = made;
}

// Works on a second record that starts as the destination, so everything but the handles carries
// over. The destination is assigned only after the last copy has succeeded, and handles it held
// before are overwritten, not released.
void copy_element_memo(host::element_memo_record& destination,
                       const host::element_memo_record& source) {
  host::element_memo_record made = destination;
  // The handles taken over from the destination are cleared before anything can fail; otherwise
  // the release in the catch clause would free handles that belong to the destination.
  for (std::size_t i = 0; i < memo_handles; ++i) put_handle(made, i * sizeof(HostHandle), nullptr);
  try {
    for (std::size_t i = 0; i < memo_handles; ++i) {
      const std::size_t offset = i * sizeof(HostHandle);
      HostHandle from = handle_at(source, offset), to = nullptr;
      // The parameter list holds further handles inside its records and needs its own deep copy; a
      // flat copy would share the array values between two owners.
      if (offset == em::parameters::offset) {
        copy_parameter_handle(to, from);
      } else if (const int64_t bytes = handle_bytes(from); bytes > 0) {
        to = BMAllocateHandle(int32_t(bytes), 2, 0);
        if (!to) throw std::bad_alloc();
        std::memcpy(*to, *from, std::size_t(bytes));
      }
      put_handle(made, offset, to);
    }
  } catch (...) {
    Archi_frame::release_memo(made);
    throw;
  }
  destination = made;
}

int16_t show_resource_alert(int16_t alert, const char* text, const char* value1, const char* value2,
                            const char* value3) {
  Archi_frame::Archi_resource_scope own_resources;
  // A null text selects the plain alert, and the three values are then ignored.
  const int16_t button =
      text ? DGResAlertParam(alert, text, value1, value2, value3) : DGResAlert(alert);
  own_resources.restore();
  return button;
}

// Answers through two flags. With accepted false the caller shows the dialog again; with ok false
// it gives up. The caller enters with accepted false and ok true, so an alert button not handled
// in a branch also leads back to the dialog.
void check_layer(chooser_state&, host::element_record& record, bool& accepted, bool& ok) {
  const int16_t index = record.get<eh::layer>();
  host::attribute_record layer;
  layer.set<ah::type>(layer_type);
  layer.set<ah::index>(index);
  const int32_t read = host_attribute_get(layer.data());
  if (read == host::err_deleted) {
    const int16_t button = show_resource_alert(alert_missing, nullptr);
    if (button == choose_layer) accepted = false;
    if (button == cancel) accepted = true, ok = false;
    return;
  }
  // A layer that cannot be read cannot be checked.
  if (read != host::no_error) general_error(__LINE__);
  const std::string name = layer_name(layer);

  int16_t button = 0;
  if (!in_workspace(index, name, button)) {
    if (button == choose_layer) accepted = false;
    if (button == cancel) accepted = true, ok = false;
    return;
  }

  // Hidden and locked are two bits, each tested alone; the others are the layer's own.
  const int16_t flags = layer.get<ah::flags>();
  // Flags of 3 mean both hidden and locked and select the combined alert; 1 or 2 alone selects the
  // single one.
  const bool hidden = flags & layer_hidden, locked = flags & layer_locked;
  if (!hidden && !locked) {
    accepted = true;
    return;
  }
  const int16_t alert = hidden && locked ? alert_hidden_and_locked
                        : hidden         ? alert_hidden
                                         : alert_locked;
  button = show_resource_alert(alert, name.c_str());
  if (button == choose_layer) {
    accepted = false;
  } else if (button == cancel) {
    accepted = true;
    ok = false;
  } else if (button == repair) {
    // Only bits found set are passed on, so a layer that was just locked has only that bit
    // cleared. A failed write throws and ends the whole choice.
    clear_layer_flags(layer, int16_t((hidden ? layer_hidden : 0) | (locked ? layer_locked : 0)));
    accepted = true;
    ok = true;
  }
}

void run_settings_dialog(chooser_state& state, int32_t kind, bool& ok) {
  ok = true;
  bool accepted = false;
  host::element_record r;
  host::element_memo_record m;
  // The signature tells the host which kind's defaults are meant; a valid slot's record replaces
  // it below together with everything else.
  r.set<eh::variation>(kind_facts(kind).signature);
  cache_slot& slot = cache()[std::size_t(kind)];
  bool first_use = false;
  if (slot.valid) {
    r = slot.record;
    copy_element_memo(m, slot.memo);
  } else {
    r.set<eh::type>(object_type);
    if (host_element_get_defaults(r.data(), m.data()) != host::no_error) {
      // The memo is not yet under with_memo's care, so this path releases it itself.
      Archi_frame::release_memo(m);
      general_error(__LINE__);
    }
    first_use = true;
  }
  r.set<library_index_field>(0);

  int32_t chosen_index = 0;
  const bool chosen = with_memo(m, [&] {
    if (first_use) {
      // Before the first dialog of a kind, the defaults are rewritten with the built-in part's
      // parameters. The handles just read are released because the memo is about to carry the
      // part's list instead.
      Archi_frame::release_memo(m);
      host::libpart_record part;
      part.set<host::libpart::type_code>(object_part_type);
      const int32_t file = kind_facts(kind).file_id;
      // The part's file location at 1072 is the host's own and is not released.
      if (host_utility_call(host::builtin_part_id_code, const_cast<int32_t*>(&file),
                            part.data() + host::libpart::parent_id_offset,
                            nullptr) == host::no_error &&
          host_libpart_search(part.data(), false) == host::no_error) {
        r.set<library_index_field>(part.get<host::libpart::library_index>());
        double a = 0, b = 0;
        int32_t count = 0;
        HostHandle parameters = nullptr;
        // Without the part's parameters the defaults stay as they were: never half reset.
        if (host_libpart_get_parameters(part.get<host::libpart::library_index>(), &a, &b, &count,
                                        &parameters) == host::no_error) {
          // The memo now owns the parameter list, and the release after this block frees it.
          m.set<em::parameters>(parameters);
          host::record<host::element::size> mask;
          // All bits set marks the whole element record as changed, not single fields.
          std::memset(mask.data(), 0xff, mask.size);
          host_element_change_defaults(r.data(), m.data(), mask.data());
        } else if (parameters) {
          host_dispose_parameter_list(&parameters);
        }
        Archi_frame::release_memo(m);
      }
    }

    // The dialog receives only the type and variation; what the user set is read from the object
    // defaults afterwards. Each refused layer leads to another round, which starts from the
    // defaults the last one left.
    while (!accepted) {
      host::settings_dialog_record dialog;
      dialog.set<host::settings_dialog::type>(r.get<eh::type>());
      dialog.set<host::settings_dialog::variation>(r.get<eh::variation>());
      const int32_t answer =
          host_interface_call(host::settings_dialog_code, dialog.data(), nullptr, nullptr);
      if (answer == host::err_cancel) {
        ok = false;
        // This is an ordinary return, not a throw, so with_memo will not release the memo.
        Archi_frame::release_memo(m);
        return false;
      }
      if (answer != host::no_error) general_error(655);
      // The user's settings; what the memo held before is released first.
      Archi_frame::release_memo(m);
      if (host_element_get_defaults(r.data(), m.data()) != host::no_error) general_error(__LINE__);
      check_layer(state, r, accepted, ok);
      if (!ok) {
        Archi_frame::release_memo(m);
        return false;
      }
    }

    host::libpart_record part;
    // The index in the defaults is looked up once more, so a part the library cannot supply ends
    // the choice instead of reaching the caller.
    part.set<host::libpart::library_index>(r.get<library_index_field>());
    if (host_libpart_get(part.data()) != host::no_error) general_error(680);
    chosen_index = part.get<host::libpart::library_index>();
    return true;
  });
  // On both ways here ok is already false and the memo is released, so the state stays untouched.
  if (!chosen) return;

  state.record[std::size_t(kind)] = r;
  state.library_index[std::size_t(kind)] = chosen_index;
  // The state's old handles go first; the assignment then moves ownership of the new ones, and m
  // must not be released after it.
  Archi_frame::release_memo(state.memo[std::size_t(kind)]);
  state.memo[std::size_t(kind)] = m;
}

int32_t choose_settings_step(chooser_state& state) {
  bool ok = false;
  run_settings_dialog(state, state.kind, ok);
  int32_t answer = 2;
  if (ok) {
    const std::size_t k = std::size_t(state.kind);
    state.unchosen[k] = false;
    cache_slot& slot = cache()[k];
    host::element_memo_record copy;
    // Copied before the old slot is released: if the copy throws, the cache keeps its previous
    // settings.
    copy_element_memo(copy, state.memo[k]);
    if (slot.valid) Archi_frame::release_memo(slot.memo);
    slot.library_index = state.library_index[k];
    slot.memo = copy;
    slot.record = state.record[k];
    slot.valid = true;
    answer = 1;
  }
  // Kinds without a choice answer -1, whatever index their entry held.
  for (std::size_t k = 0; k < covering_kind::count; ++k)
    if (state.unchosen[k]) state.library_index[k] = -1;
  return answer;
}

void release_chooser_state(chooser_state& state) {
  for (auto& memo : state.memo) Archi_frame::release_memo(memo);
}

}  // namespace covering_settings

int32_t choose_covering_settings(int32_t kind, host::element_record& record,
                                 host::element_memo_record& memo) {
  using namespace covering_settings;
  if (kind < 0 || kind >= covering_kind::count) return -1;
  chooser_state state;
  state.kind = kind;
  int32_t answer = 2, result = -1;
  try {
    Archi_frame::Archi_resource_scope own_resources;
    // A failed choice counts as not chosen. Catching it here lets the resources be restored on the
    // same path as after a success.
    try {
      answer = choose_settings_step(state);
    } catch (...) {
      answer = 2;
    }
    own_resources.restore();
    if (answer == 1 && !state.unchosen[std::size_t(kind)]) {
      // The caller's memo and record are assigned only after the deep copy has succeeded, which
      // keeps them unchanged on failure.
      host::element_memo_record copy = memo;
      copy_element_memo(copy, state.memo[std::size_t(kind)]);
      memo = copy;
      record = state.record[std::size_t(kind)];
      result = state.library_index[std::size_t(kind)];
    }
  } catch (...) {
    result = -1;
  }
  // The state still owns its own handles even after a success, since the cache and the caller got
  // copies.
  try {
    release_chooser_state(state);
  } catch (...) {
  }
  return result;
}
