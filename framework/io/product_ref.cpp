/*
 * Keeps the database's count in step with the references that hold it: copies add to it, moves
 * hand it over, and only release can write back, called directly or by an assignment.
 */
#include "framework/io/product_ref.h"

#include <utility>

#include "framework/io/product_database.h"

namespace Archi_frame {

Archi_product_ref::Archi_product_ref(Archi_product_database* database) : database_(database) {
  if (database_) database_->add_reference();
}

Archi_product_ref::Archi_product_ref(const Archi_product_ref& other)
    : Archi_product_ref(other.database_) {}

Archi_product_ref::Archi_product_ref(Archi_product_ref&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)) {}

Archi_product_ref& Archi_product_ref::operator=(const Archi_product_ref& other) {
  if (this != &other) {
    // The new count is taken before the old one is dropped. With both references on one database
    // the count goes 2, 3, 2 and cannot reach zero, which could start a write.
    Archi_product_ref copy(other);
    release();
    database_ = std::exchange(copy.database_, nullptr);
  }
  return *this;
}

Archi_product_ref& Archi_product_ref::operator=(Archi_product_ref&& other) {
  if (this != &other) {
    release();
    database_ = std::exchange(other.database_, nullptr);
  }
  return *this;
}

Archi_product_ref::~Archi_product_ref() {
  if (database_) database_->drop_reference();
}

void Archi_product_ref::release() {
  // The pointer is cleared before the write, so a repeated release does nothing.
  Archi_product_database* database = std::exchange(database_, nullptr);
  if (!database) return;
  if (database->drop_reference() == 0 && database->is_modified() && !database->write_suppressed())
    database->write();
}

void product_db_release(Archi_product_ref& reference) { reference.release(); }

}  // namespace Archi_frame
