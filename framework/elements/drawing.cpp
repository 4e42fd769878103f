// The drawing's cursor: the walk over types and positions, lookups and the wrappers it hands out.
#include "framework/elements/drawing.h"

#include "framework/elements/element_factory.h"
#include "framework/elements/neig.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace eh = host::element_header;

// The walk never goes above this type backwards.
constexpr uint32_t last_walked_back = 27;

// A host error and a negative count both read as 0, so the walk passes over such a type as if it
// had no elements.
uint32_t host_count(uint32_t type) {
  int32_t count = 0;
  if (host_element_count(type, 0, &count) != host::no_error || count < 0) return 0;
  return uint32_t(count);
}

}  // namespace

// Type 0 stands for no type: going past the last type gives 0, which ends the forward walk in
// step.
uint32_t next_element_type(uint32_t type) {
  return type >= host::element::last_type ? 0 : type + 1;
}
uint32_t previous_element_type(uint32_t type) {
  return type == 0 ? host::element::last_type : type - 1;
}

// The factory is filled first because step asks it for a creator for each element it reads. With
// the flag the cursor stands at position 0, on no element, until a move or get_current; without it
// the cursor goes to the first element found.
Archi_drawing::Archi_drawing(Archi_project* project, uint32_t kind, bool flag)
    : Archi_database(project), kind_(kind) {
  element_factory::fill();
  current_type_ = next_element_type(0);
  if (flag) {
    current_.clear();
    set_position(0);
  } else {
    begin_enumeration(0, 0, nullptr, 0);
  }
}

Archi_drawing::~Archi_drawing() { Archi_drawing::leave_list(); }

// ---------------------------------------------------------------- the walk

bool Archi_drawing::first() {
  // With a type filter the walk stays in that type, so only an unfiltered walk goes back to type
  // 1. Resetting the cached type makes the next count come from the host.
  if (!filter_type_) {
    current_type_ = 1;
    cached_type_ = 0;
  }
  return step(0, true);
}

bool Archi_drawing::last() {
  if (!filter_type_) {
    current_type_ = last_walked_back;
    cached_type_ = 0;
  }
  // step moves before it reads, so it is given the position one past the end: with 12 elements it
  // gets 13 and tries 12 first.
  return step(get_count() + 1, false);
}

bool Archi_drawing::next() { return step(position_, true); }
bool Archi_drawing::previous() { return step(position_, false); }

// Type 0 from a caller means the filter type or, without one, the type the cursor stands on. The
// result can still be 0, which the lookups refuse.
uint32_t Archi_drawing::lookup_type(uint32_t type) const {
  if (type) return type;
  return filter_type_ ? filter_type_ : current_type_;
}

bool Archi_drawing::go_to(int32_t index, uint32_t type) {
  type = lookup_type(type);
  if (!type) return false;
  host::element_record record;
  record.set<eh::type>(type);
  record.set<eh::index>(index);
  return go_to_element(record);
}

bool Archi_drawing::go_to_element(host::element_record& record) {
  if (host_element_get(record.data(), 0) != host::no_error) return false;
  current_ = record;
  set_position(uint32_t(record.get<eh::index>()));
  // A successful lookup also fixes the type filter: next and previous then stop at the ends of
  // this type instead of going on to its neighbours, and first and last stay in it.
  // begin_enumeration sets the filter anew.
  filter_type_ = current_type_;
  return true;
}

bool Archi_drawing::go_to_guid(const host::guid& guid, uint32_t type) {
  type = lookup_type(type);
  if (!type) return false;
  host::element_record record;
  record.set<eh::type>(type);
  record.set<eh::guid>(guid);
  return go_to_element(record);
}

// Takes the type from current_, so current_ has to be assigned before this call.
void Archi_drawing::set_position(uint32_t index) {
  current_type_ = current_.get<eh::type>();
  position_ = index;
}

// Moves on from a position until an element passes the read, the factory and the filter. current_
// and position_ change only on success, so a walk that runs out leaves them where they were.
bool Archi_drawing::step(uint32_t from, bool forward) {
  uint32_t type = current_type_;
  int64_t count = get_count();
  int64_t position = from;
  host::element_record record;
  for (;;) {
    if (forward) {
      if (++position > count) {
        if (list_mode_ || filter_type_) return false;
        position = 1;
        type = next_element_type(type);
        if (type == 0) return false;
        // Asks the host directly because get_count answers for current_type_, which still names
        // the old type until an element is accepted. A type with no elements fails at position 1
        // and is left on the next turn.
        count = host_count(type);
      }
    } else {
      if (--position < 1) {
        if (list_mode_ || filter_type_) return false;
        type = previous_element_type(type);
        if (type == 0) return false;
        count = host_count(type);
        position = count;
      }
    }
    if (type == 0) return false;
    if (!read_by_index(record, uint32_t(position), type, false, true)) continue;
    if (!element_factory::creator(record.get<eh::type>())) continue;
    if (!accept(record)) continue;
    current_ = record;
    set_position(uint32_t(position));
    return true;
  }
}

bool Archi_drawing::accept(const host::element_record& record) {
  if (!filter_) return true;
  // The filter judges a wrapper, not a record, so a temporary one is built and dropped here. A
  // record that gives no wrapper is refused.
  std::unique_ptr<Archi_element> wrapper = element_factory::make(record, this, nullptr);
  return wrapper && filter_->accept(*wrapper);
}

