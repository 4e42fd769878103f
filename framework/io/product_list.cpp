/*
 * Stores records in order and answers path look-ups by walking down one name at a time, from a
 * list to the child list of the Vector found. The ordered records own the data, while the name
 * index beside them holds only raw pointers and views of the records' names. The two must
 * therefore change together: a name leaves the index before its record is destroyed, or the index
 * is rebuilt without being read. A renamed record marks the index stale, and both look-up and
 * append rebuild it before use.
 */
#include "framework/io/product_list.h"

#include <algorithm>
#include <utility>

namespace Archi_frame {

// Deletes one record of a list, and with it its subtree.
struct product_record_deleter {
  void operator()(std::unique_ptr<Archi_product_record>& record) const { record.reset(); }
};

// Copies one record and merges the copy into the target list.
struct product_record_cloner {
  // The copy goes through a merge, so a record whose name is already found in the target gives its
  // value to that one. A copied list can thus be shorter than its source.
  Archi_product_list& target;
  void operator()(const std::unique_ptr<Archi_product_record>& record) const {
    if (record) target.merge_owned(std::make_unique<Archi_product_record>(*record));
  }
};

// "A\B\C" gives "A" and "B\C". "A" and "A\" both give "A" and an empty rest, so callers that test
// only the rest take a trailing backslash for the end of the path. Both parts are views into the
// argument and last no longer than its text.
product_path_split split_product_path(std::string_view path) {
  const auto cut = path.find('\\');
  if (cut == std::string_view::npos) return {path, {}};
  return {path.substr(0, cut), path.substr(cut + 1)};
}

Archi_product_list::Archi_product_list() = default;

Archi_product_list::Archi_product_list(const Archi_product_list& other) {
  std::for_each(other.records_.begin(), other.records_.end(), product_record_cloner{*this});
}

// The copy is made first: the other list may lie below this one.
Archi_product_list& Archi_product_list::operator=(const Archi_product_list& other) {
  if (&other == this) return *this;
  Archi_product_list copy(other);
  delete_all();
  // Swapping moves the pointers but not the records, so the addresses and name views in the copy's
  // index stay valid here.
  records_.swap(copy.records_);
  std::swap(first_, copy.first_);
  stale_ = copy.stale_;
  // The records still name the local copy as their owner, and it is gone when this method returns.
  for (auto& r : records_) r->owner_ = this;
  return *this;
}

Archi_product_list::~Archi_product_list() = default;

void Archi_product_list::delete_all() {
  std::for_each(records_.begin(), records_.end(), product_record_deleter{});
  records_.clear();
  // The entries point to destroyed records by now, which does no harm because clearing does not
  // read them.
  first_.clear();
  stale_ = false;
}

Archi_product_record* Archi_product_list::at(uint32_t index) {
  return index < records_.size() ? records_[index].get() : nullptr;
}

const Archi_product_record* Archi_product_list::at(uint32_t index) const {
  return index < records_.size() ? records_[index].get() : nullptr;
}

// Walks in list order, and insert refuses a name it already has, so the earliest record of a name
// wins. It can be const because the index and its flag are mutable.
void Archi_product_list::reindex() const {
  first_.clear();
  for (const auto& r : records_) first_.insert(r->name_, r.get());
  stale_ = false;
}

Archi_product_record* Archi_product_list::first_named(std::string_view name) const {
  if (stale_) reindex();
  return first_.find(name);
}

Archi_product_record& Archi_product_list::append(std::unique_ptr<Archi_product_record> record) {
  // Inserting compares the new name with the stored views, and a view of a renamed record's old
  // name can no longer be relied on.
  if (stale_) reindex();
  record->owner_ = this;
  // This comes before the move, which empties the pointer. The record itself stays where it is, so
  // the view of its name holds. For a duplicate name the insert changes nothing, and the record is
  // only reachable by position or scan.
  first_.insert(record->name_, record.get());
  records_.push_back(std::move(record));
  return *records_.back();
}

const Archi_product_record* Archi_product_list::find(std::string_view path) const {
  const Archi_product_list* list = this;
  for (;;) {
    if (list->records_.empty()) return nullptr;
    const auto [head, rest] = split_product_path(path);
    const Archi_product_record* r = list->first_named(head);
    // One return covers four cases: no such name, the end of the path, a record that is not a
    // Vector, and a Vector without a child list. If "A" is a number, "A\B\C" answers with "A".
    if (!r || rest.empty() || r->type_ != product_type::vector || !r->children_) return r;
    list = r->children_.get();
    path = rest;
  }
}

Archi_product_record* Archi_product_list::find(std::string_view path) {
  return const_cast<Archi_product_record*>(std::as_const(*this).find(path));
}

const Archi_product_record* Archi_product_list::find_by_list_name(std::string_view path) const {
  const Archi_product_list* list = this;
  for (;;) {
    const auto [head, rest] = split_product_path(path);
    const Archi_product_record* r = nullptr;
    // The index knows names only, so this scans in order. An earlier record matching by name is
    // taken before a later one matching by list name.
    for (const auto& each : list->records_)
      if (each->list_name_ == head || each->name_ == head) {
        r = each.get();
        break;
      }
    if (!r || rest.empty() || r->type_ != product_type::vector || !r->children_) return r;
    list = r->children_.get();
    path = rest;
  }
}

// Depth first in list order, with the lists still to finish kept on a work list.
const Archi_product_record* Archi_product_list::find_leaf(std::string_view name) const {
  struct place {
    const Archi_product_list* list;
    std::size_t next;
  };
  std::vector<place> work{{this, 0}};
  while (!work.empty()) {
    auto& top = work.back();
    if (top.next == top.list->records_.size()) {
      work.pop_back();
      continue;
    }
    // The position advances before a child list is pushed, so the walk resumes at the next
    // sibling. The push may reallocate the work list, so top must not be used after it.
    const Archi_product_record* r = top.list->records_[top.next++].get();
    if (r->type_ != product_type::vector) {
      if (r->name_ == name) return r;
    } else if (r->children_) {
      work.push_back({r->children_.get(), 0});
    }
  }
  return nullptr;
}

void Archi_product_list::merge_owned(std::unique_ptr<Archi_product_record> record) {
  // The name is looked up as a path, so one with a backslash in it may match a record further
  // down. When a match is found, the given record is freed on return.
  if (auto* same = find(record->name_))
    same->copy_value(*record);
  else
    append(std::move(record));
}

bool Archi_product_list::merge(const Archi_product_record* record) {
  if (!record) return false;
  if (auto* same = find(record->name_)) return same->copy_value(*record);
  append(std::make_unique<Archi_product_record>(*record));
  return true;
}

Archi_product_list& Archi_product_list::vector_for(std::string_view name,
                                                   const std::string& type_name,
                                                   const std::string& list_name, bool limit,
                                                   bool locked, bool null) {
  Archi_product_record* r = first_named(name);
  if (!r) {
    r = &append(std::make_unique<Archi_product_record>(std::string(name),
                                                       std::make_unique<Archi_product_list>(),
                                                       type_name, list_name, limit, locked, null));
  } else if (r->type_ != product_type::vector || !r->children_) {
    // The record keeps its place in the list. The texts and flags passed in are used only for a
    // new record.
    r->make_vector(Archi_product_list());
  }
  return *r->children_;
}

bool Archi_product_list::set(std::string_view path, product_record_type type,
                             const std::string& type_name, const std::string& list_name, bool limit,
                             bool locked, const std::string& value, double number,
                             const std::string& unit, const std::string& minimum,
                             const std::string& maximum, bool null) {
  Archi_product_list* list = this;
  // For "A\B\C" this finds or makes the Vectors "A" and "B" and leaves "C" as the path. Vectors
  // made here get the type name, list name and flags meant for the last record.
  for (auto part = split_product_path(path); !part.rest.empty(); part = split_product_path(path)) {
    list = &list->vector_for(part.head, type_name, list_name, limit, locked, null);
    path = part.rest;
  }
  if (Archi_product_record* r = list->first_named(split_product_path(path).head)) {
    // On a record already there, empty texts keep the old ones, and the flags, unit and bounds
    // passed in are not applied.
    if (!type_name.empty()) r->type_name_ = type_name;
    if (!list_name.empty()) r->list_name_ = list_name;
    if (product_type::is_text(type))
      r->set_text(value);
    else if (type == product_type::number || type == product_type::decimal)
      r->set_decimal(number);
    return true;
  }
  // A new record is named by the whole remaining path: a trailing backslash stays in its name.
  const std::string name(path);
  // A type that none of these branches takes appends nothing, but the Vectors made on the way stay
  // and the result is still true.
  if (product_type::is_text(type))
    list->append(std::make_unique<Archi_product_record>(name, value, type_name, list_name, limit,
                                                        locked, type, null));
  else if (type == product_type::number)
    list->append(std::make_unique<Archi_product_record>(name, truncated_integer(number), type_name,
                                                        list_name, limit, locked, unit, minimum,
                                                        maximum, null));
  else if (type == product_type::decimal)
    list->append(std::make_unique<Archi_product_record>(name, number, type_name, list_name, limit,
                                                        locked, unit, minimum, maximum, null));
  return true;
}

bool Archi_product_list::put(std::string_view path, const Archi_product_record* record) {
  if (!record) return false;
  Archi_product_list* list = this;
  for (auto part = split_product_path(path); !part.rest.empty(); part = split_product_path(path)) {
    list = &list->vector_for(part.head, record->type_name_, record->list_name_, record->limit_,
                             record->locked_, record->null_);
    path = part.rest;
  }
  // The last name of the path only selects the record to overwrite. An appended copy is indexed
  // under its own name.
  if (Archi_product_record* r = list->first_named(split_product_path(path).head))
    *r = *record;
  else
    list->append(std::make_unique<Archi_product_record>(*record));
  return true;
}

bool Archi_product_list::remove(std::string_view path) {
  Archi_product_list* list = this;
  for (;;) {
    const auto [head, rest] = split_product_path(path);
    // The path stays whole here, so a trailing backslash counts as part of the name to remove,
    // unlike in find.
    if (rest.empty()) break;
    Archi_product_record* r = list->first_named(head);
    if (!r || r->type_ != product_type::vector || !r->children_) return false;
    list = r->children_.get();
    path = rest;
  }
  auto& records = list->records_;
  // Partitioning keeps the order of the remaining records and leaves the removed ones alive at the
  // end, so their names can still be read below.
  const auto kept = std::stable_partition(records.begin(), records.end(),
                                          [&](const auto& r) { return r->name_ != path; });
  if (kept == records.end()) return false;
  // The removed records are the last of their name's: the name leaves the index.
  if (list->stale_) {
    records.erase(kept, records.end());
    list->reindex();
  } else {
    // The index compares the path with views of the records' names, so this must run before the
    // records are destroyed.
    list->first_.erase(path);
    records.erase(kept, records.end());
  }
  return true;
}

int32_t product_db_child_count(const Archi_product_list* list) {
  return list ? static_cast<int32_t>(list->size()) : 0;
}

}  // namespace Archi_frame
