// The user-control setup and the material picker of a dialog: the records handed to the host,
// the index list handed to the user-control library, and the entry list the picker's callback
// writes from the project's materials.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "framework/app/material_picker.h"
#include "host/attribute_records.h"
#include "host/forwarders.h"
#include "host/lib/uc.h"
#include "host/user_control_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/dialogs/uc.h"
#include "list_view_fixture.h"

using namespace Archi_frame;
namespace pe = host::picker_entry;

namespace {

// An entry starts with its texts, one terminated string behind the other, and the entries follow a
// header of 176 bytes. To reach text 2 the loop steps over two strings and their terminators; an
// empty string still takes one byte. The text is returned as a copy, so it may outlive the list.
std::string entry_text(const std::vector<unsigned char>& list, int entry, int which) {
  const char* at = reinterpret_cast<const char*>(list.data() + 176 + entry * pe::size);
  for (int i = 0; i < which; ++i) at += std::strlen(at) + 1;
  return at;
}
// Reads a field at its own offset within an entry; entry 2, for example, starts at 176 + 2 *
// pe::size. The field type F settles both the offset and the type returned.
template <class F>
typename F::type entry_field(const std::vector<unsigned char>& list, int entry) {
  return host::read<F>(list.data() + 176 + entry * pe::size);
}

}  // namespace

// Adds a user-control item and a small set of attributes to the list-view fixture. The materials
// have the indices 1 to 6 with a hole at 5, and the tests rely on these numbers.
class material_picker_test : public list_view_fixture {
 protected:
  void SetUp() override {
    list_view_fixture::SetUp();
    picker_ = dialog_.append_item(30, 0, 0, 0, 300, 100, 20);
    auto& attributes = host().attributes();
    // Materials 1 and 2 are the project's own ("Paint - White", "Brick - Red"). A pattern fill
    // and a fill of kind 3; material 3 uses the one, 4 the other, with a texture; 5 is a hole.
    host::attribute_record hatch;
    hatch.set<host::picker_fill::kind>(1);
    hatch.set<host::picker_fill::pattern>({1, 2, 3, 4, 5, 6, 7, 8});
    // Fills are attributes of type 4 and materials of type 6, each numbered on its own. The index
    // the host gives out is kept, since the materials below refer to their fill by it.
    hatch_ = attributes.add(4, "Hatch", hatch).index();
    host::attribute_record solid;
    solid.set<host::picker_fill::kind>(3);
    solid.set<host::picker_fill::pattern>({9, 9, 9, 9, 9, 9, 9, 9});
    solid_ = attributes.add(4, "Solid", solid).index();
    auto& stone = attributes.add_material("Stone", 0.5, 0.25, 1.0, "");
    stone.record.set<host::picker_material::fill_index>(int16_t(hatch_));
    auto& glass = attributes.add_material("Glass", 0.0, 0.0, 0.0, "");
    glass.record.set<host::picker_material::fill_index>(int16_t(solid_));
    glass.record.set<host::picker_material::flags>(host::picker_material::has_texture);
    const char16_t texture[] = u"Glass Tile.jpg";
    // The size of the array includes the terminating zero, so the name ends within the field.
    std::memcpy(glass.record.data() + host::picker_material::texture_name_offset, texture,
                sizeof texture);
    attributes.add_material("Gone", 0, 0, 0, "");
    attributes.add_material("Last", 0, 0, 0, "");
    // "Last" is added before "Gone" is removed, which leaves the hole between two readable
    // materials instead of at the end.
    attributes.remove(6, 5);
  }
  void TearDown() override {
    // The index list must be freed while the dialog is open, because the host reports user data
    // left at the close as a problem. One test closes the dialog itself, hence the check for an
    // id.
    if (dialog_.get_dialog_id()) dialog_.detach_material_picker(picker_);
    list_view_fixture::TearDown();
  }

