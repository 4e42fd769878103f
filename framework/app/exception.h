// The framework's exception family, thrown by value and caught only at the host callbacks.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_exception {
 public:
  Archi_exception();
  Archi_exception(std::string summary, std::string details);
  Archi_exception(std::string summary, std::string details, int32_t code);
  virtual ~Archi_exception();

  // The text shown behind "Details >>" in the internal-error dialog.
  std::string details() const;

 private:
  int32_t code_;
  std::string summary_, details_;
};

// An index outside a container's range.
class Archi_except_badindex : public Archi_exception {
 public:
  Archi_except_badindex();
  explicit Archi_except_badindex(std::string raiser);
};

}  // namespace Archi_frame
