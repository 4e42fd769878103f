// Host answers whose counts, sizes and indices do not match what they index: the library
// location list of 'GLIB', the vertex array of a polygon input, the product file's length. Each
// gives its failure answer without reading past the host's block (the sanitizer run shows it).
#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <string>

#include "framework/app/host_env.h"
#include "framework/app/input.h"
#include "framework/io/file.h"
#include "framework/io/product_file.h"
#include "framework/io/xml_reader.h"
#include "host/env_records.h"
#include "host/input_records.h"
#include "host/lib/files.h"
#include "host/lib/memory.h"
#include "hostsim/files/files.h"
#include "hostsim/dialogs/input.h"
#include "kit/hostsim_fixture.h"

using namespace Archi_frame;

namespace {

constexpr int32_t int_min = std::numeric_limits<int32_t>::min();
constexpr int32_t int_max = std::numeric_limits<int32_t>::max();

const std::string library = "X:\\Host\\Libraries\\Project Library";

// The add-on is loaded, so its unload checks that the host's handles were released.
class bounded_answers : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
  }
};

// ---- 'GLIB': the location to use, by an index into the host's list.

struct library_case {
  const char* label;
  int32_t count;    // as the host reports it
  int32_t entries;  // locations the handle holds; -1: no handle
  int32_t index;
  bool found;
};
void PrintTo(const library_case& c, std::ostream* out) { *out << c.label; }

// The first index whose byte offset no longer fits in 32 bits.
constexpr int32_t wrapping_index = int32_t(int64_t(int_max) / host::file_location::size + 1);

const library_case library_cases[] = {
    {"index_inside_the_list", 2, 2, 1, true},
    {"count_larger_than_the_handle", 5, 1, 3, false},
    {"index_at_the_count", 1, 2, 1, false},
    {"negative_index", 1, 1, -1, false},
    {"negative_count", -1, 1, 0, false},
    {"huge_count_and_an_index_whose_offset_wraps", int_max, 1, wrapping_index, false},
    {"huge_count_and_the_largest_index", int_max, 1, int_max, false},
    {"null_handle_with_a_count", 3, -1, 0, false},
};

class bounded_answers_library : public bounded_answers,
                                public ::testing::WithParamInterface<library_case> {};

TEST_P(bounded_answers_library, an_index_outside_the_held_list_answers_none) {
  const auto& c = GetParam();
  host().set_family_handler("environment_call", 'GLIB', [&](void* info, void*, void*) {
    HostHandle locations = nullptr;
    if (c.entries >= 0) {
      locations = BMAllocateHandle(c.entries * int32_t(host::file_location::size), 2, 0);
      for (int32_t i = 0; i < c.entries; ++i)
        IOLocationFromPath(*locations + i * host::file_location::size, library.c_str());
    }
    host::write<host::library_info::count>(info, c.count);
    host::write<host::library_info::locations>(info, locations);
    host::write<host::library_info::index>(info, c.index);
    return host::no_error;
  });
  auto location = create_library_subfolder("");
  EXPECT_EQ(location != nullptr, c.found);
  if (location) {
    EXPECT_EQ(Archi_file(*location).path(), library);
  }
}

INSTANTIATE_TEST_SUITE_P(cases, bounded_answers_library, ::testing::ValuesIn(library_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- 'IPOL': entries 1 .. count - 1 of the host's vertex array.

struct polygon_case {
  const char* label;
  int32_t count;
  bool null_handle;
  int32_t vertices;  // of the polygon made
};
void PrintTo(const polygon_case& c, std::ostream* out) { *out << c.label; }

const polygon_case polygon_cases[] = {
    {"count_as_held", 4, false, 3},       {"count_larger_than_the_handle", 40, false, 3},
    {"largest_count", int_max, false, 3}, {"smallest_count", int_min, false, 0},
    {"negative_count", -5, false, 0},     {"null_handle_with_a_count", 4, true, 0},
};

class bounded_answers_polygon : public bounded_answers,
                                public ::testing::WithParamInterface<polygon_case> {
 protected:
  hostsim::input_script script{host()};
};

TEST_P(bounded_answers_polygon, reads_only_the_entries_the_handle_holds) {
  const auto& c = GetParam();
  script.point(0, 0);
  // Entries 1 .. 3 are a triangle; the handle holds them after the unused entry 0.
  host().set_family_handler("interface_call", host::polygon_input::code,
                            [&](void* rec, void*, void*) {
                              HostHandle vertices = nullptr;
                              if (!c.null_handle) {
                                const double xy[] = {0, 0, 0, 0, 4, 0, 0, 3};
                                vertices = BMAllocateHandle(int32_t(sizeof xy), 2, 0);
                                std::memcpy(*vertices, xy, sizeof xy);
                              }
                              host::write<host::polygon_input::vertices>(rec, vertices);
                              host::write<host::polygon_input::count>(rec, c.count);
                              return host::no_error;
                            });
  Archi_polygon p = input_polygon("First point", "Next point");
  EXPECT_EQ(p.vertex_count(), c.vertices);
}

INSTANTIATE_TEST_SUITE_P(cases, bounded_answers_polygon, ::testing::ValuesIn(polygon_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- The product file's length: up to the XML reader's cap (4 MiB) is read, a longer file is
// refused unread.

TEST_F(bounded_answers, a_product_file_longer_than_the_readers_cap_is_unreadable) {
  const std::string xml =
      "<Product><ProductName>Coverings</ProductName><Version>2.5</Version><MDID>1</MDID>"
      "<ReleaseID>3</ReleaseID><Type>Tool</Type></Product>";
  const std::string path = "X:\\Host\\Add-Ons\\VeltraneTools\\Tool.Version";
  const std::size_t cap = Archi_xml_reader::max_file_size;
  for (std::size_t size : {cap, cap + 1}) {
    SCOPED_TRACE(size);
    hostsim::files::put_file(path, xml + std::string(size - xml.size(), ' '));
    Archi_product_file product;
    std::string error;
    const bool loaded = product.load(path, error);
    EXPECT_EQ(loaded, size == cap);
    EXPECT_EQ(error,
              loaded ? "" : "An error occurred while reading configuration file '" + path + "'.");
  }
}

}  // namespace
