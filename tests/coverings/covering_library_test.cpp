// The built-in covering library the add-on ships: folder 128 and its files as the host reads
// them, each part's parameters in order with their kinds, the parameters the covering writers
// name, and the ACP0 records.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/library_records.h"
#include "hostsim/library/builtin_library.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "hostsim/core/resources.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAreArray;

namespace {

namespace bl = hostsim::builtin_library;

// Type codes: integer 1, length 2, angle 3, real 4, line type 8, material 9, fill 10, pen 11,
// string 12, boolean 13, title 15.
enum kind : uint32_t {
  integer = 1,
  length = 2,
  angle = 3,
  real = 4,
  line_type = 8,
  material = 9,
  fill = 10,
  pen = 11,
  text = 12,
  boolean = 13,
  title = 15
};
using parameter_kinds = std::vector<std::pair<std::string, uint32_t>>;

// Builds the head that the four expected lists share. The result is compared position by position,
// so the insertions here must keep the order of the shipped parts. With both flags false it gives
// 28 entries, with roof set 32, and with column set 26, because the two level entries are left
// out.
parameter_kinds common(bool column, bool roof) {
  parameter_kinds p = {{"ZZYZX", length}, {"AC_show2DHotspotsIn3D", boolean}};
  if (!column) p.insert(p.end(), {{"ac_bottomlevel", length}, {"ac_toplevel", length}});
  p.insert(p.end(),
           {{"lp_detlevel_2D", text}, {"lp_detlevel_3D", text}, {"lp_2D_representation", title}});
  if (roof)
    p.insert(p.end(), {{"ac_special_2d_symbol", boolean},
                       {"ac_plane_definition", length},
                       {"ac_symb_display_option", integer},
                       {"ac_symb_show_projection_to", integer}});
  // Both branches add the same four entries and differ only in the place of lp_fill_type: second
  // for a column, last otherwise. They can't be merged, since the comparison fails on entries that
  // are merely swapped.
  if (column)
    p.insert(
        p.end(),
        {{"lp_cont_pen", pen}, {"lp_fill_type", fill}, {"lp_fill_pen", pen}, {"lp_back_pen", pen}});
  else
    p.insert(
        p.end(),
        {{"lp_cont_pen", pen}, {"lp_fill_pen", pen}, {"lp_back_pen", pen}, {"lp_fill_type", fill}});
  p.insert(p.end(), {{"lp_list", title}, {"lp_list_cost", real}});
  for (const char* n :
       {"lp_list_manufacturer", "lp_list_note", "lp_list_location", "lp_list_accessories",
        "FM_Type", "FM_InventoryNumber", "FM_SerialNumber", "FM_ProductionYear"})
    p.emplace_back(n, text);
  p.insert(p.end(), {{"FM_ObjectWeight", real}, {"FM_ObjectWeightUnit", text}});
  for (int i = 1; i <= 5; ++i) p.emplace_back("lp_list_custom" + std::to_string(i), text);
  return p;
}

// Takes the first list by value, so it extends its own copy and hands that back. The part's own
// parameters go in as the second argument because they follow the shared head in the expected
// order.
parameter_kinds joined(parameter_kinds a, const parameter_kinds& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One expected part for the parameterised test. The file field is the key: the test finds the
// host's file by this resource id and goes on from there to the part, then compares both with the
// remaining fields. The label only names the case.
struct part_case {
  const char* label;
  int16_t file;
  const char* file_name;
  const char* document;
  parameter_kinds parameters;
  const char* hidden;  // the title hidden while "ac_accessory_debug" is 0, or none
};
// GoogleTest finds this overload by argument-dependent lookup and prints a case with it; without
// it a failure message would show the raw bytes of the struct.
void PrintTo(const part_case& c, std::ostream* out) { *out << c.label; }

// Covers four of the folder's five files; resource 140 is a script that yields no part, so it has
// no row. Each list is the shared head plus the part's own entries, for the wall 28 + 27 = 55.
const part_case parts[] = {
    {"wall", 132, "Veltrane Wall (Accessory).lpo", "Veltrane Wall Covering",
     joined(common(false, false), {{"lp_wall_addon", title},
                                   {"ac_accessory_debug", boolean},
                                   {"ac_wall_height", length},
                                   {"ac_wall_radius", length},
                                   {"ac_wall_length", length},
                                   {"ac_wall_thk1", length},
                                   {"ac_wall_thk2", length},
                                   {"ac_wall_resol", integer},
                                   {"ac_refside", boolean},
                                   {"ac_angles", angle},
                                   {"ac_side_poly", length},
                                   {"ac_top_poly", length},
                                   {"ac_bot_poly", length},
                                   {"ac_wd_poly", length},
                                   {"ac_curved_wall", boolean},
                                   {"ac_left_mat", material},
                                   {"ac_right_mat", material},
                                   {"ac_edge_mat", material},
                                   {"ac_cont_pen", pen},
                                   {"ac_back_pen", pen},
                                   {"ac_fill_pen", pen},
                                   {"ac_fill_type", fill},
                                   {"ac_line_type", line_type},
                                   {"BEGA", angle},
                                   {"ENDA", angle},
                                   {"ac_wall_pen", pen},
                                   {"ac_addon_access", real}}),
     "lp_wall_addon"},
    {"slab", 133, "Veltrane Slab (Accessory).lpo", "Veltrane Foundation",
     joined(common(false, false), {{"lp_accessory_addon", title},
                                   {"ac_accessory_debug", boolean},
                                   {"ac_slab_side", boolean},
                                   {"ac_thickness", length},
                                   {"ac_coords", length},
                                   {"ac_whole_poly", length},
                                   {"ac_top_mat", material},
                                   {"ac_bottom_mat", material},
                                   {"ac_side_mat", material},
                                   {"ac_slab_pen", pen},
                                   {"ac_cont_pen", pen},
                                   {"ac_back_pen", pen},
                                   {"ac_fill_pen", pen},
                                   {"ac_fill_type", fill},
                                   {"ac_line_type", line_type}}),
     "lp_accessory_addon"},
    {"roof", 134, "Veltrane Roof (Accessory).lpo", "Veltrane Roof Covering",
     joined(common(false, true), {{"lp_accessory_addon", title},
                                  {"ac_accessory_debug", boolean},
                                  {"ac_ref_coords", length},
                                  {"ac_ref_height", length},
                                  {"ac_thickness", length},
                                  {"ac_pitch", angle},
                                  {"ac_roof_type", boolean},
                                  {"ac_coords", length},
                                  {"ac_whole_poly", length},
                                  {"ac_top_mat", material},
                                  {"ac_bottom_mat", material},
                                  {"ac_side_mat", material},
                                  {"ac_roof_pen", pen},
                                  {"ac_cont_pen", pen},
                                  {"ac_back_pen", pen},
                                  {"ac_fill_pen", pen},
                                  {"ac_fill_type", fill},
                                  {"ac_line_type", line_type}}),
     "lp_accessory_addon"},
    {"column", 137, "Column (NZ Accessory).lpo", "Veltrane Column Footing",
     joined(common(true, false), {{"nz_column_addon", title},     {"ac_accessory_debug", boolean},
                                  {"ac_column_height", length},   {"ac_core_pen", pen},
                                  {"ac_core_fill", fill},         {"ac_core_fill_pen", pen},
                                  {"ac_core_bg_pen", pen},        {"ac_ven_pen", pen},
                                  {"ac_ven_fill", fill},          {"ac_ven_bg_pen", pen},
                                  {"ac_cont_3d_pen", pen},        {"ac_cont_ltype", line_type},
                                  {"ac_mater", material},         {"ac_wrapping", boolean},
                                  {"ac_circle_based", boolean},   {"ac_core_type", integer},
                                  {"ac_core_anchor", integer},    {"ac_core_depth", length},
                                  {"ac_core_width", length},      {"ac_ven_thick", length},
                                  {"ac_solid_elem_cut", boolean}, {"ac_edges", length},
                                  {"ac_edge_ang", angle},         {"ac_bound_box", length},
                                  {"ac_coords", length}}),
     nullptr},
};

// Gives the tests two views of the same library: the raw resource bytes in the add-on's module,
// and the list of files the host made from them. A test can thus tell a wrong resource from a
// wrong reading of it.
class covering_library : public testkit::hostsim_fixture {
 protected:
  const host::resource_entry* resource(host::fourcc type, int16_t id) {
    return hostsim::resources::find(host().addon_resource_module(), type, id);
  }
  // Searches the host's list by resource id and returns null when no file has that id, so a caller
  // asserts the result before using it. The pointer refers to an entry of that list and is good
  // only as long as the list is left alone.
  static const bl::file* file_of(int16_t resource) {
    for (const bl::file& f : bl::files())
      if (f.resource == resource) return &f;
    return nullptr;
  }
};

// The folder is a 4-byte length that doesn't count itself, a 2-byte entry count, and entries of
// 264 bytes, each a 262-byte name and a 2-byte id. The length is therefore 2 + 5 * 264 = 1322.
TEST_F(covering_library, folder_128_lists_five_files_in_1322_bytes) {
  const host::resource_entry* folder = resource('FLDR', 128);
  ASSERT_TRUE(folder);
  ASSERT_EQ(folder->size, 4u + 1322u);
  uint32_t bytes;
  uint16_t count;
  // The numbers are copied out with memcpy because the resource is a plain byte block, with no
  // promise that they are aligned for their types.
  std::memcpy(&bytes, folder->data, 4);
  std::memcpy(&count, folder->data + 4, 2);
  EXPECT_EQ(bytes, 1322u);
  EXPECT_EQ(count, 5u);
  const std::pair<std::string, int16_t> expected[] = {{"Veltrane Wall (Accessory).lpo", 132},
                                                      {"Veltrane Slab (Accessory).lpo", 133},
                                                      {"Veltrane Roof (Accessory).lpo", 134},
                                                      {"Column (NZ Accessory).lpo", 137},
                                                      {"Master_Script_VQACC_APILoaded.psl", 140}};
  for (int i = 0; i < 5; ++i) {
    // The 6 skips the length and the count. Entry 0 starts at byte 6, entry 1 at 270 and entry 4
    // at 1062, which ends at 1326, exactly the size asserted above.
    const unsigned char* entry = folder->data + 6 + 264 * i;
    // Takes the full 262 bytes instead of stopping at the first zero, so that the padding is
    // checked too: the wall's name has 29 characters and must be followed by 233 zeros.
    std::string name(reinterpret_cast<const char*>(entry), 262);
    EXPECT_EQ(name, expected[i].first + std::string(262 - expected[i].first.size(), '\0')) << i;
    int16_t id;
    std::memcpy(&id, entry + 262, 2);
    EXPECT_EQ(id, expected[i].second) << i;
  }
  // The host read them all.
  ASSERT_EQ(bl::files().size(), 5u);
  // Index 4 exists because the size was asserted just before. The check relies on the host keeping
  // the folder's order, in which resource 140 comes last; a library index of 0 marks a file
  // without a part.
  EXPECT_EQ(bl::files()[4].library_index, 0) << "the master script is no part";
}

class covering_library_parts : public covering_library,
                               public ::testing::WithParamInterface<part_case> {};

// Follows the host's own path: resource id to file, the file's library index to the part, and the
// part to its parameters. The pointers are asserted on the way, so a missing file or part ends the
// case before it is dereferenced.
TEST_P(covering_library_parts, the_host_offers_the_part_with_its_parameters_in_order) {
  const part_case& c = GetParam();
  const bl::file* f = file_of(c.file);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name, c.file_name);
  const hostsim::library::part* p = hostsim::library::find(f->library_index);
  ASSERT_TRUE(p);
  EXPECT_EQ(hostsim::cp1252::utf16_to_utf8(p->document_name()), c.document);
  EXPECT_EQ(hostsim::cp1252::utf16_to_utf8(p->file_name()), c.file_name);
  EXPECT_EQ(p->parent_id(), host::standard_subtype::general_object);
  parameter_kinds seen;
  // Reduces each parameter to its name and type code, the two things the expected lists hold. The
  // matcher wants equal length and order, so an extra, missing, moved or retyped parameter fails
  // the case.
  for (const auto& parameter : p->parameters)
    seen.emplace_back(parameter.name(), parameter.type_code());
  EXPECT_THAT(seen, ElementsAreArray(c.parameters));
  // A part with a hidden title must have exactly one hide rule, tied to ac_accessory_debug being
  // 0. The column row holds a null pointer here and must have no rule at all, so a rule added by
  // mistake is noticed as well.
  if (c.hidden) {
    ASSERT_EQ(f->hides.size(), 1u);
    EXPECT_EQ(f->hides[0].parameter, c.hidden);
    EXPECT_EQ(f->hides[0].while_parameter, "ac_accessory_debug");
    EXPECT_EQ(f->hides[0].value, 0.0);
  } else {
    EXPECT_TRUE(f->hides.empty());
  }
}

// The label becomes the last piece of the test's name, as in
// kinds/covering_library_parts.<test>/wall. GoogleTest therefore needs labels that are unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(kinds, covering_library_parts, ::testing::ValuesIn(parts),
                         [](const auto& info) { return std::string(info.param.label); });

