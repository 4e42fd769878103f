// The project's side of the product database: made on the first request from the product
// context, read from the project, handed out in counted references, written back by the last
// release, asked by queries.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "framework/io/product_query.h"
#include "framework/library/project.h"
#include "hostsim/project/module_data.h"
#include "product_context_fixture.h"
#include "project_host_fixture.h"

using namespace Archi_frame;
namespace md = hostsim::module_data;
using strings = std::vector<std::string>;

namespace {

// The project sits in an optional so that a test can end or replace it at a chosen moment.
// Database references have to be gone by then, since one destroyed later would reach a deleted
// database.
class product_context_test : public project_host_test {
 protected:
  // The project goes before the base TearDown, which compares the add-on's live host memory with
  // the start; a project still alive would be counted as left behind.
  void TearDown() override {
    project_.reset();
    project_host_test::TearDown();
  }
  // Emplacing destroys the former project and its database first, so each case of a table gets a
  // fresh one and a reference returned earlier is no longer valid.
  Archi_project& project(Archi_product_context* context) {
    project_.emplace(0, context);
    return *project_;
  }
  // The calls of the add-on data since the mark.
  strings data_calls() {
    strings out;
    for (const std::string& c : calls())
      if (c.rfind("module_data_", 0) == 0) out.push_back(c.substr(12));
    return out;
  }
  std::optional<Archi_project> project_;
};

void one_record(Archi_product_database& db) {
  db.add_text("Filled", "by the context", "", "", false, false, 0, false);
}

TEST_F(product_context_test,
       the_first_request_makes_the_database_and_reads_what_the_project_keeps) {
  // Stored data is fetched only when its version equals the context's 5: with 4 stored, get_info
  // is the single data call and the context is asked to fill the database instead. With
  // read_stored false not even get_info is called.
  const struct {
    const char* name;
    bool read_stored;
    std::optional<uint32_t> stored_version;
    strings said;
    strings data_calls;
    int32_t records;
  } cases[] = {
      {"same_version", true, 5, {"loaded 5 records"}, {"get_info", "get_info", "get"}, 5},
      {"other_version", true, 4, {"populate 0 with 0 records, count 1"}, {"get_info"}, 1},
      {"nothing_stored",
       true,
       std::nullopt,
       {"populate 0 with 0 records, count 1"},
       {"get_info"},
       1},
      {"not_kept", false, 5, {"populate 0 with 0 records, count 1"}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored data outlives a project, so it is cleared here; otherwise nothing_stored would find
    // what the case before it had stored.
    md::reset();
    if (c.stored_version) store_products(*c.stored_version, doors_and_frames);
    recording_context context(5, c.read_stored);
    context.fill = one_record;
    Archi_project& p = project(&context);
    mark();

    Archi_product_ref ref = p.get_product_database();
    ASSERT_TRUE(ref);
    EXPECT_EQ(context.said, c.said);
    EXPECT_EQ(data_calls(), c.data_calls);
    EXPECT_EQ(ref->version(), 5u) << "the context's version, whatever is stored";
    EXPECT_EQ(ref->kept_in_project(), c.read_stored);
    EXPECT_EQ(product_db_record_count(*ref), c.records);
    EXPECT_EQ(ref->reference_count(), 1u);
    EXPECT_TRUE(p.product_database_loaded());

    Archi_product_ref again = p.get_product_database();
    EXPECT_EQ(again.get(), ref.get());
    EXPECT_EQ(ref->reference_count(), 2u);
    EXPECT_EQ(context.said, c.said) << "told once: the database has records now";
    // Suppressed before the two releases, because the second takes the count to 0 and would
    // otherwise write a database modified by the fill step.
    ref->set_write_suppressed(true);
    again.release();
    ref.release();
  }
}

// No fill step is set, so the database still has 0 records after the first request and the second
// one asks the context again; a single added record would stop that.
TEST_F(product_context_test, an_empty_database_is_offered_to_fill_on_every_request) {
  recording_context context(1, false);
  Archi_project& p = project(&context);
  p.get_product_database().release();
  p.get_product_database().release();
  EXPECT_EQ(context.said,
            (strings{"populate 0 with 0 records, count 1", "populate 0 with 0 records, count 1"}));
}

TEST_F(product_context_test, without_a_context_there_is_no_database) {
  Archi_project& p = project(nullptr);
  Archi_product_query query("Doors", "", 0);
  Archi_product_ref ref = p.get_product_database();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(p.has_product_database());
  EXPECT_FALSE(p.product_database_loaded());
  EXPECT_EQ(p.find_product(&query), -1);
  EXPECT_EQ(calls(), strings{});

  recording_context later(2, false);
  p.set_product_context(&later);
  ref = p.get_product_database();
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->version(), 2u);
  ref.release();
}

TEST_F(product_context_test, find_product_evaluates_the_record_at_the_querys_path) {
  store_products(3, doors_and_frames);
  recording_context context(3, true);
  Archi_project& p = project(&context);
  // A lookup doesn't load the database itself: without an earlier request it answers -1, calls no
  // host operation and leaves the query without results.
  Archi_product_query early("Doors\\Frames", "", 0);
  mark();
  EXPECT_EQ(p.find_product(&early), -1) << "before any request";
  EXPECT_EQ(calls(), strings{});
  EXPECT_EQ(early.result_count(), 0u);

  // Releasing the last reference leaves the database loaded, which is what lets find_product work
  // below with no reference held here.
  Archi_product_ref ref = p.get_product_database();
  ref->set_write_suppressed(true);
  ref.release();
  // The return value tells whether the query was evaluated, not whether a record was found: a path
  // without a record also answers 0 and shows only in result_count.
  Archi_product_query found("Doors\\Frames", "", 0), missing("Doors\\Handles", "", 0);
  EXPECT_EQ(p.find_product(&found), 0);
  ASSERT_EQ(found.result_count(), 1u);
  HostHandle texts = nullptr;
  found.texts_to_handle(texts);
  // A text result's code is minus its byte offset minus one, so -1 gives *texts + 1 - 1, the text
  // at offset 0.
  EXPECT_STREQ(*texts - found.result_code(0) - 1, "oak");
  BMKillHandle(&texts);
  EXPECT_EQ(p.find_product(&missing), 0);
  EXPECT_EQ(missing.result_count(), 0u);
  EXPECT_EQ(p.find_product(nullptr), -1);
}

// ---- References ----

class product_ref_test : public product_context_test {
 protected:
  Archi_project& filled_project(recording_context& context) {
    context.fill = one_record;
    return project(&context);
  }
};

TEST_F(product_ref_test, the_last_release_stores_once_when_modified) {
  const struct {
    const char* name;
    bool fill, suppress;
    std::size_t stores;
  } cases[] = {
      {"modified", true, false, 1},
      {"suppressed", true, true, 0},
      {"unmodified", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    md::reset();
    recording_context context(7, true);
    if (c.fill) context.fill = one_record;
    Archi_project& p = project(&context);
    Archi_product_ref first = p.get_product_database();
    first->set_write_suppressed(c.suppress);
    Archi_product_ref second = first;
    second.release();
    EXPECT_TRUE(md::stores().empty()) << "not the last";
    first.release();
    EXPECT_EQ(md::stores().size(), c.stores);
    p.get_product_database().release();
    EXPECT_EQ(md::stores().size(), c.stores) << "written once";
    EXPECT_EQ(md::get(u"").has_value(), c.stores > 0);
  }
}

TEST_F(product_ref_test, copies_count_and_an_unreleased_reference_drops_its_count_unwritten) {
  recording_context context(7, true);
  Archi_project& p = filled_project(context);
  Archi_product_ref first = p.get_product_database();
  // A plain pointer lets the count be read after every reference is gone; it stays valid because
  // the project keeps the database at count 0.
  Archi_product_database* db = first.get();
  {
    // Counts run 2 for the copy and 3 for the assignment; the move hands its count over, so it
    // stays 3 and falls to 1 when the scope ends.
    Archi_product_ref copy(first);
    Archi_product_ref assigned;
    assigned = copy;
    EXPECT_EQ(db->reference_count(), 3u);
    Archi_product_ref moved(std::move(assigned));
    EXPECT_FALSE(assigned);
    EXPECT_EQ(db->reference_count(), 3u);
  }
  EXPECT_EQ(db->reference_count(), 1u);
  { Archi_product_ref last(std::move(first)); }
  EXPECT_EQ(db->reference_count(), 0u);
  EXPECT_TRUE(md::stores().empty()) << "no host call from a destructor";
  EXPECT_TRUE(db->is_modified());

  Archi_product_ref again = p.get_product_database();
  product_db_release(again);
  EXPECT_FALSE(again);
  EXPECT_EQ(md::stores().size(), 1u) << "the next last release writes what was left";
  product_db_release(again);
  EXPECT_EQ(md::stores().size(), 1u) << "an empty reference releases nothing";
}

TEST_F(product_ref_test, teardown_deletes_the_database_whatever_the_count) {
  recording_context context(7, true);
  Archi_project& p = filled_project(context);
  // Held past the project's end, so never destroyed.
  alignas(Archi_product_ref) unsigned char held_ref[sizeof(Archi_product_ref)];
  // Placement new into raw bytes means no destructor runs at the end of the scope; one would lower
  // a count inside the deleted database.
  new (held_ref) Archi_product_ref(p.get_product_database());
  project_.reset();
  EXPECT_EQ(leaked(), 0u) << "the database and its handle are gone";
  EXPECT_TRUE(md::stores().empty());
}

}  // namespace
