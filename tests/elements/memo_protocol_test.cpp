// The memo protocol through a test-local class with a gable memo over the simulated store, and
// the gable memo's reader and writer.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "element_support.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
using namespace element_support;
namespace eh = host::element_header;
namespace em = host::element_memo;

// The part is keyed by the offset of the memo's gable field and holds n records back to back, all
// bytes equal to fill.
hostsim::memo_parts gables_of(std::size_t n, unsigned char fill) {
  hostsim::memo_parts parts;
  parts[em::gables::offset] = std::vector<unsigned char>(n * host::gable::size, fill);
  return parts;
}

host::gable_record gable(unsigned char fill) {
  host::gable_record g;
  std::memset(g.data(), fill, host::gable::size);
  return g;
}

class memo_protocol_test : public testkit::element_fixture {
 protected:
  // The log is switched on after the base has set up the host; calls() counts from it, so without
  // it the expected call counts could not be met.
  void SetUp() override {
    element_fixture::SetUp();
    host().set_call_log(true);
  }
  // A wrapper of an element stored with n gables.
  std::unique_ptr<gabled_element> stored(std::size_t n) {
    // The wrapper gets only the record, not the gables, so they stay in the simulated store until
    // a load fetches them.
    const auto& e = seed(2, {}, gables_of(n, 0x33));
    return std::make_unique<gabled_element>(e.record, &plan_);
  }
  // Only the type is set, with no guid or index, so the protocol treats the element as new and
  // loads it without asking the host.
  std::unique_ptr<gabled_element> fresh() {
    host::element_record r;
    r.set<eh::type>(2);
    return std::make_unique<gabled_element>(r, &plan_);
  }
  // Calls of the operation table so far (library calls left out).
  std::size_t calls() {
    const auto& log = host().calls();
    return std::count_if(log.begin(), log.end(), [](const auto& c) { return c.slot != 0; });
  }
  Archi_plan plan_{nullptr, 0, true};
};

// The helpers are protected in the base, and the lambdas in the case table are not members, so
// this class passes them on publicly.
class memo_protocol_cases : public memo_protocol_test {
 public:
  std::unique_ptr<gabled_element> stored_one(std::size_t n) { return stored(n); }
  std::unique_ptr<gabled_element> fresh_one() { return fresh(); }
  hostsim::Host& the_host() { return host(); }
};

struct protocol_case {
  const char* label;
  std::function<std::unique_ptr<gabled_element>(class memo_protocol_cases&)> make;
  std::function<bool(gabled_element&)> act;
  bool answer;
  bool loaded_after;
  int host_calls;  // -1: not counted
  // This counts the gables held by the wrapper, not those in the store. An element merely flagged
  // as loaded therefore has 0 while the store holds 2.
  std::size_t gables_after;
};

TEST_F(memo_protocol_cases, load_reload_read_and_fill) {
  const protocol_case cases[] = {
      {"a_loaded_element_asks_nothing",
       [](auto& t) {
         auto e = t.stored_one(2);
         // The flag is set without reading anything, so a load that ignored it would show up as
         // host calls and two gables.
         e->set_loaded(true);
         return e;
       },
       [](gabled_element& e) { return e.memo_load(); }, true, true, 0, 0},
      {"a_stored_element_loads_from_the_host", [](auto& t) { return t.stored_one(2); },
       [](gabled_element& e) { return e.memo_load(); }, true, true, 2, 2},
      {"a_new_element_is_loaded_at_once_with_no_gables", [](auto& t) { return t.fresh_one(); },
       [](gabled_element& e) { return e.memo_load(); }, true, true, 0, 0},
      {"a_stored_element_whose_memo_cannot_be_fetched_ends_unloaded",
       [](auto& t) {
         auto e = t.stored_one(2);
         e->set_loaded(true);
         // The flag starts true and must end false: a failed read takes back the loaded state. The
         // failing fetch is the one call counted, against two for a read that works.
         t.the_host().inject({"element_get_memo", std::nullopt, 1, host::err_generic});
         return e;
       },
       [](gabled_element& e) { return e.memo_read(); }, false, false, 1, 0},
      {"reload_of_a_stored_element_always_reads",
       [](auto& t) {
         auto e = t.stored_one(1);
         // Unlike memo_load, memo_reload goes to the host in spite of this flag, hence two calls
         // and one gable.
         e->set_loaded(true);
         return e;
       },
       [](gabled_element& e) { return e.memo_reload(); }, true, true, 2, 1},
      {"reload_of_a_new_element_takes_the_test", [](auto& t) { return t.fresh_one(); },
       [](gabled_element& e) { return e.memo_reload(); }, true, true, 0, 0},
      {"read_of_a_new_element_is_its_load", [](auto& t) { return t.fresh_one(); },
       [](gabled_element& e) { return e.memo_read(); }, true, true, 0, 0},
  };
  for (const protocol_case& c : cases) {
    SCOPED_TRACE(c.label);
    auto e = c.make(*this);
    // The count is taken after make, so calls made while preparing the element are not charged to
    // the operation.
    const std::size_t before = calls();
    EXPECT_EQ(c.act(*e), c.answer);
    EXPECT_EQ(e->loaded(), c.loaded_after);
    if (c.host_calls >= 0) {
      EXPECT_EQ(int(calls() - before), c.host_calls);
    }
    EXPECT_EQ(e->gables().size(), c.gables_after);
    // The rows share one host, so an injected error left over from one must not reach the next.
    host().clear_faults();
  }
}

