// The parameter classes over host records: which class a type code makes, values in and out of
// the record, comparison, assignment, and host lists that must not be read.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <typeindex>

#include "framework/library/parameter_list.h"
#include "framework/library/parameter_memo.h"
#include "parameter_kit.h"

using namespace Archi_frame;
using namespace param_kit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Bytes outside the named fields travel unchanged with the record.
void mark_unnamed_bytes(host::parameter_record& r, unsigned char seed) {
  r.data()[4] = seed;
  r.data()[5] = static_cast<unsigned char>(seed + 1);
  r.data()[hp::name_offset + 40] = static_cast<unsigned char>(seed + 2);  // behind the name's zero
  r.data()[560] = static_cast<unsigned char>(seed + 3);
  r.data()[567] = static_cast<unsigned char>(seed + 4);
}

bool equal_except_value_handle(const host::parameter_record& a, const host::parameter_record& b) {
  // Leaves out just the eight bytes of the handle at the value offset; what lies before and after,
  // the unnamed bytes included, must match byte for byte.
  return std::memcmp(a.data(), b.data(), hp::value_offset) == 0 &&
         std::memcmp(a.data() + hp::value_offset + 8, b.data() + hp::value_offset + 8,
                     hp::size - hp::value_offset - 8) == 0;
}

struct kind_row {
  uint32_t type;
  // Compared with typeid of the object read, so a derived class made in place of its base, or the
  // reverse, does not pass.
  std::type_index cls;
};

// These rows drive the list test and the registry test. A new kind needs a row here and a change
// to the count of 15 asserted in the tests of the registry and the memo.
const kind_row kinds[] = {
    {1, typeid(Archi_int_parameter)},       {2, typeid(Archi_length_parameter)},
    {3, typeid(Archi_angle_parameter)},     {4, typeid(Archi_real_parameter)},
    {5, typeid(Archi_switch_parameter)},    {6, typeid(Archi_colour_parameter)},
    {7, typeid(Archi_intensity_parameter)}, {8, typeid(Archi_linetype_parameter)},
    {9, typeid(Archi_material_parameter)},  {10, typeid(Archi_pattern_parameter)},
    {11, typeid(Archi_pen_parameter)},      {12, typeid(Archi_string_parameter)},
    {13, typeid(Archi_bool_parameter)},     {14, typeid(Archi_separator_parameter)},
    {15, typeid(Archi_title_parameter)},
};

// Host blocks still live after a test body fail the test. Lists from write_parameter_list
// therefore go to free_list, and an array handle taken from record goes to handles::own.
class parameter_family : public memory_test {};

