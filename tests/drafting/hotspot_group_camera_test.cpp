// Hotspots, groups and cameras: the hotspot's position and pen, the group that always writes the
// host's memo back with its opaque part, and what the type constructors read.
#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "elements/element_support.h"
#include "framework/drafting/hotspot_group_camera.h"
#include "hostsim/elements/joinery_parts.h"
#include "joinery_fixture.h"

namespace joinery_test {
namespace {

using element_support::signed_attribute;
namespace hs = host::hotspot;

// The fixture seeds single elements from the host's default records, and the tests read them back
// through the plan as their wrapper classes. Each test then asks the wrapper for its answers and,
// where it writes, compares the wrapper's record with what the store holds. The recorded host
// calls are shared state: mark() has to come right before the step whose calls are counted or
// whose last write is examined. The tests need no order among themselves.
class hotspot_group_camera : public joinery_fixture {
 protected:
  // The fill runs on the default record before the add, so a test states just the fields it cares
  // about. An empty function is skipped, which lets a bare type be seeded.
  host::guid seed_of(uint32_t type, std::function<void(host::element_record&)> fill = {},
                     hostsim::memo_parts memo = {}) {
    host::element_record r = store().defaults(type, 0);
    if (fill) fill(r);
    return store().add(r, std::move(memo)).guid();
  }
};

TEST_F(hotspot_group_camera, position_and_pen_belong_to_the_hotspot_alone) {
  const auto hotspot = read(seed_of(hs::type, [](host::element_record& r) {
    r.set<hs::x>(3);
    r.set<hs::y>(4);
    r.set<hs::pen>(5);
  }));
  const auto group = read(seed_of(host::group::type));
  const auto camera = read(seed_of(host::camera::type));
  ASSERT_NE(Archi_hotspot::from_element(hotspot.get()), nullptr);
  ASSERT_NE(Archi_group_type::from_element(group.get()), nullptr);
  ASSERT_NE(Archi_camera::from_element(camera.get()), nullptr);

  const signed_attribute pen(1, 5), other(1, 6);
  // The starting 7s are sentinels. The hotspot must overwrite all three, ending at z = 0, while
  // the loop below expects them untouched after a false answer.
  Archi_point at(7, 7, 7);
  ASSERT_TRUE(hotspot->get_position(at));
  EXPECT_EQ(at, Archi_point(3, 4, 0));
  EXPECT_TRUE(hotspot->uses_attribute(&pen));
  EXPECT_FALSE(hotspot->uses_attribute(&other));
  for (Archi_element* e : {group.get(), camera.get()}) {
    SCOPED_TRACE(e->get_type());
    Archi_point p(7, 7, 7);
    EXPECT_FALSE(e->get_position(p));
    EXPECT_EQ(p, Archi_point(7, 7, 7));
    EXPECT_FALSE(e->uses_attribute(&pen));
  }
  auto* h = Archi_hotspot::from_element(hotspot.get());
  h->set_pen(other);
  EXPECT_TRUE(h->uses_pen(other));
  EXPECT_TRUE(h->is_modified());
  // The pen goes from the seeded 5 to 6 through set_pen, and this call must bring it back to 5 in
  // the record before anything is stored.
  h->replace_pen(pen);
  EXPECT_EQ(h->record().get<hs::pen>(), 5);
  ASSERT_TRUE(h->store(nullptr, nullptr));
  EXPECT_EQ(store().find(h->get_guid())->record.get<hs::pen>(), 5);
  EXPECT_EQ(memo_of_last_write(), "null") << "a hotspot has no memo";
}

TEST_F(hotspot_group_camera, a_group_writes_the_hosts_memo_with_its_opaque_part) {
  // The explicit length 7 keeps the zero byte and what follows it; built from the literal alone,
  // the string would end after three characters.
  const std::string opaque("GRP\0\x01\x02\xff", 7);
  hostsim::memo_parts memo;
  memo[hostsim::joinery_parts::group_part].assign(opaque.begin(), opaque.end());
  const host::guid g = seed_of(
      host::group::type, [](host::element_record& r) { r.set<eh::has_memo>(1); }, memo);
  const auto group = read_as<Archi_group_type>(g);
  host::element_memo_record filled;
  EXPECT_FALSE(group->memo_fill(filled));
  EXPECT_FALSE(group->memo_load());
  // Marked after the two refused memo calls, so the memo fetch counted below belongs to the store
  // itself.
  mark();
  ASSERT_TRUE(group->store(nullptr, nullptr));
  EXPECT_GE(calls_of("element_get_memo"), 1) << "the host's memo";
  EXPECT_NE(memo_of_last_write(), "null");
  EXPECT_EQ(stored_part(g, hostsim::joinery_parts::group_part), opaque);
  const Archi_group_type copy(*group);
  EXPECT_FALSE(copy.loaded());
  ASSERT_TRUE(group->reload());
}

TEST_F(hotspot_group_camera, only_the_hotspot_reads_its_defaults) {
  mark();
  const Archi_hotspot hotspot;
  EXPECT_EQ(calls_of("element_get_defaults"), 1);
  EXPECT_EQ(hotspot.record().get<hs::pen>(), 1);
  const Archi_group_type group;
  const Archi_camera camera;
  // The count runs on from the mark, so a second 1 means that neither the group nor the camera
  // added a call.
  EXPECT_EQ(calls_of("element_get_defaults"), 1);
  EXPECT_EQ(group.get_type(), host::group::type);
  EXPECT_EQ(camera.get_type(), host::camera::type);
  Archi_camera made;
  ASSERT_TRUE(made.create(&plan()));
  EXPECT_EQ(live(host::camera::type), 1);
  EXPECT_EQ(memo_of_last_write(), "null");
}

}  // namespace
}  // namespace joinery_test
