/*
 * Changes a layer's hidden flag and the host's group suspension, and puts both back afterwards.
 * show_layer_for_edit pairs with hide_layer and suspend_groups with restore_groups; each first
 * call returns what its partner needs to undo only a change that was really made.
 */
#include "Src/coverings/engine/covering_layers.h"

#include <cstdint>

#include "host/attribute_records.h"
#include "host/forwarders.h"

namespace coverings {
namespace {

namespace ah = host::attribute_header;
constexpr uint32_t layer_type = 2;
constexpr int16_t hidden = 1, locked = 2;

bool read_layer(int16_t layer, host::attribute_record& record) {
  record.set<ah::type>(layer_type);
  record.set<ah::index>(layer);
  return host_attribute_get(record.data()) == host::no_error;
}

}  // namespace

layer_edit show_layer_for_edit(int16_t layer, int32_t& result) {
  layer_edit edit;
  if (!read_layer(layer, edit.record)) return edit;
  const int16_t flags = edit.record.get<ah::flags>();
  // Locked wins over hidden: flags 3 are refused, and shown stays false so hide_layer does
  // nothing.
  if (flags & locked) {
    result = host::err_not_editable;
    return edit;
  }
  host::attribute_record shown = edit.record;
  // Flags 5 become 4. A layer already visible is written back unchanged and still counts as shown.
  shown.set<ah::flags>(int16_t(flags & ~hidden));
  edit.shown = host_attribute_modify(shown.data(), nullptr) == host::no_error;
  return edit;
}

void hide_layer(const layer_edit& edit) {
  if (!edit.shown) return;
  host::attribute_record back = edit.record;
  if (host_attribute_modify(back.data(), nullptr) == host::no_error) return;
  // The call takes a writable record, so the second try starts from a fresh copy.
  back = edit.record;
  host_attribute_modify(back.data(), nullptr);
}

bool suspend_groups() {
  unsigned char suspended = 0;
  if (host_environment_call('ISSG', &suspended, nullptr, nullptr) != host::no_error) return false;
  // Suspension that was already on is not ours to end, so false keeps restore_groups away from it.
  if (suspended) return false;
  return host_environment_call('CSPG', reinterpret_cast<void*>(intptr_t(1)), nullptr, nullptr) ==
         host::no_error;
}

void restore_groups(bool switched_on) {
  if (!switched_on) return;
  if (host_environment_call('CSPG', nullptr, nullptr, nullptr) == host::no_error) return;
  host_environment_call('CSPG', nullptr, nullptr, nullptr);
}

}  // namespace coverings
