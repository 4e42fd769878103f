// Shared by the dialog tests: a fresh simulated dialog manager, a host table whose resource
// operations answer the add-on's name, and a dialog that writes down every handler call.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/dialog.h"
#include "framework/app/tab_page.h"
#include "host/forwarders.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/faults.h"
#include "hostsim/system/gdi.h"

namespace dialog_probe {

// Only its address is used, as the module token given to the host layer; the value is not read
// here.
inline int token_value = 0;
// Handed out by each activation, so that a restore can be recognised by the number it passes back.
constexpr int32_t previous_module = 7;

// The probe functions go into the operation table as plain function pointers and can carry no
// object with them, so what they record has to live in a global. SetUp replaces it with a fresh
// one for each test.
struct state {
  int depth = 0;  // resource module activations not yet restored
  std::vector<int32_t> restored;
  // One entry for each attempt to read a string, with the nesting depth at that moment.
  std::vector<int> depth_at_read;
  bool name_readable = true;
};
inline state s;

inline int32_t resource_module_activate(host::module_token) {
  ++s.depth;
  return previous_module;
}
// Lowers the depth without checking for a matching activation; an unbalanced pair shows up in
// TearDown as a depth other than 0.
inline void resource_module_restore(host::module_token, int32_t module) {
  --s.depth;
  s.restored.push_back(module);
}
inline bool resource_get_string(host::module_token, char* buffer, int16_t list, int16_t item) {
  // Noted before the checks, so that refused reads are counted too.
  s.depth_at_read.push_back(s.depth);
  // Only item 1 of list 32000 exists. On refusal the buffer is left untouched and the result is
  // false.
  if (!s.name_readable || list != 32000 || item != 1) return false;
  std::strcpy(buffer, "Veltrane Coverings");
  return true;
}

}  // namespace dialog_probe

class dialog_test : public ::testing::Test {
 protected:
  void SetUp() override {
    hostsim::dg::reset();
    hostsim::faults::reset();
    hostsim::gdi::reset();
    dialog_probe::s = dialog_probe::state{};
// The static_cast makes the compiler check that the probe's signature fits the slot's type. The
// reinterpret_cast after it discards that type, so without the first cast a mismatch would go
// unnoticed until the call.
#define PROBE_PUT(n)                            \
  table_[static_cast<int32_t>(host::slot::n)] = \
      reinterpret_cast<void*>(static_cast<host::fn::n>(&dialog_probe::n));
    PROBE_PUT(resource_module_activate)
    PROBE_PUT(resource_module_restore)
    PROBE_PUT(resource_get_string)
#undef PROBE_PUT
    host::import_table(&table_);
    host::set_token(&dialog_probe::token_value);
  }
  void TearDown() override {
    // Checked before anything is reset. A depth above 0 means that some code returned without
    // restoring the module it had replaced.
    EXPECT_EQ(dialog_probe::s.depth, 0) << "a resource module was left active";
    host::reset_table();
    hostsim::dg::reset();
    hostsim::faults::reset();
    hostsim::gdi::reset();
  }