  // The entry list of a size request and then an entries request with that capacity.
  std::vector<unsigned char> entries(const std::vector<int32_t>& indices) {
    // Some tests call this helper repeatedly. Detaching first frees the list of the previous call
    // before a new one takes its place.
    dialog_.detach_material_picker(picker_);
    dialog_.attach_material_picker(picker_, indices);
    const auto size = hostsim::uc::call_back(id(), picker_, 1, 0, nullptr);
    // The fill byte 0xEE makes bytes the callback did not write differ from zeros it wrote. The
    // buffer has exactly the size answered by request 1, so request 2 must accept a capacity that
    // just fits.
    std::vector<unsigned char> list(std::size_t(*size), 0xEE);
    hostsim::uc::call_back(id(), picker_, 2, int32_t(list.size()), list.data());
    return list;
  }
  int32_t count_of(const std::vector<unsigned char>& list) {
    return host::read<host::picker_list::count>(list.data());
  }

  int16_t picker_ = 0;
  int32_t hatch_ = 0, solid_ = 0;
};

TEST_F(material_picker_test, user_control_setters_hand_type_dialog_and_item) {
  std::vector<std::vector<unsigned char>> records;
  // The handler stands in for the host's own treatment of 'SUCC'. It copies the eight bytes at
  // once, as the setter's record need not outlive the call.
  host().set_family_handler("interface_call", 'SUCC', [&](void* p1, void*, void*) {
    records.emplace_back(static_cast<unsigned char*>(p1), static_cast<unsigned char*>(p1) + 8);
    return 0;
  });
  // The flag setters add 1 to their lower type for true. The choices of the other two do not map
  // in a straight line: 3 gives 8 but 7 gives 9, and for the set of four 0 gives 20 while 1 gives
  // 17.
  const std::vector<std::pair<std::function<void()>, uint32_t>> cases = {
      {[&] { dialog_.set_user_control_0_1(picker_, false); }, 0},
      {[&] { dialog_.set_user_control_0_1(picker_, true); }, 1},
      {[&] { dialog_.set_user_control_10_11(picker_, false); }, 10},
      {[&] { dialog_.set_user_control_10_11(picker_, true); }, 11},
      {[&] { dialog_.set_user_control_12(picker_); }, 12},
      {[&] { dialog_.set_user_control_13(picker_); }, 13},
      {[&] { dialog_.set_user_control_14_15(picker_, false); }, 14},
      {[&] { dialog_.set_user_control_14_15(picker_, true); }, 15},
      {[&] { dialog_.set_user_control_of_8(picker_, 0); }, 5},
      {[&] { dialog_.set_user_control_of_8(picker_, 3); }, 8},
      {[&] { dialog_.set_user_control_of_8(picker_, 7); }, 9},
      {[&] { dialog_.set_user_control_of_4(picker_, 0); }, 20},
      {[&] { dialog_.set_user_control_of_4(picker_, 1); }, 17},
      {[&] { dialog_.set_user_control_of_4(picker_, 3); }, 18}};
  for (const auto& [call, type] : cases) {
    records.clear();
    call();
    ASSERT_EQ(records.size(), 1u) << type;
    // The record is four bytes of type, two of dialog id and two of item number, lowest byte
    // first. The fixed zeros hold as long as type, id and item stay below 256.
    const unsigned char expected[8] = {uint8_t(type),    0, 0, 0, uint8_t(id()), 0,
                                       uint8_t(picker_), 0};
    EXPECT_EQ(records[0], std::vector<unsigned char>(expected, expected + 8)) << type;
  }
  records.clear();
  // Valid choices run from 0 to 7 and from 0 to 3. One step outside either range must not reach
  // the host, so the handler records nothing.
  dialog_.set_user_control_of_8(picker_, 8);
  dialog_.set_user_control_of_4(picker_, -1);
  EXPECT_TRUE(records.empty()) << "no type for a choice out of range";
}

TEST_F(material_picker_test, user_control_setup_is_kept_per_item_and_refused_for_unknown_items) {
  dialog_.set_user_control_12(picker_);
  EXPECT_EQ(hostsim::uc::control_type(id(), picker_), 12u);
  host::user_control_record record;
  // The record is built by hand to reach the host with an item that does not exist. No handler is
  // set in this test, so the simulated host itself refuses it with an error code.
  record.set<host::user_control::dialog>(id());
  record.set<host::user_control::item>(99);
  EXPECT_EQ(host_interface_call('SUCC', record.data(), nullptr, nullptr), int32_t(0x81060068));
}

