/*
 * Builds, copies, reads and changes product records, where type_ decides which of value_, number_
 * and children_ counts. The getters check type_ and refuse a kind that does not fit, while the
 * setters may move the record to another type and then clear or drop what the old one held.
 * Records own lists and lists hold records, so copying a record copies the tree below it. A record
 * held by a list tells that list through owner_ when an assignment changes its name.
 */
#include "framework/io/product_record.h"

#include <cmath>
#include <limits>

#include "framework/io/product_list.h"

namespace Archi_frame {

// The range checks come before the cast because converting a double outside the int32_t range is
// undefined, and NaN needs its own test because it fails both comparisons. So -3.9 gives -3 and
// 3e9 gives 2147483647.
int32_t truncated_integer(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

Archi_product_record::Archi_product_record(std::string name,
                                           std::unique_ptr<Archi_product_list> children,
                                           std::string type_name, std::string list_name, bool limit,
                                           bool locked, bool null)
    : name_(std::move(name)),
      type_(product_type::vector),
      type_name_(std::move(type_name)),
      list_name_(std::move(list_name)),
      limit_(limit),
      locked_(locked),
      null_(null),
      children_(std::move(children)) {}

// The type is stored as given: operator= builds its temporary here with the source's type,
// whatever it is, and fills in number_ and the unit and limit texts afterwards.
Archi_product_record::Archi_product_record(std::string name, std::string value,
                                           std::string type_name, std::string list_name, bool limit,
                                           bool locked, product_record_type type, bool null)
    : name_(std::move(name)),
      type_(type),
      type_name_(std::move(type_name)),
      list_name_(std::move(list_name)),
      value_(std::move(value)),
      limit_(limit),
      locked_(locked),
      null_(null) {}

// A Decimal of the whole value, made a Number.
Archi_product_record::Archi_product_record(std::string name, int32_t number, std::string type_name,
                                           std::string list_name, bool limit, bool locked,
                                           std::string unit, std::string minimum,
                                           std::string maximum, bool null)
    : Archi_product_record(std::move(name), static_cast<double>(number), std::move(type_name),
                           std::move(list_name), limit, locked, std::move(unit), std::move(minimum),
                           std::move(maximum), null) {
  // The delegated constructor has set decimal. A double holds each int32_t exactly, so get_integer
  // gives back the same number.
  type_ = product_type::number;
}

Archi_product_record::Archi_product_record(std::string name, double number, std::string type_name,
                                           std::string list_name, bool limit, bool locked,
                                           std::string unit, std::string minimum,
                                           std::string maximum, bool null)
    : name_(std::move(name)),
      type_(product_type::decimal),
      type_name_(std::move(type_name)),
      list_name_(std::move(list_name)),
      unit_(std::move(unit)),
      minimum_(std::move(minimum)),
      maximum_(std::move(maximum)),
      number_(number),
      limit_(limit),
      locked_(locked),
      null_(null) {}

// owner_ is not copied and starts as null: the copy belongs to no list, even when the source does.
Archi_product_record::Archi_product_record(const Archi_product_record& other)
    : name_(other.name_),
      type_(other.type_),
      type_name_(other.type_name_),
      list_name_(other.list_name_),
      value_(other.value_),
      unit_(other.unit_),
      minimum_(other.minimum_),
      maximum_(other.maximum_),
      number_(other.number_),
      limit_(other.limit_),
      locked_(other.locked_),
      null_(other.null_),
      children_(other.children_ ? std::make_unique<Archi_product_list>(*other.children_)
                                : nullptr) {}

// The source may be a record below this one: everything is copied before the old child list
// goes.
Archi_product_record& Archi_product_record::operator=(const Archi_product_record& other) {
  if (&other == this) return *this;
  auto children =
      other.children_ ? std::make_unique<Archi_product_list>(*other.children_) : nullptr;
  Archi_product_record copy(other.name_, other.value_, other.type_name_, other.list_name_,
                            other.limit_, other.locked_, other.type_, other.null_);
  copy.unit_ = other.unit_;
  copy.minimum_ = other.minimum_;
  copy.maximum_ = other.maximum_;
  copy.number_ = other.number_;

  // The comparison must run before name_ is overwritten. The owning list indexes its records by
  // name, so a new name marks that index stale, while an equal name leaves it alone.
  if (copy.name_ != name_ && owner_) owner_->stale_ = true;
  name_ = std::move(copy.name_);
  type_ = copy.type_;
  // An empty source text means keep: a record with type name T still has T after taking a source
  // without one. The copy constructor takes empty texts as they are.
  if (!copy.type_name_.empty()) type_name_ = std::move(copy.type_name_);
  if (!copy.list_name_.empty()) list_name_ = std::move(copy.list_name_);
  value_ = std::move(copy.value_);
  number_ = copy.number_;
  limit_ = copy.limit_;
  locked_ = copy.locked_;
  null_ = copy.null_;
  unit_ = std::move(copy.unit_);
  minimum_ = std::move(copy.minimum_);
  maximum_ = std::move(copy.maximum_);
  // This destroys the old list, and other with it when it lay below this record, so other must not
  // be read from here on.
  children_ = std::move(children);
  return *this;
}

// Defined here because the header only declares Archi_product_list, and unique_ptr needs the
// complete type to delete it.
Archi_product_record::~Archi_product_record() = default;

bool Archi_product_record::get_text(std::string& out) const {
  if (!product_type::is_text(type_)) return false;
  out = value_;
  return true;
}

// Serves both numeric types, so a caller that must tell them apart checks type() first, as
// write_product_record does.
bool Archi_product_record::get_number(double& out) const {
  if (type_ != product_type::number && type_ != product_type::decimal) return false;
  out = number_;
  return true;
}

// A Decimal is refused even when it is whole, such as 5.0. A Number may hold a fraction, since
// set_decimal keeps its type: 2.7 is read as 2.
bool Archi_product_record::get_integer(int32_t& out) const {
  if (type_ != product_type::number) return false;
  out = truncated_integer(number_);
  return true;
}

// True only says that the record is a Vector; out is null when it has no child list.
bool Archi_product_record::get_vector(Archi_product_list*& out) {
  if (type_ != product_type::vector) return false;
  out = children_.get();
  return true;
}

bool Archi_product_record::get_vector(const Archi_product_list*& out) const {
  if (type_ != product_type::vector) return false;
  out = children_.get();
  return true;
}

void Archi_product_record::drop_children() { children_.reset(); }

// A text type keeps its code, so a list record stays a list. Numbers are not parsed from the text:
// setting "5" on a Number makes it a string, and get_number then fails.
bool Archi_product_record::set_text(const std::string& text) {
  if (product_type::is_text(type_)) {
    value_ = text;
  } else if (type_ == product_type::number || type_ == product_type::decimal) {
    number_ = 0.0;
    type_ = product_type::string;
    value_ = text;
  } else if (type_ == product_type::vector) {
    if (children_) children_->delete_all();
    // An empty text or the word Empty only clears a Vector, which stays a Vector; other text turns
    // it into a string.
    if (!text.empty() && text != "Empty") {
      drop_children();
      number_ = 0.0;
      type_ = product_type::string;
      value_ = text;
    }
  }
  return true;
}

bool Archi_product_record::set_decimal(double value) {
  if (product_type::is_text(type_)) {
    value_.clear();
    type_ = product_type::decimal;
    number_ = value;
  } else if (type_ == product_type::number || type_ == product_type::decimal) {
    number_ = value;
  } else if (type_ == product_type::vector) {
    drop_children();
    value_.clear();
    type_ = product_type::decimal;
    number_ = value;
  }
  return true;
}

// Unlike set_decimal, this also changes the type of a numeric record: a Decimal of 2.5 set to 3
// becomes a Number.
bool Archi_product_record::set_integer(int32_t value) {
  if (product_type::is_text(type_) || type_ == product_type::vector) {
    drop_children();
    value_.clear();
    type_ = product_type::number;
    number_ = value;
  } else if (type_ == product_type::number || type_ == product_type::decimal) {
    type_ = product_type::number;
    number_ = value;
  }
  return true;
}

bool Archi_product_record::make_vector(const Archi_product_list& list) {
  type_ = product_type::vector;
  // An existing list object is assigned to, not replaced, so a pointer from get_vector still
  // points at this record's list.
  if (!children_) children_ = std::make_unique<Archi_product_list>();
  *children_ = list;
  return true;
}

bool Archi_product_record::copy_value(const Archi_product_record& source) {
  if (product_type::is_text(source.type_)) {
    if (value_ == source.value_) return false;
    value_ = source.value_;
    return true;
  }
  if (source.type_ == product_type::number || source.type_ == product_type::decimal) {
    // NaN does not equal itself, so copying one reports a change each time.
    if (number_ == source.number_) return false;
    number_ = source.number_;
    return true;
  }
  if (source.type_ == product_type::vector) {
    // A Vector source without a list changes nothing; one with a list reports a change even when
    // the contents were equal.
    if (!source.children_) return false;
    return make_vector(*source.children_);
  }
  return false;
}

product_record_type product_db_record_type(const Archi_product_record& record) {
  return record.type();
}

}  // namespace Archi_frame
