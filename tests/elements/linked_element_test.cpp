// The project context's linked_known_element through the plan's real lookups: the first link
// the plan can wrap gives the type; later links are not asked; no wrapper stays behind.
#include <gmock/gmock.h>

#include "element_support.h"
#include "framework/app/application.h"
#include "framework/elements/plan.h"
#include "framework/library/project.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
using namespace element_support;
using ::testing::ElementsAre;
namespace eh = host::element_header;

// These lists are globals because the host's table takes plain function pointers, which can't
// carry captured state.
std::vector<host::guid> g_links;
std::vector<host::guid> g_asked;
host::fn::element_get g_real_get = nullptr;

// The host's link list, handed to the caller.
int32_t links_of(host::module_token, const void*, host::handle* links, int32_t* count) {
  *links = BMAllocateHandle(int32_t(g_links.size() * 16), 0, 0);
  // The links lie end to end, 16 bytes each, so the third one starts at byte 32.
  for (std::size_t i = 0; i < g_links.size(); ++i)
    std::memcpy(**links + i * 16, g_links[i].bytes.data(), 16);
  *count = int32_t(g_links.size());
  return host::no_error;
}

// The guid is read before the call is passed on, since the real function may fill the record.
// Lookups with a null guid are not noted.
int32_t spy_get(host::module_token t, void* record, uint32_t mask) {
  const host::guid g = host::read<eh::guid>(record);
  if (!g.is_null()) g_asked.push_back(g);
  return g_real_get(t, record, mask);
}

class drawing_linked_known_element : public testkit::element_fixture {
 protected:
  void TearDown() override {
    the_application().close_project();
    element_fixture::TearDown();
  }
  std::size_t live_objects() {
    std::size_t n = 0;
    for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
      n += b.kind == "object";
    return n;
  }
};

TEST_F(drawing_linked_known_element, the_first_wrappable_link_gives_the_type) {
  host::guid unknown;
  // One nonzero byte makes the guid non-null; otherwise the spy would leave it out of the list.
  unknown.bytes[5] = 5;
  const host::guid classless = seed(31).guid();
  const host::guid a = seed_line(0, 0, 1, 1).guid(), b = seed_line(0, 0, 2, 2).guid();
  g_links = {unknown, classless, a, b};
  g_asked.clear();
  // The real function must be taken before the redirect below, or the spy would end up calling
  // itself.
  g_real_get = host_stub<host::fn::element_get>(host::slot::element_get);
  redirect(host::slot::element_get_links, reinterpret_cast<void*>(&links_of));
  redirect(host::slot::element_get, reinterpret_cast<void*>(&spy_get));
  // Opening the plan first puts its own lasting objects into the baseline count, so a difference
  // later can only come from the lookup itself.
  the_application().get_project(0).get_plan(0, false);
  const std::size_t objects = live_objects();
  g_asked.clear();

  host::element_record object;
  object.set<eh::type>(6);
  whole_record_element element(object, nullptr);
  // The first link matches no element and the second has no wrapper class, so the line a supplies
  // 19 and b is left alone.
  EXPECT_EQ(linked_known_element(&element), 19u);
  EXPECT_THAT(g_asked, ElementsAre(unknown, classless, a)) << "later links are not asked";
  EXPECT_EQ(live_objects(), objects) << "the wrapper is deleted";
}

}  // namespace