// One single value and one 2 x 2 array of every type code (separator and title single only),
// read and written back: each record comes back as the host gave it, the value handles apart,
// and the new array handles hold the same values.
TEST_F(parameter_family, a_host_list_of_every_kind_reads_into_its_classes_and_writes_back) {
  handles hs;
  std::vector<host::parameter_record> in;
  std::vector<std::type_index> classes;
  for (const auto& k : kinds) {
    const std::string name = "ac_kind_" + std::to_string(k.type);
    // The values are ones the round trip does not alter: a switch or bool writes a true value back
    // as 1, and the int kinds cut off fractions, so 1 and the whole number 7 return bit for bit.
    host::parameter_record single = k.type == 12 ? text(name, u"single text")
                                    : k.type >= 14
                                        ? record(k.type, name)
                                        : number(k.type, name, k.type == 5 || k.type == 13 ? 1 : 7);
    mark_unnamed_bytes(single, static_cast<unsigned char>(k.type));
    in.push_back(single);
    classes.push_back(k.cls);
    if (k.type >= 14) continue;
    // Four values for 2 x 2. The texts take 2 + 1 + 4 + 3 = 10 units, the empty one still one zero
    // unit.
    HostHandle values = k.type == 12                  ? hs.texts({u"a", u"", u"c d", u"ef"})
                        : k.type == 5 || k.type == 13 ? hs.doubles({1, 0, 0, 1})
                                                      : hs.doubles({1, -2, 3, 40});
    auto arr = array(k.type, name + "_array", 2, 2, values);
    mark_unnamed_bytes(arr, static_cast<unsigned char>(100 + k.type));
    in.push_back(arr);
    classes.push_back(k.cls);
  }
  HostHandle list = hs.list(in);

  owned read;
  // A count of 0 takes the whole records the handle holds: thirteen kinds twice and two once, 28
  // in all.
  ASSERT_TRUE(read_parameter_list(list, 0, read.items));
  ASSERT_EQ(read.items.size(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(std::type_index(typeid(*read.items[i])), classes[i]) << i;
    EXPECT_EQ(read.items[i]->name(), std::string(reinterpret_cast<const char*>(in[i].data() + 8)));
  }

  HostHandle out = nullptr;
  ASSERT_TRUE(write_parameter_list(read.items, out));
  ASSERT_EQ(BMGetHandleSize(out), static_cast<int32_t>(in.size() * hp::size));
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto back = record_at(out, i);
    if (in[i].get<hp::type_modifier>() != hp::array_modifier) {
      EXPECT_TRUE(back == in[i]) << "record " << i;
      continue;
    }
    EXPECT_TRUE(equal_except_value_handle(back, in[i])) << "record " << i;
    HostHandle was = in[i].get<hp::array>(), now = back.get<hp::array>();
    // A new handle is required because both sides free theirs: free_list kills the one in out, and
    // hs the one the host list names. A shared handle would be released twice.
    EXPECT_NE(now, was);
    EXPECT_EQ(BMGetHandleSize(now), BMGetHandleSize(was)) << "record " << i;
    EXPECT_EQ(std::memcmp(*now, *was, BMGetHandleSize(was)), 0) << "record " << i;
  }
  free_list(out);
}

// The value rules between the host's doubles and the cells: a number read, the cell it gives
// (as a double), and the double written back.
struct number_case {
  const char* what;
  uint32_t type;
  double host;
  double cell;
  double written;
};

// A bool is true when the number compares unequal to 0, hence NaN is true and -0.0 false, and the
// minus sign is lost on writing. Converting 3e9 or NaN to int32_t is undefined in C++, so the
// smallest int32_t is a result the parameter has to ensure itself.
const number_case number_cases[] = {
    {"bool 2.0 is true", 13, 2.0, 1, 1.0},
    {"bool -0.0 is false", 13, -0.0, 0, 0.0},
    {"bool NaN is true", 13, std::nan(""), 1, 1.0},
    {"switch 0.5 is true", 5, 0.5, 1, 1.0},
    {"int -2.7 truncates", 1, -2.7, -2, -2.0},
    {"pen 7.9 truncates", 11, 7.9, 7, 7.0},
    {"int beyond 32 bits", 1, 3e9, std::numeric_limits<int32_t>::min(), -2147483648.0},
    {"int NaN", 10, std::nan(""), std::numeric_limits<int32_t>::min(), -2147483648.0},
    {"length unchanged", 2, -1.25e-7, -1.25e-7, -1.25e-7},
    {"real negative zero", 4, -0.0, -0.0, -0.0},
};

// Asked first in its process, the memo's registry holds a creator for each host type code.
TEST(parameter_kinds, the_memo_answers_the_fifteen_host_type_codes) {
  // No call of fill_parameter_kinds comes first: the memo has to return a filled map by itself. In
  // a process where an earlier test has made that call, this test no longer shows it.
  const parameter_kind_map kinds = Archi_parameter_memo::parameter_kinds();
  ASSERT_EQ(kinds.size(), 15u);
  for (uint32_t code = 1; code <= 15; ++code) EXPECT_TRUE(kinds.count(code)) << code;
}