bool Archi_drawing::read_by_guid(host::element_record& record, const host::guid& guid,
                                 uint32_t type, bool skip_filter, bool) {
  record.clear();
  record.set<eh::type>(type);
  record.set<eh::guid>(guid);
  if (!skip_filter) {
    if (filter_type_ && filter_type_ != type) return false;
    if (!host_element_test(guid.bytes.data(), filter_bits_, variation_)) return false;
  }
  return host_element_get(record.data(), 0) == host::no_error;
}

bool Archi_drawing::read_by_index(host::element_record& record, uint32_t index, uint32_t type,
                                  bool skip_filter, bool use_list) {
  record.clear();
  if (list_mode_ && use_list) {
    if (index < 1 || index > neigs_.size()) return false;
    // Positions count from 1 and the list from 0. In list mode the type comes from the neig, and
    // the type argument is not used.
    const host::neig_record& neig = neigs_[index - 1];
    record.set<eh::type>(neig_to_element_type(neig.get<host::neig::type>()));
    record.set<eh::guid>(neig.get<host::neig::guid>());
  } else {
    record.set<eh::type>(type);
    record.set<eh::index>(int32_t(index));
  }
  if (!skip_filter && filter_type_ && record.get<eh::type>() != filter_type_) return false;
  // The type filter is tested before this read to spare a host call, but the host's own test needs
  // the GUID, which a lookup by index only has after the read.
  if (host_element_get(record.data(), 0) != host::no_error) return false;
  if (!skip_filter) {
    const host::guid guid = record.get<eh::guid>();
    if (!host_element_test(guid.bytes.data(), filter_bits_, variation_)) return false;
  }
  return true;
}

uint32_t Archi_drawing::get_count() {
  // count_cache_ is both the switch and the stored count: 0 means that the cache is off and the
  // count is asked for on each call.
  if (count_cache_ && current_type_ == cached_type_) return count_cache_;
  const uint32_t count = list_mode_ ? uint32_t(neigs_.size()) : host_count(current_type_);
  if (count_cache_) {
    count_cache_ = count;
    cached_type_ = current_type_;
  }
  return count;
}

bool Archi_drawing::begin_enumeration(uint32_t filter_bits, uint32_t filter_type,
                                      std::unique_ptr<Screen_elem> filter, uint32_t variation) {
  filter_type_ = filter_type;
  current_type_ = filter_type ? filter_type : 1;
  filter_bits_ = filter_bits;
  variation_ = variation;
  filter_ = std::move(filter);
  // current_type_ is already set here, as get_count depends on it. A filtered type without
  // elements ends the call before the cursor is moved.
  if (filter_type && get_count() < 1) return false;
  return first();
}

uint32_t Archi_drawing::enable_count_cache() {
  // The 1 only switches the cache on and is not a count. Cached type 0 differs from any current
  // type from 1 up, so the count is then fetched and stored.
  count_cache_ = 1;
  cached_type_ = 0;
  return get_count();
}

void Archi_drawing::disable_count_cache() { count_cache_ = 0; }

// ---------------------------------------------------------------- wrappers

// The list neig goes with the wrapper only when it names the element read: the cursor may stand
// on another element than the one looked up.
std::unique_ptr<Archi_element> Archi_drawing::wrap(const host::element_record& record) {
  const host::neig_record* neig = nullptr;
  if (list_mode_ && position_ >= 1 && position_ <= neigs_.size() &&
      neigs_[position_ - 1].get<host::neig::guid>() == record.get<eh::guid>())
    neig = &neigs_[position_ - 1];
  return element_factory::make(record, this, neig);
}

std::unique_ptr<Archi_element> Archi_drawing::get_element(const host::guid& guid, uint32_t type) {
  type = lookup_type(type);
  if (!type) return nullptr;
  host::element_record record;
  // Lookups skip the enumeration's filters and leave the cursor alone, so an element that the walk
  // would pass over can still be fetched.
  if (!read_by_guid(record, guid, type, true, false)) return nullptr;
  return wrap(record);
}

std::unique_ptr<Archi_element> Archi_drawing::get_element_at(int32_t index, uint32_t type) {
  type = lookup_type(type);
  if (!type || index < 0) return nullptr;
  host::element_record record;
  // The index is the host's index within the type, even in list mode, and not a position in the
  // list.
  if (!read_by_index(record, uint32_t(index), type, true, false)) return nullptr;
  return wrap(record);
}

std::unique_ptr<Archi_element> Archi_drawing::get_current() {
  if (position_ == 0 && !first()) return nullptr;
  return wrap(current_);
}

void Archi_drawing::take_element(std::unique_ptr<Archi_element>& owner, const host::guid& guid,
                                 uint32_t type) {
  // The new wrapper is made before the old one is destroyed; when the lookup fails, the owner ends
  // up null.
  owner = get_element(guid, type);
}

void Archi_drawing::take_element_at(std::unique_ptr<Archi_element>& owner, int32_t index,
                                    uint32_t type) {
  owner = get_element_at(index, type);
}

}  // namespace Archi_frame
