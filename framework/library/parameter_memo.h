// The ordered part parameters of one library-part instance, with typed get and set by name. A
// memo mixin: the owner implements the memo protocol (which knows where its host data lies) with
// read_parameters and write_parameters, and every lookup first asks that protocol to load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/elements/memo.h"
#include "framework/library/parameter.h"
#include "framework/library/parameter_index.h"
#include "framework/library/parameter_list.h"
#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_parameter_memo : public virtual Archi_memo {
 public:
  Archi_parameter_memo();
  // Clones every parameter of the other, which is not loaded first.
  Archi_parameter_memo(const Archi_parameter_memo& other);
  ~Archi_parameter_memo() override;
  // Clears the list and clones the other's parameters; the loaded flag stays as it is.
  Archi_parameter_memo& operator=(const Archi_parameter_memo& other);
  // Loads both; equal counts and every parameter equal at its position.
  bool operator==(Archi_parameter_memo& other);

  // Tells the owner that a parameter changed.
  virtual void set_modified() = 0;

  bool has_parameters() const { return !parameters_.empty(); }
  int32_t parameter_count();
  // The parameter at the position, or null; the memo keeps it.
  Archi_parameter* parameter(int32_t index);
  // The first parameter, in list order, whose lower-cased name is the name's; null when none.
  Archi_parameter* find(std::string name);
  void clear();

  // Replaces the list by the parameters of the memo record's parameter list: count of them, or
  // with 0 as many as the handle holds. False, the list empty, when the list cannot be read
  // whole. The handle stays the caller's; the loaded flag is the caller's business.
  bool read_parameters(const host::element_memo_record& memo, int32_t count);
  bool read_parameters_from(HostHandle list);
  // Puts a new parameter list into the memo record's parameter field, whatever it held; the
  // record's owner frees it. False when the memo cannot be loaded or a handle cannot be made.
  bool write_parameters(host::element_memo_record& memo);

  // The dimensions of the named parameter (1 for a single value); 0 when it is missing.
  int32_t rows(std::string name);
  int32_t columns(std::string name);
  // False when the name is missing or the dimensions are unusable; else marks the memo modified.
  bool resize(std::string name, int32_t rows, int32_t columns);
  // Clears every cell of the named parameter; throws Archi_except_param when it is missing.
  bool clear_array(std::string name);
  // The owning library part's name for the exception texts; empty unless a library part says.
  virtual std::string lib_part_name() const;

  // Typed access. A missing name, or a parameter of another kind, throws Archi_except_param; a
  // missing cell gives the zero value, or false from a setter. A successful set marks the memo
  // modified; with grow an array is enlarged to hold the cell.
  double get_angle_param(std::string name, int32_t row, int32_t column);
  bool get_boolean_param(std::string name, int32_t row, int32_t column);
  double get_integer_param(std::string name, int32_t row, int32_t column);
  double get_length_param(std::string name, int32_t row, int32_t column);
  int16_t get_line_type_param(std::string name, int32_t row, int32_t column);
  int16_t get_pen_param(std::string name, int32_t row, int32_t column);
  double get_real_param(std::string name, int32_t row, int32_t column);
  std::u16string get_string_param(std::string name, int32_t row, int32_t column);
  bool set_angle_param(std::string name, double value, int32_t row, int32_t column, bool grow);
  bool set_boolean_param(std::string name, bool value, int32_t row, int32_t column, bool grow);
  bool set_integer_param(std::string name, int32_t value, int32_t row, int32_t column, bool grow);
  bool set_length_param(std::string name, double value, int32_t row, int32_t column, bool grow);
  bool set_line_type_param(std::string name, double value, int32_t row, int32_t column, bool grow);
  bool set_pen_param(std::string name, double value, int32_t row, int32_t column, bool grow);
  bool set_real_param(std::string name, double value, int32_t row, int32_t column, bool grow);
  bool set_string_param(std::string name, std::u16string value, int32_t row, int32_t column,
                        bool grow);

  // Every parameter here takes the value of the same-named parameter of the source where that
  // is of the same kind; nothing happens when either memo cannot be loaded. Nothing is marked
  // modified: the owner decides when to store the list.
  void copy_matching(Archi_parameter_memo& source, bool keep_larger);
  void copy_matching(const std::vector<Archi_parameter*>& source, bool keep_larger);

  static void register_parameter_kinds();
  static parameter_kind_map parameter_kinds();

 private:
  template <class P>
  P& typed(const std::string& name, const char* type_word);
  template <class P, class T>
  T typed_get(const std::string& name, const char* type_word, int32_t row, int32_t column);
  template <class P, class T>
  bool typed_set(const std::string& name, const char* type_word, T value, int32_t row,
                 int32_t column, bool grow);

  std::vector<Archi_parameter*> parameters_;  // owned, in the host's order
  parameter_name_index index_;
};

}  // namespace Archi_frame