// What the writers of the coverings need beyond the lists: arrays, their shapes and defaults.
TEST_F(covering_library, the_parameters_the_writers_name_have_their_shapes) {
  // The rows and columns are compared only when array is true; for a single value they are written
  // as 0 and ignored.
  struct need {
    int16_t file;
    const char* name;
    bool array;
    int32_t rows, columns;
  };
  const need needs[] = {
      {137, "ac_solid_elem_cut", false, 0, 0}, {137, "ac_edges", true, 1, 3},
      {137, "ac_edge_ang", true, 1, 1},        {137, "ac_bound_box", true, 2, 2},
      {137, "ac_coords", true, 1, 4},          {134, "ac_plane_definition", true, 6, 1},
      {134, "ac_ref_coords", true, 2, 2},      {133, "ac_coords", true, 1, 4},
      {132, "ac_angles", true, 1, 2},          {132, "BEGA", false, 0, 0}};
  for (const need& n : needs) {
    SCOPED_TRACE(n.name);
    const hostsim::library::part* p = hostsim::library::find(bl::part_of_resource(n.file));
    ASSERT_TRUE(p);
    const hostsim::stored_parameter* q = hostsim::find_parameter(p->parameters, n.name);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->is_array(), n.array);
    if (n.array) {
      EXPECT_EQ(q->record.get<host::parameter::rows>(), n.rows);
      EXPECT_EQ(q->record.get<host::parameter::columns>(), n.columns);
      // The stored values must fill the declared shape: ac_plane_definition with 6 rows and 1
      // column holds 6 numbers, ac_bound_box with 2 by 2 holds 4.
      EXPECT_EQ(q->numbers().size(), std::size_t(n.rows * n.columns));
    }
  }
  // Neither lookup is checked here because the first row of the table names the same part and
  // parameter, and a failed assertion there would already have ended the test.
  const auto* cut = hostsim::find_parameter(
      hostsim::library::find(bl::part_of_resource(137))->parameters, "ac_solid_elem_cut");
  EXPECT_EQ(cut->number(), 0.0) << "no solid operation unless the user asks";
}

