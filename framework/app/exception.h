#pragma once
// The framework's exception family, thrown by value and caught only at the host entry
// points. Every subclass writes its text into the details and leaves the summary empty.

#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_exception {
public:
    Archi_exception();
    Archi_exception(std::string summary, std::string details);
    Archi_exception(std::string summary, std::string details, int32_t code);
    virtual ~Archi_exception();

    std::string details() const;

protected:
    int32_t code_ = 0;
    std::string summary_;
    std::string details_;
};

class Archi_except_badindex : public Archi_exception {
public:
    Archi_except_badindex();
    explicit Archi_except_badindex(std::string raiser);
};

class Archi_except_geo : public Archi_exception {
public:
    Archi_except_geo();
    explicit Archi_except_geo(std::string raiser);
};

}  // namespace Archi_frame
