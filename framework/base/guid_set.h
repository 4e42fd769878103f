// A set of element GUIDs with O(1) membership, for the covering tools' per-callback bookkeeping.
#pragma once
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "host/record.h"

struct guid_hash {
  std::size_t operator()(const host::guid& g) const {
    // The host's GUIDs are random or counted in their later bytes: fold all sixteen.
    uint64_t a = 0, b = 0;
    std::memcpy(&a, g.bytes.data(), 8);
    std::memcpy(&b, g.bytes.data() + 8, 8);
    return std::size_t((a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull + (a >> 7)));
  }
};

using guid_set = std::unordered_set<host::guid, guid_hash>;
