// Event records: one host callback as a plain value, offered to the tasks while the callback
// runs. A payload pointer is the host's and valid only during the callback.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "framework/io/file.h"
#include "host/records.h"
#include "host/types.h"

namespace Archi_frame {

// Base of the event values. It has no virtual functions: kind() is the tag that tells which
// subclass an event is, and the kind_value constants of the subclasses differ, so compare the two
// before casting down. Copying a subclass into a plain Archi_event would lose its payload and
// parameters.
class Archi_event {
 public:
  uint32_t kind() const { return kind_; }
  // Returned to the host by the entry operation; only a dialog message's handler changes it.
  uint32_t result() const { return result_; }

 protected:
  // Protected, so an event is made through a subclass, which passes its own kind_value.
  explicit Archi_event(uint32_t kind) : kind_(kind) {}
  // For a subclass built on another one, whose constructor has already stored the parent's kind;
  // Archi_tool_default_event needs it.
  void set_kind(uint32_t kind) { kind_ = kind; }
  // Kept from outside callers here; Archi_dialog_message opens it up through set_result.
  void store_result(uint32_t result) { result_ = result; }

 private:
  uint32_t kind_;
  // Stays 0 unless a dialog message's handler stores an answer.
  uint32_t result_ = 0;
};

// Kind 1.
class Archi_location_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 1;
  Archi_location_event() : Archi_location_event(nullptr) {}
  // Nothing is read or copied from the payload at construction; the accessors go to the host's
  // memory when called.
  explicit Archi_location_event(const void* payload) : Archi_event(kind_value), payload_(payload) {}
  const void* payload() const { return payload_; }
  Archi_file file() const;

 private:
  // Borrowed, not owned. Copies of the event share the pointer, so a copy kept past the callback
  // must not call the accessors that read it; take the values out first.
  const void* payload_;
};

// Kind 2.
class Archi_file_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 2;
  Archi_file_event() : Archi_file_event(nullptr) {}
  explicit Archi_file_event(const void* payload) : Archi_event(kind_value), payload_(payload) {}
  const void* payload() const { return payload_; }
  // Both codes are -1 without a payload.
  int32_t first_code() const;
  int16_t second_code() const;
  Archi_file file() const;
  std::u16string file_name() const;

 private:
  const void* payload_;
};

// Kind 3.
class Archi_menu_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 3;
  Archi_menu_event() : Archi_menu_event(nullptr) {}
  explicit Archi_menu_event(const void* menu_params)
      : Archi_event(kind_value), payload_(menu_params) {}
  const void* payload() const { return payload_; }
  int16_t menu_id() const;
  // 0 without a payload, as menu_id is, so test payload() when a real 0 has to be told from none.
  int16_t item_index() const;

  // Set or clear one flag of a menu item: the host's flags are read, changed and written back.
  static void set_item_flag_1(int32_t menu_id, int32_t item_index, bool on);
  // Changes the checked flag of the item the event names, and does nothing for an event without a
  // payload. set_item_flag_1 changes the disabled flag of an item given by menu and index.
  static void set_item_flag_2(const Archi_menu_event& event, bool on);

 private:
  const void* payload_;
};

// Kind 4.
class Archi_module_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 4;
  Archi_module_event() : Archi_module_event(0, 0, nullptr, nullptr, false) {}
  // The arguments of the host's call are stored one by one, so this event has no payload pointer
  // and its accessors need no null check.
  Archi_module_event(uint32_t command_id, uint32_t version, host::handle params, void* result_data,
                     bool silent)
      : Archi_event(kind_value),
        command_id_(command_id),
        version_(version),
        params_(params),
        result_data_(result_data),
        silent_(silent) {}
  uint32_t command_id() const { return command_id_; }
  uint32_t version() const { return version_; }
  host::handle params() const { return params_; }
  void* result_data() const { return result_data_; }
  bool silent() const { return silent_; }

 private:
  uint32_t command_id_;
  uint32_t version_;
  // Held as given; the event does not free it.
  host::handle params_;
  // Not const, unlike the payload pointers of other events, so a receiver can write through it. It
  // may be null, as in a default event.
  void* result_data_;
  bool silent_;
};

// Kinds 5 and 13 carry a payload nobody reads.
template <uint32_t Kind>
class Archi_payload_event : public Archi_event {
 public:
  // The kind is part of the type, so Archi_event_5 and Archi_event_13 are unrelated classes
  // although they share this code.
  static constexpr uint32_t kind_value = Kind;
  Archi_payload_event() : Archi_payload_event(nullptr) {}
  explicit Archi_payload_event(const void* payload) : Archi_event(Kind), payload_(payload) {}
  const void* payload() const { return payload_; }

 private:
  const void* payload_;
};
using Archi_event_5 = Archi_payload_event<5>;
using Archi_event_13 = Archi_payload_event<13>;

// Kind 6.
class Archi_project_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 6;
  // The default id is 64, not 0, so a default event differs from one built with id 0.
  Archi_project_event() : Archi_project_event(64, 0) {}
  Archi_project_event(uint32_t event_id, int32_t parameter)
      : Archi_event(kind_value), event_id_(event_id), parameter_(parameter) {}
  uint32_t event_id() const { return event_id_; }
  int32_t parameter() const { return parameter_; }

 private:
  uint32_t event_id_;
  int32_t parameter_;
};

