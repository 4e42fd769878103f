// The product database in the project's add-on data: the stored form, reading back, versions,
// refused stores, damaged data and host calls failing in turn.
#include <gmock/gmock.h>

#include "framework/io/product_database.h"
#include "hostsim/project/module_data.h"
#include "hostsim/core/root_memory.h"
#include "product_fixture.h"
#include "product_dump.h"
#include "stored_bytes.h"

using namespace Archi_frame;
using iotest::dump;
using iotest::stored_bytes;
namespace md = hostsim::module_data;

namespace {

// The helpers go to the stored entry directly, past the database under test, so a test can check
// exactly what a write left behind and can plant bytes that no write would produce.
class product_database : public iotest::host_test {
 protected:
  // A missing entry gives a marker text, which keeps "no entry" apart from an entry of zero bytes.
  static std::string stored() {
    auto e = md::get(u"");
    return e ? e->bytes : "<nothing>";
  }
  // The defaults match a database built with version 1 and the platform its writes record, so a
  // test passes other values when the version or the byte order is its subject.
  static void store(const std::string& bytes, uint32_t version = 1, uint16_t platform = 'WW') {
    md::set(u"", {version, platform, bytes});
  }
  // The record count, then the record's bytes.
  static std::string one(const stored_bytes& record) {
    return stored_bytes().u32(1).str() + record.str();
  }
};

TEST_F(product_database, an_empty_database_stores_a_zero_count_only_when_kept_in_the_project) {
  Archi_product_database kept(3, true);
  EXPECT_TRUE(kept.write());
  EXPECT_EQ(stored(), std::string(4, '\0'));
  EXPECT_EQ(md::get(u"")->version, 3u);
  EXPECT_EQ(md::get(u"")->platform, 'WW');

  // Clears what the first database stored; otherwise its store would still be listed when the
  // second one is checked below.
  md::reset();
  Archi_product_database not_kept(3, false);
  // The add raises the flag. The write then reports success and lowers it although nothing reaches
  // the project, so a true result alone does not prove that data was stored.
  not_kept.add_text("A", "a", "", "", false, false, 0, false);
  EXPECT_TRUE(not_kept.is_modified());
  EXPECT_TRUE(not_kept.write());
  EXPECT_FALSE(not_kept.is_modified());
  EXPECT_THAT(md::stores(), ::testing::IsEmpty());
  EXPECT_FALSE(not_kept.read()) << "nor read from it";
}

TEST_F(product_database, a_string_record_is_stored_in_21_bytes_and_reads_back_without_its_unit) {
  Archi_product_database db(1, true);
  Archi_product_record a("A", "v", "T", "L", true, false, product_type::string, true);
  // The text constructor used above takes no unit, so this record starts as a Number and set_text
  // turns it into a String that still carries the three extra texts.
  Archi_product_record with_unit("A", 0, "T", "L", true, false, "u", "1", "9", true);
  with_unit.set_text("v");  // a String that holds a unit, a minimum and a maximum
  db.root()->put("A", &with_unit);
  ASSERT_TRUE(db.write());
  // The 21 bytes, each text counting its terminator: name 2, type 4, type name 2, list name 2,
  // three flags 3, unit, minimum and maximum 2 each, value 2.
  const std::string record =
      stored_bytes().head("A", 0, "T", "L", 1, 0, 1, "u", "1", "9").text("v").str();
  EXPECT_EQ(record.size(), 21u);
  EXPECT_EQ(stored(), stored_bytes().u32(1).str() + record);

  Archi_product_database back(1, true);
  ASSERT_TRUE(back.read());
  const auto* r = product_db_find_child(back, "A");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(dump(*r), "A:String(v)");
  EXPECT_EQ(r->type_name(), "T");
  EXPECT_EQ(r->list_name(), "L");
  EXPECT_TRUE(r->limit_to_list() && !r->is_locked() && r->is_null());
  // The joined text is empty only if all three are. The bytes do hold "u", "1" and "9", so it is
  // the read that drops them for a String.
  EXPECT_EQ(r->unit_of_measure() + r->minimum() + r->maximum(), "");
  EXPECT_TRUE(back.is_modified()) << "every add sets it";
}

// A value follows the common head directly: four bytes for a Number, eight for a Decimal. No
// length is stored, so a reader depends on the type in the head to know how far to go.
TEST_F(product_database, numbers_are_stored_by_type) {
  const struct {
    const char* what;
    std::unique_ptr<Archi_product_record> record;
    std::string value;
  } cases[] = {
      {"Number 7", iotest::number_record("N", 7), stored_bytes().i32(7).str()},
      {"Decimal 2.5", iotest::decimal_record("N", 2.5), stored_bytes().f64(2.5).str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Archi_product_database db(1, true);
    db.root()->put("N", c.record.get());
    ASSERT_TRUE(db.write());
    EXPECT_EQ(stored(), one(stored_bytes().head("N", c.record->type())) + c.value);
    Archi_product_database back(1, true);
    ASSERT_TRUE(back.read());
    EXPECT_EQ(dump(back.root()), "[" + dump(*c.record) + "]");
  }
  // Pins the helper's own byte order, low byte first. Without this, the helper and the writer
  // could agree on a wrong order and the cases above would still pass.
  EXPECT_EQ(stored_bytes().i32(7).str(), std::string("\7\0\0\0", 4));
}

TEST_F(product_database, a_vector_is_made_again_by_its_first_child) {
  Archi_product_database db(1, true);
  Archi_product_record s("S", "s", "ST", "SL", true, true, product_type::string, false);
  // Putting a record at a path makes the missing Vector on the way. V takes over the list name and
  // flags of S, as its stored head below shows.
  db.root()->put("V\\S", &s);
  // Gives V a type name different from that of S, so the read back shows which of the two
  // survives.
  db.root()->find("V")->set_type_name("VT");
  db.root()->set("E\\X", product_type::vector, "", "", false, false, "", 0, "", "", "", false);
  ASSERT_EQ(dump(db.root()), "[V:Vector[S:String(s)] E:Vector[]]");
  ASSERT_TRUE(db.write());
  // A Vector's value is its child count followed by the children's whole records. The leading 2
  // counts V and E; S is counted by V alone.
  EXPECT_EQ(stored(), stored_bytes()
                          .u32(2)
                          .head("V", 6, "VT", "SL", 1, 1, 0)
                          .u32(1)
                          .head("S", 0, "ST", "SL", 1, 1, 0)
                          .text("s")
                          .head("E", 6)
                          .u32(0)
                          .str());

  Archi_product_database back(1, true);
  ASSERT_TRUE(back.read());
  EXPECT_EQ(dump(back.root()), "[V:Vector[S:String(s)]]") << "the childless Vector is gone";
  const auto* v = product_db_find_child(back, "V");
  // "VT" was stored but "ST" comes back: the read adds S by its path, and that makes V anew from
  // the fields of S. E has no child whose path could make it, so it disappears.
  EXPECT_EQ(v->type_name(), "ST");
  EXPECT_EQ(v->list_name(), "SL");
  EXPECT_TRUE(v->limit_to_list() && v->is_locked() && !v->is_null());
}

TEST_F(product_database, a_read_merges_into_the_records_held_by_path) {
  store(
      stored_bytes().u32(2).head("A", 0).text("new").head("V", 6).u32(1).head("C", 4).i32(3).str());
  Archi_product_database db(1, true);
  db.add_text("A", "old", "", "", false, false, 0, false);
  db.add_text("B", "b", "", "", false, false, 0, false);
  db.add_number("V\\D", 1, "", "", false, false, "", "", "", false);
  ASSERT_TRUE(db.read());
  // A gets the new value and keeps its place, B is left alone since the data does not name it, and
  // C joins D inside the Vector already there.
  EXPECT_EQ(dump(db.root()), "[A:String(new) B:String(b) V:Vector[D:Number(1) C:Number(3)]]");
  // Counts the top level: A, B and V. The two children of V are not included.
  EXPECT_EQ(product_db_record_count(db), 3);
}

TEST_F(product_database, data_of_another_version_is_not_read_and_a_write_keeps_its_own) {
  // The bytes are well formed, so it is the version, 7 against 1, that makes the read fail.
  store(one(stored_bytes().head("A", 0).text("a")), 7);
  Archi_product_database db(1, true);
  EXPECT_FALSE(db.read());
  EXPECT_EQ(dump(db.root()), "[]");
  EXPECT_FALSE(db.is_modified());
  EXPECT_EQ(db.version(), 1u);
  // The refused data is no obstacle to a write: the entry is replaced by this database's empty
  // list under version 1.
  ASSERT_TRUE(db.write());
  EXPECT_EQ(md::get(u"")->version, 1u);
  EXPECT_EQ(stored(), std::string(4, '\0'));
}

TEST_F(product_database, data_of_the_other_platform_is_read_in_its_byte_order) {
  // Values whose bytes differ when reversed, so a missed swap shows: -5 would come out as
  // -67108865. The record count needs the swap too.
  store(stored_bytes(true).u32(2).head("N", 4).i32(-5).head("D", 5).f64(0.25).str(), 1, 'MM');
  Archi_product_database db(1, true);
  ASSERT_TRUE(db.read());
  EXPECT_EQ(dump(db.root()), "[N:Number(-5) D:Decimal(0.25)]");
  ASSERT_TRUE(db.write());
  EXPECT_EQ(md::get(u"")->platform, 'WW') << "written back in this machine's order";
}

TEST_F(product_database, a_refused_store_keeps_the_modified_flag) {
  Archi_product_database db(1, true);
  db.add_decimal("X", 1.5, "", "", false, false, "", "", "", false);
  // Makes the first store call fail and lets later ones through, so the same database can try
  // again below. The flag kept after the failure is what tells a caller that there is still
  // something to write.
  host().inject({"module_data_store", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(db.write());
  EXPECT_TRUE(db.is_modified());
  EXPECT_EQ(stored(), "<nothing>");
  EXPECT_TRUE(db.write());
  EXPECT_FALSE(db.is_modified());
}

TEST_F(product_database, set_root_copies_the_list_or_takes_none) {
  Archi_product_database db(1, true);
  auto list = iotest::list_of(iotest::text_record("A", "a"));
  db.set_root(list.get());
  // Emptying the source must not reach the database, which holds its own copy.
  list->delete_all();
  EXPECT_EQ(dump(db.root()), "[A:String(a)]");
  // The source is here the very list being replaced, so it must not be freed before it has been
  // copied.
  db.set_root(db.root());
  EXPECT_EQ(dump(db.root()), "[A:String(a)]");
  // A null list leaves an empty database that stays usable: lookups find nothing, a write stores a
  // zero count, and the next add works.
  db.set_root(nullptr);
  EXPECT_EQ(product_db_record_count(db), 0);
  EXPECT_EQ(product_db_find_child(db, "A"), nullptr);
  EXPECT_TRUE(db.write());
  EXPECT_EQ(stored(), std::string(4, '\0'));
  db.add_text("B", "b", "", "", false, false, 0, false);
  EXPECT_EQ(dump(db.root()), "[B:String(b)]");
}

// Nested Vectors, each holding the next, the innermost a String.
stored_bytes nested(int levels) {
  stored_bytes b;
  b.u32(1);
  // Adds levels - 1 Vectors, each with a child count of one. With levels = 3 the names are V, V,
  // S, so levels is the number of names on the path to the String.
  for (int i = 1; i < levels; ++i) b.head("V", 6).u32(1);
  return b.head("S", 0).text("s");
}

// The field whole says whether the read must succeed; the opposite is expected of
// stored_data_unreadable().
struct stored_case {
  const char* what;
  stored_bytes bytes;
  bool whole;
};

// GoogleTest finds this by the argument's namespace and prints the row's text instead of the
// object's raw bytes.
void PrintTo(const stored_case& c, std::ostream* out) { *out << c.what; }

// The depth limit is 64 names on a path, and a backslash inside a name splits it just as nesting
// does. So 63 backslashes make 64 parts and pass, 64 make 65 and fail, and 63 inside one Vector
// also reach 65. An entry of no bytes lacks even its count and is damaged, while a record of an
// unknown type ends the reading without counting as damage.
const stored_case stored_cases[] = {
    {"a count larger than the bytes left", stored_bytes().u32(2).head("A", 0).text("a"), false},
    {"a text without its terminator", stored_bytes().u32(1).text("A").i32(0).text("T").text("L"),
     false},
    {"a child count of 2^32 - 1",
     stored_bytes().u32(1).head("V", 6).u32(0xFFFFFFFF).head("A", 0).text("a"), false},
    {"names nested 65 deep", nested(65), false},
    {"names nested 64 deep", nested(64), true},
    {"a name with 64 backslashes", stored_bytes().u32(1).head(std::string(64, '\\'), 0).text("x"),
     false},
    {"a name with 63 backslashes", stored_bytes().u32(1).head(std::string(63, '\\'), 0).text("x"),
     true},
    {"backslashes and nesting past 64",
     stored_bytes().u32(1).head("V", 6).u32(1).head(std::string(63, '\\'), 0).text("x"), false},
    {"a truncated double", stored_bytes().u32(1).head("D", 5).fill(7, 1), false},
    {"a whole double", stored_bytes().u32(1).head("D", 5).fill(8, 0), true},
    {"a truncated record after a whole one",
     stored_bytes().u32(2).head("A", 0).text("a").head("B", 4).flag(1), false},
    {"no bytes", stored_bytes(), false},
    {"another type: nothing more is read", stored_bytes().u32(1).head("Q", 9), true},
};

// Joins the fixture's helpers with a table row for each test.
class product_database_damaged : public product_database,
                                 public ::testing::WithParamInterface<stored_case> {};

TEST_P(product_database_damaged, data_leaves_the_root_and_the_modified_flag_as_they_were) {
  const auto& c = GetParam();
  Archi_product_database db(1, true);
  db.add_text("Keep", "k", "", "", false, false, 0, false);
  // Lowers the flag that the add raised, so a flag raised by the failed read would show. It also
  // stores good data, which the next line replaces with the row's bytes.
  ASSERT_TRUE(db.write());
  store(c.bytes.str());
  ASSERT_FALSE(db.is_modified());
  EXPECT_EQ(db.read(), c.whole);
  EXPECT_EQ(db.stored_data_unreadable(), !c.whole);
  // A whole row may merge its own records into the root, so the contents are compared for damaged
  // rows.
  if (!c.whole) {
    EXPECT_EQ(dump(db.root()), "[Keep:String(k)]");
    EXPECT_FALSE(db.is_modified());
  }
}

INSTANTIATE_TEST_SUITE_P(table, product_database_damaged, ::testing::ValuesIn(stored_cases));

TEST_F(product_database, nested_names_read_back_to_their_depth) {
  store(nested(64).str());
  Archi_product_database db(1, true);
  ASSERT_TRUE(db.read());
  std::string path;
  // 63 Vectors and the final S make the 64 names of the deepest path accepted.
  for (int i = 1; i < 64; ++i) path += "V\\";
  EXPECT_EQ(dump(*product_db_find_child(db, path + "S")), "S:String(s)");
}

// One host call made to fail: an operation of the table (through its slot) or a root memory
// function; fired() tells whether the call came.
class one_fault {
 public:
  // Built right before the call under test, since both kinds of fault count from here. nth starts
  // at 1: a zero would make fired() take a root memory fault for a host operation.
  one_fault(hostsim::Host& host, std::string op, uint64_t nth) : host_(host), op_(std::move(op)) {
    if (op_.rfind("HostRoot_", 0) == 0) {
      before_ = hostsim::root_memory::calls(op_);
      nth_ = nth;
      hostsim::root_memory::fail_call(op_, nth);
    } else {
      host_.set_call_log(true);
      // Remembers where the log stands, so faulted calls from before are not taken for this one.
      logged_ = host_.calls().size();
      host_.inject({op_, std::nullopt, nth, host::err_generic});
    }
  }
  // Clears both kinds whichever was armed, so the next round of a sweep starts without a fault.
  ~one_fault() {
    host_.clear_faults();
    hostsim::root_memory::clear_faults();
  }
  bool fired() const {
    if (nth_) return hostsim::root_memory::calls(op_) - before_ >= nth_;
    for (auto i = logged_; i < host_.calls().size(); ++i)
      if (host_.calls()[i].faulted) return true;
    return false;
  }

 private:
  hostsim::Host& host_;
  std::string op_;
  // nth_ stays 0 for a host operation, and fired() chooses its way of looking by that.
  uint64_t before_ = 0, nth_ = 0;
  std::size_t logged_ = 0;
};

// Enough records that loading them and writing them both grow the stream.
void fill(Archi_product_database& db) {
  for (int i = 0; i < 800; ++i)
    db.add_number("Level\\Item" + std::to_string(i), i, "T", "L", false, false, "mm", "0", "9",
                  false);
}

TEST_F(product_database, a_read_with_any_host_call_failing_leaves_the_root_as_it_was) {
  Archi_product_database big(1, true);
  fill(big);
  ASSERT_TRUE(big.write());
  // Guards the premise of the sweep. An item such as Item100 takes 30 bytes, so the 800 come to
  // nearly 24,000.
  ASSERT_GT(stored().size(), 15000u);
  auto keep = iotest::list_of(iotest::text_record("Keep", "k"));
  for (const char* op :
       {"module_data_get_info", "module_data_get", "HostRoot_malloc", "HostRoot_realloc"}) {
    // The loop has no bound of its own: n rises until the read finishes before its nth call. An
    // operation called once fails at n = 1 and ends the loop at n = 2.
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE(std::string(op) + " call " + std::to_string(n));
      Archi_product_database db(1, true);
      // Fills the root without raising the modified flag, which an add would do, so the flag check
      // below is meaningful. It also comes before the fault, so its own allocations are not
      // counted.
      db.set_root(keep.get());
      one_fault fault(host(), op, n);
      const bool read = db.read();
      if (!fault.fired()) {
        EXPECT_TRUE(read);
        // Ending at n = 1 would mean the operation was not called at all and that nothing had been
        // tested.
        EXPECT_GT(n, 1u) << "the read makes the call";
        break;
      }
      EXPECT_FALSE(read);
      EXPECT_EQ(dump(db.root()), "[Keep:String(k)]");
      EXPECT_FALSE(db.is_modified());
    }
  }
}

TEST_F(product_database, a_write_with_any_host_call_failing_keeps_the_modified_flag) {
  for (const char* op : {"HostRoot_malloc", "HostRoot_realloc", "module_data_store"}) {
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE(std::string(op) + " call " + std::to_string(n));
      // Removes what an earlier round's successful write left, so "<nothing>" below speaks for
      // this round.
      md::reset();
      Archi_product_database db(1, true);
      // Done before the fault is armed, so the calls counted are those of the write.
      fill(db);
      one_fault fault(host(), op, n);
      const bool written = db.write();
      if (!fault.fired()) {
        EXPECT_TRUE(written);
        EXPECT_FALSE(db.is_modified());
        EXPECT_GT(n, 1u) << "the write makes the call";
        break;
      }
      EXPECT_FALSE(written);
      EXPECT_TRUE(db.is_modified());
      EXPECT_EQ(stored(), "<nothing>");
    }
  }
}

TEST_F(product_database, no_data_in_the_project_reads_nothing) {
  Archi_product_database db(1, true);
  EXPECT_FALSE(db.read());
  // Absent data differs from an entry of zero bytes, which the table above expects to be
  // unreadable.
  EXPECT_FALSE(db.stored_data_unreadable()) << "there is nothing to read";
  EXPECT_EQ(dump(db.root()), "[]");
}

TEST_F(product_database, a_read_only_database_stores_nothing_and_stays_modified) {
  // Any text will do, as it is merely compared for being unchanged.
  store("stored bytes");
  Archi_product_database db(1, true);
  db.set_read_only(true);
  db.add_text("A", "a", "", "", false, false, 0, false);
  // Fails and keeps the flag, unlike a database not kept in the project, whose write reports
  // success and lowers it.
  EXPECT_FALSE(db.write());
  EXPECT_TRUE(db.is_modified());
  EXPECT_EQ(stored(), "stored bytes");
}

}  // namespace
