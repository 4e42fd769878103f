// The framework's exception family: thrown by value, caught only at the host callbacks, which
// show the details text in the internal-error dialog.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace Archi_frame {

class Archi_exception {
 public:
  Archi_exception();
  Archi_exception(std::string summary, std::string details);
  Archi_exception(std::string summary, std::string details, int32_t code);
  Archi_exception(const Archi_exception&) = default;
  Archi_exception& operator=(const Archi_exception&) = default;
  virtual ~Archi_exception();

  std::string details() const;
  std::string summary() const;
  int32_t code() const;

 private:
  int32_t code_;
  std::string summary_;
  std::string details_;
};

// An index outside a container's range.
class Archi_except_badindex : public Archi_exception {
 public:
  Archi_except_badindex();
  explicit Archi_except_badindex(std::string raiser);
};

// A geometry operation without a result.
class Archi_except_geo : public Archi_exception {
 public:
  Archi_except_geo();
  explicit Archi_except_geo(std::string raiser);
};

// An attribute the project lacks.
class Archi_missing_attribute : public Archi_exception {
 public:
  Archi_missing_attribute();
  explicit Archi_missing_attribute(std::string raiser);
};

// A value that cannot be converted to the asked type.
class Archi_bad_cast : public Archi_exception {
 public:
  Archi_bad_cast();
  explicit Archi_bad_cast(std::string raiser);
};

// A database field that cannot be converted.
class Archi_bad_oledb_cast : public Archi_exception {
 public:
  Archi_bad_oledb_cast();
  Archi_bad_oledb_cast(std::string class_name, std::string field_name);
};

// A standard-library exception caught at a host callback.
class Archi_except_std : public Archi_exception {
 public:
  Archi_except_std();
  explicit Archi_except_std(const std::exception& e);
};

// A library-part parameter that is missing or of another type than asked.
class Archi_except_param : public Archi_exception {
 public:
  Archi_except_param();
  Archi_except_param(std::string parameter, std::string type_word, std::string part);
};

}  // namespace Archi_frame
