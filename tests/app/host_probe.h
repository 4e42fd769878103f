// A host operation table of probe functions: each records what the add-on passed and answers
// what the test chose. The fixture installs it and forgets it afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/forwarders.h"
#include "host/records.h"

namespace probe {

inline int token_value = 0;
inline host::module_token const token = &token_value;

struct menu_flag_call {
  host::fourcc code;
  host::menu_item_ref_record ref;
  int32_t flags;  // as passed in
};

struct state {
  int keep_loaded = 0;
  std::vector<std::u16string> undo_opens;
  int32_t undo_open_answer = 0;
  int undo_closes = 0;
  int32_t transform_answer = 0;
  host::transform_record transform;
  std::vector<menu_flag_call> interface_calls;
  int32_t menu_flags = 0;  // what 'GMIF' reads
  int32_t gmif_answer = 0;
  std::vector<host::fourcc> utility_codes;
  const void* utility_record = nullptr;
  int32_t ntoe_type = 0;
  int32_t utility_answer = 0;
  bool foreign_token = false;
};
inline state s;

inline void check(host::module_token t) {
  if (t != token) s.foreign_token = true;
}

inline void keep_loaded(host::module_token t, bool) {
  check(t);
  ++s.keep_loaded;
}
inline int32_t undo_open(host::module_token t, const char16_t* name) {
  check(t);
  s.undo_opens.emplace_back(name);
  return s.undo_open_answer;
}
inline int32_t undo_close(host::module_token t) {
  check(t);
  ++s.undo_closes;
  return 0;
}
inline int32_t notify_get_transform(host::module_token t, void* out) {
  check(t);
  if (s.transform_answer) return s.transform_answer;
  std::memcpy(out, s.transform.data(), host::transform::size);
  return 0;
}
inline int32_t interface_call(host::module_token t, host::fourcc code, void* par1, void* par2, void*) {
  check(t);
  s.interface_calls.push_back({code, host::menu_item_ref_record(par1), *static_cast<int32_t*>(par2)});
  if (code == 'GMIF') {
    if (s.gmif_answer) return s.gmif_answer;
    *static_cast<int32_t*>(par2) = s.menu_flags;
  }
  return 0;
}
inline int32_t utility_call(host::module_token t, host::fourcc code, void* par1, void* par2, void*) {
  check(t);
  s.utility_codes.push_back(code);
  s.utility_record = par1;
  if (s.utility_answer) return s.utility_answer;
  if (code == 'NTOE') *static_cast<int32_t*>(par2) = s.ntoe_type;
  return 0;
}

}  // namespace probe

class host_table_test : public ::testing::Test {
 protected:
  void SetUp() override {
    probe::s = probe::state{};
#define PROBE_PUT(n) \
  table_[static_cast<int32_t>(host::slot::n)] = reinterpret_cast<void*>(static_cast<host::fn::n>(&probe::n));
    PROBE_PUT(keep_loaded)
    PROBE_PUT(undo_open)
    PROBE_PUT(undo_close)
    PROBE_PUT(notify_get_transform)
    PROBE_PUT(interface_call)
    PROBE_PUT(utility_call)
#undef PROBE_PUT
    install();
  }
  void TearDown() override {
    EXPECT_FALSE(probe::s.foreign_token) << "an operation did not receive the module token";
    host::reset_table();
  }

  // Takes an operation out of the host, as a host that lacks it.
  void remove(host::slot s) {
    table_[static_cast<int32_t>(s)] = nullptr;
    install();
  }

 private:
  void install() {
    host::import_table(&table_);
    host::set_token(probe::token);
  }
  host::operation_table table_{};
};