TEST_F(material_picker_test, material_picker_attach_hands_the_list_over_and_detach_frees_it) {
  dialog_.attach_material_picker(picker_, {3, 1});
  const auto* list = static_cast<const int32_t*>(hostsim::uc::user_data(id(), picker_));
  ASSERT_TRUE(list);
  // The user data is an array that begins with its own count: {3, 1} is stored as 2, 3, 1. The
  // callback gets nothing but a pointer, so the length has to travel with it.
  EXPECT_EQ(std::vector<int32_t>(list, list + 3), (std::vector<int32_t>{2, 3, 1}));
  dialog_.detach_material_picker(picker_);
  EXPECT_EQ(hostsim::uc::user_data(id(), picker_), nullptr);

  dialog_.attach_material_picker(picker_, {});
  // Even an empty index list is stored as an array, so closing without detaching leaves user data
  // behind. The id is saved first to find the array afterwards, and the test frees it in the
  // dialog's place. Taking the problems reads the one report this causes.
  const int16_t open = id();
  dialog_.close_modeless();
  delete[] static_cast<int32_t*>(hostsim::uc::user_data(open, picker_));
  ASSERT_EQ(host().take_problems().size(), 1u) << "user data left at the close";
}

TEST_F(material_picker_test, material_picker_entries_carry_texts_colours_patterns_and_flags) {
  dialog_.attach_material_picker(picker_, {0, 1, 3, 4});
  // The size is a header of 176 bytes and 3336 for each index: four indices give 176 + 13344 =
  // 13520. Request 3 answers a size just as request 1 does.
  EXPECT_EQ(hostsim::uc::call_back(id(), picker_, 3, 0, nullptr), 3 * 3336 + 3512);
  const auto list = entries({0, 1, 3, 4});
  EXPECT_EQ(host::read<host::picker_list::version>(list.data()), 128);
  EXPECT_EQ(host::read<host::picker_list::reserved>(list.data()), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(list.data() + 48), "MISSING");
  ASSERT_EQ(count_of(list), 4);

  // Index 0 is no material. It yields an entry of its own with a fixed text and flags that differ
  // from those of the materials.
  EXPECT_EQ(entry_text(list, 0, 0), "GENERAL");
  EXPECT_EQ(entry_field<pe::flags>(list, 0), 0x80010000u);

  EXPECT_EQ(entry_text(list, 1, 0), "Paint - White");
  EXPECT_EQ(entry_field<pe::index>(list, 1), 1);
  EXPECT_EQ(entry_field<pe::index_again>(list, 1), 1);
  // The colour bytes lie 2048 bytes into the entry, behind the texts.
  const unsigned char* white = list.data() + 176 + pe::size + 2048;
  EXPECT_EQ(std::vector<int>(white, white + 3), (std::vector<int>{255, 255, 255}))
      << "1.0 gives 255";

  EXPECT_EQ(entry_text(list, 2, 0), "Stone");
  EXPECT_EQ(entry_text(list, 2, 1), "Hatch");
  EXPECT_EQ(entry_text(list, 2, 2), "");
  const unsigned char* stone = list.data() + 176 + 2 * pe::size + 2048;
  // The components 0.5, 0.25 and 1.0 become 128, 64 and 255, in the order in which the material
  // was given them.
  EXPECT_EQ(std::vector<int>(stone, stone + 3), (std::vector<int>{128, 64, 255}));
  EXPECT_EQ(entry_field<pe::pattern>(list, 2),
            (std::array<unsigned char, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Both materials with a fill share the bits 0x80050000. Stone, with a pattern fill, adds
  // 0x80000, and Glass, with a texture, adds 0x20000.
  EXPECT_EQ(entry_field<pe::flags>(list, 2), 0x80050000u | 0x80000u);

  EXPECT_EQ(entry_text(list, 3, 0), "Glass");
  EXPECT_EQ(entry_text(list, 3, 1), "") << "a fill of kind 3 gives no name";
  EXPECT_EQ(entry_text(list, 3, 2), "Glass Tile.jpg");
  // The fill used here does hold a pattern of nines. Its kind keeps the pattern out, and the field
  // must be written as zeros rather than left as it was.
  EXPECT_EQ(entry_field<pe::pattern>(list, 3), (std::array<unsigned char, 8>{}));
  EXPECT_EQ(entry_field<pe::flags>(list, 3), 0x80050000u | 0x20000u);
  EXPECT_EQ(entry_field<pe::index>(list, 3), 4);
}

TEST_F(material_picker_test, material_picker_closes_up_unreadable_materials_and_lists_all) {
  // Index 5 is the hole and 99 lies past the end. The size is answered for three entries, but one
  // is written, in the first place, so a reader must go by the count in the header and not by the
  // size.
  auto list = entries({5, 2, 99});
  EXPECT_EQ(list.size(), 2u * 3336 + 3512) << "the size counts every index";
  ASSERT_EQ(count_of(list), 1) << "unreadable materials close up";
  EXPECT_EQ(entry_text(list, 0, 0), "Brick - Red");

  list = entries({});
  ASSERT_EQ(count_of(list), 5) << "every readable material under its index";
  std::vector<int16_t> indices;
  for (int i = 0; i < 5; ++i) indices.push_back(entry_field<pe::index>(list, i));
  // An empty index list stands for all materials. Index 5 is skipped and "Last" keeps its number
  // 6, so an entry's place does not tell its material.
  EXPECT_EQ(indices, (std::vector<int16_t>{1, 2, 3, 4, 6}));

  // Removing leaves holes and does not move later materials, so counting upwards reaches them all.
  for (int32_t i = 1; i <= host().attributes().count(6); ++i) host().attributes().remove(6, i);
  list = entries({});
  // A list of all materials is sized by those that can be read, unlike an explicit list, which is
  // sized by its length.
  EXPECT_EQ(list.size(), 176u) << "all unreadable: the header alone";
  EXPECT_EQ(count_of(list), 0);
}

TEST_F(material_picker_test, material_picker_leaves_small_or_missing_buffers_and_bad_requests) {
  dialog_.attach_material_picker(picker_, {1, 2});
  // Two entries need 176 + 2 * 3336 = 6848 bytes, and this buffer has 6847. The callback must
  // compare the full size before it writes the first byte.
  std::vector<unsigned char> small(3336 + 3511, 0xEE);
  const auto untouched = small;
  struct row {
    const char* what;
    uint8_t request;
    int32_t capacity;
    void* buffer;
  };
  const std::vector<row> cases = {{"a byte short", 2, int32_t(small.size()), small.data()},
                                  {"negative capacity", 4, -1, small.data()},
                                  {"no buffer", 2, 100000, nullptr},
                                  {"request 0", 0, 100000, small.data()},
                                  {"request 5", 5, 100000, small.data()}};
  for (const auto& c : cases) {
    const auto answered = hostsim::uc::call_back(id(), picker_, c.request, c.capacity, c.buffer);
    EXPECT_EQ(small, untouched) << c.what;
    // The capacity goes in through the same field in which a size comes back, so an unchanged
    // value shows that the request was dropped.
    EXPECT_EQ(answered, c.capacity) << c.what << ": the size field is left";
  }
  host::uc_callback_record record;
  record.set<host::uc_callback::request>(1);
  // This record carries no user data, so there is no index list to measure and the size stays 0.
  hostsim::uc::call_back_with(id(), picker_, record.data());
  EXPECT_EQ(record.get<host::uc_callback::list_size>(), 0) << "no user data: nothing written";
  // A null record has to be accepted quietly; the test passes if the call returns.
  material_picker_callback(nullptr);
}

TEST_F(material_picker_test, material_picker_frees_its_index_handle_on_every_way_out) {
  // Counted before the attach, so anything the callback leaves allocated shows as a difference.
  const std::size_t before = hostsim::memory::live(hostsim::memory::origin::addon).size();
  dialog_.attach_material_picker(picker_, {1, 2, 3});
  // Failing the first, second and third allocation in turn makes the callback leave at different
  // points. It may return or throw, and the handle must be freed either way.
  for (uint64_t nth = 1; nth <= 3; ++nth) {
    hostsim::memory::fail_allocation(nth);
    std::vector<unsigned char> list(3 * 3336 + 3512, 0xEE);
    const auto untouched = list;
    try {
      hostsim::uc::call_back(id(), picker_, 2, int32_t(list.size()), list.data());
    } catch (const host::out_of_memory&) {
    }
    // Zero switches the failure off again, so it cannot hit an allocation outside the callback.
    hostsim::memory::fail_allocation(0);
    EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), before) << nth;
  }
  int16_t count = 0;
  // Without a place to store the handle the function answers an error code before any index is
  // written.
  EXPECT_EQ(material_picker_indices({}, count, nullptr), int32_t(0x81060068));
}

