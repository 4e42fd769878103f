// The product description file of an installed product: a small XML document whose root's
// children hold the product's name, version, MDID, release id and type.
#pragma once
#include <string>

namespace Archi_frame {

class Archi_product_file {
 public:
  Archi_product_file();

  // Reads the file at the path; false with the reason in error otherwise. Never raises.
  bool load(const std::string& path, std::string& error);
  void clear();

  std::string product_name() const { return product_name_; }
  std::string version() const { return version_; }
  std::string mdid() const { return mdid_; }
  std::string release_id() const { return release_id_; }
  std::string type() const { return type_; }

 private:
  std::string product_name_;
  std::string version_;
  std::string mdid_;
  std::string release_id_;
  std::string type_;
};

}  // namespace Archi_frame
