// The library cache: one kept definition and one host read per library index.
#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include "framework/library/lib_cache.h"
#include "framework/library/project.h"
#include "library_fixture.h"

using namespace Archi_frame;
namespace lib = hostsim::library;

namespace {

// Checks what the library cache keeps and who owns it. cached_definition lends a pointer to the
// one definition kept per index, while definition and the lookups by file and ID hand out clones
// the caller owns. Counting libpart_get calls and live objects shows when the host is read and
// when a kept definition is deleted.
class lib_cache_test : public library_test::library_fixture {};

TEST_F(lib_cache_test, keeps_one_definition_per_index_read_once) {
  Archi_lib_cache cache(nullptr);
  const int reads = calls("libpart_get");
  Archi_libpart_definition* kept = cache.cached_definition(1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(cache.cached_definition(1), kept);
  // Counts are compared with a baseline because the setup may have read parts already.
  EXPECT_EQ(calls("libpart_get"), reads + 1);
  EXPECT_EQ(std::type_index(typeid(*kept)), std::type_index(typeid(Archi_door_definition)));

  auto a = cache.definition(1);
  auto b = cache.definition(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(a.get(), kept);
  EXPECT_EQ(std::type_index(typeid(*a)), std::type_index(typeid(*kept)));
  EXPECT_EQ(a->record(), kept->record());
  EXPECT_EQ(cache.cached_count(), 1u);
  EXPECT_EQ(calls("libpart_get"), reads + 1);
}

TEST_F(lib_cache_test, lookups_by_id_and_file_fill_the_cache_and_answer_clones) {
  Archi_lib_cache cache;
  auto window = cache.definition_by_file(u"Window (Wall)");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(cache.cached_count(), 1u);
  // The file lookup has filled index 2, and the caller's object is a clone of that entry.
  EXPECT_NE(window.get(), cache.cached_definition(2));
  auto door = cache.definition_by_id(host::standard_subtype::door);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(cache.cached_count(), 2u);
}

TEST_F(lib_cache_test, an_unknown_index_answers_null_and_asks_again) {
  Archi_lib_cache cache;
  const int reads = calls("libpart_get");
  EXPECT_EQ(cache.cached_definition(42), nullptr);
  EXPECT_EQ(cache.definition(42), nullptr);
  // A miss is not stored, so each of the two lookups reads the host.
  EXPECT_EQ(calls("libpart_get"), reads + 2);
  EXPECT_EQ(cache.cached_count(), 0u);
}

TEST_F(lib_cache_test, a_dropped_index_is_read_again_and_the_cache_deletes_what_it_keeps) {
  const auto objects = live_objects();
  {
    Archi_lib_cache cache;
    cache.drop(3);
    EXPECT_EQ(cache.cached_count(), 0u);
    ASSERT_NE(cache.cached_definition(3), nullptr);
    ASSERT_NE(cache.cached_definition(4), nullptr);
    EXPECT_EQ(live_objects(), objects + 2);
    // The stored record changes behind the cache; the kept definition goes on answering 5 until
    // its index is dropped.
    lib::find(3)->record.set<host::libpart::type_code>(9);
    EXPECT_EQ(cache.cached_definition(3)->type(), 5u) << "a kept definition is never refreshed";
    const int reads = calls("libpart_get");
    cache.drop(3);
    // Dropping deletes the definition at once, so a pointer lent earlier must not be used after
    // it.
    EXPECT_EQ(live_objects(), objects + 1);
    EXPECT_EQ(cache.cached_definition(3)->type(), 9u);
    EXPECT_EQ(calls("libpart_get"), reads + 1);
    cache.clear();
    EXPECT_EQ(live_objects(), objects);
    // One definition is left in place so that the destructor has something to delete.
    ASSERT_NE(cache.cached_definition(5), nullptr);
  }
  EXPECT_EQ(live_objects(), objects) << "the destructor deleted the kept definition";
}

TEST_F(lib_cache_test, the_projects_cache_stands_on_the_first_part) {
  Archi_lib_cache& cache = the_application().get_project(0).get_lib_cache();
  EXPECT_EQ(cache.current_index(), 1);
  EXPECT_EQ(&the_application().get_project(0).get_lib_cache(), &cache);
}

}  // namespace
