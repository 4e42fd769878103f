// A product query: one property of one product record, asked by keyword, answered as results
// that are numbers or texts. A result's code above 0 names the number at slot code - 1; a code
// below 0 names the text that starts at byte -code - 1 of the texts, each text stored with two
// zero bytes after it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/io/memory_stream.h"
#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_product_database;
class Archi_product_record;

class Archi_product_query {
 public:
  // The keyword is kept lower-cased; a limit below 1 takes every child of a Vector.
  Archi_product_query(const std::string& path, const std::string& keyword, int32_t limit);
  Archi_product_query(const Archi_product_query& other);
  Archi_product_query& operator=(const Archi_product_query&) = delete;
  ~Archi_product_query();

  // Answers the keyword for the record. Control lists, complex values and products are looked
  // up in the database (none: they are not found).
  void evaluate(const Archi_product_record& record, const Archi_product_database* database);
  // The record's own values: its text or number, or (at the top level) those of a Vector's
  // children up to the limit, or (below it) a backslash and the Vector's name.
  void add_values(const Archi_product_record& record, bool top_level);
  void reserve(int32_t count);
  void add_number(double value);
  void add_text(const std::string& text);

  const std::string& path() const { return path_; }
  const std::string& keyword() const { return keyword_; }
  int32_t limit() const { return limit_; }
  uint32_t result_count() const { return result_count_; }
  // 0 outside the results.
  int32_t result_code(uint32_t index) const;
  // 0 outside the numbers.
  void number(uint32_t slot, double& out) const;
  int32_t number_count() const { return static_cast<int32_t>(number_count_); }
  uint32_t next_text_offset() const { return next_text_offset_; }
  bool storage_made() const { return storage_made_; }
  // A new host handle of next-text-offset bytes holding the texts; null when the host has no
  // memory for it.
  void texts_to_handle(HostHandle& out) const;

 private:
  void control_list_values(const Archi_product_record& record);
  void make_storage();

  std::string path_;
  std::string keyword_;
  int32_t limit_;
  uint32_t result_count_ = 0;
  std::vector<int32_t> codes_;
  std::vector<double> numbers_;
  Archi_memory_stream texts_;
  uint32_t code_count_ = 0;
  uint32_t next_text_offset_ = 0;
  uint32_t number_count_ = 0;
  bool storage_made_ = false;
  // The database of the evaluation under way.
  const Archi_product_database* database_ = nullptr;
};

}  // namespace Archi_frame
