// A path's points, made and reused in the path's own blocks, against a plain list of values: on
// seeded runs of edits every point holds what the list holds, bit for bit, and a point kept
// through an edit keeps its address (moves of the whole path included), as callers holding
// pointers from operator[] rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "framework/geometry/path.h"

using namespace Archi_frame;

namespace {

// One point of the plain list: its value and where the path keeps it (null once copied).
struct kept {
  Archi_path_point value;
  const Archi_path_point* at = nullptr;
};

bool same_bits(const Archi_path_point& a, const Archi_path_point& b) {
  // Path point equality rounds the angle and ignores the tag, so it would miss small changes; the
  // bits also tell -0.0 from 0.0.
  return std::bit_cast<uint64_t>(a.x()) == std::bit_cast<uint64_t>(b.x()) &&
         std::bit_cast<uint64_t>(a.y()) == std::bit_cast<uint64_t>(b.y()) &&
         std::bit_cast<uint64_t>(a.z()) == std::bit_cast<uint64_t>(b.z()) &&
         std::bit_cast<uint64_t>(a.angle()) == std::bit_cast<uint64_t>(b.angle()) &&
         a.tag() == b.tag();
}

// Where each point now is; those the list knew must be where they were.
void check(const Archi_path& path, std::vector<kept>& list, bool closed, const char* step,
           uint64_t seed) {
  // A different count stops here, since the loop below indexes the path by the list's size.
  ASSERT_EQ(path.point_count(), static_cast<int32_t>(list.size())) << step << " seed " << seed;
  EXPECT_EQ(path.is_closed(), closed) << step << " seed " << seed;
  for (size_t i = 0; i < list.size(); ++i) {
    const Archi_path_point& p = path.point(static_cast<int32_t>(i));
    EXPECT_TRUE(same_bits(p, list[i].value)) << step << " point " << i << " seed " << seed;
    if (list[i].at != nullptr) {
      EXPECT_EQ(&p, list[i].at) << step << " point " << i << " seed " << seed;
    }
    // Recorded after each step, so the next check holds the point to this address unless the step
    // forgets it.
    list[i].at = &p;
  }
}

// For steps that build new points from the old values: these may live anywhere, so only their
// values are still compared.
void forget_addresses(std::vector<kept>& list) {
  for (kept& k : list) k.at = nullptr;
}

}  // namespace

