// The project's product database: a root list of typed records kept in the project's add-on
// data under the empty name. The project context makes it, hands out counted references and has
// it written back when the last one goes while it is modified.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/io/product_list.h"
#include "framework/io/product_storage.h"
#include "host/lib/memory.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_memory_stream;

class Archi_product_database : public host::host_allocated {
 public:
  // A new one-byte data handle, the sign 'WW' and an empty root list; not modified.
  Archi_product_database(uint32_t version, bool kept_in_project);
  // Deletes the root list and frees the data handle.
  ~Archi_product_database();
  Archi_product_database(const Archi_product_database&) = delete;
  Archi_product_database& operator=(const Archi_product_database&) = delete;

  // Adds the records stored in the project to the root list, when the database is kept there
  // and the stored version is its own. Stored bytes that are not a whole stored form are treated
  // as a host error: the root list and the modified flag stay as they were. True when read.
  bool read();
  // Whether the last read found data of the database's version stored in the project and could
  // not read it: the host would not hand it over, or its bytes are not a whole stored form.
  bool stored_data_unreadable() const { return unreadable_; }
  // Stores the root list in the project when the database is kept there; the modified flag is
  // cleared unless the store failed (a stream the host could not grow is a failed store). A
  // database opened read-only stores nothing: false, and the modified flag stays.
  bool write();
  // Read-only, no write reaches the project, so data stored there that did not read stays as
  // it was; edits stay in memory.
  void set_read_only(bool read_only) { read_only_ = read_only; }
  bool read_only() const { return read_only_; }

  void add_text(std::string_view path, const std::string& value, const std::string& type_name,
                const std::string& list_name, bool limit, bool locked, product_record_type type,
                bool null);
  void add_number(std::string_view path, int32_t value, const std::string& type_name,
                  const std::string& list_name, bool limit, bool locked, const std::string& unit,
                  const std::string& minimum, const std::string& maximum, bool null);
  void add_decimal(std::string_view path, double value, const std::string& type_name,
                   const std::string& list_name, bool limit, bool locked, const std::string& unit,
                   const std::string& minimum, const std::string& maximum, bool null);
  // The root becomes a deep copy of the list, or none.
  void set_root(const Archi_product_list* list);
  const Archi_product_list* root() const { return root_.get(); }
  Archi_product_list* root() { return root_.get(); }
  const Archi_product_record* find_by_list_name(std::string_view path) const;

  // Reads one record (with its subtree) in the stored form and adds it under the prefix; nothing
  // is added when the bytes do not hold it. True when read.
  bool read_record(Archi_memory_stream& stream, const std::string& prefix);

  uint32_t reference_count() const { return reference_count_; }
  void add_reference() { ++reference_count_; }
  // The count left; never below 0.
  uint32_t drop_reference() { return reference_count_ ? --reference_count_ : 0; }
  bool is_modified() const { return modified_; }
  bool kept_in_project() const { return kept_in_project_; }
  bool write_suppressed() const { return write_suppressed_; }
  // While set, the last released reference does not write the database back.
  void set_write_suppressed(bool suppressed) { write_suppressed_ = suppressed; }
  uint32_t version() const { return module_data_.get<host::module_data::version>(); }
  const host::module_data_record& module_data() const { return module_data_; }

 private:
  // Adds a record as read from the stored form: text records drop their unit, minimum and
  // maximum.
  void add_stored(const std::string& path, const stored_product_record& record);
  // Checks the records that follow, then reads them again and adds them.
  bool read_checked(Archi_memory_stream& stream, uint32_t count, const std::string& prefix);
  Archi_product_list& root_list();

  uint32_t reference_count_ = 0;
  bool modified_ = false;
  bool kept_in_project_;
  bool write_suppressed_ = false;
  bool unreadable_ = false;
  bool read_only_ = false;
  host::module_data_record module_data_;
  std::unique_ptr<Archi_product_list> root_;
};

int32_t product_db_record_count(const Archi_product_database& database);
// The record at the path in the root list.
const Archi_product_record* product_db_find_child(const Archi_product_database& database,
                                                  std::string_view path);
Archi_product_record* product_db_find_child(Archi_product_database& database,
                                            std::string_view path);

}  // namespace Archi_frame
