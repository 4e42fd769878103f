/*
 * Answers a product query with three parallel results in host memory. The arguments are joined
 * into a record path, a trailing bracketed keyword is split off, and the project fills the query
 * object. The answers are then copied into new handles, which reach the caller only once all of
 * them exist.
 */
#include "framework/app/product_lookup.h"

#include <cstring>
#include <string>

#include "framework/app/application.h"
#include "framework/base/text_slice.h"
#include "framework/io/product_query.h"
#include "framework/library/project.h"

namespace Archi_frame {
namespace {

constexpr uint16_t cannot_run = 0xFFFF;

void append_part(std::string& path, const char* part) {
  // Skipping empty parts avoids doubled separators: "A", an empty folder and "B" give "A\B".
  if (!part || !*part) return;
  if (!path.empty()) path += '\\';
  path += part;
}

void kill(HostHandle& handle) {
  if (handle) BMKillHandle(&handle);
  // The reference is nulled, so the caller's variable cannot be freed twice.
  handle = nullptr;
}

// A new handle of count entries of `size` bytes; null when it cannot be had.
HostHandle entries_handle(uint32_t count, std::size_t size) {
  // Multiplied in 64 bits because the host takes a signed 32-bit size: 300,000,000 doubles need
  // 2,400,000,000 bytes, which is refused instead of wrapping.
  const int64_t bytes = int64_t(count) * int64_t(size);
  return bytes <= INT32_MAX ? BMAllocateHandle(static_cast<int32_t>(bytes), 0, 0) : nullptr;
}

}  // namespace

void Archi_application::set_product_context(Archi_product_context* context) {
  product_context_ = context;
  // The context is kept even when there is no project yet to hand it to.
  if (project_) project_->set_product_context(context);
}

uint16_t lookup_product_value(const char* name, int32_t, const char* folder, const char* sub_folder,
                              int32_t index, int32_t* count, HostHandle* values,
                              HostHandle* doubles, HostHandle* text) {
  if (!count || !values || !doubles || !text) return cannot_run;
  Archi_application& app = the_application();
  if (!app.product_context()) return cannot_run;

  std::string path = name ? name : "";
  append_part(path, folder);
  append_part(path, sub_folder);
  std::string keyword;
  // "A\B[key]" becomes path "A\B" and keyword "key"; a closing bracket without an opening one
  // stays part of the path.
  if (ends_with(path, "]", false) && path.find('[') != std::string::npos) {
    keyword = text_before_first(text_from_first(path, '[', true), ']', true);
    path = text_before_first(path, '[', true);
  }

  *count = 0;
  *values = *doubles = *text = nullptr;
  Archi_product_query query(path, keyword, index);
  int32_t found = -1;
  try {
    found = app.get_project(0).find_product(&query);
  } catch (const host::out_of_memory&) {
    return cannot_run;
  }
  if (found != 0) return cannot_run;

  const uint32_t entries = query.result_count();
  const auto numbers = static_cast<uint32_t>(query.number_count());
  HostHandle v = entries_handle(entries, sizeof(int32_t));
  HostHandle d = entries_handle(numbers, sizeof(double));
  HostHandle t = nullptr;
  // Skipped when either array failed; t then stays null and the one test below frees whatever was
  // obtained.
  if (v && d) query.texts_to_handle(t);
  if (!v || !d || !t) {
    kill(v);
    kill(d);
    kill(t);
    return cannot_run;
  }
  uint32_t next_number = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    const int32_t code = query.result_code(i);
    std::memcpy(*v + std::size_t(i) * sizeof code, &code, sizeof code);
    // Numbers are packed, not aligned with the entries: codes 5, 0, 3 use doubles 0 and 1. The
    // bound keeps the copy inside d, which has room for just that many.
    if (code > 0 && next_number < numbers) {
      double value = 0;
      query.number(next_number, value);
      std::memcpy(*d + std::size_t(next_number) * sizeof value, &value, sizeof value);
      ++next_number;
    }
  }
  *count = static_cast<int32_t>(entries);
  *values = v;
  *doubles = d;
  *text = t;
  return 0;
}

}  // namespace Archi_frame
