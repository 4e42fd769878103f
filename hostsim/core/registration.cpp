// Registration and handlers: the operations of register_interface and initialize.
#include <algorithm>

#include "hostsim/library/builtin_library.h"
#include "hostsim/core/host.h"
#include "hostsim/core/names.h"
#include "hostsim/core/menu_icons.h"
#include "hostsim/core/resources.h"

namespace hostsim {

// Registration is only taken while register_interface runs.
int32_t Host::op_register_builtin_library() {
  // The same check opens the other register operations below; in another phase the call leaves no
  // trace in the lists or in what say() is given.
  if (phase_ != phase::registering) return host::err_bad_parameter;
  builtin_library_ = true;
  say("library", "built-in library registered");
  builtin_library::load(*this, addon_module_);
  return host::no_error;
}

// Reads both string lists at once, reports the menu and then its icon problems, and stores it
// last. op_install_menu_handler later looks the list id up in menus_. A bad icon is reported as a
// problem but does not stop the registration.
int32_t Host::op_register_menu(int16_t menu_list, int16_t prompt_list, int32_t position,
                               int32_t flags) {
  if (phase_ != phase::registering) return host::err_bad_parameter;
  menu_registration m{
      menu_list, prompt_list, position, flags, read_strings(menu_list), read_strings(prompt_list)};
  std::string shown;
  // The first menu_path_items strings form the menu's path and the rest are its commands. With a
  // path of two, the strings A, B, C, D would read "A > B: C | D". An empty list leaves shown
  // empty, and the line then ends after the id.
  for (std::size_t i = 0; i < m.items.size(); ++i)
    shown += (i == 0                 ? ""
              : i < menu_path_items  ? " > "
              : i == menu_path_items ? ": "
                                     : " | ") +
             menu_text(m.items[i]);
  say("menu", "added " + std::to_string(menu_list) + (shown.empty() ? "" : ": " + shown));
  // Icons named in the item texts are looked up in the add-on's own module, whichever module is
  // active.
  for (const std::string& item : m.items)
    for (int32_t icon : menu_icons::named_in(item))
      if (auto fault =
              menu_icons::fault_of(resources::find(addon_module_, host::resource_icon, icon)))
        problem("menu " + std::to_string(menu_list) + ": \"" + menu_text(item) + "\" names icon " +
                std::to_string(icon) + ": " + *fault);
  // The move empties m, so it has to follow the loops that read m.items.
  menus_.push_back(std::move(m));
  return host::no_error;
}

// Keeps the arguments as given. The first string of string_list is used only for the log line, so
// an empty list costs the quoted name, not the registration.
int32_t Host::op_register_object_type(host::fourcc signature, int16_t libpart_resource, int32_t a3,
                                      int16_t string_list, int32_t a5, int32_t a6, int32_t a7,
                                      int32_t a8, int16_t libpart_resource_again) {
  if (phase_ != phase::registering) return host::err_bad_parameter;
  object_types_.push_back(
      {signature, libpart_resource, a3, string_list, a5, a6, a7, a8, libpart_resource_again});
  auto texts = read_strings(string_list);
  say("object type", "added " + fourcc_text(signature) +
                         (texts.empty() ? "" : " \"" + texts[0] + "\"") + " (library part " +
                         std::to_string(libpart_resource) + ", strings " +
                         std::to_string(string_list) + ")");
  return host::no_error;
}

// op_install_module_command_handler later searches for exactly this pair of command and version.
int32_t Host::op_register_module_command(host::fourcc command, int32_t version) {
  if (phase_ != phase::registering) return host::err_bad_parameter;
  module_commands_.push_back({command, version});
  say("module command", "added " + fourcc_text(command) + " version " + std::to_string(version));
  return host::no_error;
}

// Shown only when it changes: every callback asks again.
void Host::op_keep_loaded(bool keep) {
  if (keep != keep_loaded_) say("addon", keep ? "kept loaded" : "no longer kept loaded");
  keep_loaded_ = keep;
}

// Needs a non-null handler and a menu registered before. Installing again for the same list
// replaces the earlier handler.
int32_t Host::op_install_menu_handler(int16_t menu_list, host::menu_handler handler) {
  bool registered =
      std::any_of(menus_.begin(), menus_.end(), [&](auto& m) { return m.menu_list == menu_list; });
  if (!handler || !registered) return host::err_bad_parameter;
  menu_handlers_[menu_list] = handler;
  say("handler", "menu " + std::to_string(menu_list));
  return host::no_error;
}

// Null is accepted here, unlike in the other two installers: it removes the handler, and
// element_event then answers nothing.
int32_t Host::op_install_element_event_handler(host::element_event_handler handler) {
  element_handler_ = handler;
  say("handler", handler ? "element events" : "element events removed");
  return host::no_error;
}

// Both parts of the key must match: registering version 1 of a command does not admit a handler
// for version 2.
int32_t Host::op_install_module_command_handler(host::fourcc command, int32_t version,
                                                host::module_command_handler handler) {
  bool registered =
      std::find(module_commands_.begin(), module_commands_.end(),
                module_command_registration{command, version}) != module_commands_.end();
  if (!handler || !registered) return host::err_bad_parameter;
  command_handlers_[{command, version}] = handler;
  say("handler", "module command " + fourcc_text(command) + " version " + std::to_string(version));
  return host::no_error;
}

}  // namespace hostsim