TEST_F(material_picker_test, material_picker_colours_and_names_from_the_host_stay_in_bounds) {
  uint8_t bytes[3];
  // Values below the range end at 0, and 0.999 already gives 255. NaN needs care of its own,
  // because converting it to an integer is undefined; it becomes 0.
  const double components[3] = {-0.5, 0.999, std::nan("")};
  colour_to_bytes(components, bytes);
  EXPECT_EQ(std::vector<int>(bytes, bytes + 3), (std::vector<int>{0, 255, 0}));

  // Names without terminators are read within their fields and written within the text bytes.
  auto& unended = host().attributes().add_material("x", 0, 0, 0, "");
  std::array<char, 256> full;
  full.fill('N');
  // All 256 bytes of the name field are used, so a plain string read would run on into the fields
  // behind it.
  unended.record.set<host::attribute_header::name>(full);
  unended.record.set<host::picker_material::flags>(host::picker_material::has_texture);
  for (std::size_t at = host::picker_material::texture_name_offset; at + 2 <= 968; at += 2) {
    const char16_t unit = u'T';
    std::memcpy(unended.record.data() + at, &unit, 2);
  }
  std::vector<unsigned char> entry(pe::size, 0xEE);
  ASSERT_EQ(material_picker_entry(unended.index(), entry.data()), 0);
  const char* texts = reinterpret_cast<const char*>(entry.data());
  // The name takes bytes 0 to 255 and its terminator byte 256. The empty fill name is the single
  // zero at 257, which puts the texture name at 258.
  EXPECT_EQ(std::string(texts), std::string(256, 'N'));
  EXPECT_EQ(std::string(texts + 257), "");
  // The host's texture location at 952 may end the name early; it never runs past the record.
  const std::string texture(texts + 258);
  // The limits are (968 - 440) / 2 = 264 and (952 - 440) / 2 = 256 characters of two bytes each.
  EXPECT_LE(texture.size(), (968u - 440u) / 2);
  EXPECT_GE(texture.size(), (952u - 440u) / 2);
  // Any other character would come from outside the texture field.
  EXPECT_EQ(texture.find_first_not_of('T'), std::string::npos);
}

