// A counted reference to the project's product database. Making one from a database or copying
// one adds to the database's count; releasing it subtracts, and the last release writes the
// database back into the project when it is modified and its write is not suppressed.
// The database belongs to the project context, which deletes it whatever the count: no
// reference may outlive the host callback it was taken in.
#pragma once

namespace Archi_frame {

class Archi_product_database;

class Archi_product_ref {
 public:
  Archi_product_ref() = default;
  explicit Archi_product_ref(Archi_product_database* database);
  Archi_product_ref(const Archi_product_ref& other);
  Archi_product_ref(Archi_product_ref&& other) noexcept;
  Archi_product_ref& operator=(const Archi_product_ref& other);
  // Assigning over a reference releases it first.
  Archi_product_ref& operator=(Archi_product_ref&& other);
  // A reference still held drops its count without writing: the write-back belongs to an
  // explicit release, so the host is never called from here.
  ~Archi_product_ref();

  // Drops the reference (writing back when it was the last); the reference is empty afterwards.
  void release();

  Archi_product_database* get() const { return database_; }
  Archi_product_database* operator->() const { return database_; }
  Archi_product_database& operator*() const { return *database_; }
  explicit operator bool() const { return database_ != nullptr; }

 private:
  Archi_product_database* database_ = nullptr;
};

void product_db_release(Archi_product_ref& reference);

}  // namespace Archi_frame
