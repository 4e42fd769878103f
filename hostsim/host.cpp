#include "hostsim/host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "host/lib/files.h"
#include "hostsim/cp1252.h"
#include "hostsim/environment.h"
#include "hostsim/files.h"
#include "hostsim/dg.h"
#include "hostsim/memory.h"
#include "hostsim/module_data.h"
#include "hostsim/polygon2d.h"
#include "hostsim/progress.h"
#include "hostsim/resources.h"
#include "hostsim/root_memory.h"
#include "hostsim/windows.h"

namespace hostsim {
namespace {

Host* g_current = nullptr;

using entry_get_fn = int (*)(void*);
using entry_set_fn = int (*)(const void*);

constexpr bool is_family(int32_t s) {
  return s == int32_t(host::slot::database_call) || s == int32_t(host::slot::environment_call) ||
         s == int32_t(host::slot::interface_call) || s == int32_t(host::slot::utility_call) ||
         s == int32_t(host::slot::action_call);
}

std::string fourcc_text(host::fourcc c) {
  char b[4] = {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
  bool printable = std::all_of(b, b + 4, [](char ch) { return ch >= 0x20 && ch < 0x7f; });
  if (printable) return "'" + std::string(b, 4) + "'";
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", c);
  return hex;
}

std::string code_text(int32_t c) {
  if (c == 0 || (c > -1000 && c < 1000)) return std::to_string(c);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(c));
  return hex;
}

// The call log's view of one argument; pointers never show their value, so logs compare.
template <class T>
void summarize_one(std::string& out, T v) {
  if (!out.empty()) out += ", ";
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    out += fourcc_text(v);
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(v);
  } else if constexpr (std::is_same_v<T, const char*>) {
    out += v ? "\"" + cp1252::to_utf8(v) + "\"" : "null";
  } else if constexpr (std::is_same_v<T, const char16_t*>) {
    out += v ? "u\"" + cp1252::utf16_to_utf8(v) + "\"" : "null";
  } else if constexpr (std::is_pointer_v<T>) {
    out += v ? "ptr" : "null";
  } else {
    out += "?";
  }
}

template <class... A>
std::string summarize(A... args) {
  std::string out;
  (summarize_one(out, args), ...);
  return out;
}

template <class... A>
std::optional<host::fourcc> family_code(int32_t s, A... args) {
  if constexpr (sizeof...(A) > 0) {
    using first = std::tuple_element_t<0, std::tuple<A...>>;
    if constexpr (std::is_same_v<first, uint32_t>)
      if (is_family(s)) return std::get<0>(std::tuple<A...>(args...));
  }
  return std::nullopt;
}

template <class R>
R empty_answer(int32_t code) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, bool>) {
    return false;
  } else {
    return code;
  }
}

std::string narrow_field(const unsigned char* p, std::size_t size) {
  std::size_t n = 0;
  while (n < size && p[n]) ++n;
  return cp1252::to_utf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

// A menu string list names the menu and its submenu first; the commands follow, counted from 1.
constexpr std::size_t menu_path_items = 2;

// Menu text without the host's menu codes ("Wall Coverings...^ES^E3" -> "Wall Coverings...").
std::string menu_text(const std::string& item) { return item.substr(0, item.find('^')); }

}  // namespace

// Every slot call passes here: fault injection, the call log, the token check, then the host.
struct dispatcher {
  template <class R, class Impl, class... A>
  static R call(int32_t s, bool has_token, host::module_token token, Impl impl, A... args) {
    Host* h = g_current;
    if (!h) return empty_answer<R>(host::err_generic);
    const fault* f = h->match_fault(s, family_code(s, args...));
    auto processor = h->take_processor_fault(s, family_code(s, args...));
    if (h->opts_.call_log)
      h->calls_.push_back({s, std::string(host::op_names[s]), summarize(args...), token,
                           f != nullptr || processor.has_value()});
    if (has_token && token != h->issued_token_)
      h->problem(std::string(host::op_names[s]) + ": called with a token the host did not issue");
    if (processor) h->raise(*processor, s);
    if (f) return empty_answer<R>(f->answer);
    return impl(*h, args...);
  }

