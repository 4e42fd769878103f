// The add-on protocol end to end: the module itself, its entry table, wrappers and forwarders.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <array>
#include <cstring>

#include "Src/module/exports.h"
#include "framework/app/application.h"
#include "host/forwarders.h"
#include "host/records.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace et = host::entry_table;

// The module opened by the test itself, no host in between.
class raw_module : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves the module's undefined functions at once, so a missing one fails the open
    // here and not at some later call. RTLD_LOCAL keeps its symbols out of the lookups of
    // libraries loaded afterwards.
    handle = dlopen(testkit::addon_module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    get = reinterpret_cast<int (*)(void*)>(dlsym(handle, "GetExportedFuncAddrs"));
    set = reinterpret_cast<int (*)(const void*)>(dlsym(handle, "SetImportedFuncAddrs"));
    ASSERT_NE(get, nullptr);
    ASSERT_NE(set, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp failed, so the handle may still be null.
    if (handle) dlclose(handle);
  }
  void* handle = nullptr;
  int (*get)(void*) = nullptr;
  int (*set)(const void*) = nullptr;
};

TEST_F(raw_module, exports_only_the_two_protocol_functions) {
  // One sample of each kind that must stay hidden: a callback of the add-on, a forwarder, and a
  // C++ function under its mangled name.
  EXPECT_EQ(dlsym(handle, "check_environment"), nullptr);
  EXPECT_EQ(dlsym(handle, "host_undo_open"), nullptr);
  EXPECT_EQ(dlsym(handle, "_ZN4host12import_tableEPKv"), nullptr);
}

TEST_F(raw_module, entry_table_is_zeroed_then_filled) {
  std::array<unsigned char, et::size> rec;
  // Starts from a non-zero pattern, so a byte the call left untouched shows up as 0xAA where 0 is
  // expected.
  rec.fill(0xAA);
  ASSERT_EQ(get(rec.data()), 0);
  EXPECT_EQ(host::read<et::version>(rec.data()), 0xE0001u);
  EXPECT_EQ(host::read<et::host_version>(rec.data()), 14000u);
  EXPECT_NE(host::read<et::check_environment>(rec.data()), nullptr);
  EXPECT_NE(host::read<et::register_interface>(rec.data()), nullptr);
  EXPECT_NE(host::read<et::initialize>(rec.data()), nullptr);
  EXPECT_NE(host::read<et::free_data>(rec.data()), nullptr);
  for (std::size_t i = 0; i < et::size; ++i) {
    // Bytes 0 to 3 and 8 to 43 carry fields. Bytes 4 to 7, and those from 44 to the end, must read
    // 0.
    bool field = i < 4 || (i >= 8 && i < 44);
    if (!field) {
      EXPECT_EQ(rec[i], 0) << "byte " << i;
    }
  }
}

TEST_F(raw_module, wrappers_refuse_until_the_table_is_imported) {
  host::entry_table_record rec;
  ASSERT_EQ(get(rec.data()), 0);
  host::environment_record env;
  // The entry table can be fetched before anything is imported, and its wrappers can then be
  // called. They refuse in their own ways: the environment check with 0, the others with an error
  // code.
  EXPECT_EQ(rec.get<et::check_environment>()(env.data()), 0);
  EXPECT_EQ(rec.get<et::register_interface>()(), host::err_generic);
  EXPECT_EQ(rec.get<et::initialize>()(&env), host::err_generic);
  EXPECT_EQ(rec.get<et::free_data>()(), host::err_generic);

  // A table of null slots is enough: having imported one is what opens the wrappers, not what it
  // holds.
  host::operation_table empty{};
  ASSERT_EQ(set(empty.data()), 0);
  EXPECT_EQ(rec.get<et::check_environment>()(env.data()), 2);  // now the add-on's own answer
}

// The same wrappers and forwarders as linked into this test, against a table of probes.
std::vector<std::pair<int32_t, host::module_token>> g_seen;