TEST_F(memo_protocol_test, fill_with_a_failing_load_leaves_the_memo_untouched) {
  auto e = stored(1);
  host().inject({"element_get_memo", std::nullopt, 1, host::err_generic});
  host::element_memo_record memo;
  // The marker shows when the memo is zeroed: it must survive the failed load and be gone after
  // the successful one.
  memo.data()[200] = 0x42;
  const host::element_memo_record before = memo;
  EXPECT_FALSE(e->memo_fill(memo));
  EXPECT_EQ(memo, before);

  ASSERT_TRUE(e->memo_fill(memo)) << "the load works the second time";
  EXPECT_EQ(memo.data()[200], 0) << "zeroed first";
  EXPECT_EQ(BMGetHandleSize(memo.get<em::gables>()), int32_t(host::gable::size));
  // The filled memo's handles belong to the caller, so the test disposes of them.
  host_dispose_element_memo(memo.data());
}

TEST_F(memo_protocol_test, create_takes_the_hosts_index_and_guid_into_the_record_copy) {
  auto e = fresh();
  e->gables() = {gable(1), gable(2)};
  ASSERT_TRUE(e->create(&plan_));
  EXPECT_EQ(e->get_index(), 1);
  // The header kept by the base and the class's own record copy are separate, so create has to
  // update both.
  EXPECT_EQ(e->record().get<eh::index>(), 1);
  EXPECT_EQ(e->record().get<eh::guid>(), e->get_guid());
  const auto* stored = store().find(e->get_guid());
  EXPECT_EQ(stored->memo.at(em::gables::offset).size(), 2 * host::gable::size);
  // The first byte of the second record is 2, which shows that both gables were stored in order.
  EXPECT_EQ(stored->memo.at(em::gables::offset)[host::gable::size], 2);
}

