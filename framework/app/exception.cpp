/*
 * Builds the framework's exceptions from a summary, a details text and a code. The two subclasses
 * supply a fixed sentence as the details, with the name of the raising class added when one is
 * given, and leave the code at 0.
 */
#include "framework/app/exception.h"

#include <utility>

namespace Archi_frame {

namespace {
// The sentence must bring its own full stop; the one added here closes the class name.
std::string raised_by(const char* sentence, const std::string& name) {
    return std::string(sentence) + "  Error rasied by class " + name + ".";
}
}  // namespace

Archi_exception::Archi_exception() = default;

Archi_exception::Archi_exception(std::string summary, std::string details)
    : summary_(std::move(summary)), details_(std::move(details)) {}

Archi_exception::Archi_exception(std::string summary, std::string details, int32_t code)
    : code_(code), summary_(std::move(summary)), details_(std::move(details)) {}

Archi_exception::~Archi_exception() = default;

// Returns a copy, so the text can outlive the exception.
std::string Archi_exception::details() const { return details_; }

Archi_except_badindex::Archi_except_badindex()
    : Archi_exception("", "Attempt to use invalid array index.") {}

Archi_except_badindex::Archi_except_badindex(std::string raiser)
    : Archi_exception("", raised_by("Attempt to use invalid array index.", raiser)) {}

Archi_except_geo::Archi_except_geo() : Archi_exception("", "Invalid geometry operation.") {}

Archi_except_geo::Archi_except_geo(std::string raiser)
    : Archi_exception("", raised_by("Invalid geometry operation.", raiser)) {}

}  // namespace Archi_frame
