// The product description file of an installed product: a small XML document whose root's
// children hold the product's name, version, MDID, release id and type, and an optional
// "Components" list. Element names are found without case; texts are taken as they are.
#pragma once
#include <string>
#include <vector>

#include "framework/io/xml_element.h"

namespace Archi_frame {

class Archi_product_component {
 public:
  // "Name" and "Type" are required, "MDID" is not; false with the reason in error.
  bool read(const Archi_xml_element& element, std::string& error);
  // The text of a required child; "Missing element '<name>'." otherwise.
  static bool element_text(const Archi_xml_element& parent, const std::string& name,
                           std::string& text, std::string& error);

  std::string name() const { return name_; }
  std::string type() const { return type_; }
  std::string mdid() const { return mdid_; }

 private:
  std::string name_;
  std::string type_;
  std::string mdid_;
};

class Archi_product_file {
 public:
  Archi_product_file();

  // Reads the file at the path; false with the reason in error otherwise. Never raises.
  bool load(const std::string& path, std::string& error);
  void clear();
  // Some component of type "APX" (in any case) has exactly this name.
  bool has_addon_component(const std::string& name) const;

  static bool element_text(const Archi_xml_element& parent, const std::string& name,
                           std::string& text, std::string& error);
  // A required child read as yes ("true", "yes" or "1", in any case) or no.
  static bool element_flag(const Archi_xml_element& parent, const std::string& name, bool& flag,
                           std::string& error);

  std::string product_name() const { return product_name_; }
  std::string version() const { return version_; }
  std::string mdid() const { return mdid_; }
  std::string release_id() const { return release_id_; }
  std::string type() const { return type_; }
  const std::vector<Archi_product_component>& components() const { return components_; }

 private:
  bool read_fields(const Archi_xml_element& root, std::string& error);

  std::string product_name_;
  std::string version_;
  std::string mdid_;
  std::string release_id_;
  std::string type_;
  std::vector<Archi_product_component> components_;
};

}  // namespace Archi_frame
