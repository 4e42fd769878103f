// The icons menu items name: which ids an item's codes name, what the host refuses to show, and
// the add-on's own menus, whose every icon is a resource the menu can show.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostsim/core/menu_icons.h"
#include "hostsim/core/resources.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace mi = hostsim::menu_icons;
using ::testing::ElementsAreArray;

// Tests the path from a menu item's text to an icon on screen: named_in takes the resource ids out
// of the text, and fault_of judges the resource's bytes, giving no value when the menu can show
// them and a reason when it cannot. The first two tests feed these functions tables of made-up
// texts and bitmaps. The last one runs both over the add-on's own menus, with a resource lookup
// between them.
struct named_case {
  const char* item;
  std::vector<int32_t> ids;
};

TEST(menu_icons, the_ids_an_item_names) {
  // A code counts when digits alone follow the caret. 40000 gives no id either: it is above 32767,
  // the largest signed 16-bit value.
  const named_case cases[] = {
      {"Wall Coverings...^ES^EE^EI^E3^32553", {32553}},
      {"Upgrade Coverings^32554", {32554}},
      {"Plain", {}},
      {"Two^1^2", {1, 2}},
      {"A code that is no number^E3", {}},
      {"Digits then letters^12ab", {}},
      {"Past 16 bits^40000", {}},
      {"A caret alone^", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_THAT(mi::named_in(c.item), ElementsAreArray(c.ids));
  }
}

// A bitmap file of w x h 24-bit pixels, bottom-up.
std::vector<unsigned char> bitmap(int32_t w, int32_t h, uint16_t bits = 24) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, so the stride is
  // (9 + 3) / 4 * 4 = 12.
  const uint32_t stride = (uint32_t(w) * bits / 8 + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte info header. A negative height means top-down
  // rows, so its size counts without the sign.
  std::vector<unsigned char> b(54 + stride * uint32_t(h < 0 ? -h : h), 0);
  // Copies as many bytes as the value's type has, so the casts below decide the field widths.
  // Offsets such as 2 and 10 are not aligned for a 32-bit store.
  auto put = [&](std::size_t at, auto v) { std::memcpy(&b[at], &v, sizeof v); };
  b[0] = 'B', b[1] = 'M';
  put(2, uint32_t(b.size()));
  put(10, uint32_t(54));
  put(14, uint32_t(40));
  put(18, w);
  put(22, h);
  put(26, uint16_t(1));
  put(28, bits);
  return b;
}

struct fault_case {
  const char* name;
  std::vector<unsigned char> bytes;
  const char* fault;  // null: shown
};

TEST(menu_icons, what_the_host_cannot_show) {
  auto short_pixels = bitmap(16, 16);
  short_pixels.resize(short_pixels.size() - 1);
  auto not_bm = bitmap(2, 2);
  not_bm[1] = 'A';
  auto offset_past = bitmap(2, 2);
  // A 2 x 2 bitmap has 54 + 2 * 8 = 70 bytes, so the pixel offset becomes 71.
  const uint32_t far = uint32_t(offset_past.size() + 1);
  std::memcpy(&offset_past[10], &far, 4);
  auto cut = bitmap(2, 2);
  // 40 bytes end inside the headers, which need 54.
  cut.resize(40);
  const fault_case cases[] = {
      {"16 x 16", bitmap(16, 16), nullptr},
      {"top-down 3 x 5", bitmap(3, -5), nullptr},
      {"one byte short of its pixels", short_pixels, "its pixels run past its bytes"},
      {"pixels beyond the end", offset_past, "its pixels run past its bytes"},
      {"not BM", not_bm, "not a bitmap file"},
      {"headers cut", cut, "not a bitmap file"},
      {"8 bits a pixel", bitmap(4, 4, 8), "a bitmap the menu cannot show"},
      {"no width", bitmap(0, 4), "a bitmap the menu cannot show"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry only points at the row's bytes, so the table must outlive the call.
    const host::resource_entry e{host::resource_icon, 1, c.bytes.data(), uint32_t(c.bytes.size())};
    const auto fault = mi::fault_of(&e);
    if (c.fault)
      EXPECT_EQ(fault.value_or("shown"), c.fault);
    else
      EXPECT_FALSE(fault) << *fault;
  }
  // A null entry is a fault of its own, so the result of a failed lookup can be passed straight
  // in, as the next test does.
  EXPECT_EQ(mi::fault_of(nullptr).value_or(""), "no such icon resource");
}

class menu_icons_of_the_addon : public testkit::hostsim_fixture {};

TEST_F(menu_icons_of_the_addon, every_icon_a_menu_names_is_a_16_pixel_bitmap) {
  std::vector<int32_t> named;
  for (const auto& menu : host().menus())
    for (const auto& item : menu.items)
      for (int32_t id : mi::named_in(item)) named.push_back(id);
  // The match is by order and count too, so an icon named twice would fail.
  EXPECT_THAT(named, ElementsAreArray({32550, 32551, 32552, 32553, 32554}));
  for (int32_t id : named) {
    SCOPED_TRACE(id);
    const auto* icon =
        hostsim::resources::find(host().addon_resource_module(), host::resource_icon, id);
    // Must stop the test on a fault: the reads below need a resource that exists and has its
    // headers.
    ASSERT_FALSE(mi::fault_of(icon));
    int32_t w, h;
    // Offsets 18 and 22 are where bitmap() above writes width and height.
    std::memcpy(&w, icon->data + 18, 4);
    std::memcpy(&h, icon->data + 22, 4);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
  }
  EXPECT_THAT(host().problems(), ::testing::IsEmpty());
}

}  // namespace
