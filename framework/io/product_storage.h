// The stored form of product records: each record's name, type, type name, list name, three flag
// bytes, unit, minimum and maximum, then its value by type (a text; a 32-bit integer; a double;
// a child count and the children). Texts end with a zero byte.
//
// Stored bytes come from project files that users exchange, so the decoder trusts nothing: every
// count is checked against the bytes left, every text must end within them, and a record's path
// holds at most 64 names (backslashes inside names count).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/io/product_record.h"

namespace Archi_frame {

class Archi_memory_stream;
class Archi_product_list;

constexpr uint32_t product_path_names_max = 64;
// A record of another type without its value: seven empty texts less, four bytes of type and
// three flag bytes.
constexpr uint32_t smallest_stored_record = 13;

void write_product_record(Archi_memory_stream& stream, const Archi_product_record& record);
// The u32 count of the list (0 for none), then each record.
void write_product_list(Archi_memory_stream& stream, const Archi_product_list* list);

// One record as stored, without its children.
struct stored_product_record {
  std::string name;
  product_record_type type = product_type::string;
  std::string type_name;
  std::string list_name;
  bool limit = false;
  bool locked = false;
  bool null = false;
  std::string unit;
  std::string minimum;
  std::string maximum;
  std::string value;
  int32_t integer = 0;
  double number = 0.0;
  uint32_t child_count = 0;
};

// Whether count records with their subtrees follow in the stored form, to be placed under the
// prefix; the read position moves past what was read.
bool check_product_records(Archi_memory_stream& stream, uint32_t count, const std::string& prefix);
// Reads count checked records with their subtrees and hands each record that holds a value (types
// 0-5) to add with its path, in stream order.
using stored_record_sink =
    std::function<void(const std::string& path, const stored_product_record& record)>;
void read_product_records(Archi_memory_stream& stream, uint32_t count, const std::string& prefix,
                          const stored_record_sink& add);

}  // namespace Archi_frame
