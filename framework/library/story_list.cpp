/*
 * Mirrors the host's project stories in a vector and sends changes back to the host.
 * Archi_story_list::read fills the vector from one 'GSTO' answer and gives each story a pointer
 * back to the list. A story command goes out through send as a 'CSTO' call; on success the owner
 * reads again, which replaces the vector the story may live in. References from the lookups point
 * into that same vector, so they last only until the next read.
 */
#include "framework/library/story_list.h"

#include <algorithm>
#include <cstring>

#include "framework/base/charset.h"
#include "framework/base/handle_view.h"
#include "framework/base/host_handle.h"
#include "host/forwarders.h"
#include "host/story_records.h"

namespace Archi_frame {
namespace {

// Each failing lookup has its empty story; it is made empty again on every answer, so a
// caller's change to it never reaches the next caller.
Archi_story& empty_story(Archi_story& kept) {
  kept = Archi_story();
  return kept;
}

}  // namespace

Archi_story::Archi_story(int16_t index, double level, std::string name)
    : valid_(true), index_(index), level_(level), name_(std::move(name)) {}

Archi_story::Archi_story(int16_t index, double level, std::string name, Archi_story_list* owner)
    : valid_(true), index_(index), level_(level), name_(std::move(name)), owner_(owner) {}

// With drop_owner left at its default this is the copy constructor, so plain copies keep the owner
// and their commands still make the list read again.
Archi_story::Archi_story(const Archi_story& other, bool drop_owner)
    : valid_(other.valid_),
      index_(other.index_),
      level_(other.level_),
      name_(other.name_),
      owner_(drop_owner ? nullptr : other.owner_) {}

bool Archi_story::send(uint32_t code, int16_t index, double value, const std::string& name) {
  host::story_command_record command;
  command.set<host::story_command::code>(code);
  command.set<host::story_command::index>(index);
  command.set<host::story_command::value>(value);
  // The name ends at its first null byte and is cut to name_size - 1 bytes, so it never reaches
  // the last byte of the field.
  const std::size_t n =
      std::min(strnlen(name.c_str(), name.size()), host::story_command::name_size - 1);
  std::memcpy(command.data() + host::story_command::name_offset, name.data(), n);
  return host_environment_call('CSTO', command.data(), nullptr, nullptr) == host::no_error;
}

bool Archi_story::story_command_0() {
  if (!send(0, index_, 0.0, {})) return false;
  // The re-read may destroy this story: nothing of it is touched afterwards.
  if (Archi_story_list* owner = owner_) owner->read();
  return true;
}

bool Archi_story::story_command_1() {
  if (!valid_ || !send(1, index_, 0.0, {})) return false;
  if (Archi_story_list* owner = owner_) owner->read();
  return true;
}

bool Archi_story::story_command_2(const Archi_story& other) {
  // The other story may belong to the same list: its level and name are in the command record
  // before the owner's read can destroy it.
  if (!valid_ || !send(2, index_, other.level_, other.name_)) return false;
  if (Archi_story_list* owner = owner_) owner->read();
  return true;
}

bool Archi_story::story_command_3(const Archi_story& other) {
  if (!valid_ || !send(3, index_, other.level_, other.name_)) return false;
  if (Archi_story_list* owner = owner_) owner->read();
  return true;
}

bool Archi_story::story_command_4(double value) {
  if (index_ < 0 || !send(host::story_command::set_level, index_, value, {})) return false;
  // Both the owner pointer and the new level are dealt with before the read, since this story may
  // be gone once it returns.
  Archi_story_list* owner = owner_;
  level_ = value;
  if (owner) owner->read();
  return true;
}

Archi_story_list::Archi_story_list() { read(); }

bool Archi_story_list::read() {
  stories_.clear();
  host::story_info_record info;
  if (host_environment_call('GSTO', info.data(), nullptr, nullptr) != host::no_error) return false;
  // The records' handle is the caller's from here on.
  const host_handle owned = host_handle::adopting(info.get<host::story_info::records>());
  const HostHandle records = owned.get();
  // Both bounds count, and 64 bits keep the subtraction from overflowing: lowest -2 and highest 3
  // give 6 stories.
  const int64_t wanted = int64_t(info.get<host::story_info::highest>()) -
                         int64_t(info.get<host::story_info::lowest>()) + 1;
  const int16_t current = info.get<host::story_info::current>();
  // Whole records within the handle only, whatever the bounds say.
  if (records) {
    BMModifyHandleState(records, 1, 0);
    const Archi_handle_view view(records, host::story::size);
    const int64_t n = view.bounded(wanted);
    stories_.reserve(std::size_t(n));
    for (int64_t i = 0; i < n; ++i) {
      const host::story_record r(view.entry(i));
      // Compares host indices but keeps the position: with indices -1, 0, 1 and current story 0,
      // current_ becomes 1.
      if (r.get<host::story::index>() == current) current_ = uint32_t(i);
      const char* name = reinterpret_cast<const char*>(r.data() + host::story::name_offset);
      // A name that fills its whole field may have no terminator, so its length is bounded by
      // name_size.
      stories_.emplace_back(r.get<host::story::index>(), r.get<host::story::level>(),
                            std::string(name, strnlen(name, host::story::name_size)), this);
    }
    unlock_handle(records);
  }
  return true;
}

Archi_story& Archi_story_list::story(int32_t index) {
  for (auto& s : stories_)
    if (s.index() == index) return s;
  // This object is separate from those of the other lookups, but two failed calls of this one
  // return the same reference.
  static Archi_story none;
  return empty_story(none);
}

Archi_story& Archi_story_list::at(int32_t position) {
  if (position >= 0 && int64_t(position) < int64_t(stories_.size()))
    return stories_[std::size_t(position)];
  static Archi_story none;
  return empty_story(none);
}

Archi_story& Archi_story_list::story_by_name(std::string name) {
  const std::string wanted = upper_copy(name);
  for (auto& s : stories_)
    if (upper_copy(s.name()) == wanted) return s;
  static Archi_story none;
  return empty_story(none);
}

}  // namespace Archi_frame
