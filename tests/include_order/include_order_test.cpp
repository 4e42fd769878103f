// The include check over the fixture tree: for every floor, its file includes one header of
// every floor and of the simulated host, and exactly those above it (and the simulated host) are
// named; the simulated host's file may include the host layer alone; a listed tie passes while
// its file's other upward includes do not, and a tie its file no longer makes is named.
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string source_dir = ARCHI_SOURCE_DIR;
const std::string fixture = source_dir + "/tests/include_order/fixture";

// The floors from the bottom up, each with the header of it that every fixture file includes.
struct floor_header {
  const char* floor;
  const char* header;
};
constexpr floor_header floors[] = {
    {"host", "host/records.h"},
    {"framework/base", "framework/base/errors.h"},
    {"framework/geometry", "framework/geometry/point.h"},
    {"framework/io", "framework/io/file.h"},
    {"framework/elements", "framework/elements/element.h"},
    {"framework/library", "framework/library/lib_part.h"},
    {"framework/construction", "framework/construction/wall.h"},
    {"framework/drafting", "framework/drafting/joinery.h"},
    {"framework/app", "framework/app/task.h"},
    {"Src", "Src/column/column_accessory.h"},
};
constexpr const char* hostsim_header = "hostsim/core/host.h";

// What the check prints over the fixture, one line each, and its exit status.
struct check_run {
  std::set<std::string> lines;
  int status = 0;
};
const check_run& fixture_run() {
  static const check_run run = [] {
    check_run r;
    const std::string command =
        source_dir + "/tools/include_order/check_includes.sh " + fixture + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return r;
    std::array<char, 512> buffer{};
    std::string text;
    while (fgets(buffer.data(), int(buffer.size()), out)) text += buffer.data();
    r.status = pclose(out);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      r.lines.insert(text.substr(start, end - start));
    return r;
  }();
  return run;
}

// The line of each quoted include in a fixture file, by the header it names.
std::map<std::string, int> include_lines(const std::string& file) {
  std::map<std::string, int> lines;
  std::ifstream in(fixture + "/" + file);
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    const std::string head = "#include \"";
    if (text.rfind(head, 0) == 0)
      lines[text.substr(head.size(), text.size() - head.size() - 1)] = n;
  }
  return lines;
}

std::string refusal(const std::string& file, int line, const std::string& header) {
  return file + ":" + std::to_string(line) + ": includes \"" + header +
         "\" against the layer order";
}

// Each include of the file is refused exactly when refused() says so.
template <class Refused>
void expect_refusals(const std::string& file, Refused refused) {
  const std::map<std::string, int> lines = include_lines(file);
  ASSERT_EQ(lines.size(), std::size(floors) + 1) << file << ": one include of every floor";
  for (const auto& [header, line] : lines) {
    const bool named = fixture_run().lines.count(refusal(file, line, header)) > 0;
    EXPECT_EQ(named, refused(header)) << file << " including " << header;
  }
}

class include_order_floor : public ::testing::TestWithParam<std::size_t> {};

TEST_P(include_order_floor, passes_its_own_and_lower_floors_and_refuses_the_rest) {
  const std::size_t own = GetParam();
  expect_refusals(std::string(floors[own].floor) + "/floors.h", [&](const std::string& header) {
    if (header == hostsim_header) return true;
    for (std::size_t i = 0; i < std::size(floors); ++i)
      if (header == floors[i].header) return i > own;
    ADD_FAILURE() << "no floor includes " << header;
    return false;
  });
}

INSTANTIATE_TEST_SUITE_P(include_order, include_order_floor,
                         ::testing::Range(std::size_t(0), std::size(floors)), [](const auto& info) {
                           std::string name = floors[info.param].floor;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

TEST(include_order_hostsim, the_simulated_host_sees_only_the_host_layer) {
  expect_refusals("hostsim/floors.h", [](const std::string& header) {
    return header != "host/records.h" && header != hostsim_header;
  });
}

// The other fixture files: the includes the check must refuse, and those it must pass.
struct fixture_include {
  const char* file;
  const char* header;
  bool refused;
};
constexpr fixture_include other_includes[] = {
    {"framework/geometry/upward.h", "framework/app/task.h", true},
    {"framework/geometry/upward.h", "framework/base/errors.h", false},
    {"framework/app/sideways.h", "framework/elements/element.h", false},
    {"framework/app/sideways.h", "framework/geometry/point.h", false},
    {"framework/app/sideways.h", "host/ops.h", false},
    {"hostsim/model.cpp", "host/records.h", false},
    {"hostsim/model.cpp", "hostsim/core/host.h", false},
    {"hostsim/model.cpp", "framework/base/charset.h", true},
    {"Src/simulator.cpp", "hostsim/core/host.h", true},
    // A listed tie of the element base passes; the same file's other upward include does not.
    {"framework/elements/element.cpp", "framework/library/attribute.h", false},
    {"framework/elements/element.cpp", "framework/library/lib_part.h", true},
};

TEST(include_order_table, each_include_is_refused_or_passed_as_the_table_says) {
  for (const fixture_include& row : other_includes) {
    const std::map<std::string, int> lines = include_lines(row.file);
    const auto at = lines.find(row.header);
    ASSERT_TRUE(at != lines.end()) << row.file << " includes " << row.header;
    EXPECT_EQ(fixture_run().lines.count(refusal(row.file, at->second, row.header)) > 0, row.refused)
        << row.file << " including " << row.header;
  }
}

TEST(include_order_table, a_listed_tie_its_file_no_longer_makes_is_named) {
  for (const char* header : {"framework/library/attribute.h", "framework/app/notify.h"})
    EXPECT_EQ(fixture_run().lines.count("framework/elements/layer_check.cpp: the listed tie to \"" +
                                        std::string(header) +
                                        "\" is no longer made; take it off the list"),
              1u)
        << header;
}

TEST(include_order_table, the_check_names_nothing_else_and_fails) {
  std::size_t expected = 2;  // the two ties no longer made
  for (std::size_t own = 0; own < std::size(floors); ++own)
    expected += std::size(floors) - own;  // the floors above and the simulated host
  expected += std::size(floors) - 1;      // the simulated host's includes of the add-on
  for (const fixture_include& row : other_includes) expected += row.refused;
  EXPECT_EQ(fixture_run().lines.size(), expected);
  EXPECT_NE(fixture_run().status, 0);
}

}  // namespace
