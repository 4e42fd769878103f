// The per-project context: owns the objects through which the system reads the host project.
// Each member is made on its first request and lives until the context ends.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_element;
class Archi_plan;
class Archi_library;
class Archi_lib_cache;
class Archi_specification;
class Archi_spec_cache;
class Archi_story_list;
class Archi_product_database;
class Archi_product_context;
class Archi_product_query;
class Archi_product_ref;
struct Archi_edit_mode_value;

class Archi_project : public host::host_allocated {
 public:
  Archi_project(uint32_t kind, Archi_product_context* product_context);
  ~Archi_project();
  Archi_project(const Archi_project&) = delete;
  Archi_project& operator=(const Archi_project&) = delete;

  uint32_t kind() const { return kind_; }
  void set_product_context(Archi_product_context* context) { product_context_ = context; }
  Archi_product_context* product_context() const { return product_context_; }

  // Each getter makes its member on the first request and answers the same object afterwards; a
  // failed allocation raises the host's out-of-memory exception and leaves the member unmade, so
  // the next request tries again. The plan's arguments count only on its first request.
  Archi_plan& get_plan(uint32_t kind = 0, bool flag = false);
  Archi_library& get_library();
  Archi_lib_cache& get_lib_cache();
  Archi_specification& get_specification();
  Archi_spec_cache& get_spec_cache();
  Archi_story_list& get_story_list();

  // Makes the plan leave its element list, making the plan first if there is none.
  void reset_plan();

  // ---- The product database (project_products.cpp). The first request with a product context
  // makes the database with the context's version and read flag, reads what the project keeps
  // of that version and tells the context; a database with no records is handed to the context
  // to fill. Without a context there is no database: the reference is empty and nothing is
  // marked loaded.
  Archi_product_ref get_product_database();
  // Evaluates the query against the record at its path, when there is one: 0; -1 for no query or
  // before the database was first asked for.
  int32_t find_product(Archi_product_query* query);
  bool product_database_loaded() const { return product_database_loaded_; }
  bool has_product_database() const { return product_database_ != nullptr; }

  // ---- The tool edit mode (project_edit_mode.cpp): the value is written into the parameters
  // of the library part "velt_edit_mode", then the views are redrawn. Each setter fills a value
  // and answers apply_edit_mode's code. A name or text longer than 255 characters, or an unknown
  // type, is refused with 0x81060068 before the host is asked; a missing part gives 0x810600cc.
  // Otherwise the first failure of the parameter exchange is answered, else the code of reading
  // the current window.
  int32_t set_edit_mode_text(const std::u16string& name, const std::string& value);
  int32_t set_edit_mode_real(const std::u16string& name, double value);
  int32_t set_edit_mode_integer(const std::u16string& name, int32_t value);
  int32_t apply_edit_mode(const Archi_edit_mode_value& value);

  // Which members exist, without making them.
  bool has_plan() const { return plan_ != nullptr; }
  bool has_library() const { return library_ != nullptr; }
  bool has_lib_cache() const { return lib_cache_ != nullptr; }
  bool has_specification() const { return specification_ != nullptr; }
  bool has_spec_cache() const { return spec_cache_ != nullptr; }
  bool has_story_list() const { return story_list_ != nullptr; }

 private:
  uint32_t kind_;
  std::unique_ptr<Archi_plan> plan_;
  std::unique_ptr<Archi_library> library_;
  std::unique_ptr<Archi_lib_cache> lib_cache_;
  std::unique_ptr<Archi_specification> specification_;
  std::unique_ptr<Archi_spec_cache> spec_cache_;
  std::unique_ptr<Archi_story_list> story_list_;
  std::unique_ptr<Archi_product_database> product_database_;
  Archi_product_context* product_context_;  // the application's, not owned
  bool product_database_loaded_ = false;
};

// The project context the application holds, made on its first request with this kind (the
// kind counts only then). The application names the way to it when it is made; the floors
// below the application reach the context through here, never through the application. Before
// the application has named it, a request raises the framework's exception.
Archi_project& current_project(uint32_t kind = 0);
using project_source = Archi_project& (*)(uint32_t kind);
void set_project_source(project_source source);

// The project of the element's drawing; the application's project context for an element in no
// project's drawing (a new one, or one read through a drawing made on its own).
Archi_project& project_of(const Archi_element& element);

// The host element type of the first element linked to this one that the floor plan can read;
// 0 for a null element, unreadable links, no links, or none readable.
uint32_t linked_known_element(const Archi_element* element);

}  // namespace Archi_frame
