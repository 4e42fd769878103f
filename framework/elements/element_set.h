// A host element set: a group of elements the host keeps in the project under a GUID of its
// own, with the add-on's user data. The framework's copy holds the set's GUID, its member GUIDs
// and its user data, loads them from the host on first use, changes them locally and writes the
// set back by deleting it and creating it anew.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/element_records.h"
#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_element;
class Archi_select;
class element_visitor;

// The set's user-data record: the 24-byte layout of the element user data (version, platform
// sign 0x5757, two 32-bit fields, a data handle). It owns its data handle; copies get a handle
// of their own with a copy of the bytes, and only the version and the platform sign besides.
class element_set_user_data {
 public:
  explicit element_set_user_data(uint16_t version = 0);
  // Of the host's record: its version and sign, and a copy of its data bytes (the record's
  // handle stays the host's answer for the caller to free).
  explicit element_set_user_data(const host::user_data_record& record);
  element_set_user_data(const element_set_user_data& other);
  element_set_user_data& operator=(const element_set_user_data& other);
  ~element_set_user_data();

  // A new handle holding a copy of the handle's bytes, in place of the one held; nothing for a
  // handle of less than one byte.
  void set_data(HostHandle handle);
  void set_version(uint16_t version) { record_.set<host::user_data::version>(version); }
  uint16_t get_version() const { return record_.get<host::user_data::version>(); }
  uint16_t get_platform() const { return record_.get<host::user_data::platform>(); }
  HostHandle get_handle() const { return record_.get<host::user_data::data>(); }
  const host::user_data_record& record() const { return record_; }

 private:
  void copy_from(const host::user_data_record& record);
  host::user_data_record record_;
};

class Archi_element_set {
 public:
  // A set known to exist in the host: stored, not loaded, not modified.
  explicit Archi_element_set(const host::guid& set_guid);
  // A new set of the elements of the picks (in pick order) or of the vector (null ones
  // skipped): loaded, modified, not stored. The picks and their elements stay the caller's.
  Archi_element_set(const Archi_select& picks, std::unique_ptr<element_set_user_data> user_data);
  Archi_element_set(const std::vector<Archi_element*>& elements,
                    std::unique_ptr<element_set_user_data> user_data);
  Archi_element_set(Archi_element_set&&) = default;
  Archi_element_set& operator=(Archi_element_set&&) = default;
  ~Archi_element_set() = default;

  // Stored and unchanged: nothing. Otherwise a changed set is removed first and created anew
  // under a new GUID; true when the host made it. The modified flag stays as it was.
  bool store();
  // Deletes the host set; the stored flag clears whatever the host answers, the members stay.
  bool remove();
  // Members and user data from the host; false for a set never stored or when the host fails.
  bool load();

  // Each reading or changing operation loads first when the set is not loaded, and answers
  // false (or null) when that fails.
  // False for a null element or one already a member.
  bool add(const Archi_element* element);
  // False when the element is not a member.
  bool remove_element(const Archi_element* element);
  bool set_members(const std::vector<Archi_element*>& elements);
  element_set_user_data* get_user_data();
  // The modified flag is not touched.
  void set_user_data(std::unique_ptr<element_set_user_data> user_data);
  // A new wrapper of each member through the project's plan, handed to the visitor; one it does
  // not keep is deleted. True when it kept at least one.
  bool for_each(element_visitor& visitor);

  const host::guid& guid() const { return guid_; }
  const std::vector<host::guid>& members() const { return members_; }
  bool is_modified() const { return modified_; }
  bool is_stored() const { return stored_; }
  bool is_loaded() const { return loaded_; }

 private:
  bool loaded_or_load() { return loaded_ || load(); }

  host::guid guid_;
  std::vector<host::guid> members_;
  std::unique_ptr<element_set_user_data> user_data_;
  bool modified_ = false;
  bool stored_ = false;
  bool loaded_ = false;
};

}  // namespace Archi_frame
