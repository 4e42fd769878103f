// A placed object whose memo can be neither filled from what it holds nor read from the host is
// not written: every write answers false and the host receives nothing.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "framework/library/object.h"
#include "placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;

// Runs one test body over a table of object writes, each wrapped in a lambda of the same
// signature, so a further write is covered by adding a row. For each row the host's memo read is
// made to fail, and the write must answer false without reaching the host's write calls.
struct object_write {
  const char* name;
  std::function<bool(Archi_object&, Archi_plan&)> run;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const object_write& w, std::ostream* out) { *out << w.name; }

const object_write writes[] = {
    {"store", [](Archi_object& o, Archi_plan&) { return o.store(nullptr, nullptr); }},
    {"create_record", [](Archi_object& o, Archi_plan& p) { return o.create_record(&p); }},
    {"change_full", [](Archi_object& o, Archi_plan& p) { return o.change_full(&p); }},
    {"store_as_tool_defaults",
     [](Archi_object& o, Archi_plan& p) { return o.store_as_tool_defaults(&p); }},
    {"store_as_part_defaults",
     [](Archi_object& o, Archi_plan&) { return o.store_as_part_defaults(true); }}};

class objects : public placed_part_fixture, public ::testing::WithParamInterface<object_write> {};

TEST_P(objects, a_memo_that_can_be_neither_filled_nor_read_writes_nothing) {
  Archi_object o(seed_object().record, &plan_, nullptr);
  // The object must start unloaded; with its memo already present, a write would not depend on the
  // failing read.
  ASSERT_FALSE(o.loaded());
  host().inject({"element_get_memo", std::nullopt, 0, host::err_generic});
  mark_calls();
  EXPECT_FALSE(GetParam().run(o, plan_));
  for (const char* op : {"element_create", "element_change", "element_change_several",
                         "element_change_defaults", "libpart_update_section"})
    EXPECT_EQ(calls_of(op), 0) << op;
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(failure_answers, objects, ::testing::ValuesIn(writes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