TEST(PathStorage, SeededEditsMatchAPlainListAndKeepAddresses) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    std::mt19937_64 rng(seed);
    // Gives 0 to n - 1. n must be above zero, so callers add to the count or test it first.
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    // Sweeps reach past a full turn, about 6.28, so some points have theirs reduced on
    // construction.
    std::uniform_real_distribution<double> coord(-50, 50), sweep(-7, 7);
    auto fresh = [&] {
      return Archi_path_point(Archi_point(coord(rng), coord(rng), coord(rng)), sweep(rng),
                              static_cast<uint32_t>(rng() % 1000));
    };
    // The number makes no points: the list starts empty and the first check compares the counts.
    Archi_path path(static_cast<uint32_t>(below(6)), below(2) == 0);
    bool closed = path.is_closed();
    std::vector<kept> list;
    for (int step = 0; step < 300; ++step) {
      const int n = static_cast<int>(list.size());
      const char* what = "";
      // Three of the eleven values add a point, and the default clears only one time in four, so
      // paths have time to grow between clears.
      switch (below(11)) {
        case 0:
        case 1:
        case 2: {
          what = "add";
          Archi_path_point p = fresh();
          // Runs from -1 to n + 1. With 4 points, -1 and 5 are out of range and append, while 4 is
          // a valid insertion at the end.
          int index = below(n + 3) - 1;
          path.add_path_point(p, index);
          kept k{p, nullptr};
          if (index < 0 || index > n)
            list.push_back(k);
          else
            list.insert(list.begin() + index, k);
          break;
        }
        case 3: {
          what = "add_unique";
          // Half the time a position already held, which is refused.
          Archi_point q = n > 0 && below(2) == 0 ? Archi_point(list[below(n)].value) : fresh();
          bool held = std::any_of(list.begin(), list.end(), [&](const kept& k) {
            return static_cast<const Archi_point&>(k.value) == q;
          });
          EXPECT_EQ(path.add_point(q, -1, true), !held) << "seed " << seed;
          // A point added by position alone has angle 0 and tag 0, whatever the source carried.
          if (!held) list.push_back({Archi_path_point(q), nullptr});
          break;
        }
        case 4: {
          what = "remove";
          int i = below(n + 2) - 1, count = below(4);
          path.remove_points(i, count);
          // A start outside the list removes nothing, and a count running past the end is cut
          // short: with 5 points, i = 4 and count = 3 remove just one.
          if (i >= 0 && i < n) list.erase(list.begin() + i, list.begin() + std::min(n, i + count));
          break;
        }
        case 5: {
          what = "keep_flagged";
          // Often shorter than the path, on purpose: points beyond the last flag are kept.
          std::vector<char> keep(static_cast<size_t>(below(n + 1)));
          for (char& f : keep) f = below(3) != 0;
          path.keep_flagged(keep);
          std::vector<kept> out;
          for (size_t i = 0; i < list.size(); ++i)
            if (i >= keep.size() || keep[i]) out.push_back(list[i]);
          // Survivors bring their recorded addresses along, so closing the gaps must not move them
          // in memory.
          list = std::move(out);
          break;
        }
        case 6: {
          what = "rotate_reverse";
          if (n == 0) break;
          // From -n to 2n - 1, so starts before the first and past the last vertex occur too;
          // vertex_index brings them into range for std::rotate.
          int k = below(3 * n) - n;
          path.rotate_start(k);
          std::rotate(list.begin(), list.begin() + path.vertex_index(k), list.end());
          if (below(2) == 0) {
            path.reverse();
            std::reverse(list.begin(), list.end());
            // A point's angle belongs to the edge leaving it, so reversing shifts angles by one
            // place and flips their signs. Points A, B, C with angles a, b, c become C, B, A with
            // -b, -a, -c; tags stay with their points. The first angle is saved because the loop
            // overwrites it.
            double first = list[0].value.angle();
            for (size_t j = 0; j + 1 < list.size(); ++j)
              list[j].value.set_angle(list[j + 1].value.angle());
            list.back().value.set_angle(first);
            for (kept& p : list) p.value.set_angle(-p.value.angle());
          }
          break;
        }
        case 7: {
          what = "copy";
          Archi_path copy(path);
          if (below(2) == 0) {
            path = copy;
          } else {
            Archi_path other;
            // Gives the target a point of its own, which the assignment must replace.
            other.add_path_point(fresh());
            other = copy;
            path = other;
          }
          forget_addresses(list);
          break;
        }
        case 8: {
          what = "move";
          Archi_path moved(std::move(path));
          EXPECT_EQ(path.point_count(), 0) << "seed " << seed;
          // The emptied path must be usable again, and this point must vanish when the old
          // contents move back. Addresses are not forgotten here: both moves have to hand over the
          // points in place.
          path.add_path_point(fresh());
          path = std::move(moved);
          break;
        }
        case 9: {
          what = "append";
          Archi_path tail({fresh(), fresh()}, false);
          // Read back from the tail, so the list expects what the path stored and not what was
          // passed in.
          std::vector<kept> added{{Archi_path_point(tail.point(0)), nullptr},
                                  {Archi_path_point(tail.point(1)), nullptr}};
          if (n > 0 && below(2) == 0) {
            // The joint repeats: the path's last point goes.
            tail.remove_points(0, 1);
            tail.add_path_point(list.back().value, 0);
            // The tail's copy stands in for the path's old last point, so no address is expected
            // for it yet.
            added[0] = {list.back().value, nullptr};
            list.pop_back();
          }
          path += tail;
          list.insert(list.end(), added.begin(), added.end());
          if (below(4) == 0) {
            // A new open path of the points and the first again, the joint dropped as above.
            path = path.tail(0) + path.sub_path(0, 0);
            // Copied by value, because the list is changed before this is pushed back.
            const Archi_path_point first = list.front().value;
            if (static_cast<const Archi_point&>(list.back().value) == first) list.pop_back();
            list.push_back({first, nullptr});
            forget_addresses(list);
            closed = false;
          }
          break;
        }
        default: {
          what = "clear";
          if (below(4) != 0) break;
          path.clear();
          list.clear();
          // Clearing also leaves the path open, even if it was closed before.
          closed = false;
          break;
        }
      }
      check(path, list, closed, what, seed);
      // A failed ASSERT returns only from check; going on would edit a path and a list that no
      // longer match.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}