// Kind 7; kind 10 is the same record.
class Archi_tool_event : public Archi_event {
 public:
  // A test against this value does not match a default-tool event, although that class derives
  // from this one: its kind() is 10.
  static constexpr uint32_t kind_value = 7;
  Archi_tool_event() : Archi_tool_event(nullptr) {}
  explicit Archi_tool_event(const void* payload) : Archi_event(kind_value), payload_(payload) {}
  const void* payload() const { return payload_; }
  // 0 without a payload.
  uint32_t element_type() const;
  // Also 0 without a payload.
  int32_t variation() const;

 private:
  const void* payload_;
};

// Kind 10.
class Archi_tool_default_event : public Archi_tool_event {
 public:
  // Hides the inherited constant 7; code that names Archi_tool_event::kind_value still gets 7.
  static constexpr uint32_t kind_value = 10;
  Archi_tool_default_event() : Archi_tool_default_event(nullptr) {}
  explicit Archi_tool_default_event(const void* payload) : Archi_tool_event(payload) {
    // The base constructor has just stored kind 7. Without this line the event would be reported
    // as a plain tool event.
    set_kind(kind_value);
  }
};

// Kind 8.
class Archi_element_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 8;
  Archi_element_event() : Archi_element_event(nullptr) {}
  explicit Archi_element_event(const void* notification)
      : Archi_event(kind_value), payload_(notification) {}
  const void* payload() const { return payload_; }
  // -1 without a payload, while element_type gives 0 in that case.
  int32_t event_code() const;
  int32_t element_type() const;
  host::guid element_guid() const;
  host::element_header_record element_header() const;
  // Eight raw bytes, all zero without a payload.
  std::array<unsigned char, 8> database_id() const;
  // Fills the host's edit-parameter record from the transformation the user is applying;
  // false, with the record zeroed, when the host has none to report.
  bool transformation(host::edit_params_record& edit) const;

 private:
  // Used by the accessors that describe the element; transformation() asks the host and works
  // without it.
  const void* payload_;
};

// Kind 9.
class Archi_selection_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 9;
  Archi_selection_event() : Archi_selection_event(nullptr) {}
  explicit Archi_selection_event(const void* neig) : Archi_event(kind_value), payload_(neig) {}
  const void* payload() const { return payload_; }
  // Asked of the host; 0 when it fails or without a payload.
  int32_t element_type() const;
  // Read straight from the payload, with no call to the host, unlike element_type; a default guid
  // without a payload.
  host::guid element_guid() const;

 private:
  const void* payload_;
};

// Kind 11.
class Archi_dialog_message : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 11;
  Archi_dialog_message() : Archi_dialog_message(0, 0, 0, 0, 0) {}
  Archi_dialog_message(int16_t message, int16_t dialog_id, int16_t item_id, int64_t first_word,
                       int64_t second_word)
      : Archi_event(kind_value),
        message_(message),
        dialog_id_(dialog_id),
        item_id_(item_id),
        first_word_(first_word),
        second_word_(second_word) {}
  // The plain accessors and the get_ forms below return the same stored members, so a change to
  // one set has to keep the other in step.
  int16_t message() const { return message_; }
  int16_t dialog_id() const { return dialog_id_; }
  int16_t item_id() const { return item_id_; }
  int64_t first_word() const { return first_word_; }
  int64_t second_word() const { return second_word_; }
  // As the dialog dispatch reads them: the first word carries the callback's user data, the
  // second the message data.
  int16_t get_code() const { return message_; }
  int16_t get_dialog_id() const { return dialog_id_; }
  int16_t get_item() const { return item_id_; }
  int64_t get_data() const { return second_word_; }
  // The answer the host gets for the message.
  void set_result(uint32_t result) { store_result(result); }

 private:
  int16_t message_;
  int16_t dialog_id_;
  int16_t item_id_;
  // Both words are 64 bits wide, so a value the size of a pointer passes through whole.
  int64_t first_word_;
  int64_t second_word_;
};

// Kind 12.
class Archi_command_event : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 12;
  Archi_command_event() : Archi_command_event(0, 0, nullptr, false, nullptr) {}
  // The flag comes before the result pointer here, the other way round from Archi_module_event.
  Archi_command_event(uint32_t id, uint32_t version, host::handle params, bool flag,
                      void* result_data)
      : Archi_event(kind_value),
        id_(id),
        version_(version),
        params_(params),
        flag_(flag),
        result_data_(result_data) {}
  uint32_t id() const { return id_; }
  uint32_t version() const { return version_; }
  host::handle params() const { return params_; }
  bool flag() const { return flag_; }
  void* result_data() const { return result_data_; }

 private:
  uint32_t id_;
  uint32_t version_;
  host::handle params_;
  bool flag_;
  // Writable and not owned, like the result pointer of Archi_module_event.
  void* result_data_;
};

// Kind 14.
class Archi_event_14 : public Archi_event {
 public:
  static constexpr uint32_t kind_value = 14;
  Archi_event_14() : Archi_event_14(0, 0) {}
  // Both values are unsigned here, whereas Archi_project_event keeps a signed parameter.
  Archi_event_14(uint32_t id, uint32_t parameter)
      : Archi_event(kind_value), id_(id), parameter_(parameter) {}
  uint32_t id() const { return id_; }
  uint32_t parameter() const { return parameter_; }

 private:
  uint32_t id_;
  uint32_t parameter_;
};

}  // namespace Archi_frame
