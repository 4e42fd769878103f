// A host operation table of probe functions: each records what the add-on passed and answers
// what the test chose. The fixture installs it and forgets it afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/records.h"
#include "hostsim/memory.h"

namespace probe {

inline int token_value = 0;
// The address of a variable of our own serves as the token: it is unique in the process, and check
// compares it without reading what it points at.
inline host::module_token const token = &token_value;

struct menu_flag_call {
  host::fourcc code;
  host::menu_item_ref_record ref;
  // Copied before 'GMIF' writes its answer over the same variable, so the record keeps the
  // caller's value.
  int32_t flags;  // as passed in
};

// One call of the process window's codes: its text and number, as the code passes them.
struct progress_call {
  host::fourcc code;
  std::string text;
  int32_t number;
  bool operator==(const progress_call&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const progress_call& c) {
  // Unpacks the code from its highest byte down, so 'CANC' prints as CANC; the closing zero makes
  // it a string for the stream.
  const char name[] = {char(c.code >> 24), char(c.code >> 16), char(c.code >> 8), char(c.code), 0};
  return out << name << "('" << c.text << "', " << c.number << ")";
}

// Holds both sides of the conversation: the answers a test sets beforehand and the calls the
// probes record. Its defaults let the operations succeed, with zero for the answers and empty
// lists.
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
  std::vector<progress_call> progress_calls;
  int32_t cancel_answer = 0;  // what 'CANC' answers
  std::vector<host::fourcc> database_codes;
  std::vector<host::fourcc> action_codes;
  std::vector<int> action_first_bytes;  // the byte the first parameter points at, -1 for none
  std::vector<host::guid> links;        // what element_get_links hands out
  int32_t links_answer = 0;
  // Lets a test make the reported count disagree with the block: two GUIDs and an extra of 1
  // report 3.
  int32_t links_count_extra = 0;  // reported beyond the GUIDs handed out
  std::vector<host::guid> links_asked;
  bool foreign_token = false;
};
inline state s;

// Only notes a wrong token, so the operation still runs; the flag stays set until the next SetUp,
// and TearDown turns it into a failure.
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
  // A chosen error returns before the copy, so the caller's buffer stays untouched.
  if (s.transform_answer) return s.transform_answer;
  std::memcpy(out, s.transform.data(), host::transform::size);
  return 0;
}
inline bool is_progress_code(host::fourcc code) {
  return code == 'IPWD' || code == 'SPRP' || code == 'IPRV' || code == 'CPWD' || code == 'CANC';
}
// The parameters differ by code: 'IPWD' passes a 16-bit number, 'SPRP' and 'IPRV' a 32-bit one,
// and 'IPRV' has it in the first parameter. Reading the wrong width would record a wrong number.
// For 'CPWD' and 'CANC' neither parameter is read.
inline int32_t progress_call_of(host::fourcc code, void* par1, void* par2) {
  progress_call c{code, "", 0};
  if (code == 'IPWD') {
    c.text = static_cast<const char*>(par1);
    c.number = *static_cast<int16_t*>(par2);
  } else if (code == 'SPRP') {
    c.text = static_cast<const char*>(par1);
    c.number = *static_cast<int32_t*>(par2);
  } else if (code == 'IPRV') {
    c.number = *static_cast<int32_t*>(par1);
  }
  s.progress_calls.push_back(c);
  return code == 'CANC' ? s.cancel_answer : 0;
}

