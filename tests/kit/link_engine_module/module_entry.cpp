// The entry functions of the link engine's test module: the tests' covering kind attached to
// every slab from menu 32500 (item 3 on the first side, item 2 on the second) and its
// notification switch. Nothing escapes into the host.
#include <exception>

#include "Src/module/entry.h"
#include "host/forwarders.h"
#include "host/records.h"
#include "kit/test_covering.h"

namespace {

namespace tc = testkit::test_covering;
namespace eh = host::element_header;

constexpr int16_t menu = 32500;

void cover_every_slab(bool side) {
  int32_t count = 0;
  if (host_element_count(tc::slab_type, 0, &count) != host::no_error) return;
  for (int32_t i = 1; i <= count; ++i) {
    host::element_record slab;
    slab.set<eh::type>(tc::slab_type);
    slab.set<eh::index>(i);
    if (host_element_get(slab.data(), 0) != host::no_error) continue;
    host::element_record settings = tc::settings();
    host::element_memo_record memo;
    coverings::link_covering(tc::kind, slab.get<eh::guid>(), side, settings, memo, &tc::rebuild);
    host_dispose_element_memo(memo.data());
  }
}

int32_t menu_handler(const void* params) {
  try {
    const int16_t item = host::read<host::menu_params::item_index>(params);
    if (item != 2 && item != 3) return 0;
    if (host_undo_open(u"Test Coverings") != host::no_error) return 0;
    cover_every_slab(item == 3);
    host_undo_close();
  } catch (...) {
  }
  return 0;
}

int32_t element_handler(const void* notification) {
  try {
    return tc::on_element_event(notification);
  } catch (...) {
    return 0;
  }
}

}  // namespace

int32_t register_interface() { return host_register_menu(menu, 32501, 0, 0); }

int32_t initialize() {
  host_keep_loaded(true);
  host_install_menu_handler(menu, &menu_handler);
  return host_install_element_event_handler(&element_handler);
}

int32_t free_data() {
  tc::reset();
  return 0;
}

// Unused: the handlers above are installed instead.
int32_t menu_command_handler(const void* params) { return menu_handler(params); }
int32_t module_command_handler(host::handle, void*, bool) { return 0; }
int32_t element_event_handler(const void* notification) { return element_handler(notification); }
