// A product context that writes down what it is told, and stored product data put into the
// simulated project the way the database itself stores it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/io/product_context.h"
#include "framework/io/product_database.h"
#include "framework/io/product_ref.h"
#include "hostsim/project/module_data.h"

class recording_context : public Archi_frame::Archi_product_context {
 public:
  using Archi_product_context::Archi_product_context;

  void populate(Archi_frame::Archi_product_ref& reference, int32_t flag) override {
    said.push_back("populate " + std::to_string(flag) + " with " +
                   std::to_string(Archi_frame::product_db_record_count(*reference)) +
                   " records, count " + std::to_string(reference->reference_count()));
    if (fill) fill(*reference);
  }
  void loaded(Archi_frame::Archi_product_database& database) override {
    said.push_back("loaded " + std::to_string(Archi_frame::product_db_record_count(database)) +
                   " records");
  }

  std::vector<std::string> said;
  std::function<void(Archi_frame::Archi_product_database&)> fill;
};

// Stores records under the empty name with this version, as a database of that version writes
// them.
inline void store_products(uint32_t version,
                           const std::function<void(Archi_frame::Archi_product_database&)>& add) {
  Archi_frame::Archi_product_database db(version, true);
  add(db);
  db.write();
}

inline void doors_and_frames(Archi_frame::Archi_product_database& db) {
  db.add_text("Doors\\Frames", "oak", "", "", false, false, 0, false);
  db.add_text("Frames", "pine", "", "", false, false, 0, false);
  db.add_text("Windows\\Sills\\Stone", "granite", "", "", false, false, 0, false);
  db.add_text("Doors[x", "bracketed", "", "", false, false, 0, false);
  db.add_number("Sizes\\Width", 600, "", "", false, false, "mm", "", "", false);
}