  // The calls of the dialog manager whose text starts with the prefix.
  static std::vector<std::string> calls_of(const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix DGGrowItem finds "DGGrowItem 1 1 5 5" but not "DGMoveGrowItem 1 1 5 5".
    for (const auto& c : hostsim::dg::calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

 private:
  // A member, so that the table stays alive from SetUp until TearDown has reset the host's table.
  host::operation_table table_{};
};

// Every handler call as text, such as "main.on_message_9(5,true)", over a dialog class.
template <class Base>
class logging_dialog : public Base {
 public:
  // The arguments after the log go to the base class in the given order. The log is not owned: it
  // may be null, which switches logging off, and otherwise it must outlive the dialog.
  template <class... A>
  logging_dialog(std::string label, std::vector<std::string>* log, A... base_args)
      : Base(base_args...), label_(std::move(label)), log_(log) {}
  // Runs before the members are destroyed, so the label and the log pointer can still be used.
  ~logging_dialog() override { note("destroyed"); }

  std::string name() const override { return label_; }

  // What the handlers that answer a value answer.
  int16_t answer = 7;
  // Answered by on_message_11 alone, the one handler here that returns a bool.
  bool bool_answer = true;
  // The dialog id seen by on_init and create_items.
  int16_t id_at_init = 0, id_at_create = 0;

  void on_message_14(bool f) override { note("on_message_14", f); }
  void on_message_6(int16_t i, int64_t d) override { note("on_message_6", i, d); }
  // The comma operator writes the log line first and then yields the answer; the other handlers
  // with a result work the same way.
  int16_t on_click(int16_t i, int64_t d) override { return note("on_click", i, d), answer; }
  void on_close(int16_t i) override { note("on_close", i); }
  void on_message_5(int16_t i, int64_t d) override { note("on_message_5", i, d); }
  int16_t on_message_17(int16_t i, int64_t d) override {
    return note("on_message_17", i, d), answer;
  }
  int16_t on_message_10(int16_t i, int64_t d) override {
    return note("on_message_10", i, d), answer;
  }
  void on_message_9(int16_t i, bool f) override { note("on_message_9", i, f); }
  void on_message_12(uint16_t a, uint16_t b) override { note("on_message_12", a, b); }
  bool on_message_11(int64_t d) override { return note("on_message_11", d), bool_answer; }
  void create_items(int64_t d) override {
    // Written with this-> because Base is a template parameter, and the compiler does not look for
    // an unqualified name in such a base.
    id_at_create = this->get_dialog_id();
    note("create_items", d);
  }
  int16_t on_message_21(int16_t i, int64_t d) override {
    return note("on_message_21", i, d), answer;
  }
  void on_init(int64_t d) override {
    // Taken when the handler runs, so a test can tell whether the id was assigned before
    // initialisation or only later.
    id_at_init = this->get_dialog_id();
    note("on_init", d);
  }
  int16_t on_message_8(int16_t i, int64_t d) override { return note("on_message_8", i, d), answer; }
  int16_t on_message_0() override { return note("on_message_0"), answer; }
  void on_message_27(int16_t i, int64_t d) override { note("on_message_27", i, d); }
  void on_message_15(int64_t d) override { note("on_message_15", d); }
  void on_message_7(int16_t i) override { note("on_message_7", i); }
  void on_message_16(int16_t i, int64_t d) override { note("on_message_16", i, d); }
  int16_t on_message_16383(int16_t i, int64_t d) override {
    return note("on_message_16383", i, d), answer;
  }

 protected:
  template <class... A>
  void note(const char* op, A... args) {
    if (!log_) return;
    std::ostringstream out;
    out << label_ << "." << op << "(";
    // The fold below works from left to right and puts a comma before each argument except the
    // first. Without arguments it prints nothing, which gives "d.on_message_0()".
    bool first = true;
    ((out << (first ? "" : ",") << as_text(args), first = false), ...);
    out << ")";
    log_->push_back(out.str());
  }

 private:
  // For a bool this overload is preferred to the template, which would print 1 or 0. Integers take
  // the template; a uint16_t is widened first, so 65535 does not turn negative.
  static std::string as_text(bool b) { return b ? "true" : "false"; }
  template <class T>
  static std::string as_text(T v) {
    return std::to_string(v);
  }

  std::string label_;
  std::vector<std::string>* log_;
};

class log_dialog : public logging_dialog<Archi_frame::Archi_dialog> {
 public:
  // Defaults to resource 0 and not embedded. The using-declaration makes set_dialog_id public, so
  // tests can assign an id without opening a dialog.
  log_dialog(std::string label, std::vector<std::string>* log, int16_t resource_id = 0,
             bool embedded = false)
      : logging_dialog(std::move(label), log, resource_id, embedded) {}
  using Archi_dialog::set_dialog_id;
};

// A page of a tab control of the test's own.
class test_page : public logging_dialog<Archi_frame::Archi_tabpage> {
 public:
  // Here the tab control and the index come before the resource id, while the base class expects
  // the resource id first; the call below puts them in that order.
  test_page(std::string label, std::vector<std::string>* log, int16_t tab_control, int16_t index,
            int16_t resource_id = 0)
      : logging_dialog(std::move(label), log, resource_id, tab_control, index) {}
  using Archi_dialog::set_dialog_id;
};