namespace {

// The replacement below is a plain function pointer and cannot capture anything, so the test
// passes the count through this variable.
int32_t claimed_count = 0;
int32_t claimed_attribute_count(host::module_token, int32_t, int32_t* count) {
  *count = claimed_count;
  return 0;
}

}  // namespace

TEST_F(material_picker_test, material_picker_negative_or_huge_counts_write_nothing) {
  // The host claims a count of its own: this program's forwarders see a table with that slot.
  host::operation_table table = host().table();
  // The slot is changed in a copy, which leaves the host's own table as it was. The static_cast
  // makes the compiler check the signature before the reinterpret_cast drops the type.
  table[std::size_t(host::slot::attribute_count)] =
      reinterpret_cast<void*>(static_cast<host::fn::attribute_count>(&claimed_attribute_count));
  host::import_table(table.data());
  dialog_.attach_material_picker(picker_, {});
  claimed_count = -5;
  EXPECT_EQ(hostsim::uc::call_back(id(), picker_, 1, 0, nullptr), 176)
      << "a negative count lists nothing";
  // Entries store their index as an int16_t, which ends at 32767, so 40000 materials cannot be
  // numbered. The size field keeps the 7 it came with.
  claimed_count = 40000;
  EXPECT_EQ(hostsim::uc::call_back(id(), picker_, 1, 7, nullptr), 7) << "beyond 16-bit indices";
  // Puts the real table back, so that the teardown and later host calls no longer get the claimed
  // count.
  host::import_table(host().table().data());

  host::uc_callback_record record;
  record.set<host::uc_callback::list_size>(7);
  // INT32_MAX entries of 3336 bytes come to about 7 * 10^12 bytes. The product must be formed in
  // more than 32 bits, or it would wrap to a small, plausible size.
  EXPECT_EQ(material_picker_size(record.data(), INT32_MAX), -1);
  EXPECT_EQ(record.get<host::uc_callback::list_size>(), 7) << "a size past 32 bits is not written";
}
