// The project's side of the product database: making it, counted references, lookups.
#include "host/records.h"

#include "framework/io/product_context.h"
#include "framework/io/product_database.h"
#include "framework/io/product_query.h"
#include "framework/io/product_ref.h"
#include "framework/library/project.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

// The data name of the database in the project: the empty name.
constexpr char16_t stored_name[] = u"";

// The version of the data the project keeps, read into a record of its own so that the
// database keeps its version.
bool stored_version_is(uint32_t version) {
  host::module_data_record scratch;
  return host_module_data_get_info(scratch.data(), stored_name) == host::no_error &&
         scratch.get<host::module_data::version>() == version;
}

}  // namespace

Archi_product_ref Archi_project::get_product_database() {
  Archi_product_context* context = product_context_;
  if (!product_database_ && context) {
    try {
      product_database_.reset(
          new Archi_product_database(context->version(), context->read_stored()));
    } catch (const host::out_of_memory&) {
      return {};
    }
    if (context->read_stored() && stored_version_is(context->version())) {
      product_database_->read();
      context->loaded(*product_database_);
    }
  }
  if (!product_database_) return {};

  Archi_product_ref local(product_database_.get());
  if (product_db_record_count(*product_database_) == 0 && product_context_)
    product_context_->populate(local, 0);
  product_database_loaded_ = true;
  Archi_product_ref answer(local);
  local.release();
  return answer;
}

int32_t Archi_project::find_product(Archi_product_query* query) {
  if (!query || !product_database_loaded_) return -1;
  Archi_product_ref reference = get_product_database();
  if (reference)
    if (const Archi_product_record* record = product_db_find_child(*reference, query->path()))
      query->evaluate(*record, reference.get());
  reference.release();
  return 0;
}

}  // namespace Archi_frame