  // One stub per operation: what the table holds.
#define HOST_LEAD_COMMA(...) __VA_OPT__(, ) __VA_ARGS__
#define HOST_REG_OP(s, n, k, p, a)                                                               \
  static HOST_RET_##k stub_##n p {                                                               \
    return call<HOST_RET_##k>(                                                                   \
        s, false, nullptr, [](Host& h, auto... x) { return h.op_##n(x...); } HOST_LEAD_COMMA a); \
  }
#define HOST_OP(s, n, k, p, a)                                                                \
  static HOST_RET_##k stub_##n HOST_TOKEN_FIRST p {                                           \
    return call<HOST_RET_##k>(                                                                \
        s, true, token, [](Host& h, auto... x) { return h.op_##n(x...); } HOST_LEAD_COMMA a); \
  }
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
#undef HOST_LEAD_COMMA
};

// A fresh host forgets what the one before left in its libraries; one that goes takes it along.
void Host::reset_libraries() {
  memory::reset();
  resources::reset();
  files::reset();
  windows::reset();
  environment::reset();
  dg::reset();
  progress::reset();
  polygon2d::reset();
  module_data::reset();
  root_memory::reset();
}

Host::Host(options opts) : opts_(opts) {
  if (g_current) throw std::logic_error("hostsim::Host: another host is alive");
  reset_libraries();
#define HOST_REG_OP(s, n, k, p, a) table_[s] = reinterpret_cast<void*>(&dispatcher::stub_##n);
#define HOST_OP(s, n, k, p, a) table_[s] = reinterpret_cast<void*>(&dispatcher::stub_##n);
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP
  environment::install(*this);
  progress::install(*this);
  g_current = this;
}

// The host's memory goes with it: blocks still live (leaks already reported) are freed.
Host::~Host() {
  unload();
  reset_libraries();
  g_current = nullptr;
}

Host* Host::current() { return g_current; }

// ---------------------------------------------------------------- hostility

void Host::make_absent(std::string_view op) {
  if (handle_) throw std::logic_error("make_absent after load: the add-on has its table already");
  int32_t s = host::slot_of(op);
  if (!s) throw std::invalid_argument("no such operation: " + std::string(op));
  table_[s] = nullptr;
}

void Host::inject(fault f) {
  if (!f.op.empty()) {
    int32_t s = host::slot_of(f.op);
    if (!s) throw std::invalid_argument("no such operation: " + f.op);
    if (f.code && !is_family(s))
      throw std::invalid_argument(f.op + " takes no four-character code");
  }
  faults_.push_back({std::move(f)});
}

void Host::clear_faults() { faults_.clear(); }

void Host::set_family_handler(std::string_view family, host::fourcc code, family_handler handler) {
  int32_t s = host::slot_of(family);
  if (!is_family(s))
    throw std::invalid_argument("not a four-character-code family: " + std::string(family));
  family_handlers_[{s, code}] = std::move(handler);
}

void Host::raise_processor_fault(processor_fault f) {
  if (!f.op.empty()) {
    int32_t s = host::slot_of(f.op);
    if (!s) throw std::invalid_argument("no such operation: " + f.op);
    if (f.code && !is_family(s))
      throw std::invalid_argument(f.op + " takes no four-character code");
  }
  processor_fault_ = std::move(f);
}

std::optional<processor_fault> Host::take_processor_fault(int32_t s,
                                                          std::optional<host::fourcc> code) {
  if (!processor_fault_ || !in_callback_) return std::nullopt;
  const auto& f = *processor_fault_;
  if (!f.op.empty() && host::slot_of(f.op) != s) return std::nullopt;
  if (f.code && f.code != code) return std::nullopt;
  auto taken = std::move(processor_fault_);
  processor_fault_.reset();
  return taken;
}

// A plain call of the translator from inside the operation: its exception unwinds from here back
// into the add-on, as a translated fault would on the platform.
void Host::raise(const processor_fault& f, int32_t s) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", f.fault_code);
  say("fault", std::string("processor fault ") + code + " in " + std::string(host::op_names[s]));
  if (auto translator = windows::installed_translator()) translator(f.fault_code, nullptr);
  throw unhandled_processor_fault{f.fault_code};
}

// Every matching fault counts the call; the first that fires answers.
const fault* Host::match_fault(int32_t s, std::optional<host::fourcc> code) {
  const fault* fired = nullptr;
  for (auto& a : faults_) {
    if (a.spent) continue;
    if (!a.f.op.empty() && host::slot_of(a.f.op) != s) continue;
    if (a.f.code && a.f.code != code) continue;
    ++a.seen;
    if (a.f.nth && a.seen != a.f.nth) continue;
    if (a.f.nth) a.spent = true;
    if (!fired) fired = &a.f;
  }
  return fired;
}

// ---------------------------------------------------------------- loading

