#include "framework/app/exception.h"

#include <utility>

namespace Archi_frame {

Archi_exception::Archi_exception() : code_(0) {}
Archi_exception::Archi_exception(std::string summary, std::string details)
    : code_(0), summary_(std::move(summary)), details_(std::move(details)) {}
Archi_exception::Archi_exception(std::string summary, std::string details, int32_t code)
    : code_(code), summary_(std::move(summary)), details_(std::move(details)) {}
Archi_exception::~Archi_exception() = default;

std::string Archi_exception::details() const { return details_; }

namespace {
const char* const bad_index_text = "Attempt to use invalid array index.";
}

Archi_except_badindex::Archi_except_badindex() : Archi_exception("", bad_index_text) {}
Archi_except_badindex::Archi_except_badindex(std::string raiser)
    : Archi_exception("", std::string(bad_index_text) + "  Error rasied by class " + raiser + ".") {}

}  // namespace Archi_frame