TEST_F(memo_protocol_test, store_and_create_fall_back_to_the_hosts_memo_when_the_fill_fails) {
  auto e = stored(1);
  // Loading first means that the fill needs no fetch, so the failing allocation hits the gable
  // writer and not the load.
  ASSERT_TRUE(e->memo_load());
  e->gables() = {gable(7), gable(7), gable(7)};
  hostsim::memory::fail_allocation(1);  // the gable writer's handle
  ASSERT_TRUE(e->store(nullptr, nullptr));
  // The store succeeds, yet the three edited gables are lost: the host still has its single record
  // of 0x33 bytes.
  EXPECT_EQ(store().find(e->get_guid())->memo.at(em::gables::offset),
            std::vector<unsigned char>(host::gable::size, 0x33))
      << "the host's own memo went back";

  auto f = fresh();
  f->gables() = {gable(9)};
  hostsim::memory::fail_allocation(1);
  ASSERT_TRUE(f->create(&plan_)) << "a new element's host memo is the empty one";
  EXPECT_TRUE(store().find(f->get_guid())->memo.empty());

  auto g = stored(1);
  // This error has to outlast one call, because the unloaded element fetches the memo for the fill
  // and then again for the fallback.
  host().inject({"element_get_memo", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(g->store(nullptr, nullptr)) << "neither way gives a memo";
}

TEST_F(memo_protocol_test, store_with_a_given_memo_writes_it_and_reload_takes_the_record) {
  auto e = stored(2);
  host::element_memo_record memo;
  HostHandle one = BMAllocateHandle(int32_t(host::gable::size), 2, 0);
  memo.set<em::gables>(one);
  e->record().data()[300] = 0x44;
  ASSERT_TRUE(e->store(nullptr, &memo));
  // The store leaves the given handle with the caller, so the test frees it.
  BMKillHandle(&one);
  const auto* s = store().find(e->get_guid());
  EXPECT_EQ(s->memo.at(em::gables::offset).size(), host::gable::size);
  EXPECT_EQ(s->record.byte(300), 0x44);

  // The local byte is wiped so that 0x44 can only come back from the stored record.
  e->record().data()[300] = 0;
  ASSERT_TRUE(e->reload());
  EXPECT_EQ(e->record().data()[300], 0x44);
  store().remove(*store().find(e->get_guid()));
  EXPECT_FALSE(e->reload());
}

// ---- The gable memo ----

class gable_memo_test : public testkit::element_fixture {};

TEST_F(gable_memo_test, reads_whole_records_keeps_them_without_a_handle_and_empties_on_size_0) {
  gabled_element e(host::element_record(), nullptr);
  e.gables() = {gable(5)};
  host::element_memo_record memo;
  ASSERT_TRUE(e.read_gables(memo));
  EXPECT_EQ(e.gables().size(), 1u) << "no handle: kept";

  HostHandle h = BMAllocateHandle(200, 0, 0);
  // Each byte holds its own offset, so the second record must begin with 88, the size of one gable
  // record.
  for (int i = 0; i < 200; ++i) (*h)[i] = char(i);
  memo.set<em::gables>(h);
  ASSERT_TRUE(e.read_gables(memo));
  ASSERT_EQ(e.gables().size(), 2u) << "200 bytes: two records, the trailing 24 ignored";
  EXPECT_EQ(e.gables()[1].data()[0], 88);

  // The resized handle is still in the memo, now with no bytes. A missing handle keeps the gables,
  // whereas an empty one clears them.
  ASSERT_NE(BMReallocHandle(h, 0, 0, 0), nullptr);
  ASSERT_TRUE(e.read_gables(memo));
  EXPECT_TRUE(e.gables().empty());
  BMKillHandle(&h);
}

TEST_F(gable_memo_test, writing_puts_a_handle_in_even_without_records) {
  gabled_element e(host::element_record(), nullptr);
  host::element_memo_record memo;
  ASSERT_TRUE(e.write_gables(memo));
  HostHandle h = memo.get<em::gables>();
  // The empty handle matters to the reader: given none it would keep its old gables, so an emptied
  // list could not be read back as empty.
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(BMGetHandleSize(h), 0);
  BMKillHandle(&h);

  e.gables() = {gable(1), gable(2)};
  // The memo still holds the handle just freed, so it is cleared before being used again.
  memo.clear();
  ASSERT_TRUE(e.write_gables(memo));
  h = memo.get<em::gables>();
  EXPECT_EQ(BMGetHandleSize(h), int32_t(2 * host::gable::size));
  EXPECT_EQ((*h)[host::gable::size], 2);
  BMKillHandle(&h);

  hostsim::memory::fail_allocation(1);
  memo.clear();
  EXPECT_FALSE(e.write_gables(memo));
  EXPECT_EQ(memo.get<em::gables>(), nullptr);
}

TEST_F(gable_memo_test, assignment_copies_records_and_flag) {
  gabled_element a(host::element_record(), nullptr), b(host::element_record(), nullptr);
  a.gables() = {gable(3)};
  a.set_loaded(true);
  // The cast limits the assignment to the gable part; the element's header and record are not
  // touched.
  static_cast<Archi_gable_memo&>(b) = a;
  EXPECT_EQ(b.gables().size(), 1u);
  EXPECT_TRUE(b.loaded());
  // Clearing the source must leave the copy's gable in place, which shows that the records are not
  // shared.
  a.clear_gables();
  EXPECT_TRUE(a.gables().empty());
  EXPECT_EQ(b.gables().size(), 1u);
}

}  // namespace
