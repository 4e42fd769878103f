// The simulated host: the operation table, the loader and the host's order of calls, the
// registrations and handlers the add-on leaves with it, and what a user would see.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/lib/memory.h"
#include "host/ops.h"
#include "host/records.h"
#include "hostsim/core/faults.h"

namespace hostsim {

class attribute_tables;
class element_store;

// Something a user would see: kind ("addon", "menu", "undo", "report", ...) and text (UTF-8).
struct transcript_entry {
  std::string kind;
  std::string text;
};

// A processor fault inside the add-on's next callback: the first call of `op` (any operation when
// empty; for a family, only one with `code`) made while a callback runs faults on entry, before
// the host does its work. The host calls the thread's structured-exception translator with
// `fault_code` from inside that call; when the translator returns, or none is set, the fault goes
// on as an unhandled_processor_fault thrown from the call.
struct processor_fault {
  uint32_t fault_code;
  std::string op;
  std::optional<host::fourcc> code;
};

// What a processor fault that no translator took becomes: a value of no exception class.
struct unhandled_processor_fault {
  uint32_t fault_code;
};

struct menu_registration {
  int16_t menu_list;
  int16_t prompt_list;
  int32_t position;
  int32_t flags;
  std::vector<std::string> items;  // UTF-8, as the menu shows them (with the host's codes)
  std::vector<std::string> prompts;
};

struct object_type_registration {
  host::fourcc signature;
  int16_t libpart_resource;
  int32_t a3;
  int16_t string_list;
  int32_t a5, a6, a7, a8;
  int16_t libpart_resource_again;
  bool operator==(const object_type_registration&) const = default;
};

struct module_command_registration {
  host::fourcc command;
  int32_t version;
  bool operator==(const module_command_registration&) const = default;
};

struct options {
  bool call_log = false;
  uint32_t application_code = 0;      // first field of the environment record
  bool changes_outside_undo = false;  // allow model changes without an open undo step
};

class Host {
 public:
  explicit Host(options opts = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The live host, or null. One host lives at a time.
  static Host* current();

  // ---- Hostility (set up before the calls it should affect); the faults live in the one
  // registry of hostsim/core/faults.h.
  // Leaves an operation's slot empty; only before load.
  void make_absent(std::string_view op);
  void inject(fault f);
  void clear_faults();
  // Arms one processor fault (a later call replaces it); it is spent once raised.
  void raise_processor_fault(processor_fault f);
  bool processor_fault_pending() const;
  // Faults armed and never fired.
  std::vector<fault> unfired_faults() const;
  // The host's libraries raise a processor fault inside one of their calls: the transcript
  // tells, the add-on's translator is called, and the fault goes on as an
  // unhandled_processor_fault when the translator returns.
  [[noreturn]] void fault_in_call(uint32_t fault_code, std::string_view call);
  // Whether one of the add-on's callbacks (menu, module command, element event) is running.
  bool in_callback() const { return in_callback_; }
  // Handler of one code of a four-character-code family (database_call ... action_call).
  using family_handler = std::function<int32_t(void* par1, void* par2, void* par3)>;
  void set_family_handler(std::string_view family, host::fourcc code, family_handler handler);
  void set_call_log(bool on) { faults::set_call_log(on); }
  void set_application_code(uint32_t code) { opts_.application_code = code; }
  void set_changes_outside_undo(bool on) { opts_.changes_outside_undo = on; }

  // ---- Loading
  // dlopen, table exchange, check_environment, register_interface, initialize. False (with
  // load_error()) when the library cannot be loaded or the add-on declines or fails.
  bool load(const std::string& path);
  // free_data, dlclose, then the leak check.
  void unload();
  bool loaded() const { return handle_ != nullptr; }
  const std::string& load_error() const { return load_error_; }
  // The host's calls into the add-on in order, with their answers ("initialize -> 0").
  const std::vector<std::string>& protocol() const { return protocol_; }
  const host::environment_record& environment() const { return environment_; }
  const std::string& addon_name() const { return addon_name_; }
  const std::string& addon_description() const { return addon_description_; }
  // The resource module the add-on registered while its library loaded (0: none).
  int32_t addon_resource_module() const { return addon_module_; }

  // ---- Registrations and handlers
  bool builtin_library_registered() const { return builtin_library_; }
  const std::vector<menu_registration>& menus() const { return menus_; }
  const std::vector<object_type_registration>& object_types() const { return object_types_; }
  const std::vector<module_command_registration>& module_commands() const {
    return module_commands_;
  }
  bool has_menu_handler(int16_t menu_list) const { return menu_handlers_.count(menu_list) > 0; }
  bool has_element_event_handler() const { return element_handler_ != nullptr; }
  bool has_module_command_handler(host::fourcc command, int32_t version) const {
    return command_handlers_.count({command, version}) > 0;
  }
  bool keep_loaded() const { return keep_loaded_; }

  // ---- Requests. Nothing when the host cannot deliver (not loaded, no handler) or when the
  // add-on let an exception escape (recorded as a problem).
  std::optional<int32_t> menu_command(int16_t menu_list, int16_t item);
  std::optional<int32_t> module_command(host::fourcc command, int32_t version, HostHandle params,
                                        void* result, bool silent);
  std::optional<int32_t> element_event(const host::notification_record& rec);
  // -1, the records, -2; false when a record could not be delivered.
  bool element_batch(const std::vector<host::notification_record>& records);

  // What notify_get_transform answers.
  void set_transform(const host::transform_record& t) {
    transform_ = t;
    transform_failure_ = 0;
  }
  void set_transform_failure(int32_t code) { transform_failure_ = code; }
  void clear_transform() {
    transform_.reset();
    transform_failure_ = 0;
  }

  // ---- The element store: the project's elements, defaults, selection and databases.
  element_store& elements();
  // The named operation (a four-character code's text for the families) succeeds but hands its
  // list out `bytes` shorter than its count says: every call, or only the nth from now.
  void short_answer(std::string op, int32_t bytes, uint64_t nth = 0);

  // ---- The attribute tables: the project's pens, layers, line types, fills ... by type.
  attribute_tables& attributes();

  // ---- Undo
  bool undo_step_open() const { return undo_open_; }
  // 0 when the model may change now, else the refusal code.
  int32_t may_change() const;

  // ---- Observation
  const std::deque<transcript_entry>& transcript() const { return transcript_; }
  bool transcript_contains(std::string_view text) const;
  // The host's libraries (the dialog manager) add what they show.
  void add_to_transcript(std::string kind, std::string text) {
    say(std::move(kind), std::move(text));
  }
  // Every call of the add-on, slots and library functions, in call order.
  const std::vector<call_entry>& calls() const { return faults::calls(); }
  // Leaks and bad releases, add-on protocol violations, escaped exceptions. Empty when sound.
  std::vector<std::string> problems() const;
  // The problems so far, forgotten afterwards: for tests that provoke them on purpose.
  std::vector<std::string> take_problems();
  // A problem found by one of the host's parts outside this class (an unscripted dialog).
  void report_problem(std::string text) { problem(std::move(text)); }
  const host::operation_table& table() const { return table_; }
  // The token handed to initialize; null before initialize and after free_data.
  host::module_token token() const { return issued_token_; }

 private:
  friend struct dispatcher;

  // The operations, one per entry of host/ops.def (token not included).
#define HOST_REG_OP(s, n, k, p, a) HOST_RET_##k op_##n p;
#define HOST_OP(s, n, k, p, a) HOST_RET_##k op_##n p;
#include "host/ops.def"
#undef HOST_REG_OP
#undef HOST_OP

  enum class phase { none, checking, registering, initializing, running, freeing };

  void say(std::string kind, std::string text);
  void problem(std::string text) { problems_.push_back(std::move(text)); }
  void step(std::string text) { protocol_.push_back(std::move(text)); }
  std::optional<int32_t> call_addon(const char* what, const std::function<int32_t()>& f);
  void after_callback(const char* what);
  // The steps of load, in order; a failed step leaves load_error() and the module closed.
  void forget_registrations();
  bool open_library(const std::string& path);
  bool exchange_tables();
  bool check_environment();
  bool register_interface();
  bool initialize();
  bool refuse_load(std::string why);
  void close_module();
  void check_what_the_addon_left();
  // The add-on's name as the transcript shows it: its own, else its file's.
  std::string shown_name() const;
  static void reset_libraries();
  int32_t family_call(int32_t slot, host::fourcc code, void* par1, void* par2, void* par3);
  int32_t project_links(const host::guid& element, host::handle* links, int32_t* count);
  std::vector<std::string> read_strings(int16_t list) const;

  options opts_;
  host::operation_table table_{};
  void* handle_ = nullptr;
  std::string path_;
  std::string load_error_;
  std::vector<std::string> protocol_;
  host::entry_table_record entries_;
  host::environment_record environment_;
  std::string addon_name_, addon_description_;
  int32_t addon_module_ = 0;
  phase phase_ = phase::none;
  char token_cell_ = 0;
  host::module_token issued_token_ = nullptr;

  bool builtin_library_ = false;
  std::vector<menu_registration> menus_;
  std::vector<object_type_registration> object_types_;
  std::vector<module_command_registration> module_commands_;
  std::map<int16_t, host::menu_handler> menu_handlers_;
  host::element_event_handler element_handler_ = nullptr;
  std::map<std::pair<host::fourcc, int32_t>, host::module_command_handler> command_handlers_;
  bool keep_loaded_ = false;

  bool in_callback_ = false;
  std::map<std::pair<int32_t, host::fourcc>, family_handler> family_handlers_;

  std::optional<host::transform_record> transform_;
  int32_t transform_failure_ = 0;
  bool undo_open_ = false;
  std::string undo_name_;

  std::unique_ptr<element_store> elements_;

  std::unique_ptr<attribute_tables> attributes_;

  // Grows by every relation and 3D read: kept in blocks, so a long run never copies it whole.
  std::deque<transcript_entry> transcript_;
  std::vector<std::string> problems_;
  std::size_t bad_releases_taken_ = 0;
};

}  // namespace hostsim
