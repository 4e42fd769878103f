// The simulated host's attribute tables through the operation table.
#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <string>

#include "host/attribute_records.h"
#include "host/forwarders.h"
#include "host/lib/files.h"
#include "library/attribute_fixture.h"

namespace {

namespace ah = host::attribute_header;
namespace ad = host::attribute_definitions;
using ::testing::ElementsAre;

// Helpers that build a query record from type, index and name, and read a name or a count back.
class specification_host_tables : public attribute_test::attribute_fixture {
 protected:
  // At most the field's size is copied and the rest stays zero. A name that fills the field leaves
  // no terminator, and name_of allows for that.
  static host::attribute_record named(uint32_t type, int16_t index, std::string_view name = {}) {
    host::attribute_record r;
    r.set<ah::type>(type);
    r.set<ah::index>(index);
    std::array<char, ah::name_size> field{};
    name.copy(field.data(), field.size());
    r.set<ah::name>(field);
    return r;
  }
  // strnlen stops at the end of the field, so a name without a terminator is read as the whole
  // field and no further.
  static std::string name_of(const host::attribute_record& r) {
    auto f = r.get<ah::name>();
    return std::string(f.data(), strnlen(f.data(), f.size()));
  }
  int32_t count(int32_t type) {
    // Starts at -1, so a call that reports success without writing the count cannot pass for an
    // empty table.
    int32_t n = -1;
    EXPECT_EQ(host_attribute_count(type, &n), host::no_error);
    return n;
  }
};

TEST_F(specification_host_tables, default_project_holds_every_type_but_cities) {
  // Comparing the two conditions checks both ways: type 7 must be empty and the other thirteen
  // must not be.
  for (int32_t type = 1; type <= 14; ++type)
    EXPECT_EQ(count(type) == 0, type == 7) << "type " << type;
  // The 5 shows that the refused call writes a 0 and does not merely leave the count alone.
  int32_t n = 5;
  EXPECT_EQ(host_attribute_count(15, &n), host::err_bad_parameter);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(host_attribute_count(0, &n), host::err_bad_parameter);
  EXPECT_EQ(host_attribute_count(2, nullptr), host::err_bad_parameter);

  auto layer = named(2, 1);
  ASSERT_EQ(host_attribute_get(layer.data()), host::no_error);
  EXPECT_EQ(name_of(layer), "HostCAD Layer") << "layer 1 is the temporary walls' layer";
}

TEST_F(specification_host_tables, count_is_the_highest_index_in_use_and_holes_read_as_deleted) {
  // The count doubles as the last index in use. Removing 2 leaves a hole below it and changes
  // nothing; removing the last entry lowers it by one, since the entry before it is still there.
  const int32_t pens = count(1);
  tables().remove(1, 2);
  EXPECT_EQ(count(1), pens) << "a hole inside keeps the count";
  auto hole = named(1, 2);
  EXPECT_EQ(host_attribute_get(hole.data()), host::err_deleted);
  tables().remove(1, pens);
  EXPECT_EQ(count(1), pens - 1);
  // One index below the range, one just past the new end (the entry removed above) and one far
  // out. All three answer as deleted, while an unknown type or a null record is a bad parameter.
  for (int16_t bad : {int16_t(-1), int16_t(pens), int16_t(999)}) {
    auto r = named(1, bad);
    EXPECT_EQ(host_attribute_get(r.data()), host::err_deleted) << bad;
  }
  auto unknown = named(15, 1);
  EXPECT_EQ(host_attribute_get(unknown.data()), host::err_bad_parameter);
  EXPECT_EQ(host_attribute_get(nullptr), host::err_bad_parameter);
}

TEST_F(specification_host_tables, index_zero_looks_the_exact_name_up_and_writes_the_index_back) {
  // Index 0 with a name asks for a search within the type. The answer puts the index it found, 2,
  // into the same record.
  auto walls = named(2, 0, "Walls");
  ASSERT_EQ(host_attribute_get(walls.data()), host::no_error);
  EXPECT_EQ(walls.get<ah::index>(), 2);
  auto lower = named(2, 0, "walls");
  EXPECT_EQ(host_attribute_get(lower.data()), host::err_deleted) << "names compare exactly";
  auto other_type = named(3, 0, "Walls");
  EXPECT_EQ(host_attribute_get(other_type.data()), host::err_deleted);

  // A name field without a terminator is read within its 256 bytes, as its first 255.
  const std::string long_name(300, 'n');
  tables().add(2, long_name);
  host::attribute_record full = named(2, 0);
  // The name begins at byte 8, and this fills all 256 bytes of it, leaving no terminator. The
  // 300-character entry must still be found, and the answer must hold 255 characters and a
  // terminator.
  std::memset(full.data() + 8, 'n', ah::name_size);
  ASSERT_EQ(host_attribute_get(full.data()), host::no_error);
  EXPECT_EQ(name_of(full), std::string(255, 'n'));
}

TEST_F(specification_host_tables, create_gives_the_next_index_and_modify_keeps_the_identity) {
  const int32_t layers = count(2);
  auto fresh = named(2, 0, "Roof");
  fresh.set<ah::flags>(2);
  ASSERT_EQ(host_attribute_create(fresh.data(), nullptr), host::no_error);
  // The new layer goes after the highest index, and the record passed in comes back with that
  // index and a fresh unique id.
  EXPECT_EQ(fresh.get<ah::index>(), layers + 1);
  EXPECT_FALSE(fresh.get<ah::unique_id>().is_null());
  EXPECT_EQ(tables().layer_flags_of(layers + 1), 2);

  // The first name is now in use and the second is empty; create takes neither.
  for (const char* refused : {"Roof", ""}) {
    auto again = named(2, 0, refused);
    EXPECT_EQ(host_attribute_create(again.data(), nullptr), host::err_bad_parameter) << refused;
  }

  // Starts from the created record with its id cleared, so the check at the end shows that the
  // stored id wins over the one passed in.
  auto change = fresh;
  change.set<ah::index>(int16_t(layers + 1));
  change.set<ah::type>(2);
  change.set<ah::flags>(1);
  change.set<ah::unique_id>(host::guid{});
  // Seven bytes are the six characters of the new name and its terminator, which ends the string
  // whatever the field held before.
  std::memcpy(change.data() + 8, "Roof 2\0", 7);
  // The name covers bytes 8 to 263, so byte 400 lies beyond it, in the part that belongs to the
  // attribute's type.
  change.data()[400] = 0x5a;
  ASSERT_EQ(host_attribute_modify(change.data(), nullptr), host::no_error);
  auto back = named(2, int16_t(layers + 1));
  ASSERT_EQ(host_attribute_get(back.data()), host::no_error);
  EXPECT_EQ(name_of(back), "Roof 2");
  EXPECT_EQ(back.get<ah::flags>(), 1);
  EXPECT_EQ(back.data()[400], 0x5a) << "the own part is taken";
  EXPECT_EQ(back.get<ah::unique_id>(), fresh.get<ah::unique_id>()) << "the identity stays";

  // The index is valid, so it is the name, held by another layer, that is refused. With index 99
  // there is no entry to change, and the answer is deleted instead.
  auto taken = named(2, int16_t(layers + 1), "Walls");
  EXPECT_EQ(host_attribute_modify(taken.data(), nullptr), host::err_bad_parameter);
  auto missing = named(2, 99, "Nowhere");
  EXPECT_EQ(host_attribute_modify(missing.data(), nullptr), host::err_deleted);

  // With no step open both calls must fail. The new name is unused and back is the layer as
  // stored, so neither record gives another reason to be refused.
  host_undo_close();
  auto outside = named(2, 0, "Outside");
  EXPECT_EQ(host_attribute_create(outside.data(), nullptr), host::err_bad_parameter)
      << "changes need an open undo step";
  EXPECT_EQ(host_attribute_modify(back.data(), nullptr), host::err_bad_parameter);
}

TEST_F(specification_host_tables, a_material_names_its_texture_by_a_host_location) {
  std::array<std::string, 2> paths;
  for (int16_t i : {int16_t(1), int16_t(2)}) {
    auto m = named(6, i);
    ASSERT_EQ(host_attribute_get(m.data()), host::no_error);
    const void* location = m.get<host::attribute::material::texture>();
    // A null location means no texture; the entry keeps the empty string the array began with.
    if (!location) continue;
    std::array<char, host::path_text_size> path{};
    ASSERT_EQ(IOLocationToPath(location, path.data()), host::no_error);
    paths[std::size_t(i - 1)] = path.data();
  }
  EXPECT_THAT(paths, ElementsAre("", "X:\\Host\\Textures\\Brick Red.jpg"));

  // A pointer the add-on writes is never kept.
  auto m = named(6, 1);
  ASSERT_EQ(host_attribute_get(m.data()), host::no_error);
  // The address of a local array serves as a non-null pointer that is no host location. Reading
  // material 1 again must give null, not this address.
  m.set<host::attribute::material::texture>(&paths);
  ASSERT_EQ(host_attribute_modify(m.data(), nullptr), host::no_error);
  ASSERT_EQ(host_attribute_get(m.data()), host::no_error);
  EXPECT_EQ(m.get<host::attribute::material::texture>(), nullptr);
}

TEST_F(specification_host_tables, extended_definitions_hand_out_skins_and_states_to_dispose) {
  host::attribute_extended_definitions_record defs;
  ASSERT_EQ(host_attribute_get_extended_definitions(5, 1, defs.data()), host::no_error);
  HostHandle skins = defs.get<ad::skins>();
  ASSERT_NE(skins, nullptr);
  // Four skins of 24 bytes each, 96 in all. The size is asserted before the loop because the loop
  // reads at offsets up to the last entry.
  ASSERT_EQ(BMGetHandleSize(skins), 4 * 24);
  std::vector<std::pair<int16_t, double>> read;
  // A handle points to the pointer to its block, so *skins is the first byte and entry i starts i
  // * 24 bytes on.
  for (int i = 0; i < 4; ++i)
    read.emplace_back(host::read<host::composite_skin::flags>(*skins + i * 24),
                      host::read<host::composite_skin::thickness>(*skins + i * 24));
  EXPECT_THAT(read,
              ElementsAre(std::pair<int16_t, double>{0, 0.1}, std::pair<int16_t, double>{2, 0.2},
                          std::pair<int16_t, double>{2, 0.3}, std::pair<int16_t, double>{0, 0.05}));
  EXPECT_EQ(defs.get<ad::layer_states>(), nullptr);
  // Disposing releases the handles and sets the field to null, which leaves defs fit for the next
  // call.
  ASSERT_EQ(host_dispose_attribute_definitions(defs.data()), host::no_error);
  EXPECT_EQ(defs.get<ad::skins>(), nullptr);

  ASSERT_EQ(host_attribute_get_extended_definitions(8, 1, defs.data()), host::no_error);
  ASSERT_NE(defs.get<ad::layer_states>(), nullptr);
  EXPECT_EQ(BMGetHandleSize(defs.get<ad::layer_states>()), 3 * 8);
  ASSERT_EQ(host_dispose_attribute_definitions(defs.data()), host::no_error);

  // The call still succeeds when the host gives no skins, so a caller has to test the handle for
  // null and not rely on the return code.
  tables().withhold_skins = true;
  ASSERT_EQ(host_attribute_get_extended_definitions(5, 1, defs.data()), host::no_error);
  EXPECT_EQ(defs.get<ad::skins>(), nullptr);
  EXPECT_EQ(host_attribute_get_extended_definitions(5, 9, defs.data()), host::err_deleted);
  EXPECT_EQ(host_attribute_get_extended_definitions(5, 1, nullptr), host::err_bad_parameter);
  EXPECT_EQ(host_dispose_attribute_definitions(nullptr), host::err_bad_parameter);
}

TEST_F(specification_host_tables, a_handle_left_undisposed_is_a_leak) {
  host::attribute_extended_definitions_record defs;
  ASSERT_EQ(host_attribute_get_extended_definitions(5, 1, defs.data()), host::no_error);
  // The handle stays on the list of the add-on's live memory because nothing has disposed of the
  // record.
  EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), 1u)
      << "the skin handle is the add-on's to release";
  // BMKillHandle takes the address of a handle variable, hence the local copy. Releasing it here
  // ends the leak the test made on purpose.
  HostHandle h = defs.get<ad::skins>();
  BMKillHandle(&h);
}

