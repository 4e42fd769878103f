/*
 * Keeps a tree of typed product records in memory and moves it to and from the host's project
 * storage as one block of bytes. The add functions all end in the root list's set and take the
 * modified flag from its result. Reading asks the host for the stored version, then for the data,
 * and passes the bytes through a memory stream that is checked in full before records are added.
 * Writing builds the stream first and touches the data handle only if that succeeded. Both
 * directions share one module data record, which carries the version, platform sign and handle.
 */
#include "framework/io/product_database.h"

#include <cstring>

#include "framework/base/host_release.h"
#include "framework/io/memory_stream.h"
#include "host/forwarders.h"
#include "host/lib/byte_order.h"

namespace Archi_frame {
namespace {

namespace md = host::module_data;

// The database's data is stored under the empty name.
constexpr const char16_t* data_name = u"";

}  // namespace

Archi_product_database::Archi_product_database(uint32_t version, bool kept_in_project)
    : kept_in_project_(kept_in_project), root_(std::make_unique<Archi_product_list>()) {
  module_data_.set<md::version>(version);
  module_data_.set<md::platform>(static_cast<uint16_t>(host::platform_windows));
  module_data_.set<md::data>(BMAllocateHandle(1, 2, 0));
}

Archi_product_database::~Archi_product_database() {
  root_.reset();
  // write puts a resized or new handle back into the record, so the one found here is the current
  // one.
  HostHandle data = module_data_.get<md::data>();
  release_handle(data);
}

// The root can be missing after set_root was given null; adding a record then starts a new list,
// whereas the lookups just return null.
Archi_product_list& Archi_product_database::root_list() {
  if (!root_) root_ = std::make_unique<Archi_product_list>();
  return *root_;
}

void Archi_product_database::add_text(std::string_view path, const std::string& value,
                                      const std::string& type_name, const std::string& list_name,
                                      bool limit, bool locked, product_record_type type,
                                      bool null) {
  // A text record fills the numeric argument with 0.0 and leaves unit, minimum and maximum empty.
  modified_ = root_list().set(path, type, type_name, list_name, limit, locked, value, 0.0, {}, {},
                              {}, null);
}

void Archi_product_database::add_number(std::string_view path, int32_t value,
                                        const std::string& type_name, const std::string& list_name,
                                        bool limit, bool locked, const std::string& unit,
                                        const std::string& minimum, const std::string& maximum,
                                        bool null) {
  // The integer travels in the same argument a decimal uses; only the record type tells the two
  // apart.
  modified_ = root_list().set(path, product_type::number, type_name, list_name, limit, locked, {},
                              value, unit, minimum, maximum, null);
}

void Archi_product_database::add_decimal(std::string_view path, double value,
                                         const std::string& type_name, const std::string& list_name,
                                         bool limit, bool locked, const std::string& unit,
                                         const std::string& minimum, const std::string& maximum,
                                         bool null) {
  modified_ = root_list().set(path, product_type::decimal, type_name, list_name, limit, locked, {},
                              value, unit, minimum, maximum, null);
}

void Archi_product_database::set_root(const Archi_product_list* list) {
  // The copy is finished before the old root is destroyed, so the current root may itself be
  // passed in. The modified flag is not touched.
  root_ = list ? std::make_unique<Archi_product_list>(*list) : nullptr;
}

const Archi_product_record* Archi_product_database::find_by_list_name(std::string_view path) const {
  return root_ ? root_->find_by_list_name(path) : nullptr;
}

// The stored type decides which member holds the value: value for text, integer for a number,
// number for a decimal. A record of another type adds nothing.
void Archi_product_database::add_stored(const std::string& path, const stored_product_record& r) {
  if (product_type::is_text(r.type))
    add_text(path, r.value, r.type_name, r.list_name, r.limit, r.locked, r.type, r.null);
  else if (r.type == product_type::number)
    add_number(path, r.integer, r.type_name, r.list_name, r.limit, r.locked, r.unit, r.minimum,
               r.maximum, r.null);
  else if (r.type == product_type::decimal)
    add_decimal(path, r.number, r.type_name, r.list_name, r.limit, r.locked, r.unit, r.minimum,
                r.maximum, r.null);
}

// Nothing is added unless every record is whole: the first pass reads them all, the second
// reads the same bytes again and adds them in stream order. A Vector is made again by its first
// child; one without children is not.
bool Archi_product_database::read_checked(Archi_memory_stream& stream, uint32_t count,
                                          const std::string& prefix) {
  const uint32_t start = stream.read_position();
  if (!check_product_records(stream, count, prefix)) return false;
  // The check has moved the read position, so it goes back to the first record; the second pass
  // needs no test of its own because it meets the same bytes.
  stream.seek(start);
  read_product_records(
      stream, count, prefix,
      [this](const std::string& path, const stored_product_record& r) { add_stored(path, r); });
  return true;
}

bool Archi_product_database::read_record(Archi_memory_stream& stream, const std::string& prefix) {
  return read_checked(stream, 1, prefix);
}

bool Archi_product_database::read() {
  unreadable_ = false;
  if (!kept_in_project_) return false;
  // The record keeps the database's own version whatever the host wrote into it, so that a
  // later write labels the data with it.
  const uint32_t own = version();
  // Restores the version in its destructor, so each return below is covered. With an own version
  // of 3 and 5 stored, the comparison fails and the record goes back to 3.
  struct version_keeper {
    host::module_data_record& data;
    uint32_t version;
    ~version_keeper() { data.set<md::version>(version); }
  } keeper{module_data_, own};

  // No usable information from the host is not counted as unreadable data, and neither is another
  // version: both return with unreadable_ still false.
  if (host_module_data_get_info(module_data_.data(), data_name) != host::no_error) return false;
  if (version() != own) return false;
  // Data of this version is stored: from here a read that fails leaves it unread.
  unreadable_ = true;
  if (host_module_data_get(module_data_.data(), data_name) != host::no_error) return false;

  Archi_memory_stream stream;
  // The platform sign comes from the record after the host's call, so numbers are converted from
  // the byte order they were stored in. A maximum of 0 means no size limit.
  stream.load(module_data_.get<md::data>(), module_data_.get<md::platform>(), 0);
  uint32_t count = 0;
  stream.read_ulong(count);
  // The failure test comes first because a block too short for the count leaves count at 0, which
  // would otherwise look like an empty database.
  const bool whole = !stream.failed() && read_checked(stream, count, {});
  memory_stream_free(stream);
  unreadable_ = !whole;
  return whole;
}

bool Archi_product_database::write() {
  if (read_only_) return false;
  Archi_memory_stream stream;
  bool stored = true;
  if (kept_in_project_) {
    // The count leads the block and must equal the number of records that follow, as read takes
    // exactly that many. Only the root's direct children are counted.
    stream.write_long(product_db_record_count(*this));
    if (root_)
      for (uint32_t i = 0; i < root_->size(); ++i) write_product_record(stream, *root_->at(i));
    // A failed stream may end in the middle of a record, so it is never copied to the handle or
    // handed to the host.
    stored = !stream.failed();
    if (stored) {
      const auto size = static_cast<int32_t>(memory_stream_size(stream));
      HostHandle data = module_data_.get<md::data>();
      HostHandle sized = data ? BMReallocHandle(data, size, 2, 0) : BMAllocateHandle(size, 2, 0);
      // The record takes the handle only when the allocation succeeded; otherwise it keeps its
      // earlier one and the store counts as failed.
      if (sized) {
        std::memcpy(*sized, stream.data(), static_cast<std::size_t>(size));
        module_data_.set<md::data>(sized);
        // Set again on each write, since a read may have left another platform's sign here while
        // the new bytes are in this machine's order.
        module_data_.set<md::platform>(static_cast<uint16_t>(host::platform_windows));
        stored = host_module_data_store(module_data_.data(), data_name) == host::no_error;
      } else {
        stored = false;
      }
    }
  }
  // A database not kept in the project also gets here with stored true, so its flag is cleared
  // although nothing was sent to the host.
  if (stored) modified_ = false;
  memory_stream_free(stream);
  return stored;
}

int32_t product_db_record_count(const Archi_product_database& database) {
  return product_db_child_count(database.root());
}

const Archi_product_record* product_db_find_child(const Archi_product_database& database,
                                                  std::string_view path) {
  return database.root() ? database.root()->find(path) : nullptr;
}

// Gives a record the caller can change in place; the lookup leaves the modified flag alone and
// creates no root when there is none.
Archi_product_record* product_db_find_child(Archi_product_database& database,
                                            std::string_view path) {
  return database.root() ? database.root()->find(path) : nullptr;
}

}  // namespace Archi_frame
