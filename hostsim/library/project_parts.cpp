/*
 * Turns a part's text into an entry of the loaded library and places objects that refer to it by
 * index. The placing step works on a copy of the part's default parameters: it overlays the given
 * values, then applies the requested damage, and stores the result in the element's memo. The part
 * has to be added before it is placed, since the defaults are looked up by its index.
 */
#include "hostsim/library/project_parts.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/library_records.h"
#include "host/object_records.h"
#include "hostsim/library/builtin_library.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim::project_parts {

namespace {

namespace eh = hostsim::layout::element_header;
namespace ob = hostsim::layout::object;
namespace hp = hostsim::layout::parameter;

// Windows-1252 to UTF-16, as the library keeps names.
std::u16string widen(const std::string& text) {
  std::u16string out;
  for (unsigned char c : text) out.push_back(char16_t(cp1252::to_unicode(c)));
  return out;
}

// Takes both names by value so that lowering them leaves the callers' strings alone. The unsigned
// char parameter matters: a negative char passed to tolower is undefined.
bool same_name(std::string a, std::string b) {
  auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
  };
  lower(a);
  lower(b);
  return a == b;
}

// A single value takes the first cell and ignores the rest; with no cells it keeps its default. An
// array is replaced whole, its rows rounded up to hold every cell: 7 cells in 3 columns give (7 +
// 2) / 3 = 3 rows, the last two of the 9 values being 0.
void set_value(stored_parameter& p, const std::vector<double>& cells) {
  if (!p.is_array()) {
    if (!cells.empty()) p.record.set<hp::number>(cells.front());
    return;
  }
  // At least one column, or the division below would be by zero.
  const int32_t columns = std::max(p.record.get<hp::columns>(), 1);
  const int32_t rows = int32_t((cells.size() + std::size_t(columns) - 1) / std::size_t(columns));
  p.record.set<hp::rows>(rows);
  p.record.set<hp::columns>(columns);
  std::vector<double> padded(cells);
  padded.resize(std::size_t(rows) * std::size_t(columns), 0.0);
  p.array_data.assign(padded.size() * sizeof(double), 0);
  if (!padded.empty()) std::memcpy(p.array_data.data(), padded.data(), p.array_data.size());
  p.has_array = true;
}

}  // namespace

int32_t add_text(std::string_view text, std::string& error) {
  auto part = builtin_library::parse(text, error);
  if (!part) return 0;
  library::part_spec spec;
  spec.type = 4;
  spec.document_name = widen(part->document);
  spec.file_name = widen(part->document + ".lpo");
  spec.own_id = part->identifier;
  spec.parent_id = part->subtype;
  library::part& added = library::add(spec);
  added.parameters = part->parameters;
  return added.index();
}

int32_t add_file(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return 0;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const int32_t index = add_text(bytes.str(), error);
  if (!index) error = path + ": " + error;
  return index;
}

// Indices start at 1, which leaves 0 free to mean none. Letter case counts here, unlike in
// parameter names.
int32_t part_named(const std::string& document_name) {
  const std::u16string wanted = widen(document_name);
  for (int32_t i = 1; i <= library::count(); ++i)
    if (const library::part* p = library::find(i); p && p->document_name() == wanted) return i;
  return 0;
}

stored_element& place(element_store& store, int32_t library_index, const placement& at,
                      const values& given, const damage& damaged) {
  host::element_record record;
  record.set<eh::type>(host::object::type);
  record.set<eh::layer>(at.layer);
  record.set<eh::story>(at.story);
  record.set<eh::has_memo>(1);
  record.set<ob::library_index>(library_index);
  record.set<ob::x_ratio>(1.0);
  record.set<ob::y_ratio>(1.0);
  record.set<ob::x>(at.x);
  record.set<ob::y>(at.y);
  record.set<ob::level>(at.level);
  record.set<ob::angle>(at.angle);
  record.set<ob::mirrored>(at.mirrored ? 1 : 0);
  parameter_list parameters;
  // An unknown index leaves the list empty, yet the element is still stored.
  if (const library::part* p = library::find(library_index)) parameters = p->parameters;
  for (auto& p : parameters)
    for (const auto& [name, cells] : given)
      if (same_name(p.name(), name)) set_value(p, cells);
  std::erase_if(parameters, [&](const stored_parameter& p) {
    return std::any_of(damaged.missing.begin(), damaged.missing.end(),
                       [&](const std::string& m) { return same_name(p.name(), m); });
  });
  // Runs after the values are set, because set_value writes the row count itself. Only the record
  // changes: 6 cells in 2 columns with rows set to 5 claim 10 values while 6 are kept.
  for (auto& p : parameters) {
    for (const auto& [name, kind] : damaged.kinds)
      if (same_name(p.name(), name)) p.record.set<hp::type_code>(kind);
    for (const auto& [name, rows] : damaged.rows)
      if (same_name(p.name(), name)) p.record.set<hp::rows>(rows);
  }
  memo_parts memo;
  keep_parameter_list(parameters, memo);
  return store.add(record, memo);
}

}  // namespace hostsim::project_parts
