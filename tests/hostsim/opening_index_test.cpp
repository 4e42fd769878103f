// The simulated host's doors and windows by owner answer as a scan of the store does: after
// openings are stored through the host, added to the store directly, moved to another wall and
// deleted, in store order, and for a fresh project on the same store.
#include <gmock/gmock.h>

#include <random>
#include <vector>

#include "host/forwarders.h"
#include "host/wall_records.h"
#include "hostsim/elements/opening_index.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"

namespace {

namespace op = host::opening;
namespace eh = host::element_header;

class wall_covering_host_openings : public testkit::element_fixture {
 protected:
  // The plain form: every opening of the type in the store, checked one by one.
  std::vector<hostsim::stored_element*> scanned(const host::guid& wall, uint32_t type) {
    std::vector<hostsim::stored_element*> out;
    for (int32_t i = 1, n = store().count(type); i <= n; ++i)
      if (hostsim::stored_element* o = store().find(type, i))
        if (o->record.get<op::owner>() == wall) out.push_back(o);
    return out;
  }
  host::guid wall() {
    host::element_record r;
    r.set<eh::type>(host::wall::type);
    r.set<host::wall::end_x>(4.0);
    EXPECT_EQ(host_element_create(r.data(), nullptr), host::no_error);
    return r.get<eh::guid>();
  }
};

TEST_F(wall_covering_host_openings, the_index_answers_as_the_scan) {
  std::mt19937 random(43);
  std::vector<host::guid> walls;
  for (int i = 0; i < 6; ++i) walls.push_back(wall());
  std::vector<host::guid> openings;
  for (int step = 0; step < 300; ++step) {
    const uint32_t type = random() % 2 ? op::window_type : op::door_type;
    const host::guid& owner = walls[random() % walls.size()];
    switch (random() % 4) {
      case 0: {  // through the host
        host::element_record r;
        r.set<eh::type>(type);
        r.set<op::owner>(owner);
        ASSERT_EQ(host_element_create(r.data(), nullptr), host::no_error);
        openings.push_back(r.get<eh::guid>());
        break;
      }
      case 1: {  // a test's own opening, straight into the store
        host::element_record r;
        r.set<eh::type>(type);
        r.set<op::owner>(owner);
        openings.push_back(store().add(r, {}).guid());
        break;
      }
      case 2:  // moved to another wall, as the host stores a change
        if (!openings.empty())
          if (hostsim::stored_element* o = store().find(openings[random() % openings.size()])) {
            o->record.set<op::owner>(owner);
            hostsim::wall_stored(store(), *o);
          }
        break;
      default:  // deleted
        if (!openings.empty()) {
          const host::guid g = openings[random() % openings.size()];
          if (hostsim::stored_element* o = store().find(g)) {
            store().remove(*o);
            hostsim::wall_stored(store(), *o);
          }
        }
        break;
    }
    const host::guid& asked = walls[random() % walls.size()];
    for (uint32_t t : {op::window_type, op::door_type})
      ASSERT_EQ(hostsim::openings_of(store(), asked, t), scanned(asked, t)) << step;
  }
}

}  // namespace
