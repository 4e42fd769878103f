// The store's GUID map against std::map on seeded random inserts, overwrites and erases.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "hostsim/core/guid_map.h"

namespace {

// Seeded random edits go to guid_map and to a std::map side by side, and the two must agree on
// what each erase found, on lookups and on the final size. Keys come from small numbers through
// guid_of, in a spread and a clustered layout, and less_guid gives the std::map its order. The
// fixed seed makes a failure repeatable.
host::guid guid_of(uint64_t n, bool clustered) {
  host::guid g;
  // Clustered keys differ in one byte only: long probe runs, many backward shifts.
  for (int i = 0; i < 8; ++i) g.bytes[clustered ? 15 - i : i] = uint8_t(n >> (8 * i));
  g.bytes[7] |= 0x80;  // never null
  return g;
}

struct less_guid {
  bool operator()(const host::guid& a, const host::guid& b) const { return a.bytes < b.bytes; }
};

TEST(element_store_guid_map, agrees_with_an_ordered_map_on_seeded_edits) {
  for (bool clustered : {false, true}) {
    SCOPED_TRACE(clustered);
    std::mt19937_64 rng(17);
    hostsim::guid_map<int> map;
    std::map<host::guid, int, less_guid> oracle;
    for (int step = 0; step < 20000; ++step) {
      // With 600 possible keys over 20000 steps, overwrites and erases of present keys are
      // frequent.
      const host::guid k = guid_of(rng() % 600, clustered);
      const int v = int(rng() % 1000);
      switch (rng() % 3) {
        case 0:
        case 1:
          map.put(k, v);
          oracle[k] = v;
          break;
        default:
          EXPECT_EQ(map.erase(k), oracle.erase(k) == 1);
      }
      // Each sweep looks up absent keys too, starting at step 0.
      if (step % 997 == 0)
        for (uint64_t n = 0; n < 600; ++n) {
          const host::guid q = guid_of(n, clustered);
          const int* got = map.find(q);
          auto it = oracle.find(q);
          ASSERT_EQ(got != nullptr, it != oracle.end()) << n;
          if (got) {
            EXPECT_EQ(*got, it->second);
          }
        }
    }
    EXPECT_EQ(map.size(), oracle.size());
  }
  hostsim::guid_map<int> map;
  map.put(host::guid{}, 1);
  EXPECT_EQ(map.size(), 0u) << "the null GUID is never a key";
  EXPECT_FALSE(map.erase(host::guid{}));
}

}  // namespace
