// The simulated host's parameter lists: copies with their array data, fresh handles for every
// list handed out, and the release rule of array handles.
#include <gmock/gmock.h>

#include "framework/library/parameter_list.h"
#include "hostsim/memory.h"
#include "hostsim/parameters.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace hp = host::parameter;

namespace {

class parameter_memo_hostsim : public testkit::bare_host_fixture {
 protected:
  void TearDown() override {
    EXPECT_THAT(hostsim::memory::live(hostsim::memory::origin::addon), IsEmpty());
    bare_host_fixture::TearDown();
  }
};

host::parameter_record named(uint32_t type, const char* name) {
  host::parameter_record r;
  r.set<hp::type_code>(type);
  std::memcpy(r.data() + hp::name_offset, name, std::strlen(name));
  return r;
}

// The add-on's list of a length, a real array and a text array, as its writer makes it.
GSHandle addon_list(std::vector<Archi_parameter*>& made) {
  auto length = named(2, "ac_Thickness");
  length.set<hp::number>(0.25);
  made.push_back(new Archi_length_parameter(length));
  auto* reals = new Archi_real_parameter(4, 2, 1);
  reals->fill_cells(1.5, 2, 1);
  made.push_back(reals);
  auto* texts = new Archi_string_parameter(12, 1, 2);
  texts->fill_cells(u"x", 1, 2);
  texts->set(u"", 0, 1, false);
  made.push_back(texts);
  GSHandle list = nullptr;
  EXPECT_TRUE(write_parameter_list(made, list));
  return list;
}

TEST_F(parameter_memo_hostsim, a_kept_list_holds_copies_and_every_list_handed_out_is_fresh) {
  std::vector<Archi_parameter*> made;
  GSHandle list = addon_list(made);
  const hostsim::parameter_list kept = hostsim::copy_parameter_list(list);
  hostsim::dispose_parameter_list(list);  // the host keeps nothing of the add-on's
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(kept.size(), 3u);

  const auto* thickness = hostsim::find_parameter(kept, "AC_THICKNESS");
  ASSERT_NE(thickness, nullptr);
  EXPECT_EQ(thickness->number(), 0.25);
  EXPECT_EQ(hostsim::find_parameter(kept, "ac_thick"), nullptr);
  EXPECT_THAT(kept[1].numbers(), ElementsAre(1.5, 1.5));
  EXPECT_THAT(kept[2].texts(), ElementsAre(u"x", u""));

  // The kept list travels through a memo part's bytes unchanged.
  const hostsim::parameter_list unpacked =
      hostsim::unpack_parameters(hostsim::pack_parameters(kept));
  ASSERT_EQ(unpacked.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_TRUE(unpacked[i].record == kept[i].record);
    EXPECT_EQ(unpacked[i].has_array, kept[i].has_array);
    EXPECT_EQ(unpacked[i].array_data, kept[i].array_data);
  }

  // A short answer: the record cut by it gets no array handle, so nothing is lost on release.
  GSHandle short_list = hostsim::hand_out_parameter_list(kept, 10);
  EXPECT_EQ(BMGetHandleSize(short_list), static_cast<int32_t>(3 * hp::size - 10));
  hostsim::dispose_parameter_list(short_list);

  GSHandle first = hostsim::hand_out_parameter_list(kept);
  GSHandle second = hostsim::hand_out_parameter_list(kept);
  const host::parameter_record a(*first + hp::size), b(*second + hp::size);
  EXPECT_NE(a.get<hp::array>(), b.get<hp::array>());
  std::vector<Archi_parameter*> back;
  ASSERT_TRUE(read_parameter_list(first, 0, back));
  ASSERT_EQ(back.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(back[i]->equals(*made[i])) << i;
  for (auto* p : back) delete p;
  for (auto* p : made) delete p;
  hostsim::dispose_parameter_list(first);
  hostsim::dispose_parameter_list(second);
}

TEST_F(parameter_memo_hostsim, release_frees_array_handles_first_and_skips_null_ones) {
  hostsim::parameter_list kept(2);
  kept[0].record = named(4, "no_values");
  kept[0].record.set<hp::type_modifier>(hp::array_modifier);  // an array that named no handle
  kept[1].record = named(4, "values");
  kept[1].record.set<hp::type_modifier>(hp::array_modifier);
  kept[1].has_array = true;
  kept[1].array_data.assign(16, 0);
  GSHandle list = hostsim::hand_out_parameter_list(kept);
  EXPECT_EQ(host::parameter_record(*list).get<hp::array>(), nullptr);
  EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), 2u);
  hostsim::dispose_parameter_list(list);
  EXPECT_THAT(hostsim::memory::bad_releases(), IsEmpty());

  // Two records naming one handle: the second release is a bad one.
  GSHandle shared = BMAllocateHandle(8, 2, 0);
  auto r = named(4, "twice");
  r.set<hp::type_modifier>(hp::array_modifier);
  r.set<hp::array>(shared);
  GSHandle twice = BMAllocateHandle(2 * hp::size, 2, 0);
  std::memcpy(*twice, r.data(), hp::size);
  std::memcpy(*twice + hp::size, r.data(), hp::size);
  hostsim::dispose_parameter_list(twice);
  EXPECT_EQ(hostsim::memory::bad_releases().size(), 1u);
  EXPECT_THAT(host().take_problems(), ::testing::SizeIs(1));
}

}  // namespace