// This operation has no token parameter, so a null stands in the pair, and the list number tells
// the call apart.
int32_t probe_register_menu(int16_t list, int16_t, int32_t, int32_t) {
  g_seen.push_back({list, nullptr});
  return 0;
}
void probe_keep_loaded(host::module_token token, bool) { g_seen.push_back({22, token}); }
// The 7 is an arbitrary answer that the test expects back from host_undo_close, showing that the
// forwarder returns what the slot returned.
int32_t probe_undo_close(host::module_token token) {
  g_seen.push_back({31, token});
  return 7;
}

class forwarders_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts without an imported table, whatever ran earlier in this process. Only the three slots
    // set below are filled; the rest stay null, which the empty-slot test relies on.
    host::reset_table();
    g_seen.clear();
    table[int32_t(host::slot::register_menu)] = reinterpret_cast<void*>(&probe_register_menu);
    table[int32_t(host::slot::keep_loaded)] = reinterpret_cast<void*>(&probe_keep_loaded);
    table[int32_t(host::slot::undo_close)] = reinterpret_cast<void*>(&probe_undo_close);
    ASSERT_EQ(GetExportedFuncAddrs(entries.data()), 0);
    ASSERT_EQ(SetImportedFuncAddrs(table.data()), 0);
  }
  void TearDown() override {
    // The linked start-up registered its tasks with this program's application.
    auto& app = Archi_frame::the_application();
    // Takes the front task until none is left, because each removal changes the list being read. A
    // task leaves the application before it is deleted, so the list holds no dangling pointer.
    while (!app.tasks().empty()) {
      Archi_frame::Archi_task* task = app.tasks().front();
      app.remove_task(task);
      delete task;
    }
    host::reset_table();
  }
  host::operation_table table{};
  host::entry_table_record entries;
  // Only its address matters: it serves as a token that no other object shares.
  char token_cell = 0;
};

TEST_F(forwarders_test, the_token_reaches_slots_from_22_until_free_data) {
  // Its last call, the module-command handler's installation, finds no operation here.
  ASSERT_EQ(entries.get<et::initialize>()(&token_cell), host::err_no_operation);
  // The first pair expected below, 22 with the token, was recorded before this call, by initialize
  // itself. It also shows that the token was kept although initialize ended in an error.
  host_register_menu(32500, 32501, 0, 0);
  host_keep_loaded(true);
  EXPECT_EQ(host_undo_close(), 7);
  ASSERT_EQ(entries.get<et::free_data>()(), 0);
  // The table is still imported, so the probe is reached again, but free_data has cleared the
  // token and null arrives.
  host_keep_loaded(true);
  EXPECT_THAT(g_seen, ElementsAre(std::pair<int32_t, host::module_token>{22, &token_cell},
                                  std::pair<int32_t, host::module_token>{32500, nullptr},
                                  std::pair<int32_t, host::module_token>{22, &token_cell},
                                  std::pair<int32_t, host::module_token>{31, &token_cell},
                                  std::pair<int32_t, host::module_token>{22, nullptr}));
}

TEST_F(forwarders_test, empty_slots_answer_by_kind) {
  // The text must survive the call below: an empty slot answers false and leaves the caller's
  // buffer as it was.
  char buffer[8] = "same";
  EXPECT_EQ(host_undo_open(u"Step"), host::err_no_operation);          // code
  EXPECT_EQ(host_register_builtin_library(), host::err_no_operation);  // registration code
  EXPECT_FALSE(host_resource_get_string(buffer, 32000, 1));            // bool
  EXPECT_STREQ(buffer, "same");
  EXPECT_EQ(host_resource_module_activate(), 0);  // value
  host_resource_module_restore(3);                // void: nothing to see, nothing crashes
  EXPECT_EQ(host_database_call('ELEM', nullptr, nullptr, nullptr), host::err_no_operation);
}

}  // namespace
