/*
 * Builds the details text of a framework exception while the object is constructed. The derived
 * classes hold no data of their own: apart from one default constructor, they pass an empty
 * summary and a finished sentence to the base, whose two-argument constructor sets the code to 0.
 * Copying one into a plain Archi_exception therefore loses its type but not its message. The base
 * does not derive from std::exception, so a handler for that class does not catch these.
 */
#include "framework/base/exception.h"

#include <utility>

namespace Archi_frame {
namespace {

// "<sentence>  Error rasied by class <raiser>."
std::string raised_by(const char* sentence, const std::string& raiser) {
  return std::string(sentence) + "  " + "Error rasied by class " + raiser + ".";
}

}  // namespace

Archi_exception::Archi_exception() : code_(0) {}
Archi_exception::Archi_exception(std::string summary, std::string details)
    : code_(0), summary_(std::move(summary)), details_(std::move(details)) {}
Archi_exception::Archi_exception(std::string summary, std::string details, int32_t code)
    : code_(code), summary_(std::move(summary)), details_(std::move(details)) {}
Archi_exception::~Archi_exception() = default;

// Returned by value, so the text outlives the exception object.
std::string Archi_exception::details() const { return details_; }
std::string Archi_exception::summary() const { return summary_; }
int32_t Archi_exception::code() const { return code_; }

Archi_except_badindex::Archi_except_badindex()
    : Archi_exception("", "Attempt to use invalid array index.") {}
Archi_except_badindex::Archi_except_badindex(std::string raiser)
    : Archi_exception("", raised_by("Attempt to use invalid array index.", raiser)) {}

Archi_except_geo::Archi_except_geo() : Archi_exception("", "Invalid geometry operation.") {}
Archi_except_geo::Archi_except_geo(std::string raiser)
    : Archi_exception("", raised_by("Invalid geometry operation.", raiser)) {}

Archi_missing_attribute::Archi_missing_attribute() : Archi_exception("", "Missing attribute.") {}
Archi_missing_attribute::Archi_missing_attribute(std::string raiser)
    : Archi_exception("", raised_by("Missing attribute.", raiser)) {}

Archi_bad_cast::Archi_bad_cast() : Archi_exception("", "Bad Cast.") {}
Archi_bad_cast::Archi_bad_cast(std::string raiser)
    : Archi_exception("", raised_by("Bad Cast.", raiser)) {}

Archi_bad_oledb_cast::Archi_bad_oledb_cast() : Archi_exception("", "Bad OLEDB Cast.") {}
// raised_by has no place for a field name, so this sentence is put together here.
Archi_bad_oledb_cast::Archi_bad_oledb_cast(std::string class_name, std::string field_name)
    : Archi_exception("", "Bad OLEDB Cast. Error rasied by class " + class_name + ", in field '" +
                              field_name + "'.") {}

Archi_except_std::Archi_except_std()
    : Archi_exception("", "Error reported in standard template library.") {}

namespace {
// The message is copied into the new string, so it remains after e is destroyed. When what() gives
// null or an empty text, the fixed sentence stands alone, and the details are never empty.
std::string std_details(const std::exception& e) {
  const char* message = e.what();
  if (message && *message)
    return std::string("Error reported in standard template library:   ") + message;
  return "Error reported in standard template library.";
}
}  // namespace

Archi_except_std::Archi_except_std(const std::exception& e) : Archi_exception("", std_details(e)) {}

// Leaves summary and details empty and the code 0, while the default constructors of the other
// derived classes set a sentence.
Archi_except_param::Archi_except_param() = default;
// For parameter A of type Integer, the second line of the details reads: The missing parameter is
// 'A', of type Integer.
Archi_except_param::Archi_except_param(std::string parameter, std::string type_word,
                                       std::string part)
    : Archi_exception("", "Attempt to access missing parameter in library part '" + part +
                              "'.\nThe missing parameter is '" + parameter + "', of type " +
                              type_word + ".") {}

}  // namespace Archi_frame
