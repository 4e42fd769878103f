// host/'s record definitions against the table of the records as the system describes them:
// sizes, and every field's offset, width and kind; a size or field the project chose is pinned
// the same way. Every field of the table has a definition in host/, and every field host/
// defines stands for one of the table's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "record_table.h"

namespace record_table {
namespace {

std::string shown(const layout& l) {
  return std::string(kind_name(l.type)) + " of " + std::to_string(l.width) + " at " +
         std::to_string(l.offset);
}

const char* source_name(source s) {
  switch (s) {
    case source::described:
      return "described";
    case source::choice:
      return "the project's choice";
    case source::open_width:
      return "described, its width the project's choice";
  }
  return "?";
}

// A described kind of bytes is a width without a type: any kind of that width is the project's
// choice. Otherwise the kind is the described one or one another description gives.
bool kind_agrees(const field_row& f, kind defined) {
  if (f.described.type == kind::bytes) return true;
  return defined == f.described.type ||
         std::find(f.also.begin(), f.also.end(), defined) != f.also.end();
}

class host_records : public ::testing::TestWithParam<record_row> {};

TEST_P(host_records, definition_matches_the_description) {
  const record_row& r = GetParam();
  for (const size_definition* s : r.defined_sizes) {
    EXPECT_EQ(s->size, r.described_size)
        << "size of " << r.name << " (" << source_name(r.from) << ") as " << s->host_name;
  }
  for (const field_row& f : r.fields) {
    SCOPED_TRACE(r.name + "." + f.name + " (" + source_name(f.from) + ")");
    const layout& d = f.described;
    EXPECT_FALSE(f.defined.empty()) << "host/ has no definition of it";
    for (const definition* def : f.defined) {
      const layout& h = def->defined;
      EXPECT_EQ(h.offset, d.offset) << def->host_name << " is " << shown(h);
      // A definition without a width names a position only.
      if (!h.width) continue;
      EXPECT_EQ(h.width, d.width) << def->host_name << " is " << shown(h);
      EXPECT_TRUE(kind_agrees(f, h.type)) << def->host_name << " is " << shown(h);
    }
    if (r.described_size) {
      EXPECT_LE(d.offset + d.width, r.described_size);
    }
  }
}

std::string row_name(const ::testing::TestParamInfo<record_row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(described, host_records, ::testing::ValuesIn(records()), row_name);

TEST(host_records_table, every_definition_stands_for_a_field_of_the_table) {
  std::set<std::string> fields, names;
  for (const auto& r : records()) {
    names.insert(r.name);
    for (const auto& f : r.fields) fields.insert(r.name + "." + f.name);
  }
  for (const auto& d : host_definitions()) {
    EXPECT_TRUE(fields.count(std::string(d.record) + "." + std::string(d.field)))
        << d.host_name << " stands for " << d.record << "." << d.field;
  }
  for (const auto& s : host_sizes()) {
    EXPECT_TRUE(names.count(std::string(s.record))) << s.host_name << " sizes " << s.record;
  }
}

// Every `using NAME = field<...>` of host/'s headers, by its namespaces, is among the
// definitions the table holds against the description.
TEST(host_records_table, every_field_host_defines_is_held_against_the_table) {
  std::set<std::string> held;
  for (const auto& d : host_definitions()) {
    std::string name(d.host_name);
    name = name.substr(0, name.find('<'));
    held.insert(name);
  }
  const std::regex open_ns(R"(^namespace ([A-Za-z_0-9:]+) \{)");
  const std::regex close_ns(R"(^\}  // namespace )");
  const std::regex field_def(R"(^(?:template <[^>]*>\s*)?using ([A-Za-z_0-9]+) = field<)");
  const std::filesystem::path root = std::filesystem::path(ARCHI_SOURCE_DIR) / "host";
  std::set<std::string> seen;
  for (const auto& dir : {root, root / "lib"})
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::vector<std::string> stack;
      std::string line, pending_template;
      while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, open_ns)) {
          stack.push_back(m[1]);
        } else if (std::regex_search(line, close_ns) && !stack.empty()) {
          stack.pop_back();
        } else {
          const std::string text = line.rfind("template", 0) == 0 ? line : pending_template + line;
          pending_template = line.rfind("template", 0) == 0 ? line + " " : "";
          if (!std::regex_search(text, m, field_def)) continue;
          std::string name;
          for (const auto& ns : stack) name += ns + "::";
          name += m[1];
          seen.insert(name);
          EXPECT_TRUE(held.count(name))
              << entry.path().filename().string() << ": " << name << " is not in the table";
        }
      }
    }
  EXPECT_TRUE(seen.count("host::wall::has_doors")) << "the headers were not read";
}

}  // namespace
}  // namespace record_table
