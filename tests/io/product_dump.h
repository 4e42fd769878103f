// A product list as one line of text, for comparing whole trees: each record as name:Type(value),
// a Vector's children in brackets ("-" for a Vector without a child list).
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "framework/io/product_list.h"
#include "framework/io/product_record.h"

namespace iotest {

using namespace Archi_frame;

// Declared ahead because the two overloads call each other: a Vector's record dumps its list, and
// a list dumps its records.
inline std::string dump(const Archi_product_list* list);

// The getters are tried in turn and the first that answers gives the value; if none does, the name
// and type stand alone.
inline std::string dump(const Archi_product_record& r) {
  // Indexed by the record's type number, so the order must follow the type codes. A number outside
  // 0 to 6 prints as, for example, Type9.
  static const char* const names[] = {"String", "Product", "Complex", "List",
                                      "Number", "Decimal", "Vector"};
  const int32_t t = r.type();
  std::string out = r.name() + ":" + (t >= 0 && t <= 6 ? names[t] : "Type" + std::to_string(t));
  std::string text;
  double number = 0;
  const Archi_product_list* children = nullptr;
  if (r.get_text(text)) {
    out += "(" + text + ")";
  } else if (r.get_number(number)) {
    char b[32];
    // %g keeps six significant digits, so numbers that differ only beyond these dump alike.
    std::snprintf(b, sizeof b, "(%g)", number);
    out += b;
  } else if (r.get_vector(children)) {
    out += children ? dump(children) : "-";
  }
  return out;
}

// A null list gives "[]", the same as an empty one, so a comparison of dumps cannot tell them
// apart.
inline std::string dump(const Archi_product_list* list) {
  std::string out = "[";
  for (uint32_t i = 0; list && i < list->size(); ++i) out += (i ? " " : "") + dump(*list->at(i));
  return out + "]";
}

// Short makers of records.
inline std::unique_ptr<Archi_product_record> text_record(const std::string& name,
                                                         const std::string& value,
                                                         product_record_type type = 0,
                                                         const std::string& type_name = "",
                                                         const std::string& list_name = "") {
  // The type can be set apart from the text, for records other than a String that hold text.
  return std::make_unique<Archi_product_record>(name, value, type_name, list_name, false, false,
                                                type, false);
}
// The int32_t argument selects the Number constructor; the double in the next maker selects the
// Decimal one.
inline std::unique_ptr<Archi_product_record> number_record(const std::string& name, int32_t n) {
  return std::make_unique<Archi_product_record>(name, n, "", "", false, false, "", "", "", false);
}
inline std::unique_ptr<Archi_product_record> decimal_record(const std::string& name, double x) {
  return std::make_unique<Archi_product_record>(name, x, "", "", false, false, "", "", "", false);
}
inline std::unique_ptr<Archi_product_record> vector_record(
    const std::string& name, std::unique_ptr<Archi_product_list> children,
    const std::string& type_name = "", const std::string& list_name = "") {
  // The children move into the record, leaving the caller's pointer empty.
  return std::make_unique<Archi_product_record>(name, std::move(children), type_name, list_name,
                                                false, false, false);
}
// A list of the records, in order.
template <class... R>
std::unique_ptr<Archi_product_list> list_of(R... records) {
  // The comma fold puts the records from left to right. They are destroyed once the call is over,
  // so the list depends on put having copied them.
  auto list = std::make_unique<Archi_product_list>();
  (list->put(records->name(), records.get()), ...);
  return list;
}

}  // namespace iotest