inline int32_t interface_call(host::module_token t, host::fourcc code, void* par1, void* par2,
                              void*) {
  check(t);
  // Sorted out first because the record below reads a flag word through par2, which these codes do
  // not carry.
  if (is_progress_code(code)) return progress_call_of(code, par1, par2);
  s.interface_calls.push_back(
      {code, host::menu_item_ref_record(par1), *static_cast<int32_t*>(par2)});
  if (code == 'GMIF') {
    if (s.gmif_answer) return s.gmif_answer;
    *static_cast<int32_t*>(par2) = s.menu_flags;
  }
  return 0;
}
inline int32_t utility_call(host::module_token t, host::fourcc code, void* par1, void* par2,
                            void*) {
  check(t);
  s.utility_codes.push_back(code);
  // Keeps the address, not the contents, so a test can compare it but should not read through it
  // once the caller's record is gone.
  s.utility_record = par1;
  if (s.utility_answer) return s.utility_answer;
  if (code == 'NTOE') *static_cast<int32_t*>(par2) = s.ntoe_type;
  return 0;
}

inline int32_t database_call(host::module_token t, host::fourcc code, void*, void*, void*) {
  check(t);
  s.database_codes.push_back(code);
  return 0;
}
inline int32_t action_call(host::module_token t, host::fourcc code, void* par1, void*, void*) {
  check(t);
  s.action_codes.push_back(code);
  // The byte is read during the call, while the caller's parameter is still alive; -1 cannot be
  // confused with a byte, which lies between 0 and 255.
  s.action_first_bytes.push_back(par1 ? *static_cast<unsigned char*>(par1) : -1);
  return 0;
}
// The list is the host's own block; the caller releases it.
inline int32_t element_get_links(host::module_token t, const void* guid, host::handle* links,
                                 int32_t* count) {
  check(t);
  host::guid asked;
  std::memcpy(asked.bytes.data(), guid, sizeof asked.bytes);
  s.links_asked.push_back(asked);
  *links = nullptr;
  *count = 0;
  // The list and the count are already cleared here, so a failing call hands out no block for the
  // caller to release.
  if (s.links_answer) return s.links_answer;
  hostsim::memory::host_side host;
  const auto size = static_cast<int32_t>(s.links.size() * sizeof(host::guid));
  *links = BMAllocateHandle(size, 0, 0);
  // Both stars are needed: a handle points at a pointer to the block, and the byte offset is added
  // to that inner pointer.
  for (std::size_t i = 0; i < s.links.size(); ++i)
    std::memcpy(**links + i * sizeof(host::guid), s.links[i].bytes.data(), sizeof(host::guid));
  *count = static_cast<int32_t>(s.links.size()) + s.links_count_extra;
  return 0;
}

}  // namespace probe

// Gives each test a fresh table and fresh probe state. Answers have to be set after SetUp, which
// overwrites the whole state.
class host_table_test : public ::testing::Test {
 protected:
  void SetUp() override {
    probe::s = probe::state{};
// The static_cast checks the probe against the slot's declared signature at compile time; after
// the reinterpret_cast to void* a mismatch would go unnoticed until the call.
#define PROBE_PUT(n)                            \
  table_[static_cast<int32_t>(host::slot::n)] = \
      reinterpret_cast<void*>(static_cast<host::fn::n>(&probe::n));
    PROBE_PUT(keep_loaded)
    PROBE_PUT(undo_open)
    PROBE_PUT(undo_close)
    PROBE_PUT(notify_get_transform)
    PROBE_PUT(interface_call)
    PROBE_PUT(utility_call)
    PROBE_PUT(database_call)
    PROBE_PUT(action_call)
    PROBE_PUT(element_get_links)
#undef PROBE_PUT
    install();
  }
  void TearDown() override {
    EXPECT_FALSE(probe::s.foreign_token) << "an operation did not receive the module token";
    // The table is a member of the fixture, so the forwarders have to let go of it before the
    // fixture is destroyed.
    host::reset_table();
  }

  // Takes an operation out of the host, as a host that lacks it.
  void remove(host::slot s) {
    // Empties the slot and imports the table again, so the host appears without the operation from
    // the next call on.
    table_[static_cast<int32_t>(s)] = nullptr;
    install();
  }

 private:
  void install() {
    host::import_table(&table_);
    host::set_token(probe::token);
  }
  // The braces clear the slots, so an operation without a PROBE_PUT line counts as missing.
  host::operation_table table_{};
};
