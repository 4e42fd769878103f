/*
 * Maps host element types to creator functions and builds element wrappers through them. Tables
 * gather in add_classes, fill copies them into one array indexed by type, and creator and make
 * look up there. A table must be handed over before the first fill, because fill runs once; until
 * then each lookup answers null.
 */
#include "framework/elements/element_factory.h"

#include <algorithm>
#include <vector>

#include "framework/elements/element.h"

namespace Archi_frame {
namespace {

// Made on first use: a floor may hand its table over from any start-up code.
std::vector<std::span<const element_class>>& handed_over() {
  static std::vector<std::span<const element_class>> tables;
  return tables;
}

std::array<element_creator, host::element::last_type + 1> g_creators{};
bool g_filled = false;

}  // namespace

void element_factory::add_classes(std::span<const element_class> classes) {
  auto& tables = handed_over();
  const bool known = std::any_of(tables.begin(), tables.end(), [&](const auto& t) {
    // Tables are compared by address and length, not by their rows.
    return t.data() == classes.data() && t.size() == classes.size();
  });
  if (!known) tables.push_back(classes);
}

void element_factory::fill() {
  if (g_filled) return;
  // Later rows overwrite earlier ones of the same type; types beyond the array are skipped.
  for (const auto& table : handed_over())
    for (const element_class& c : table)
      if (c.type < g_creators.size()) g_creators[c.type] = c.creator;
  g_filled = true;
}

bool element_factory::filled() { return g_filled; }

element_creator element_factory::creator(uint32_t type) {
  return type < g_creators.size() ? g_creators[type] : nullptr;
}

std::unique_ptr<Archi_element> element_factory::make(const host::element_record& record,
                                                     Archi_drawing* drawing,
                                                     const host::neig_record* neig) {
  element_creator c = creator(record.get<host::element_header::type>());
  return std::unique_ptr<Archi_element>(c ? c(record, drawing, neig) : nullptr);
}

}  // namespace Archi_frame
