// What the simulated host writes into the records it fills, read at the offsets of the record
// table (never through host/'s definitions): the interactive input answers, the transformation,
// the environment record, the environment codes' records and the polygon operations' arrays.
// Each record is handed over with guard bytes behind it, which must stay untouched.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/app/event.h"
#include "host/forwarders.h"
#include "host/lib/geometry.h"
#include "hostsim/project/databases.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/environment.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/library/library.h"
#include "hostsim/project/stories.h"
#include "kit/hostsim_fixture.h"
#include "record_table.h"

namespace record_table {
namespace {

// An overrun is noticed up to this many bytes behind the record. The mark differs from zero, so
// clearing too much memory shows up as well.
constexpr std::size_t guard_bytes = 64;
constexpr unsigned char guard_mark = 0xA5;

// The record's size: as described, else as far as its described fields reach, else host/'s.
std::size_t size_of(const record_row& r) {
  if (r.described_size) return r.described_size;
  std::size_t end = 0;
  // Taking the largest end makes the order of the fields irrelevant: a field of 8 bytes at offset
  // 8 gives at least 16, wherever it stands in the row. A row with neither size nor fields gives
  // 0.
  for (const auto& f : r.fields) end = std::max(end, f.described.offset + f.described.width);
  return end;
}

// A zeroed record of that size with guard bytes behind it.
class guarded_record {
 public:
  explicit guarded_record(std::string_view name)
      : name_(name), size_(size_of(record(name))), bytes_(size_ + guard_bytes, 0) {
    // The whole buffer starts as zero, so fields that the host leaves alone read as zero; only the
    // tail behind the record is then marked.
    std::fill(bytes_.begin() + std::ptrdiff_t(size_), bytes_.end(), guard_mark);
  }
  // The buffer is never resized, so the pointer stays valid for as long as this object lives
  // unmoved.
  unsigned char* data() { return bytes_.data(); }
  std::size_t size() const { return size_; }
  // Covers only writes behind the record. A value at a wrong place inside it is caught by the
  // field checks in the tests.
  bool guard_intact() const {
    return std::all_of(bytes_.begin() + std::ptrdiff_t(size_), bytes_.end(),
                       [](unsigned char b) { return b == guard_mark; });
  }
  // T has to be exactly as wide as the described field, or the test fails. The bytes are copied
  // rather than read through a cast pointer, since a described offset need not be aligned for T.
  template <class T>
  T get(std::string_view field_name) const {
    const field_row& f = field(name_, field_name);
    EXPECT_EQ(f.described.width, sizeof(T)) << name_ << ": " << field_name;
    T v{};
    std::memcpy(&v, bytes_.data() + f.described.offset, sizeof v);
    return v;
  }
  // T is deduced when not given, so the literal matters: 2.0 fits a field of 8 bytes, a plain 2
  // would be an int of 4 and fail the width check.
  template <class T>
  void put(std::string_view field_name, const T& v) {
    const field_row& f = field(name_, field_name);
    EXPECT_EQ(f.described.width, sizeof(T)) << name_ << ": " << field_name;
    std::memcpy(bytes_.data() + f.described.offset, &v, sizeof v);
  }
  // The search for the terminator stops at the record's end, so an unterminated text does not run
  // on into the guard bytes.
  std::string text(std::string_view field_name) const {
    const field_row& f = field(name_, field_name);
    const char* p = reinterpret_cast<const char*>(bytes_.data() + f.described.offset);
    return std::string(p, strnlen(p, size_ - f.described.offset));
  }