TEST_F(parameter_family, number_values_follow_the_host_rules_both_ways) {
  fill_parameter_kinds();
  for (const auto& c : number_cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Archi_parameter> p(
        parameter_kind_registry().at(c.type)(number(c.type, "v", c.host)));
    ASSERT_TRUE(p);
    double cell = 0;
    // Three casts serve the whole table: switch goes through the bool class, pen and pattern
    // through the int class, and length through the real class.
    if (auto* b = dynamic_cast<Archi_bool_parameter*>(p.get())) {
      bool v = false;
      ASSERT_TRUE(b->get(v, 0, 0));
      cell = v;
    } else if (auto* i = dynamic_cast<Archi_int_parameter*>(p.get())) {
      int32_t v = 0;
      ASSERT_TRUE(i->get(v, 0, 0));
      cell = v;
    } else {
      ASSERT_TRUE(dynamic_cast<Archi_real_parameter*>(p.get())->get(cell, 0, 0));
    }
    EXPECT_EQ(cell, c.cell);
    host::parameter_record back;
    ASSERT_TRUE(p->record(back));
    const double written = back.get<hp::number>();
    EXPECT_EQ(written, c.written);
    // 0.0 == -0.0 holds, so the sign needs its own check: for -0.0 the bool must write 0.0 and the
    // real -0.0.
    EXPECT_EQ(std::signbit(written), std::signbit(c.written));
  }
}

TEST_F(parameter_family, a_long_single_text_is_cut_to_255_units_with_the_last_unit_zero) {
  Archi_string_parameter p(text("s", u"old"));
  const std::u16string long_text(300, u'x');
  // The write succeeds although 300 units do not fit; the record then holds the first 255.
  ASSERT_TRUE(p.set(long_text, 0, 0, false));
  host::parameter_record back;
  ASSERT_TRUE(p.record(back));
  std::u16string units(hp::text_units, u'?');
  std::memcpy(units.data(), back.data() + hp::value_offset, 2 * hp::text_units);
  EXPECT_EQ(units, std::u16string(255, u'x') + u'\0');
  char16_t at_1078;
  // Reads the last unit of the record at a fixed position, so a change to the hp constants cannot
  // move this check along with it.
  std::memcpy(&at_1078, back.data() + 1078, 2);
  EXPECT_EQ(at_1078, 0);

  // A shorter text is padded with zero units.
  ASSERT_TRUE(p.set(u"ab", 0, 0, false));
  ASSERT_TRUE(p.record(back));
  std::memcpy(units.data(), back.data() + hp::value_offset, 2 * hp::text_units);
  // 2 units and 254 zeros fill the field of 256; an x left from the long text would show here.
  EXPECT_EQ(units, u"ab" + std::u16string(254, u'\0'));
}

TEST_F(parameter_family, a_text_array_is_packed_with_one_zero_unit_per_text) {
  Archi_string_parameter p(12, 2, 1);
  // The constructor leaves the array without cells; fill_cells makes the two empty texts that set
  // then writes into.
  p.fill_cells(u"", 2, 1);
  ASSERT_TRUE(p.set(u"ab", 0, 0, false));
  host::parameter_record back;
  ASSERT_TRUE(p.record(back));
  handles hs;
  HostHandle h = hs.own(back.get<hp::array>());
  // "ab" takes three units and the empty text one: 4 units of 2 bytes.
  EXPECT_EQ(BMGetHandleSize(h), 8);
  EXPECT_EQ(units_of(h), std::u16string(u"ab\0\0", 4));
  // The record copy names the handle the caller received, and the next record makes another.
  EXPECT_EQ(p.host_record().get<hp::array>(), h);
  ASSERT_TRUE(p.record(back));
  EXPECT_NE(hs.own(back.get<hp::array>()), h);
}

TEST_F(parameter_family, a_single_text_is_read_to_its_zero_and_a_name_within_its_field) {
  auto full = text("", std::u16string(hp::text_units, u'y'));  // no zero unit at all
  // Neither field holds a zero now, so reading has to stop at the field's end: hp::text_units
  // units for the text, hp::name_capacity bytes for the name.
  std::memset(full.data() + hp::name_offset, 'n', hp::name_capacity);
  Archi_string_parameter p(full);
  std::u16string v;
  ASSERT_TRUE(p.get(v, 0, 0));
  EXPECT_EQ(v, std::u16string(hp::text_units, u'y'));
  EXPECT_EQ(p.name(), std::string(hp::name_capacity, 'n'));

  Archi_string_parameter q(text("q", u"ab\0cd"));
  ASSERT_TRUE(q.get(v, 0, 0));
  EXPECT_EQ(v, u"ab");
}

