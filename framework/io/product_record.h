// One typed record of the product database: a name within its list, a type code, texts that
// describe it, its value (a text, a number or a list of child records) and three flags.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame {

class Archi_product_list;

// Record types: a signed 32-bit code; codes outside 0-6 can be stored and are carried along.
using product_record_type = int32_t;
namespace product_type {
constexpr product_record_type string = 0;
constexpr product_record_type product = 1;
constexpr product_record_type complex = 2;
constexpr product_record_type list = 3;
constexpr product_record_type number = 4;  // a whole value, set and read as a 32-bit integer
constexpr product_record_type decimal = 5;
constexpr product_record_type vector = 6;  // holds a child list
constexpr bool is_text(product_record_type t) { return t >= string && t <= list; }
}  // namespace product_type

// A number taken as a 32-bit integer: truncated toward zero, held at the range, NaN as 0.
int32_t truncated_integer(double value);

class Archi_product_record {
 public:
  // A Vector that takes over the child list (which may be none).
  Archi_product_record(std::string name, std::unique_ptr<Archi_product_list> children,
                       std::string type_name, std::string list_name, bool limit, bool locked,
                       bool null);
  // A text record of the type (0-3).
  Archi_product_record(std::string name, std::string value, std::string type_name,
                       std::string list_name, bool limit, bool locked, product_record_type type,
                       bool null);
  // A Number.
  Archi_product_record(std::string name, int32_t number, std::string type_name,
                       std::string list_name, bool limit, bool locked, std::string unit,
                       std::string minimum, std::string maximum, bool null);
  // A Decimal.
  Archi_product_record(std::string name, double number, std::string type_name,
                       std::string list_name, bool limit, bool locked, std::string unit,
                       std::string minimum, std::string maximum, bool null);
  // Every field; the child list copied deeply.
  Archi_product_record(const Archi_product_record& other);
  // Keeps the type name and the list name where the source's are empty; safe when the source
  // lies inside this record's own child list.
  Archi_product_record& operator=(const Archi_product_record& other);
  ~Archi_product_record();

  std::string name() const { return name_; }
  product_record_type type() const { return type_; }
  std::string type_name() const { return type_name_; }
  std::string list_name() const { return list_name_; }
  std::string unit_of_measure() const { return unit_; }
  std::string minimum() const { return minimum_; }
  std::string maximum() const { return maximum_; }
  bool limit_to_list() const { return limit_; }
  bool is_locked() const { return locked_; }
  bool is_null() const { return null_; }
  void set_type_name(const std::string& text) { type_name_ = text; }
  void set_list_name(const std::string& text) { list_name_ = text; }

  // False when the record holds no value of that kind.
  bool get_text(std::string& out) const;
  bool get_number(double& out) const;
  bool get_integer(int32_t& out) const;
  bool get_vector(Archi_product_list*& out);
  bool get_vector(const Archi_product_list*& out) const;

  // Changes of the value (and with it the type); always true. A type outside 0-6 stays as it is.
  bool set_text(const std::string& text);
  bool set_decimal(double value);
  bool set_integer(int32_t value);
  // Becomes a Vector holding a copy of the list.
  bool make_vector(const Archi_product_list& list);
  // Takes the source's value without changing this record's type (a Vector source makes this a
  // Vector); true when the value changed.
  bool copy_value(const Archi_product_record& source);

 private:
  friend class Archi_product_list;
  // Empties the child list and leaves the record without one (for a type other than Vector).
  void drop_children();

  std::string name_;
  product_record_type type_;
  std::string type_name_;
  std::string list_name_;
  std::string value_;
  std::string unit_;
  std::string minimum_;
  std::string maximum_;
  double number_ = 0.0;
  bool limit_ = false;
  bool locked_ = false;
  bool null_ = false;
  // The list that holds this record and indexes it by name (none for a free record).
  Archi_product_list* owner_ = nullptr;
  // Last, so that it goes first.
  std::unique_ptr<Archi_product_list> children_;
};

product_record_type product_db_record_type(const Archi_product_record& record);

}  // namespace Archi_frame