TEST_F(specification_host_tables, faults_by_name_reach_every_attribute_operation) {
  for (const char* op : {"attribute_count", "attribute_get", "attribute_create", "attribute_modify",
                         "attribute_get_extended_definitions", "dispose_attribute_definitions"}) {
    // Injects the same error for each operation in turn. The chain below picks the call by name,
    // and answer starts at 0, so a name without a branch would fail the comparison.
    host().inject({op, std::nullopt, 1, host::code(0x81060099)});
    host::attribute_record r = named(2, 1, "Walls");
    int32_t n = 0;
    int32_t answer = 0;
    const std::string name = op;
    if (name == "attribute_count") answer = host_attribute_count(2, &n);
    if (name == "attribute_get") answer = host_attribute_get(r.data());
    if (name == "attribute_create") answer = host_attribute_create(r.data(), nullptr);
    if (name == "attribute_modify") answer = host_attribute_modify(r.data(), nullptr);
    if (name == "attribute_get_extended_definitions")
      answer = host_attribute_get_extended_definitions(5, 1, r.data());
    if (name == "dispose_attribute_definitions")
      answer = host_dispose_attribute_definitions(r.data());
    EXPECT_EQ(answer, host::code(0x81060099)) << op;
    // Removes the fault so that the next operation meets only its own.
    host().clear_faults();
  }
}

}  // namespace

