// An ordered list of owned product records, addressed by backslash paths: a path's first name is
// looked up in this list, the rest in the child list of the Vector found. Records keep the order
// they were added in; an index beside the order finds the first record of a name at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/io/product_name_index.h"
#include "framework/io/product_record.h"

namespace Archi_frame {

// The text before the first backslash (all of it when there is none) and the text after it.
struct product_path_split {
  std::string_view head;
  std::string_view rest;
};
product_path_split split_product_path(std::string_view path);

class Archi_product_list {
 public:
  Archi_product_list();
  // Empty, then a merge of a copy of each of the other's records, in order.
  Archi_product_list(const Archi_product_list& other);
  Archi_product_list& operator=(const Archi_product_list& other);
  ~Archi_product_list();

  void delete_all();
  // None when the index is not below the count. Records stay the list's and are valid until the
  // list changes.
  Archi_product_record* at(uint32_t index);
  const Archi_product_record* at(uint32_t index) const;
  uint32_t size() const { return static_cast<uint32_t>(records_.size()); }

  // The record at the path; a record that is not a Vector answers for a path that goes on below
  // it. None in an empty list or when the first name is not there.
  Archi_product_record* find(std::string_view path);
  const Archi_product_record* find(std::string_view path) const;
  // As find, but a name matches a record's list name or its name.
  const Archi_product_record* find_by_list_name(std::string_view path) const;
  // The first record that is not a Vector with the name, searching Vectors' children in place.
  const Archi_product_record* find_leaf(std::string_view name) const;

  // A record of the same name (found as a path) takes the given one's value; otherwise a copy is
  // appended. False for none or when the value did not change.
  bool merge(const Archi_product_record* record);
  // Sets the value at the path, making the Vectors on the way; always true.
  bool set(std::string_view path, product_record_type type, const std::string& type_name,
           const std::string& list_name, bool limit, bool locked, const std::string& value,
           double number, const std::string& unit, const std::string& minimum,
           const std::string& maximum, bool null);
  // Assigns the record to the one at the path, or appends a copy; false for none.
  bool put(std::string_view path, const Archi_product_record* record);
  // Without a backslash: every record of that name; otherwise in the Vector's child list. True
  // when something was removed.
  bool remove(std::string_view path);

 private:
  friend class Archi_product_record;
  friend struct product_record_cloner;

  Archi_product_record* first_named(std::string_view name) const;
  Archi_product_record& append(std::unique_ptr<Archi_product_record> record);
  void merge_owned(std::unique_ptr<Archi_product_record> record);
  // The child list of the first record of the name, made a Vector when it is none; a Vector
  // with these texts and flags is appended when there is no such record.
  Archi_product_list& vector_for(std::string_view name, const std::string& type_name,
                                 const std::string& list_name, bool limit, bool locked, bool null);
  void reindex() const;

  std::vector<std::unique_ptr<Archi_product_record>> records_;
  // The first record of each name. Stale after a record of the list was renamed, and then rebuilt
  // on the next look-up.
  mutable product_name_index first_;
  mutable bool stale_ = false;
};

// The number of records; 0 also for no list.
int32_t product_db_child_count(const Archi_product_list* list);

}  // namespace Archi_frame