TEST_F(covering_library, each_part_has_its_acp0_record) {
  struct record {
    int16_t id;
    std::vector<std::string> texts;
  };
  // Completes an expected record: the four texts given in head, then 17 more, of which only a, b,
  // c, d and kind vary between parts. Each record thus has 21 texts, and their order is the order
  // in the resource.
  auto with = [](std::vector<std::string> head, const char* a, const char* b, const char* c,
                 const char* d, const char* kind) {
    for (const char* t :
         {"0", "2", "0", "0", "0", "0", "0", a, b, c, d, kind, "0", "1", "1", "0", "0"})
      head.emplace_back(t);
    return head;
  };
  const record records[] = {
      {132, with({"Veltrane Wall Covering", "5", "6", "WA-001"}, "2", "92", "91", "64", "1")},
      {133, with({"Veltrane Foundation", "36", "53", "SA-001"}, "2", "92", "91", "64", "4")},
      {134, with({"Veltrane Roof Covering", "7", "47", "RA-001"}, "2", "92", "91", "64", "1")},
      {137, with({"Veltrane Column Footing", "7", "47", "Fnd-001"}, "72", "73", "80", "65", "1")}};
  for (const record& r : records) {
    SCOPED_TRACE(r.id);
    const host::resource_entry* e = resource('ACP0', r.id);
    ASSERT_TRUE(e);
    ASSERT_GE(e->size, 4u);
    uint32_t bytes;
    std::memcpy(&bytes, e->data, 4);
    // The leading length leaves out its own four bytes, as in the folder resource.
    EXPECT_EQ(bytes, e->size - 4);
    std::vector<std::string> texts;
    for (std::size_t at = 4; at < e->size;) {
      const char* s = reinterpret_cast<const char*>(e->data + at);
      // The search for the terminator is bounded by the bytes left, so a last text without one
      // can't be read past the end. The step then skips text and terminator: the 22 characters of
      // "Veltrane Wall Covering" start at 4, so the next text starts at 27. An empty text still
      // counts as one.
      texts.emplace_back(s, strnlen(s, e->size - at));
      at += texts.back().size() + 1;
    }
    EXPECT_THAT(texts, ElementsAreArray(r.texts));
  }
}

}  // namespace