template <class F>
std::optional<int32_t> Host::call_addon(const char* what, F&& f) {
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

bool Host::load(const std::string& path) {
  load_error_.clear();
  if (handle_) {
    load_error_ = "an add-on is loaded already";
    return false;
  }
  protocol_.clear();
  builtin_library_ = false;
  menus_.clear();
  object_types_.clear();
  module_commands_.clear();
  keep_loaded_ = false;
  addon_module_ = 0;
  environment_.clear();
  entries_.clear();

  auto before = resources::registered();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = dlerror();
    load_error_ = e ? e : "dlopen failed";
    return false;
  }
  path_ = path;
  step("dlopen");
  for (auto& m : resources::registered()) {
    bool old = std::any_of(before.begin(), before.end(), [&](auto& b) { return b.id == m.id; });
    if (!old) {
      addon_module_ = m.id;
      break;
    }
  }

  auto get = reinterpret_cast<entry_get_fn>(dlsym(handle_, "GetExportedFuncAddrs"));
  auto set = reinterpret_cast<entry_set_fn>(dlsym(handle_, "SetImportedFuncAddrs"));
  if (!get || !set) {
    load_error_ = "the library lacks GetExportedFuncAddrs or SetImportedFuncAddrs";
    close_module();
    return false;
  }
  auto r = call_addon("GetExportedFuncAddrs", [&] { return int32_t(get(entries_.data())); });
  namespace et = host::entry_table;
  if (r != 0 || entries_.get<et::version>() != et::version_value ||
      !entries_.get<et::check_environment>() || !entries_.get<et::register_interface>() ||
      !entries_.get<et::initialize>() || !entries_.get<et::free_data>()) {
    load_error_ = "GetExportedFuncAddrs did not fill the entry table";
    close_module();
    return false;
  }
  r = call_addon("SetImportedFuncAddrs", [&] { return int32_t(set(table_.data())); });
  if (r != 0) {
    load_error_ = "SetImportedFuncAddrs failed";
    close_module();
    return false;
  }

  environment_.set<host::environment::application_code>(opts_.application_code);
  phase_ = phase::checking;
  r = call_addon("check_environment",
                 [&] { return entries_.get<et::check_environment>()(environment_.data()); });
  addon_name_ = narrow_field(environment_.data() + host::environment::name_offset,
                             host::environment::name_size);
  addon_description_ = narrow_field(environment_.data() + host::environment::description_offset,
                                    host::environment::description_size);
  if (r != 2) {
    load_error_ = "the add-on declined to load (check_environment answered " +
                  (r ? code_text(*r) : std::string("an exception")) + ")";
    close_module();
    return false;
  }

  phase_ = phase::registering;
  r = call_addon("register_interface", [&] { return entries_.get<et::register_interface>()(); });
  if (r != 0) {
    load_error_ =
        "register_interface failed (" + (r ? code_text(*r) : std::string("an exception")) + ")";
    close_module();
    return false;
  }

  phase_ = phase::initializing;
  issued_token_ = &token_cell_;
  r = call_addon("initialize", [&] { return entries_.get<et::initialize>()(issued_token_); });
  if (r != 0) {
    load_error_ = "initialize failed (" + (r ? code_text(*r) : std::string("an exception")) + ")";
    unload();
    return false;
  }
  phase_ = phase::running;
  say("addon", "loaded " + (addon_name_.empty() ? path.substr(path.rfind('/') + 1) : addon_name_));
  return true;
}

void Host::unload() {
  if (!handle_) return;
  if (issued_token_) {
    phase_ = phase::freeing;
    call_addon("free_data", [&] { return entries_.get<host::entry_table::free_data>()(); });
    after_callback("free_data");
  }
  close_module();
}

void Host::close_module() {
  bool was_running = phase_ == phase::running || phase_ == phase::freeing;
  issued_token_ = nullptr;
  phase_ = phase::none;
  menu_handlers_.clear();
  element_handler_ = nullptr;
  command_handlers_.clear();
  windows::forget_translator();
  dlclose(handle_);
  handle_ = nullptr;
  step("dlclose");
  if (was_running)
    say("addon",
        "unloaded " + (addon_name_.empty() ? path_.substr(path_.rfind('/') + 1) : addon_name_));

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
  for (auto& b : memory::live(memory::origin::addon))
    problem("leak: " + b.kind + " of " + std::to_string(b.size) + " bytes (allocation " +
            std::to_string(b.serial) + ")");
}

// ---------------------------------------------------------------- requests

