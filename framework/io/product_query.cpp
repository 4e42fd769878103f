/*
 * Turns one property of a record into a sequence of results. evaluate picks the property by
 * keyword and ends in add_number or add_text, directly or through add_values, which expands a
 * Vector by one level. Codes are kept in result order, while numbers and texts lie in separate
 * stores that the codes point into. Results accumulate: a second evaluation adds to those of the
 * first, and the limit on a Vector's children counts them all.
 */
#include "framework/io/product_query.h"

#include <algorithm>
#include <cstring>

#include "framework/base/text_helpers.h"
#include "framework/io/product_database.h"
#include "framework/io/product_list.h"
#include "framework/io/product_record.h"

namespace Archi_frame {
namespace {

// The type is the index, so the order of the names must follow the values of product_type. A value
// outside the table gives an empty text.
const char* type_text(product_record_type type) {
  static const char* const names[] = {"String", "Product", "Complex", "List",
                                      "Number", "Decimal", "Vector"};
  return type >= 0 && type <= product_type::vector ? names[type] : "";
}

}  // namespace

// Lower-casing once here lets evaluate compare with lower-case words directly.
Archi_product_query::Archi_product_query(const std::string& path, const std::string& keyword,
                                         int32_t limit)
    : path_(path), keyword_(lower_copy(keyword)), limit_(limit) {}

Archi_product_query::Archi_product_query(const Archi_product_query& other)
    : path_(other.path_),
      keyword_(other.keyword_),
      limit_(other.limit_),
      result_count_(other.result_count_),
      codes_(other.codes_),
      numbers_(other.numbers_),
      code_count_(other.code_count_),
      next_text_offset_(other.next_text_offset_),
      number_count_(other.number_count_),
      storage_made_(other.storage_made_) {
  // The bytes are written into this object's own stream, which its destructor frees. The database
  // pointer is not copied, since it is only set while evaluate runs.
  texts_.write_bytes(other.texts_.data(), memory_stream_size(other.texts_));
}

Archi_product_query::~Archi_product_query() { memory_stream_free(texts_); }

void Archi_product_query::reserve(int32_t count) {
  // A count of zero or below still makes room for one. Only capacity changes here, not the result
  // counts.
  const auto room = static_cast<std::size_t>(std::max(count, 1));
  codes_.reserve(room);
  numbers_.reserve(room);
  storage_made_ = true;
}

void Archi_product_query::make_storage() {
  if (!storage_made_) reserve(1);
}

void Archi_product_query::add_number(double value) {
  make_storage();
  numbers_.push_back(value);
  // The count goes up before the code is taken, which makes the code the slot plus one: the third
  // number lies in slot 2 and has code 3.
  ++number_count_;
  codes_.push_back(static_cast<int32_t>(number_count_));
  ++code_count_;
  ++result_count_;
}

void Archi_product_query::add_text(const std::string& text) {
  make_storage();
  // The extra one keeps a text at offset 0 apart from code 0, which means no result. If "Yes"
  // comes first it has code -1 and fills five bytes with its two zeros, so the next text starts at
  // 5 and has code -6.
  codes_.push_back(-static_cast<int32_t>(next_text_offset_) - 1);
  ++code_count_;
  texts_.write_text(text);
  // The added one counts the zero byte written on the next line.
  next_text_offset_ = memory_stream_size(texts_) + 1;
  texts_.write_char(0);
  ++result_count_;
}

int32_t Archi_product_query::result_code(uint32_t index) const {
  return index < codes_.size() ? codes_[index] : 0;
}

void Archi_product_query::number(uint32_t slot, double& out) const {
  out = slot < numbers_.size() ? numbers_[slot] : 0.0;
}

// A stream the host could not grow holds fewer bytes than the offsets name: the rest is zero.
void Archi_product_query::texts_to_handle(HostHandle& out) const {
  out = BMAllocateHandle(static_cast<int32_t>(next_text_offset_), 2, 0);
  if (!out) return;
  const uint32_t held = std::min(next_text_offset_, memory_stream_size(texts_));
  if (held && texts_.data()) std::memcpy(*out, texts_.data(), held);
}

void Archi_product_query::evaluate(const Archi_product_record& record,
                                   const Archi_product_database* database) {
  // Kept in a member so that the helpers can reach it, and reset at the end so that no pointer
  // outlasts the call. add_values called on its own therefore does no database look-ups.
  database_ = database;
  const std::string& k = keyword_;
  // An empty keyword and an unknown one both give the record's own values. Keywords that start
  // with "complex", other than "complexlist", also get there and change how add_values reads the
  // record.
  if (k.empty())
    add_values(record, true);
  else if (k == "type")
    add_text(type_text(record.type()));
  else if (k == "typename")
    add_text(record.type_name());
  else if (k == "listname")
    add_text(record.list_name());
  else if (k == "list" || k == "complexlist")
    control_list_values(record);
  else if (k == "unitofmeasure")
    add_text(record.unit_of_measure());
  else if (k == "minimum")
    add_text(record.minimum());
  else if (k == "maximum")
    add_text(record.maximum());
  else if (k == "limit2list")
    add_number(record.limit_to_list() ? 1 : 0);
  else if (k == "islocked")
    add_number(record.is_locked() ? 1 : 0);
  else if (k == "isnull")
    add_number(record.is_null() ? 1 : 0);
  else
    add_values(record, true);
  database_ = nullptr;
}

void Archi_product_query::control_list_values(const Archi_product_record& record) {
  if (!database_) return;
  const std::string list = record.list_name();
  // The list is sought at the top of the database first and then one level down. If neither has
  // it, no result is added.
  const Archi_product_record* found = database_->find_by_list_name("ControlLists\\" + list);
  if (!found) found = database_->find_by_list_name("TarnwellFile\\ControlLists\\" + list);
  if (found) add_values(*found, true);
}

void Archi_product_query::add_values(const Archi_product_record& record, bool top_level) {
  const product_record_type type = record.type();
  const bool complex_keyword = starts_with(keyword_, "complex", true);
  if (type == product_type::string || type == product_type::complex || type == product_type::list) {
    make_storage();
    std::string text;
    record.get_text(text);
    if (type == product_type::complex && complex_keyword && database_) {
      // A Complex record of type name "T" and text "5" is looked up at "ComplexValues\T\5", and
      // the list name found replaces the text. Without a match the stored text is the answer.
      const auto* value =
          product_db_find_child(*database_, "ComplexValues\\" + record.type_name() + "\\" + text);
      if (value) text = value->list_name();
    }
    // Such a record answers with a number: 1 for exactly "Yes", 0 for other text, empty included.
    if (record.type_name() == "Yes/No")
      add_number(text == "Yes" ? 1 : 0);
    else
      add_text(text);
  } else if (type == product_type::product) {
    make_storage();
    // A Product answers with its name, not with a stored text.
    std::string text = record.name();
    if (complex_keyword && database_) {
      const auto* product = product_db_find_child(*database_, "TarnwellFile\\Products\\" + text);
      if (product) text = product->list_name();
    }
    add_text(text);
  } else if (type == product_type::number || type == product_type::decimal) {
    make_storage();
    double value = 0.0;
    record.get_number(value);
    add_number(value);
  } else if (type == product_type::vector && top_level) {
    const Archi_product_list* children = nullptr;
    record.get_vector(children);
    if (!children) return;
    const auto count = static_cast<int32_t>(children->size());
    // The child count replaces the member itself, so limit() reports it from then on and a later
    // Vector is held to it too.
    if (limit_ < 1) limit_ = count;
    // Room for the results the children can give, whatever limit the caller asked for.
    reserve(std::min(limit_, count));
    // Each child gives at most one result, because a nested Vector is answered by its name and not
    // opened. With a limit of 5 and two results already present, at most three children are added.
    for (uint32_t i = 0; i < children->size() && result_count_ < uint32_t(limit_); ++i)
      add_values(*children->at(i), false);
  } else if (type == product_type::vector) {
    add_text("\\" + record.name());
  }
}

}  // namespace Archi_frame
