/*
 * Checks the event objects that carry host notifications to the framework. Most are laid over a
 * raw payload record and read their fields from it on demand, so the tests build such records byte
 * by byte, construct the event and compare each reader. Without a payload every reader must still
 * give a fixed fallback. Some readers and the menu flag setters also go to the host; those cases
 * use the fixture with a host table, script its answers, and repeat the call with the host failing
 * or lacking the function.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "framework/app/event.h"
#include "host/lib/files.h"
#include "hostsim/core/environment.h"
#include "simulated_host.h"

using namespace Archi_frame;

namespace {

// Default construction leaves the events without host data, and the readers may be called all the
// same. The fallbacks are not uniformly 0: file and element codes give -1 and the project event
// gives 64, so code that tests for "nothing" has to know its kind.
TEST(event_defaults, every_kind_with_no_payload) {
  EXPECT_EQ(Archi_location_event().kind(), 1u);
  EXPECT_FALSE(Archi_location_event().file().has_location());
  EXPECT_EQ(Archi_location_event().file().path(), "");

  Archi_file_event file;
  EXPECT_EQ(file.kind(), 2u);
  EXPECT_EQ(file.first_code(), -1);
  EXPECT_EQ(file.second_code(), -1);
  EXPECT_FALSE(file.file().has_location());
  EXPECT_EQ(file.file_name(), u"");

  Archi_menu_event menu;
  EXPECT_EQ(menu.kind(), 3u);
  EXPECT_EQ(menu.menu_id(), 0);
  EXPECT_EQ(menu.item_index(), 0);

  Archi_module_event module;
  EXPECT_EQ(module.kind(), 4u);
  EXPECT_EQ(module.command_id(), 0u);
  EXPECT_EQ(module.version(), 0u);
  EXPECT_EQ(module.params(), nullptr);
  EXPECT_EQ(module.result_data(), nullptr);
  EXPECT_FALSE(module.silent());

  EXPECT_EQ(Archi_event_5().kind(), 5u);
  EXPECT_EQ(Archi_event_5().payload(), nullptr);

  Archi_project_event project;
  EXPECT_EQ(project.kind(), 6u);
  EXPECT_EQ(project.event_id(), 64u);
  EXPECT_EQ(project.parameter(), 0);

  EXPECT_EQ(Archi_tool_event().kind(), 7u);
  EXPECT_EQ(Archi_tool_event().payload(), nullptr);

  Archi_element_event element;
  EXPECT_EQ(element.kind(), 8u);
  EXPECT_EQ(element.event_code(), -1);
  EXPECT_EQ(element.element_type(), 0);
  EXPECT_TRUE(element.element_guid().is_null());
  EXPECT_EQ(element.element_header(), host::element_header_record());
  EXPECT_EQ(element.database_id(), (std::array<unsigned char, 8>{}));

  EXPECT_EQ(Archi_selection_event().kind(), 9u);
  EXPECT_EQ(Archi_selection_event().payload(), nullptr);

  Archi_tool_default_event tool_default;
  EXPECT_EQ(tool_default.kind(), 10u);
  EXPECT_EQ(tool_default.payload(), nullptr);

  Archi_dialog_message dialog;
  EXPECT_EQ(dialog.kind(), 11u);
  EXPECT_EQ(dialog.message(), 0);
  EXPECT_EQ(dialog.dialog_id(), 0);
  EXPECT_EQ(dialog.item_id(), 0);
  EXPECT_EQ(dialog.first_word(), 0);
  EXPECT_EQ(dialog.second_word(), 0);

  Archi_command_event command;
  EXPECT_EQ(command.kind(), 12u);
  EXPECT_EQ(command.id(), 0u);
  EXPECT_EQ(command.version(), 0u);
  EXPECT_EQ(command.params(), nullptr);
  EXPECT_FALSE(command.flag());
  EXPECT_EQ(command.result_data(), nullptr);

  EXPECT_EQ(Archi_event_13().kind(), 13u);
  EXPECT_EQ(Archi_event_13().payload(), nullptr);

  Archi_event_14 e14;
  EXPECT_EQ(e14.kind(), 14u);
  EXPECT_EQ(e14.id(), 0u);
  EXPECT_EQ(e14.parameter(), 0u);

  // The objects are gathered by base pointer, since the result is read in the same way for each of
  // them and starts at 0.
  for (const Archi_event* e : std::initializer_list<const Archi_event*>{
           &file, &menu, &module, &project, &element, &tool_default, &dialog, &command, &e14})
    EXPECT_EQ(e->result(), 0u);
}

TEST(event_values, value_constructors_and_copies_keep_every_field) {
  // The handle is a made-up address. It is only copied and compared, never followed.
  const Archi_module_event module('UPAC', 1, reinterpret_cast<host::handle>(0x10), nullptr, true);
  const Archi_module_event copy = module;
  EXPECT_EQ(copy.kind(), 4u);
  EXPECT_EQ(copy.command_id(), uint32_t('UPAC'));
  EXPECT_EQ(copy.version(), 1u);
  EXPECT_EQ(copy.params(), reinterpret_cast<host::handle>(0x10));
  EXPECT_EQ(copy.result_data(), nullptr);
  EXPECT_TRUE(copy.silent());

  // The first word needs more than 32 bits: cut down to 32 it would read as 0. The negative item
  // and second word would show a lost sign.
  const Archi_dialog_message dialog(3, 32400, -2, int64_t(1) << 40, -7);
  const Archi_dialog_message dialog_copy(dialog);
  EXPECT_EQ(dialog_copy.message(), 3);
  EXPECT_EQ(dialog_copy.dialog_id(), 32400);
  EXPECT_EQ(dialog_copy.item_id(), -2);
  EXPECT_EQ(dialog_copy.first_word(), int64_t(1) << 40);
  EXPECT_EQ(dialog_copy.second_word(), -7);

  const Archi_project_event project(3, -5);
  EXPECT_EQ(project.event_id(), 3u);
  EXPECT_EQ(project.parameter(), -5);
}

// ---- The element event ----

host::guid make_guid(unsigned char first) {
  host::guid g;
  // Makes every byte different, for example 0x40, 0x41, 0x42 and so on, so a copy that is shifted
  // or reordered cannot compare equal.
  for (std::size_t i = 0; i < g.bytes.size(); ++i)
    g.bytes[i] = static_cast<unsigned char>(first + i);
  return g;
}

TEST(element_event, readers_take_the_notification_apart) {
  host::element_header_record header;
  header.set<host::element_header::type>(5);
  header.set<host::element_header::guid>(make_guid(0x40));
  header.data()[103] = 0x7e;  // the copy must reach the header's last byte

  host::notification_record n;
  n.set<host::notification::event_code>(4);
  // The header is 104 bytes long and lies at bytes 8 to 111 of the notification. The two writes
  // below at 7 and 112 therefore touch its neighbours on both sides.
  std::memcpy(n.data() + host::notification::header_offset, header.data(), header.size);
  n.set<host::notification::database_id>({1, 2, 3, 4, 5, 6, 7, 8});
  n.data()[7] = 0xff;  // bytes around the header are not part of it
  n.data()[112] = 1;

  const Archi_element_event e(n.data());
  EXPECT_EQ(e.event_code(), 4);
  EXPECT_EQ(e.element_type(), 5);
  EXPECT_EQ(e.element_guid(), make_guid(0x40));
  EXPECT_EQ(e.element_header(), header);
  EXPECT_EQ(e.database_id(), (std::array<unsigned char, 8>{1, 2, 3, 4, 5, 6, 7, 8}));

  const Archi_element_event batch_end = [] {
    // Static, because the event is returned from the lambda and read later, when a local record
    // would be gone.
    static host::notification_record end;
    end.set<host::notification::event_code>(-2);
    return Archi_element_event(end.data());
  }();
  EXPECT_EQ(batch_end.event_code(), -2);
}

// One edit code with a function that fills in the record expected for it. A field the function
// does not touch is expected to be zero.
struct transform_case {
  const char* label;
  host::fourcc code;
  std::function<void(host::edit_params_record&)> expected;  // besides the byte at 4
};
// GoogleTest finds this by its name and prints the label in place of the raw bytes of the case.
void PrintTo(const transform_case& c, std::ostream* out) { *out << c.label; }

// The host's d1 .. d9.
constexpr double d[10] = {0, 1.5, 2.5, 3.25, 4.75, 10, 20, 0.5, -0.25, 7};

// Sets the second point, the one part that nearly all edit codes fill.
void second(host::edit_params_record& r, double x, double y, double z) {
  r.set<host::edit_params::second_x>(x);
  r.set<host::edit_params::second_y>(y);
  r.set<host::edit_params::second_z>(z);
}

// All rows are fed the same d1 to d9, and each picks its own share of them. GENE takes nothing but
// the code, and an unknown code leaves even that field at zero.
const transform_case transform_cases[] = {
    {"ROTZ", 'ROTZ',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('ROTZ');
       // The centre is (d5, d6) = (10, 20).
       r.set<host::edit_params::origin_x>(10);
       r.set<host::edit_params::origin_y>(20);
       // The first point lies one unit to the right of the centre: 10 + 1 = 11, with y unchanged.
       r.set<host::edit_params::first_x>(11);
       r.set<host::edit_params::first_y>(20);
       // The centre plus (d7, d8): 10 + 0.5 = 10.5 and 20 - 0.25 = 19.75.
       second(r, 10.5, 19.75, 0);
     }},
    {"MIRR", 'MIRR',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('MIRR');
       // The first point is (d5, d6), and the second adds (d3, d4) to it: 10 + 3.25 = 13.25 and 20
       // + 4.75 = 24.75.
       r.set<host::edit_params::first_x>(10);
       r.set<host::edit_params::first_y>(20);
       second(r, 13.25, 24.75, 0);
     }},
    {"DRAG", 'DRAG',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('DRAG');
       // A plain displacement (d1, d2, d9). This is the one code here that uses all three axes.
       second(r, 1.5, 2.5, 7);
     }},
    {"ELEV", 'ELEV',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('ELEV');
       // Only the height d9 is taken; d1 and d2 must not leak into x and y although the host
       // filled them.
       second(r, 0, 0, 7);
     }},
    {"STRE", 'STRE',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('STRE');
       // The stretching and resizing codes in the plane take d1 and d2 and leave z at 0 in spite
       // of d9.
       second(r, 1.5, 2.5, 0);
     }},
    {"RSIZ", 'RSIZ',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('RSIZ');
       second(r, 1.5, 2.5, 0);
     }},
    {"PDST", 'PDST',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('PDST');
       second(r, 1.5, 2.5, 0);
     }},
    {"VSTR", 'VSTR',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('VSTR');
       // The vertical codes behave as ELEV does and carry d9 alone.
       second(r, 0, 0, 7);
     }},
    {"PHST", 'PHST',
     [](host::edit_params_record& r) {
       r.set<host::edit_params::edit_code>('PHST');
       second(r, 0, 0, 7);
     }},
    {"GENE", 'GENE',
     [](host::edit_params_record& r) { r.set<host::edit_params::edit_code>('GENE'); }},
    {"unknown_code_stays_zero", 'XYZW', [](auto&) {}},
};

class transformation_test : public host_table_test,
                            public ::testing::WithParamInterface<transform_case> {};

TEST_P(transformation_test, fills_the_edit_record_by_the_edit_code) {
  const transform_case& c = GetParam();
  host::transform_record t;
  t.set<host::transform::edit_code>(c.code);
  // The index is a template argument and has to be known at compile time, so these lines cannot
  // become a loop over the array.
  t.set<host::transform::d<1>>(d[1]);
  t.set<host::transform::d<2>>(d[2]);
  t.set<host::transform::d<3>>(d[3]);
  t.set<host::transform::d<4>>(d[4]);
  t.set<host::transform::d<5>>(d[5]);
  t.set<host::transform::d<6>>(d[6]);
  t.set<host::transform::d<7>>(d[7]);
  t.set<host::transform::d<8>>(d[8]);
  t.set<host::transform::d<9>>(d[9]);
  host().set_transform(t);

  host::edit_params_record out;
  std::memset(out.data(), 0xab, out.size);  // stale bytes must not survive
  ASSERT_TRUE(Archi_element_event().transformation(out));

  host::edit_params_record expected;
  c.expected(expected);
  // Set here and not in the rows, because it is expected for every code, the unknown one included.
  expected.set<host::edit_params::with_delete>(1);
  // Compares the whole record, so a stray value in any field fails the case, not just in those a
  // row names.
  EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(codes, transformation_test, ::testing::ValuesIn(transform_cases),
                         [](const auto& info) { return std::string(info.param.label); });

class element_event_host_test : public host_table_test {};

TEST_F(element_event_host_test, transformation_fails_with_a_zeroed_record_when_the_host_has_none) {
  host::transform_record t;
  // A perfectly usable transformation is in place, so the failure can only come from the host's
  // answer.
  t.set<host::transform::edit_code>('DRAG');
  host().set_transform(t);
  host().set_transform_failure(host::err_generic);
  host::edit_params_record out;
  std::memset(out.data(), 0xab, out.size);
  EXPECT_FALSE(Archi_element_event().transformation(out));
  EXPECT_EQ(out, host::edit_params_record());

  // Now the host offers no such function at all. The result must be the same as for a failing one:
  // false and a zeroed record, with the stale bytes gone.
  remove(host::slot::notify_get_transform);
  std::memset(out.data(), 0xab, out.size);
  EXPECT_FALSE(Archi_element_event().transformation(out));
  EXPECT_EQ(out, host::edit_params_record());
}

// ---- The other readers ----

TEST_F(element_event_host_test, selection_event_asks_the_host_for_the_type) {
  host::neig_record neig;
  neig.set<host::neig::guid>(make_guid(0x10));
  const void* asked = nullptr;
  host().set_family_handler("utility_call", 'NTOE', [&](void* record, void* type, void*) {
    // Remembers the address received, to show that the host is given the event's own payload and
    // not a copy.
    asked = record;
    *static_cast<int32_t*>(type) = 6;
    return host::no_error;
  });
  const Archi_selection_event e(neig.data());
  EXPECT_EQ(e.element_type(), 6);
  // Asking for the type costs exactly one host call.
  EXPECT_EQ(codes_of("utility_call"), std::vector<host::fourcc>{'NTOE'});
  EXPECT_EQ(asked, neig.data());
  EXPECT_EQ(e.element_guid(), make_guid(0x10));

  host().inject({"utility_call", 'NTOE', 0, host::err_bad_parameter});
  // The same event answered 6 a moment ago. It asks the host every time and keeps no earlier
  // answer, so a failing host turns the type into 0.
  EXPECT_EQ(e.element_type(), 0);
  EXPECT_EQ(Archi_selection_event().element_type(), 0);
}

// The flag number chooses which of the two setters is called, and with it how the menu item is
// named.
struct flag_case {
  const char* label;
  int item_flag;  // 1 or 2
  bool on;
  int32_t flags_before;
  int32_t flags_after;
};
void PrintTo(const flag_case& c, std::ostream* out) { *out << c.label; }

// Flag 1 is the bit 0x1 and flag 2 the bit 0x2. Switching flag 2 off turns 0x7 into 0x5, so the
// other bits have to come through unchanged.
const flag_case flag_cases[] = {
    {"flag_1_on", 1, true, 0x6, 0x7},         {"flag_1_off", 1, false, 0x7, 0x6},
    {"flag_1_on_already", 1, true, 0x1, 0x1}, {"flag_2_on", 2, true, 0x5, 0x7},
    {"flag_2_off", 2, false, 0x7, 0x5},
};

class menu_flag_test : public host_table_test, public ::testing::WithParamInterface<flag_case> {};

TEST_P(menu_flag_test, reads_changes_and_writes_back_the_item_flags) {
  const flag_case& c = GetParam();
  // The host finds the item by the reference the framework sends: its menu and item index.
  const std::pair<int16_t, int32_t> item = c.item_flag == 1 ? std::pair<int16_t, int32_t>{32500, 3}
                                                            : std::pair<int16_t, int32_t>{32502, 1};
  hostsim::environment::current().menu_items[item] = {"", c.flags_before};
  // Used by the second setter only. It takes an event and finds menu 32502 and item 1 in its
  // payload, where the first setter is given the two numbers directly.
  host::menu_params_record params;
  params.set<host::menu_params::menu_list>(32502);
  params.set<host::menu_params::item_index>(1);
  if (c.item_flag == 1)
    Archi_menu_event::set_item_flag_1(32500, 3, c.on);
  else
    Archi_menu_event::set_item_flag_2(Archi_menu_event(params.data()), c.on);

  // Read first, then written back, since the host takes the flags as a whole. The write happens
  // even when the bit was already as wanted.
  EXPECT_EQ(codes_of("interface_call"), (std::vector<host::fourcc>{'GMIF', 'SMIF'}));
  EXPECT_EQ(hostsim::environment::current().menu_items[item].flags, c.flags_after);
}

INSTANTIATE_TEST_SUITE_P(cases, menu_flag_test, ::testing::ValuesIn(flag_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(element_event_host_test, menu_flags_are_not_written_when_they_could_not_be_read) {
  auto& items = hostsim::environment::current().menu_items;
  items[{32500, 3}] = {"", 0x4};
  // Without the old flags a write would wipe the bits that belong to others, so after a failed
  // read the setter stops and the 0x4 stays.
  host().inject({"interface_call", 'GMIF', 0, host::err_bad_parameter});
  Archi_menu_event::set_item_flag_1(32500, 3, true);
  EXPECT_EQ(codes_of("interface_call"), std::vector<host::fourcc>{'GMIF'});
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ((items[{32500, 3}].flags), 0x4);
}

TEST(event_readers, menu_file_location_and_tool_payloads) {
  host::menu_params_record params;
  params.set<host::menu_params::menu_list>(32500);
  params.set<host::menu_params::item_index>(4);
  const Archi_menu_event menu(params.data());
  EXPECT_EQ(menu.menu_id(), 32500);
  EXPECT_EQ(menu.item_index(), 4);

  host::file_location_record location;
  ASSERT_EQ(IOLocationFromPath(location.data(), "X:\\Host\\Add-Ons\\Veltrane_Language.xml"), 0);
  const std::u16string name = u"Plan.pln";
  unsigned char file_payload[24] = {};
  // 0xfffe must come back as 65534 and not as -2, while the second code keeps its negative sign.
  host::write<host::file_payload::first_code>(file_payload, 0xfffe);
  host::write<host::file_payload::second_code>(file_payload, -3);
  // The payload stores the addresses of the location and the name, so both objects have to outlive
  // the event that reads them.
  host::write<host::file_payload::location>(file_payload, location.data());
  host::write<host::file_payload::name>(file_payload, name.c_str());
  const Archi_file_event file(file_payload);
  EXPECT_EQ(file.first_code(), 0xfffe);
  EXPECT_EQ(file.second_code(), -3);
  EXPECT_EQ(file.file().path(), "X:\\Host\\Add-Ons\\Veltrane_Language.xml");
  // The base name is the last part of the path without folder and extension.
  EXPECT_EQ(file.file().base_name(), "Veltrane_Language");
  EXPECT_EQ(file.file_name(), u"Plan.pln");

  // The event already exists when its payload changes. The readers look into the payload on each
  // call, so they now meet null pointers and give an empty name and no location.
  host::write<host::file_payload::name>(file_payload, nullptr);
  host::write<host::file_payload::location>(file_payload, nullptr);
  EXPECT_EQ(file.file_name(), u"");
  EXPECT_FALSE(file.file().has_location());

  unsigned char location_payload[24] = {};
  host::write<host::location_payload::location>(location_payload, location.data());
  EXPECT_EQ(Archi_location_event(location_payload).file().base_name(), "Veltrane_Language");

  unsigned char tool_payload[8] = {};
  host::write<host::tool_payload::element_type>(tool_payload, 6);
  // A negative variation checks that this field is read as signed, next to an element type that is
  // compared as unsigned.
  host::write<host::tool_payload::variation>(tool_payload, -1);
  const Archi_tool_default_event tool(tool_payload);
  EXPECT_EQ(tool.kind(), 10u);
  EXPECT_EQ(tool.element_type(), 6u);
  EXPECT_EQ(tool.variation(), -1);
}

}  // namespace