 private:
  std::string_view name_;
  // Must stay declared before bytes_, whose initializer reads it; members are initialized in the
  // order of their declaration.
  std::size_t size_;
  std::vector<unsigned char> bytes_;
};

class host_records_hostsim : public testkit::bare_host_fixture {
 protected:
  // Runs before each test body, because the bodies call the host through the forwarders.
  void SetUp() override { connect_forwarders(); }
};

TEST_F(host_records_hostsim, input_answers_land_at_the_described_offsets) {
  hostsim::input_script user(host());
  host::neig_record picked;
  // The bytes count up from 1, so a shifted, shortened or zeroed copy differs from the expected
  // list.
  for (std::size_t i = 0; i < host::neig::size; ++i) picked.data()[i] = uint8_t(i + 1);
  // The answers are scripted ahead of the calls that collect them, and the calls below follow the
  // same order: point, line, arc, polygon.
  user.point(1.5, -2.25, 3.0, picked);
  user.line_end(4.5, 5.5, 6.5);
  user.arc_end(7.5, 8.5, 9.5, true);
  user.polygon({{1, 0}, {1, 1}});

  guarded_record point("point_input");
  ASSERT_EQ(host_interface_call('IPOI', point.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(point.get<double>("x"), 1.5);
  EXPECT_EQ(point.get<double>("y"), -2.25);
  EXPECT_EQ(point.get<double>("z"), 3.0);
  EXPECT_EQ((point.get<std::array<unsigned char, 32>>("neig")),
            (std::array<unsigned char, 32>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                           12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                           23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
  EXPECT_TRUE(point.guard_intact());

  guarded_record line("line_input");
  ASSERT_EQ(host_interface_call('ILIN', line.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(line.get<double>("end_x"), 4.5);
  EXPECT_EQ(line.get<double>("end_y"), 5.5);
  EXPECT_EQ(line.get<double>("end_z"), 6.5);
  EXPECT_TRUE(line.guard_intact());

  guarded_record arc("arc_input");
  ASSERT_EQ(host_interface_call('IARC', arc.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(arc.get<double>("end_x"), 7.5);
  EXPECT_EQ(arc.get<double>("end_y"), 8.5);
  EXPECT_EQ(arc.get<double>("end_z"), 9.5);
  // The sense was scripted as true and is checked as nonzero, not as 1. The two flags must stay
  // zero, which would reveal a sense written at a neighbouring offset.
  EXPECT_NE(arc.get<uint8_t>("sense"), 0);
  EXPECT_EQ(arc.get<uint8_t>("flag_a"), 0);
  EXPECT_EQ(arc.get<uint8_t>("flag_b"), 0);
  EXPECT_TRUE(arc.guard_intact());

  // The host closes the polygon: the first point sent, the rest, the first point again.
  guarded_record poly("polygon_input");
  // The first point is input to this call: it goes into the record beforehand and comes back as
  // entries 1 and 4.
  poly.put("first_x", -3.0);
  poly.put("first_y", 2.0);
  ASSERT_EQ(host_interface_call('IPOL', poly.data(), nullptr, nullptr), host::no_error);
  EXPECT_TRUE(poly.guard_intact());
  const int32_t count = poly.get<int32_t>("count");
  HostHandle vertices = poly.get<HostHandle>("vertices");
  // Two scripted points plus the first point at both ends make 4. The handle must hold 16 * 5 = 80
  // bytes, because entry 0 is unused but still takes up room. Both are asserted, since the reads
  // below depend on them.
  ASSERT_EQ(count, 4);
  ASSERT_NE(vertices, nullptr);
  ASSERT_GE(BMGetHandleSize(vertices), 16 * (count + 1));
  auto entry = [&](int32_t i) {
    double xy[2];
    std::memcpy(xy, *vertices + 16 * i, sizeof xy);
    return std::make_pair(xy[0], xy[1]);
  };
  EXPECT_EQ(entry(1), std::make_pair(-3.0, 2.0));
  EXPECT_EQ(entry(2), std::make_pair(1.0, 0.0));
  EXPECT_EQ(entry(3), std::make_pair(1.0, 1.0));
  EXPECT_EQ(entry(4), std::make_pair(-3.0, 2.0));
  // The vertex handle is left to the caller, so the test releases it once the entries have been
  // read.
  BMKillHandle(&vertices);
}

// The host copies the transformation it was given; the add-on turns it into the edit record.
TEST_F(host_records_hostsim, transformation_and_the_edit_record_use_the_described_offsets) {
  guarded_record given("transform");
  given.put<uint32_t>("edit_code", 'ROTZ');
  const char* d[] = {"displacement_x", "displacement_y", "mirror_axis_x",
                     "mirror_axis_y",  "origin_x",       "origin_y",
                     "rotation_x",     "rotation_y",     "vertical_displacement"};
  // The fields get 10.5, 20.5 and so on up to 90.5. No two are alike, so a swapped pair of offsets
  // cannot go unnoticed.
  for (int i = 0; i < 9; ++i) given.put<double>(d[i], 10.0 * (i + 1) + 0.5);
  host().set_transform(host::transform_record(given.data()));

  // A fresh, zeroed record is used for the answer, so the values found in it must have come from
  // the host.
  guarded_record copy("transform");
  ASSERT_EQ(host_notify_get_transform(copy.data()), host::no_error);
  EXPECT_EQ(copy.get<uint32_t>("edit_code"), uint32_t('ROTZ'));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(copy.get<double>(d[i]), 10.0 * (i + 1) + 0.5) << d[i];
  EXPECT_TRUE(copy.guard_intact());

  // 'ROTZ': origin (d5, d6), first point (d5 + 1, d6, 0), second (d5 + d7, d6 + d8, 0).
  host::edit_params_record edit;
  // Takes no input from the test directly: the event works from the transformation that was set on
  // the host above, so set_transform() has to come first.
  ASSERT_TRUE(Archi_frame::Archi_element_event().transformation(edit));
  guarded_record written("edit_params");
  // The sizes must match before the copy, which takes its length from the edit record and its room
  // from the table.
  ASSERT_EQ(written.size(), edit.size);
  std::memcpy(written.data(), edit.data(), edit.size);
  EXPECT_EQ(written.get<uint32_t>("edit_code"), uint32_t('ROTZ'));
  EXPECT_EQ(written.get<uint8_t>("with_delete"), 1);
  EXPECT_EQ(written.get<double>("origin_x"), 50.5);
  EXPECT_EQ(written.get<double>("origin_y"), 60.5);
  EXPECT_EQ(written.get<double>("first_x"), 51.5);
  EXPECT_EQ(written.get<double>("first_y"), 60.5);
  EXPECT_EQ(written.get<double>("first_z"), 0.0);
  // The rotation values are relative to the origin: 50.5 + 70.5 = 121 and 60.5 + 80.5 = 141. The z
  // values stay 0 although the vertical displacement is 90.5.
  EXPECT_EQ(written.get<double>("second_x"), 50.5 + 70.5);
  EXPECT_EQ(written.get<double>("second_y"), 60.5 + 80.5);
  EXPECT_EQ(written.get<double>("second_z"), 0.0);
}

TEST_F(host_records_hostsim, environment_record_is_read_and_written_at_the_described_offsets) {
  // Loading comes first, since the checks below read what the add-on put into the host's
  // environment record.
  load(testkit::addon_module);
  guarded_record env("environment");
  ASSERT_EQ(env.size(), host().environment().size);
  // Copied into a guarded record only to read it by the table's offsets. The copy has exactly the
  // record's size, so a guard check would prove nothing here.
  std::memcpy(env.data(), host().environment().data(), env.size());
  EXPECT_EQ(env.get<int16_t>("field_4"), 10);
  EXPECT_EQ(env.get<int16_t>("field_6"), -1);
  EXPECT_EQ(env.text("name"), "Veltrane Coverings");
  // The same text is read in two ways, by the table's offset and by the host's accessor, and both
  // must agree.
  EXPECT_EQ(host().addon_name(), env.text("name"));
  EXPECT_THAT(env.text("description"),
              ::testing::StartsWith("Provides features for attaching coverings to elements."));
  EXPECT_EQ(host().addon_description(), env.text("description"));
}

TEST_F(host_records_hostsim, application_code_is_the_environment_records_first_field) {
  // Has to be set before the load. The load is expected to report false with this code, and the
  // record must carry the code all the same.
  host().set_application_code(0x1234);
  EXPECT_FALSE(host().load(testkit::addon_module));
  guarded_record env("environment");
  ASSERT_EQ(env.size(), host().environment().size);
  std::memcpy(env.data(), host().environment().data(), env.size());
  EXPECT_EQ(env.get<uint32_t>("application_code"), 0x1234u);
}

TEST_F(host_records_hostsim, environment_codes_fill_their_records_at_the_described_offsets) {
  // A reference to the current environment, so the assignments below change what the host answers
  // to the calls.
  auto& state = hostsim::environment::current();
  state.libraries = {"X:\\Host\\Libraries\\One", "X:\\Host\\Libraries\\Two"};
  state.library_index = 1;
  auto& databases = host().elements().dbs();
  // The current database and the window get different types, 5 and 9. Both codes fill the same
  // kind of record, and an answer taken from the wrong one would show.
  databases.current = {5, hostsim::make_database_id(0, 77)};
  databases.window = {9, hostsim::make_database_id(0, 3)};
  // Set through the table's offset rather than a definition from host/, so the test does not rely
  // on the definitions it is meant to be independent of.
  state.view_options.data()[field("view_options", "option").described.offset] = 2;

  guarded_record libraries("library_info");
  ASSERT_EQ(host_environment_call('GLIB', libraries.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(libraries.get<int32_t>("count"), 2);
  EXPECT_EQ(libraries.get<int32_t>("index"), 1);
  HostHandle locations = libraries.get<HostHandle>("locations");
  EXPECT_NE(locations, nullptr);
  EXPECT_TRUE(libraries.guard_intact());
  BMKillHandle(&locations);

  guarded_record database("database_info");
  ASSERT_EQ(host_database_call('GDAT', database.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(database.get<int32_t>("type"), 5);
  EXPECT_EQ(database.get<int32_t>("value"), 77);
  EXPECT_TRUE(database.guard_intact());

  guarded_record window("database_info");
  ASSERT_EQ(host_database_call('GWIN', window.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(window.get<int32_t>("type"), 9);
  EXPECT_TRUE(window.guard_intact());

  guarded_record options("view_options");
  int32_t attribute = 0;
  ASSERT_EQ(host_environment_call('GDOP', options.data(), &attribute, nullptr), host::no_error);
  EXPECT_EQ(options.get<uint8_t>("option"), 2);
  EXPECT_TRUE(options.guard_intact());
}

// The arrays of a polygon record: vertex entries and arc records of 16 bytes, contour ends of
// 4, each 1-based with element 0 unused; every contour ends with its first vertex again.
struct polygon_arrays {
  // Only a reference is held, so the polygon must outlive this view.
  const Polygon2DData& r;
  int32_t vertex_count() const { return r.get<host::polygon2d::vertex_count>(); }
  int32_t arc_count() const { return r.get<host::polygon2d::arc_count>(); }
  std::pair<double, double> vertex(int32_t i) const {
    const auto& x = field("coord", "x").described;
    const auto& y = field("coord", "y").described;
    const std::size_t size = record("coord").described_size;
    // Element 0 takes up room, so vertex i starts at i times the entry size without subtracting
    // one. The index is not checked; callers keep it between 0 and vertex_count().
    const char* e = *r.get<host::polygon2d::vertices>() + size * std::size_t(i);
    double vx, vy;
    std::memcpy(&vx, e + x.offset, sizeof vx);
    std::memcpy(&vy, e + y.offset, sizeof vy);
    return {vx, vy};
  }
  // T is not compared with the described width here, unlike in guarded_record::get, so the caller
  // has to name the right type.
  template <class T>
  T arc(int32_t i, std::string_view name) const {
    const auto& f = field("polygon2d_arc", name).described;
    const std::size_t size = record("polygon2d_arc").described_size;
    T v;
    std::memcpy(&v, *r.get<host::polygon2d::arcs>() + size * std::size_t(i) + f.offset, sizeof v);
    return v;
  }
  // Element i holds the number of the last vertex of contour i. With element 0 at zero, the first
  // contour runs from vertex 1 to contour_end(1).
  int32_t contour_end(int32_t i) const {
    int32_t v;
    std::memcpy(&v, *r.get<host::polygon2d::contour_ends>() + 4 * std::size_t(i), sizeof v);
    return v;
  }
};

// A square whose right edge bulges outward, in the arrays' described layout.
Polygon2DData bulging_square() {
  // The first pair only fills the unused element 0, so a position in this list equals the vertex
  // number. Vertices 1 to 5 go round the square and end where they began.
  const std::vector<std::pair<double, double>> corners = {{0, 0},   {0, 0},  {10, 0},
                                                          {10, 10}, {0, 10}, {0, 0}};
  HostHandle v = BMAllocateHandle(int32_t(16 * corners.size()), 2, 0);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    std::memcpy(*v + 16 * i, &corners[i].first, 8);
    std::memcpy(*v + 16 * i + 8, &corners[i].second, 8);
  }
  // Room for two arc records of 16 bytes, the first unused. Record 1 therefore has its begin at
  // byte 16, its end at 20 and its angle at 24.
  HostHandle a = BMAllocateHandle(32, 2, 0);
  // Vertices 2 and 3 are (10, 0) and (10, 10), the right edge.
  const int32_t begin = 2, end = 3;
  const double sweep = 0.5;
  std::memcpy(*a + 16, &begin, 4);
  std::memcpy(*a + 20, &end, 4);
  std::memcpy(*a + 24, &sweep, 8);
  HostHandle e = BMAllocateHandle(8, 2, 0);
  const int32_t last = 5;
  std::memcpy(*e + 4, &last, 4);
  Polygon2DData r;
  // Initialized before the fields are set, so that those not set below hold defined values.
  InitPolygon2DData(&r);
  namespace pd = host::polygon2d;
  // The count leaves out element 0: 5 vertices, although 6 entries were allocated. The arc and
  // contour counts follow the same rule.
  r.set<pd::vertex_count>(5);
  r.set<pd::vertices>(v);
  r.set<pd::arc_count>(1);
  r.set<pd::arcs>(a);
  r.set<pd::contour_count>(1);
  r.set<pd::contour_ends>(e);
  // The handles travel with the returned record, and the caller releases them with
  // FreePolygon2DData.
  return r;
}

TEST_F(host_records_hostsim, polygon_results_use_the_described_arrays) {
  // Uniting the square with an empty polygon should give the square back, so the expected values
  // are known without computing a union.
  Polygon2DData square = bulging_square(), nothing;
  InitPolygon2DData(&nothing);
  {
    VAArray<Polygon2DData> results;
    ASSERT_EQ(UnifyPolygon2DData(&square, &nothing, &results), 0);
    ASSERT_EQ(results.count(), 1);
    // Refers to an element of results, which is 1-based too, and is therefore kept inside the same
    // block.
    polygon_arrays out{results[1]};
    const int32_t n = out.vertex_count();
    ASSERT_EQ(n, 5);
    EXPECT_EQ(out.vertex(0), std::make_pair(0.0, 0.0));
    EXPECT_EQ(out.vertex(n), out.vertex(1));
    EXPECT_EQ(out.contour_end(0), 0);
    EXPECT_EQ(out.contour_end(1), n);
    ASSERT_EQ(out.arc_count(), 1);
    // The contour may start at another corner than it did in the input, so the arc's position is
    // taken from the result. Only its relation to the corners is fixed: it leads from (10, 0) to
    // (10, 10).
    const int32_t begin = out.arc<int32_t>(1, "begin");
    EXPECT_EQ(out.arc<int32_t>(1, "end"), begin + 1);
    EXPECT_NEAR(out.arc<double>(1, "angle"), 0.5, 1e-9);
    // With begin between 1 and n - 1, both begin and begin + 1 are real vertices, and the two
    // reads below stay inside the array.
    ASSERT_GE(begin, 1);
    ASSERT_LT(begin, n);
    EXPECT_EQ(out.vertex(begin), std::make_pair(10.0, 0.0));
    EXPECT_EQ(out.vertex(begin + 1), std::make_pair(10.0, 10.0));
  }
  FreePolygon2DData(&square);
}

TEST_F(host_records_hostsim, library_and_story_answers_land_at_the_described_offsets) {
  guarded_record part("libpart");
  // The index is the request: it selects the library part, and the call fills in the rest of the
  // same record.
  part.put<int32_t>("library_index", 1);
  ASSERT_EQ(host_libpart_get(part.data()), host::no_error);
  EXPECT_EQ(part.get<uint32_t>("type_code"), 3u);
  EXPECT_EQ(part.text("own_id"), hostsim::library::find(1)->own_id());
  EXPECT_EQ(part.text("parent_id"), host::standard_subtype::general_object);
  EXPECT_NE(part.get<const void*>("location"), nullptr);
  EXPECT_TRUE(part.guard_intact());

  guarded_record details("libpart_details");
  // The flag is set on the simulated part itself and must come back through the call at the
  // described offset.
  hostsim::library::find(1)->details.set<host::libpart_details::flag>(5);
  ASSERT_EQ(host_libpart_get_details(1, details.data()), host::no_error);
  EXPECT_EQ(details.get<uint8_t>("flag"), 5);
  EXPECT_TRUE(details.guard_intact());

  guarded_record info("story_info");
  // Stories -1 and 0 give the expected lowest and highest. The negative index also shows that the
  // fields are read as signed.
  hostsim::stories::current().stories = {{-1, -3.0, "Cellar"}, {0, 0.0, "Ground"}};
  ASSERT_EQ(host_environment_call('GSTO', info.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(info.get<int16_t>("lowest"), -1);
  EXPECT_EQ(info.get<int16_t>("highest"), 0);
  EXPECT_EQ(info.get<int16_t>("current"), 0);
  HostHandle records = info.get<HostHandle>("records");
  ASSERT_NE(records, nullptr);
  EXPECT_TRUE(info.guard_intact());
  const record_row& story = record("story");
  // Unlike the polygon arrays, this one has no unused element: two stories take exactly two
  // records, and the first starts at byte 0.
  ASSERT_EQ(BMGetHandleSize(records), int32_t(2 * story.described_size));
  int16_t index;
  double level;
  std::memcpy(&index, *records, sizeof index);
  std::memcpy(&level, *records + field("story", "level").described.offset, sizeof level);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(level, -3.0);
  EXPECT_STREQ(*records + field("story", "name").described.offset, "Cellar");
  // The story records belong to the caller after the call, so they are released here, after the
  // last read.
  BMKillHandle(&records);
}

}  // namespace
}  // namespace record_table
