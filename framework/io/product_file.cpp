/*
 * Reads a product description from XML into plain string members and a list of components. The
 * path runs from load, which checks that the file exists and parses it, to read_fields, which
 * clears the object and fills it child by child. Each stage stops at the first failure and passes
 * a message up through error. The object is cleared only once the XML has parsed, so a missing or
 * unreadable file leaves the earlier contents in place, while a missing field leaves it partly
 * filled.
 */
#include "framework/io/product_file.h"

#include "framework/base/charset.h"
#include "framework/base/text_helpers.h"
#include "framework/io/file.h"
#include "framework/io/xml_reader.h"

namespace Archi_frame {
namespace {

// On a missing child, text keeps what it held, and on success error is not touched.
bool child_text(const Archi_xml_element& parent, const std::string& name, std::string& text,
                std::string& error) {
  const Archi_xml_element* child = parent.find_child(widen(name));
  if (!child) {
    error = "Missing element '" + name + "'.";
    return false;
  }
  text = narrow(child->text());
  return true;
}

}  // namespace

bool Archi_product_component::element_text(const Archi_xml_element& parent, const std::string& name,
                                           std::string& text, std::string& error) {
  return child_text(parent, name, text, error);
}

bool Archi_product_component::read(const Archi_xml_element& element, std::string& error) {
  if (!element_text(element, "Name", name_, error) || !element_text(element, "Type", type_, error))
    return false;
  // The message about a missing MDID goes into a throwaway string, so error stays as it was when
  // the component is accepted without one.
  std::string dropped;
  element_text(element, "MDID", mdid_, dropped);
  return true;
}

Archi_product_file::Archi_product_file() = default;

void Archi_product_file::clear() {
  product_name_.clear();
  version_.clear();
  mdid_.clear();
  release_id_ = "0";
  type_.clear();
  components_.clear();
}

bool Archi_product_file::element_text(const Archi_xml_element& parent, const std::string& name,
                                      std::string& text, std::string& error) {
  return child_text(parent, name, text, error);
}

bool Archi_product_file::element_flag(const Archi_xml_element& parent, const std::string& name,
                                      bool& flag, std::string& error) {
  std::string text;
  if (!element_text(parent, name, text, error)) return false;
  // Text other than the three accepted words, empty text included, reads as no and still succeeds.
  // Only a missing child fails, and then flag is unchanged.
  const std::string lower = lower_copy(text);
  flag = lower == "true" || lower == "yes" || lower == "1";
  return true;
}

bool Archi_product_file::has_addon_component(const std::string& name) const {
  for (const auto& c : components_)
    if (upper_copy(c.type()) == "APX" && c.name() == name) return true;
  return false;
}

bool Archi_product_file::read_fields(const Archi_xml_element& root, std::string& error) {
  clear();
  // The order here decides the message: a root without "Version" and "Type" is reported as missing
  // "Version".
  const std::pair<const char*, std::string*> fields[] = {{"ProductName", &product_name_},
                                                         {"Version", &version_},
                                                         {"MDID", &mdid_},
                                                         {"ReleaseID", &release_id_},
                                                         {"Type", &type_}};
  for (const auto& [name, field] : fields)
    if (!element_text(root, name, *field, error)) return false;
  const Archi_xml_element* list = root.find_child(u"Components");
  if (!list) return true;
  for (int32_t i = 0; i < list->child_count(); ++i) {
    const Archi_xml_element& child = *list->child(i);
    if (lower_wide(child.name()) != u"component") continue;
    // A fresh component for each element keeps the MDID of one from carrying over to a next one
    // that has none.
    Archi_product_component component;
    if (!component.read(child, error)) return false;
    components_.push_back(component);
  }
  return true;
}

bool Archi_product_file::load(const std::string& path, std::string& error) {
  if (!Archi_file::exists(path)) {
    error = "Missing configuration file '" + path + "'. " +
            "Error reported by Archi_product_file::load.";
    return false;
  }
  auto root = Archi_xml_reader().load_file(widen(path));
  if (!root) {
    error = "An error occurred while reading configuration " + std::string("file '") + path + "'.";
    return false;
  }
  // The reason is collected apart from error so that the file's path can be put in front of it.
  std::string field_error;
  if (!read_fields(*root, field_error)) {
    error = "Invalid configuration file '" + path + "'." + "\n\n" + field_error;
    return false;
  }
  return true;
}

}  // namespace Archi_frame