TEST_F(parameter_family, the_type_code_constructor_makes_an_array_only_of_two_cells_or_more) {
  struct row {
    int32_t rows, columns;
    int16_t modifier;
  };
  // -2 x -3 multiplies to 6 yet makes a single value, so the sign of the dimensions counts and not
  // just their product; 0 x 5 gives no array either.
  for (const row& r : {row{2, 1, 2}, row{1, 2, 2}, row{1, 1, 0}, row{0, 5, 0}, row{-2, -3, 0}}) {
    Archi_real_parameter p(4, r.rows, r.columns);
    EXPECT_EQ(p.type_modifier(), r.modifier) << r.rows << " x " << r.columns;
    EXPECT_EQ(p.type_code(), 4u);
    EXPECT_EQ(p.cell_count(), 0u);
  }
}

TEST_F(parameter_family, equality_needs_the_same_class_dimensions_and_cells) {
  Archi_bool_parameter b(number(13, "x", 1));
  Archi_switch_parameter s(number(5, "x", 1));
  // Both hold one true cell, so the class has to tell them apart. Asked both ways because a switch
  // also casts to the bool class, and a cast in one direction alone would accept it.
  EXPECT_FALSE(b.equals(s));
  EXPECT_FALSE(s.equals(b));
  EXPECT_TRUE(b.equals(Archi_bool_parameter(number(13, "other name", 5))));

  Archi_real_parameter nan1(number(4, "n", std::nan(""))), nan2(number(4, "n", std::nan("")));
  EXPECT_FALSE(nan1.equals(nan2));
  // Cells are compared as == does, under which NaN differs from itself; a shortcut for the same
  // object would break this. By the same rule 0.0 equals -0.0 below.
  EXPECT_FALSE(nan1.equals(nan1));
  EXPECT_TRUE(
      Archi_real_parameter(number(4, "z", 0.0)).equals(Archi_real_parameter(number(4, "z", -0.0))));

  handles hs;
  Archi_int_parameter a21(array(1, "a", 2, 1, hs.doubles({1, 2})));
  Archi_int_parameter a12(array(1, "a", 1, 2, hs.doubles({1, 2})));
  Archi_int_parameter a21b(array(1, "a", 2, 1, hs.doubles({1, 3})));
  EXPECT_FALSE(a21.equals(a12));
  EXPECT_FALSE(a21.equals(a21b));
  EXPECT_TRUE(a21.equals(*std::unique_ptr<Archi_parameter>(a21.clone())));

  Archi_string_parameter t1(text("t", u"abc")), t2(text("t", u"abd"));
  EXPECT_FALSE(t1.equals(t2));

  // A separator has no values, so two of them are equal whatever their names.
  EXPECT_TRUE(Archi_separator_parameter(record(14, "a"))
                  .equals(Archi_separator_parameter(record(14, "b"))));
  EXPECT_FALSE(
      Archi_separator_parameter(record(14, "a")).equals(Archi_title_parameter(record(15, "a"))));
}

// A value parameter whose type modifier is neither 0 nor 2 has no cells: nothing reads or
// writes, it equals nothing, and its record goes back unchanged.
TEST_F(parameter_family, other_type_modifiers_carry_their_record_and_nothing_else) {
  auto r = number(4, "odd", 2.5);
  r.set<hp::type_modifier>(1);
  Archi_real_parameter p(r);
  double v = 0;
  EXPECT_FALSE(p.get(v, 0, 0));
  EXPECT_FALSE(p.set(1.0, 0, 0, true));
  EXPECT_FALSE(p.clear(0, 0));
  EXPECT_FALSE(p.equals(Archi_real_parameter(r)));
  host::parameter_record back;
  EXPECT_TRUE(p.record(back));
  EXPECT_TRUE(back == r);
}

