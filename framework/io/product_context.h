// The product context: what the application knows of the product database the project keeps,
// its data version and whether stored data is to be read, and the two moments it is told of:
// a database with no records (to fill it) and stored data read into one.
#pragma once
#include <cstdint>

namespace Archi_frame {

class Archi_product_database;
class Archi_product_ref;

class Archi_product_context {
 public:
  Archi_product_context(uint32_t version, bool read_stored)
      : version_(version), read_stored_(read_stored) {}
  virtual ~Archi_product_context() = default;

  uint32_t version() const { return version_; }
  bool read_stored() const { return read_stored_; }

  // The database behind the reference has no records.
  virtual void populate(Archi_product_ref& reference, int32_t flag) = 0;
  // Stored data of the context's version was read into the database.
  virtual void loaded(Archi_product_database& database) = 0;

 protected:
  Archi_product_context(const Archi_product_context&) = default;
  Archi_product_context& operator=(const Archi_product_context&) = default;

 private:
  uint32_t version_;
  bool read_stored_;
};

}  // namespace Archi_frame