namespace {

// Flag 1 makes a layer neither visible nor editable, 2 and 4 only stop editing, and 8 and 0x10
// change neither. Flags combine: 3 is 1 and 2 together, so the element is hidden and locked.
TEST_F(specification_host_tables, layer_flags_decide_the_element_test) {
  namespace et = host::element_test;
  const struct {
    int16_t flags;
    bool editable, visible;
  } cases[] = {
      {0, true, true},   {1, false, false}, {2, false, true},   {4, false, true},
      {3, false, false}, {8, true, true},   {0x10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    tables().set_layer_flags(3, c.flags);
    host::element_record r;
    r.set<host::element_header::layer>(3);
    const host::guid g = seed(host::line::type, r).guid();
    EXPECT_EQ(host_element_test(g.bytes.data(), et::editable, 0), c.editable);
    EXPECT_EQ(host_element_test(g.bytes.data(), et::visible_layer, 0), c.visible);
    // Asking for two conditions at once requires both. With flags 2 the element is visible but not
    // editable, so the answer is false.
    EXPECT_EQ(host_element_test(g.bytes.data(), et::editable | et::visible_layer, 0),
              c.editable && c.visible);
    // The view test and an empty set of conditions hold for every row, even for a hidden layer.
    EXPECT_TRUE(host_element_test(g.bytes.data(), et::in_view, 0));
    EXPECT_TRUE(host_element_test(g.bytes.data(), 0, 0));
  }
  host::element_record nowhere;
  nowhere.set<host::element_header::layer>(99);
  EXPECT_TRUE(host_element_test(seed(host::line::type, nowhere).guid().bytes.data(), 3, 0))
      << "a layer the host lacks is a plain layer";
}

TEST_F(specification_host_tables, a_short_answer_cuts_the_skin_and_state_handles) {
  // Cuts 30 bytes from each handle handed out. The skins shrink from 96 to 66, two whole entries
  // and 18 bytes of a third, while the states have only 24 bytes and stop at 0. The setting stays
  // in force for both calls.
  host().short_answer("attribute_get_extended_definitions", 30, 0);
  host::attribute_extended_definitions_record defs;
  ASSERT_EQ(host_attribute_get_extended_definitions(5, 1, defs.data()), host::no_error);
  EXPECT_EQ(BMGetHandleSize(defs.get<ad::skins>()), 4 * 24 - 30);
  ASSERT_EQ(host_dispose_attribute_definitions(defs.data()), host::no_error);
  ASSERT_EQ(host_attribute_get_extended_definitions(8, 1, defs.data()), host::no_error);
  EXPECT_EQ(BMGetHandleSize(defs.get<ad::layer_states>()), 0);
  ASSERT_EQ(host_dispose_attribute_definitions(defs.data()), host::no_error);
}

}  // namespace