void Host::after_callback(const char* what) {
  if (undo_open_) {
    problem(std::string(what) + " returned with the undo step \"" + undo_name_ + "\" open");
    say("undo", "closed by the host: " + undo_name_);
    undo_open_ = false;
  }
}

std::optional<int32_t> Host::menu_command(int16_t list, int16_t item) {
  if (phase_ != phase::running) return std::nullopt;
  auto it = menu_handlers_.find(list);
  if (it == menu_handlers_.end()) return std::nullopt;
  std::string shown = std::to_string(list) + "/" + std::to_string(item);
  for (auto& m : menus_)
    if (m.menu_list == list && item >= 1 && std::size_t(item) + menu_path_items <= m.items.size())
      shown = "\"" + menu_text(m.items[item - 1 + menu_path_items]) + "\" (" + shown + ")";
  say("menu", "chose " + shown);
  host::menu_params_record rec;
  rec.set<host::menu_params::menu_list>(list);
  rec.set<host::menu_params::item_index>(item);
  auto handler = it->second;
  in_callback_ = true;
  auto r = call_addon("menu handler", [&] { return handler(rec.data()); });
  in_callback_ = false;
  after_callback("the menu handler");
  return r;
}

std::optional<int32_t> Host::module_command(host::fourcc command, int32_t version, GSHandle params,
                                            void* result, bool silent) {
  if (phase_ != phase::running) return std::nullopt;
  auto it = command_handlers_.find({command, version});
  if (it == command_handlers_.end()) return std::nullopt;
  auto handler = it->second;
  say("module command", "ran " + fourcc_text(command) + " version " + std::to_string(version));
  in_callback_ = true;
  auto r = call_addon("module command handler", [&] { return handler(params, result, silent); });
  in_callback_ = false;
  after_callback("the module command handler");
  return r;
}

std::optional<int32_t> Host::element_event(const host::notification_record& rec) {
  if (phase_ != phase::running || !element_handler_) return std::nullopt;
  auto handler = element_handler_;
  say("notify", "element event " + std::to_string(rec.get<host::notification::event_code>()) +
                    ", type " +
                    std::to_string(host::read<host::element_header::type>(
                        rec.data() + host::notification::header_offset)));
  in_callback_ = true;
  auto r = call_addon("element event handler", [&] { return handler(rec.data()); });
  in_callback_ = false;
  after_callback("the element event handler");
  return r;
}

bool Host::element_batch(const std::vector<host::notification_record>& records) {
  host::notification_record mark;
  mark.set<host::notification::event_code>(-1);
  if (!element_event(mark)) return false;
  bool all = true;
  for (auto& rec : records) all = element_event(rec).has_value() && all;
  mark.set<host::notification::event_code>(-2);
  return element_event(mark).has_value() && all;
}

int32_t Host::may_change() const {
  return undo_open_ || opts_.changes_outside_undo ? host::no_error : host::err_bad_parameter;
}

// ---------------------------------------------------------------- observation

void Host::say(std::string kind, std::string text) {
  transcript_.push_back({std::move(kind), std::move(text)});
}

bool Host::transcript_contains(std::string_view text) const {
  return std::any_of(transcript_.begin(), transcript_.end(), [&](auto& e) {
    return e.text.find(text) != std::string::npos ||
           (e.kind + ": " + e.text).find(text) != std::string::npos;
  });
}

std::vector<std::string> Host::problems() const {
  auto out = problems_;
  auto bad = memory::bad_releases();
  for (std::size_t i = bad_releases_taken_; i < bad.size(); ++i) out.push_back(bad[i]);
  return out;
}

std::vector<std::string> Host::take_problems() {
  auto out = problems();
  problems_.clear();
  bad_releases_taken_ = memory::bad_releases().size();
  return out;
}

std::vector<std::string> Host::read_strings(int16_t list) const {
  std::vector<std::string> out;
  if (auto* e = resources::find(addon_module_, host::resource_string_list, list))
    for (auto& s : resources::string_items(*e)) out.push_back(cp1252::to_utf8(s));
  return out;
}

// ---------------------------------------------------------------- the operations

// Registration is only taken while register_interface runs.
int32_t Host::op_register_builtin_library() {
  if (phase_ != phase::registering) return host::err_bad_parameter;
  builtin_library_ = true;
  say("library", "built-in library registered");
  return host::no_error;
}