// A list handed out frees the array handles its records name: a separator or title that came
// with one must not hand the host's handle on.
TEST_F(parameter_family, a_kind_without_values_hands_on_no_value_handle) {
  handles hs;
  for (uint32_t type : {14u, 15u}) {
    HostHandle host_values = hs.doubles({1, 2});
    HostHandle list = hs.list({array(type, "odd", 2, 1, host_values)});
    owned read;
    ASSERT_TRUE(read_parameter_list(list, 0, read.items));
    HostHandle out = nullptr;
    ASSERT_TRUE(write_parameter_list(read.items, out));
    const auto back = record_at(out, 0);
    // free_list kills the handle of each record with the array modifier, and this one belongs to
    // hs: handed on, it would be released twice. The modifier and the rows stay as they came.
    EXPECT_EQ(back.get<hp::array>(), nullptr);
    EXPECT_EQ(back.get<hp::rows>(), 2);
    EXPECT_TRUE(equal_except_value_handle(back, record_at(list, 0)));
    free_list(out);
  }
}

TEST_F(parameter_family, assignment_copies_whole_or_keeps_the_larger_array) {
  handles hs;
  // Target 3 x 2: 1 2 / 3 4 / 5 6; source 2 x 2: 10 20 / 30 40.
  auto target_record = array(4, "Target", 3, 2, hs.doubles({1, 2, 3, 4, 5, 6}));
  auto small_record = array(4, "TARGET", 2, 2, hs.doubles({10, 20, 30, 40}));
  auto cells = [](const Archi_real_parameter& p) {
    std::vector<double> out;
    for (int32_t r = 0; r < p.rows(); ++r)
      for (int32_t c = 0; c < p.columns(); ++c) {
        double v = -1;
        p.get(v, r, c);
        out.push_back(v);
      }
    return out;
  };

  Archi_real_parameter kept(target_record);
  // The flag keeps the target's dimensions and name and writes the source's four cells over the
  // first two rows, so 5 and 6 stay.
  kept.assign(Archi_real_parameter(small_record), true);
  EXPECT_EQ(kept.rows(), 3);
  EXPECT_EQ(kept.columns(), 2);
  EXPECT_EQ(kept.name(), "Target");
  EXPECT_THAT(cells(kept), ElementsAre(10, 20, 30, 40, 5, 6));

  Archi_real_parameter copied(target_record);
  copied.assign(Archi_real_parameter(small_record), false);
  EXPECT_EQ(copied.rows(), 2);
  EXPECT_EQ(copied.name(), "TARGET");
  EXPECT_THAT(cells(copied), ElementsAre(10, 20, 30, 40));

  // A larger source is copied whole even with the flag.
  Archi_real_parameter grown(small_record);
  grown.assign(Archi_real_parameter(target_record), true);
  EXPECT_EQ(grown.rows(), 3);
  EXPECT_EQ(grown.name(), "Target");
  EXPECT_THAT(cells(grown), ElementsAre(1, 2, 3, 4, 5, 6));

  // Another class, derived or not, is ignored.
  Archi_real_parameter untouched(target_record);
  // Length casts to the real class, so a cast alone would let it through; assign takes a source of
  // exactly its own class.
  untouched.assign(Archi_length_parameter(array(2, "x", 2, 2, hs.doubles({0, 0, 0, 0}))), false);
  EXPECT_THAT(cells(untouched), ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(untouched.name(), "Target");

  Archi_title_parameter title(record(15, "before"));
  title.assign(Archi_title_parameter(record(15, "after")), false);
  EXPECT_EQ(title.name(), "after");
  title.assign(Archi_separator_parameter(record(14, "other")), false);
  EXPECT_EQ(title.name(), "after");
  // clear answers true here though a title has no cell to clear, unlike a real parameter with type
  // modifier 1, which answers false.
  EXPECT_TRUE(title.clear(0, 0));
}

TEST_F(parameter_family, cells_with_a_negative_row_or_column_do_not_exist) {
  handles hs;
  Archi_int_parameter p(array(1, "a", 3, 2, hs.doubles({1, 2, 3, 4, 5, 6})));
  int32_t v = 0, at = 0;
  EXPECT_FALSE(p.get(v, 1, -1));  // would be cell (0, 1)
  EXPECT_FALSE(p.get(v, -1, 1));
  // 2 * 2 - 1 = 3 is inside the array, the index of cell (1, 1), so a check of the index alone
  // would write there. The grow flag must not change the dimensions either.
  EXPECT_FALSE(p.set(9, 2, -1, true));
  EXPECT_FALSE(p.cell_index(1, -1, at));
  EXPECT_EQ(p.rows(), 3);
  EXPECT_EQ(p.columns(), 2);
}

// A value handle the host cannot give: the record names none and the write answers false;
// the handles already made stay in the list for its owner, so nothing leaks.
TEST_F(parameter_family, a_value_handle_that_cannot_be_made_leaves_the_record_without_one) {
  handles hs;
  HostHandle list =
      hs.list({array(4, "first", 2, 1, hs.doubles({1, 2})),
               array(12, "second", 1, 2, hs.texts({u"a", u"b"})), number(4, "third", 3)});
  owned read;
  ASSERT_TRUE(read_parameter_list(list, 0, read.items));
  // The count starts here, so the handles of hs have to be made before it.
  hostsim::memory::fail_allocation(3);  // list, first values, then the second's values fail
  HostHandle out = nullptr;
  EXPECT_FALSE(write_parameter_list(read.items, out));
  // A false answer does not mean an empty out: the list is made and the caller has to free it.
  ASSERT_NE(out, nullptr);
  EXPECT_NE(record_at(out, 0).get<hp::array>(), nullptr);
  EXPECT_EQ(record_at(out, 1).get<hp::array>(), nullptr);
  EXPECT_EQ(record_at(out, 2).get<hp::number>(), 3.0);
  free_list(out);

  hostsim::memory::fail_allocation(1);  // the list itself
  EXPECT_FALSE(write_parameter_list(read.items, out));
  EXPECT_EQ(out, nullptr);
}

// Host lists come from outside: a list that cannot be read whole is not read at all.
struct bad_list {
  const char* what;
  // A function and not a vector: the records name host handles, which have to be made while a test
  // runs and be owned by that test's handles object.
  std::vector<host::parameter_record> (*records)(handles&);
  int32_t count;
  // Bytes put behind the last record; 1079 is one byte less than a second record needs.
  int32_t trailing_bytes;
};

const bad_list bad_lists[] = {
    {"unknown type code 16 in the middle",
     [](handles&) {
       // Sound records stand before and after the bad one, so the first must not be left in the
       // result.
       return std::vector{number(4, "a", 1), record(16, "b"), number(4, "c", 1)};
     },
     0, 0},
    {"type code 0", [](handles&) { return std::vector{record(0, "a")}; }, 0, 0},
    {"fewer doubles than rows x columns",
     [](handles& hs) {
       return std::vector{array(4, "a", 3, 2, hs.doubles({1, 2, 3, 4, 5}))};
     },
     0, 0},
    {"no handle for a 2 x 1 array",
     [](handles&) { return std::vector{array(2, "a", 2, 1, nullptr)}; }, 0, 0},
    {"texts ending before rows x columns",
     [](handles& hs) {
       return std::vector{array(12, "a", 3, 1, hs.texts({u"ab", u"c"}))};
     },
     0, 0},
    {"the last text without its zero",
     [](handles& hs) {
       // The second text starts after the first zero and runs to the end of the handle; reading on
       // for its zero would leave the block.
       const char16_t units[] = {u'a', 0, u'b', u'c'};
       return std::vector{array(12, "a", 2, 1, hs.bytes(units, sizeof units))};
     },
     0, 0},
    {"a negative first dimension",
     [](handles& hs) {
       return std::vector{array(1, "a", -1, 2, hs.doubles({1, 2}))};
     },
     0, 0},
    {"a negative second dimension",
     [](handles& hs) {
       // -2 * -1 = 2 matches the two doubles held, so the sign of each dimension has to be checked
       // and not just the product.
       return std::vector{array(13, "a", -2, -1, hs.doubles({1, 2}))};
     },
     0, 0},
    {"rows x columns beyond 32 bits",
     [](handles& hs) { return std::vector{array(4, "a", 65536, 65536, hs.doubles({1}))}; }, 0, 0},
    {"a count beyond the records held", [](handles&) { return std::vector{number(4, "a", 1)}; }, 2,
     0},
    {"a count beyond the whole records held",
     [](handles&) { return std::vector{number(4, "a", 1)}; }, 2, 1079},
    {"a negative count", [](handles&) { return std::vector{number(4, "a", 1)}; }, -1, 0},
};

TEST_F(parameter_family, a_list_that_cannot_be_read_whole_reads_nothing) {
  for (const auto& c : bad_lists) {
    SCOPED_TRACE(c.what);
    // Made anew per case, so one list's handles are freed before the next is built.
    handles hs;
    auto records = c.records(hs);
    std::vector<unsigned char> bytes;
    for (const auto& r : records) bytes.insert(bytes.end(), r.data(), r.data() + hp::size);
    bytes.resize(bytes.size() + c.trailing_bytes, 0xAB);
    HostHandle list = hs.bytes(bytes.data(), bytes.size());
    owned read;
    EXPECT_FALSE(read_parameter_list(list, c.count, read.items));
    EXPECT_THAT(read.items, IsEmpty());
  }
}

// Arrays without cells are sound: no values to read, whatever handle they name.
TEST_F(parameter_family, arrays_without_cells_read_and_write_back_empty) {
  handles hs;
  HostHandle list =
      hs.list({array(4, "reals", 0, 3, nullptr), array(12, "texts", 2, 0, hs.texts({})),
               array(13, "flags", 0, 0, hs.doubles({}))});
  owned read;
  // The first record names no handle at all and is accepted since 0 x 3 asks for no values; a 2 x
  // 1 array without one is refused in bad_lists.
  ASSERT_TRUE(read_parameter_list(list, 0, read.items));
  ASSERT_EQ(read.items.size(), 3u);
  HostHandle out = nullptr;
  ASSERT_TRUE(write_parameter_list(read.items, out));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(BMGetHandleSize(record_at(out, i).get<hp::array>()), 0);
  EXPECT_EQ(read.items[1]->rows(), 2);
  EXPECT_EQ(read.items[1]->columns(), 0);
  free_list(out);
}

TEST_F(parameter_family, a_list_handle_gives_its_whole_records_only) {
  handles hs;
  // Two records and 500 bytes of a third; with a count of 0 the remainder is ignored, while a
  // count that reaches into such a remainder is refused in bad_lists.
  std::vector<unsigned char> bytes(2 * hp::size + 500, 0);
  auto a = number(4, "a", 1), b = number(2, "b", 2);
  std::memcpy(bytes.data(), a.data(), hp::size);
  std::memcpy(bytes.data() + hp::size, b.data(), hp::size);
  HostHandle list = hs.bytes(bytes.data(), bytes.size());
  owned read;
  ASSERT_TRUE(read_parameter_list(list, 0, read.items));
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[1]->name(), "b");
  read.clear();
  ASSERT_TRUE(read_parameter_list(list, 1, read.items));
  EXPECT_EQ(read.items.size(), 1u);
  read.clear();
  // No handle holds no records.
  EXPECT_TRUE(read_parameter_list(nullptr, 0, read.items));
  EXPECT_THAT(read.items, IsEmpty());
  EXPECT_FALSE(read_parameter_list(nullptr, 1, read.items));
}

TEST_F(parameter_family, the_registry_holds_the_fifteen_kinds) {
  fill_parameter_kinds();
  const auto& registry = parameter_kind_registry();
  ASSERT_EQ(registry.size(), 15u);
  for (const auto& k : kinds) {
    std::unique_ptr<Archi_parameter> p(registry.at(k.type)(record(k.type, "k")));
    ASSERT_TRUE(p) << k.type;
    EXPECT_EQ(std::type_index(typeid(*p)), k.cls);
    // clone has to keep the object's own class: a kind that took over the clone of its base would
    // come back as, say, a real instead of a length.
    std::unique_ptr<Archi_parameter> copy(p->clone());
    EXPECT_EQ(std::type_index(typeid(*copy)), k.cls);
  }
}

}  // namespace
