// Loading: the library, the table exchange, the three entry functions of the start, and the
// unload with its checks of what the add-on left behind.
#include <dlfcn.h>

#include <algorithm>

#include "hostsim/core/cp1252.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/files/files.h"
#include "hostsim/core/host.h"
#include "hostsim/core/names.h"
#include "hostsim/core/memory.h"
#include "hostsim/core/resources.h"
#include "hostsim/records/layouts.h"
#include "hostsim/system/windows.h"

namespace hostsim {
namespace {

using entry_get_fn = int (*)(void*);
using entry_set_fn = int (*)(const void*);
namespace et = hostsim::layout::entry_table;

// An entry function as the entry table holds it.
template <class Fn, class F>
Fn entry(const host::entry_table_record& table) {
  // The template can't check the pair: Fn must be the signature of the field F names.
  // exchange_tables refuses a table with an empty entry before one of them is called through here.
  return reinterpret_cast<Fn>(const_cast<void*>(table.get<F>()));
}

// Stops at the first zero byte or at the end of the field, so a name that fills its field without
// a terminator is read whole and no further. The bytes are Windows-1252 and come out as UTF-8.
std::string narrow_field(const unsigned char* p, std::size_t size) {
  std::size_t n = 0;
  while (n < size && p[n]) ++n;
  return cp1252::to_utf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

// The empty answer is what call_addon gives for an exception.
std::string answer_text(const std::optional<int32_t>& r) {
  return r ? code_text(*r) : std::string("an exception");
}

}  // namespace

// An exception must not unwind into the host, so it becomes an empty answer and a problem. An
// empty optional differs from every number, so the callers' tests like r != 0 take an exception
// for a failure without a case of its own.
std::optional<int32_t> Host::call_addon(const char* what, const std::function<int32_t()>& f) {
  try {
    int32_t r = f();
    step(std::string(what) + " -> " + code_text(r));
    return r;
  } catch (...) {
    step(std::string(what) + " -> exception");
    problem(std::string("an exception escaped ") + what + " into the host");
    return std::nullopt;
  }
}

// The steps run in this order and stop at the first that fails. A failing step sets load_error_
// and closes the library itself, so handle_ is null again after a false, except when an add-on was
// loaded already: that one stays untouched.
bool Host::load(const std::string& path) {
  load_error_.clear();
  if (handle_) {
    load_error_ = "an add-on is loaded already";
    return false;
  }
  // Must come before dlopen: the library registers its resource module while it loads, and
  // clearing later would lose it.
  forget_registrations();
  if (!open_library(path) || !exchange_tables() || !check_environment() || !register_interface() ||
      !initialize())
    return false;
  phase_ = phase::running;
  say("addon", "loaded " + shown_name());
  return true;
}

// Runs at the start of a load and not in close_module, which drops only the handlers that can be
// called.
void Host::forget_registrations() {
  protocol_.clear();
  builtin_library_ = false;
  menus_.clear();
  object_types_.clear();
  module_commands_.clear();
  keep_loaded_ = false;
  addon_module_ = 0;
  environment_.clear();
  entries_.clear();
}

// The add-on's resource module is the one its library registers while it loads.
bool Host::open_library(const std::string& path) {
  // The modules known before the load; the first id missing from this list afterwards is the
  // add-on's. With no new id addon_module_ stays 0, which the other methods take as no module.
  auto before = resources::registered();
  // RTLD_NOW makes an unresolved symbol fail here instead of at its first call; RTLD_LOCAL keeps
  // the library's symbols from serving others.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = dlerror();
    load_error_ = e ? e : "dlopen failed";
    return false;
  }
  // Kept for the check after dlclose, and as the shown name of an add-on that gives none.
  path_ = path;
  step("dlopen");
  for (auto& m : resources::registered()) {
    bool old = std::any_of(before.begin(), before.end(), [&](auto& b) { return b.id == m.id; });
    if (!old) {
      addon_module_ = m.id;
      break;
    }
  }
  return true;
}

// For failures before initialize: the library is closed without free_data, since no token was
// issued yet.
bool Host::refuse_load(std::string why) {
  load_error_ = std::move(why);
  close_module();
  return false;
}

// The add-on's table is taken and checked first; only then does it get the host's.
bool Host::exchange_tables() {
  auto get = reinterpret_cast<entry_get_fn>(dlsym(handle_, "GetExportedFuncAddrs"));
  auto set = reinterpret_cast<entry_set_fn>(dlsym(handle_, "SetImportedFuncAddrs"));
  if (!get || !set)
    return refuse_load("the library lacks GetExportedFuncAddrs or SetImportedFuncAddrs");
  auto r = call_addon("GetExportedFuncAddrs", [&] { return int32_t(get(entries_.data())); });
  // Needs the expected version and all four entries, because the later steps call them without
  // looking again.
  if (r != 0 || entries_.get<et::version>() != host::entry_table::version_value ||
      !entries_.get<et::check_environment>() || !entries_.get<et::register_interface>() ||
      !entries_.get<et::initialize>() || !entries_.get<et::free_data>())
    return refuse_load("GetExportedFuncAddrs did not fill the entry table");
  r = call_addon("SetImportedFuncAddrs", [&] { return int32_t(set(table_.data())); });
  if (r != 0) return refuse_load("SetImportedFuncAddrs failed");
  return true;
}

bool Host::check_environment() {
  // Set before the call, so the add-on can read it from the block it fills with its name and
  // description.
  environment_.set<hostsim::layout::environment::application_code>(opts_.application_code);
  phase_ = phase::checking;
  auto r = call_addon("check_environment", [&] {
    return entry<host::check_environment_fn, et::check_environment>(entries_)(environment_.data());
  });
  // Read before the answer is judged, so an add-on that declines has its name and description
  // recorded too.
  addon_name_ = narrow_field(environment_.data() + hostsim::layout::environment::name::offset,
                             sizeof(hostsim::layout::environment::name::type));
  addon_description_ =
      narrow_field(environment_.data() + hostsim::layout::environment::description::offset,
                   sizeof(hostsim::layout::environment::description::type));
  // Only 2 accepts; 0 is a refusal here, unlike in the other entry functions.
  if (r != 2)
    return refuse_load("the add-on declined to load (check_environment answered " + answer_text(r) +
                       ")");
  return true;
}

bool Host::register_interface() {
  phase_ = phase::registering;
  auto r = call_addon("register_interface", [&] {
    return entry<host::register_interface_fn, et::register_interface>(entries_)();
  });
  if (r != 0) return refuse_load("register_interface failed (" + answer_text(r) + ")");
  return true;
}

// A failed initialize still gets its free_data.
bool Host::initialize() {
  phase_ = phase::initializing;
  // Set before the call, because unload takes a token as the sign that free_data is due, even when
  // initialize fails or throws.
  issued_token_ = &token_cell_;
  auto r = call_addon("initialize", [&] {
    return entry<host::initialize_fn, et::initialize>(entries_)(issued_token_);
  });
  if (r != 0) {
    load_error_ = "initialize failed (" + answer_text(r) + ")";
    unload();
    return false;
  }
  return true;
}

std::string Host::shown_name() const {
  // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is shown; "/x/tool.so"
  // gives "tool.so".
  return addon_name_.empty() ? path_.substr(path_.rfind('/') + 1) : addon_name_;
}

// Does nothing without a loaded library, so a second call is harmless.
void Host::unload() {
  if (!handle_) return;
  if (issued_token_) {
    phase_ = phase::freeing;
    call_addon("free_data", [&] { return entry<host::free_data_fn, et::free_data>(entries_)(); });
    after_callback("free_data");
  }
  close_module();
}

void Host::close_module() {
  // Read before phase_ is reset below; a load refused before initialize is not announced as
  // unloaded.
  bool was_running = phase_ == phase::running || phase_ == phase::freeing;
  issued_token_ = nullptr;
  phase_ = phase::none;
  // The handlers lead into the library's code, so they go while it is still mapped.
  menu_handlers_.clear();
  element_handler_ = nullptr;
  command_handlers_.clear();
  windows::forget_translator();
  dlclose(handle_);
  handle_ = nullptr;
  step("dlclose");
  if (was_running) say("addon", "unloaded " + shown_name());
  check_what_the_addon_left();
}

// Runs after dlclose, so that what the library's own destructors release is not reported.
void Host::check_what_the_addon_left() {
  // RTLD_NOLOAD loads nothing and answers a handle only if the library is still there. That handle
  // is one more reference, which is given back at once.
  if (void* still = dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(still);
    problem("the library stayed loaded after dlclose");
  }
  for (int16_t id : dg::open_dialogs())
    problem("dialog " + std::to_string(id) + " is still open after unload");
  if (addon_module_ && resources::is_registered(addon_module_))
    problem("the add-on's resource module is still registered after unload");
  if (int32_t n = files::open_files())
    problem(std::to_string(n) + " file(s) still open after unload");
  // Only blocks of the add-on's origin count; those made under a host_side guard are left out.
  for (auto& b : memory::live(memory::origin::addon))
    problem("leak: " + b.kind + " of " + std::to_string(b.size) + " bytes (allocation " +
            std::to_string(b.serial) + ")");
}

}  // namespace hostsim