int32_t Host::op_register_menu(int16_t menu_list, int16_t prompt_list, int32_t position,
                               int32_t flags) {
  if (phase_ != phase::registering) return host::err_bad_parameter;
  menu_registration m{
      menu_list, prompt_list, position, flags, read_strings(menu_list), read_strings(prompt_list)};
  std::string shown;
  for (std::size_t i = 0; i < m.items.size(); ++i)
    shown += (i == 0                 ? ""
              : i < menu_path_items  ? " > "
              : i == menu_path_items ? ": "
                                     : " | ") +
             menu_text(m.items[i]);
  say("menu", "added " + std::to_string(menu_list) + (shown.empty() ? "" : ": " + shown));
  menus_.push_back(std::move(m));
  return host::no_error;
}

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

int32_t Host::op_install_menu_handler(int16_t menu_list, host::menu_handler handler) {
  bool registered =
      std::any_of(menus_.begin(), menus_.end(), [&](auto& m) { return m.menu_list == menu_list; });
  if (!handler || !registered) return host::err_bad_parameter;
  menu_handlers_[menu_list] = handler;
  say("handler", "menu " + std::to_string(menu_list));
  return host::no_error;
}

int32_t Host::op_install_element_event_handler(host::element_event_handler handler) {
  element_handler_ = handler;
  say("handler", handler ? "element events" : "element events removed");
  return host::no_error;
}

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

int32_t Host::op_resource_module_activate() {
  int32_t previous = resources::active();
  if (addon_module_) resources::activate(addon_module_);
  return previous;
}

void Host::op_resource_module_restore(int32_t module) { resources::activate(module); }

bool Host::op_resource_get_string(char* buffer, int16_t list, int16_t item) {
  if (!buffer || item < 1) return false;
  auto* e = resources::find_active(host::resource_string_list, list);
  if (!e) return false;
  auto items = resources::string_items(*e);
  if (std::size_t(item) > items.size()) return false;
  const auto& s = items[item - 1];
  std::size_t n = std::min<std::size_t>(s.size(), host::resource_string_max);
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
  return true;
}

int32_t Host::op_undo_open(const char16_t* name) {
  if (undo_open_) return host::err_bad_parameter;
  undo_open_ = true;
  undo_name_ = name ? cp1252::utf16_to_utf8(name) : "";
  say("undo", "open: " + undo_name_);
  return host::no_error;
}

int32_t Host::op_undo_close() {
  if (!undo_open_) return host::err_bad_parameter;
  undo_open_ = false;
  say("undo", "close: " + undo_name_);
  return host::no_error;
}

int32_t Host::op_report_write(const char* text, int32_t) {
  if (!text) return host::err_bad_parameter;
  say("report", cp1252::to_utf8(text));
  return host::no_error;
}

int32_t Host::op_notify_get_transform(void* out) {
  if (!out) return host::err_bad_parameter;
  if (transform_failure_) return transform_failure_;
  if (!transform_) return host::err_bad_parameter;
  std::memcpy(out, transform_->data(), host::transform::size);
  return host::no_error;
}

// No element store yet: every element is unknown.
int32_t Host::op_element_get_links(const void* guid, host::handle* links, int32_t* count) {
  if (links) *links = nullptr;
  if (count) *count = 0;
  if (!guid || !links || !count) return host::err_bad_parameter;
  return host::err_deleted;
}

int32_t Host::family_call(int32_t s, host::fourcc code, void* par1, void* par2, void* par3) {
  auto it = family_handlers_.find({s, code});
  if (it == family_handlers_.end()) return host::err_bad_parameter;
  return it->second(par1, par2, par3);
}

int32_t Host::op_database_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::database_call), code, par1, par2, par3);
}
int32_t Host::op_environment_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::environment_call), code, par1, par2, par3);
}
int32_t Host::op_interface_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::interface_call), code, par1, par2, par3);
}
int32_t Host::op_utility_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::utility_call), code, par1, par2, par3);
}
int32_t Host::op_action_call(host::fourcc code, void* par1, void* par2, void* par3) {
  return family_call(int32_t(host::slot::action_call), code, par1, par2, par3);
}

// Only 'SUSP' (group suspension, no elements) is simulated.
int32_t Host::op_element_tool(host::handle elements, int32_t count, host::fourcc code, void*) {
  if (code == 'SUSP' && !elements && count == 0) return environment::toggle_suspension();
  return host::err_bad_parameter;
}

int32_t Host::op_get_own_file_location(void* location) {
  if (!location) return host::err_bad_parameter;
  const std::string& own = files::own_file();
  if (own.empty() || IOLocationFromPath(location, own.c_str()) != host::no_error) {
    std::memset(location, 0, host::file_location::size);
    return host::err_invalid_location;
  }
  return host::no_error;
}

}  // namespace hostsim
