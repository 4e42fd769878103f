/*
 * Builds an element's user-data record and copies the caller's bytes into a host handle kept in
 * it.
 */
#include "framework/elements/user_data.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame {

element_user_data::element_user_data(uint16_t version) {
  record_.set<host::user_data::version>(version);
  record_.set<host::user_data::platform>(host::user_data::platform_sign);
}

bool element_user_data::set_data(HostHandle source, uint32_t size) {
  HostHandle data = get_handle();
  data = data ? BMReallocHandle(data, int32_t(size), 0, 0) : BMAllocateHandle(int32_t(size), 2, 0);
  if (!data) return false;
  record_.set<host::user_data::data>(data);
  // Never more than the source holds; the rest stays zero.
  const auto held = std::size_t(source ? std::max(BMGetHandleSize(source), 0) : 0);
  // With size 10 and a source of 6 bytes, n is 6 and the last 4 bytes stay zero; a null source
  // gives 10 zeros.
  const std::size_t n = std::min<std::size_t>(size, held);
  std::memset(*data, 0, size);
  if (n) std::memcpy(*data, *source, n);
  return true;
}

}  // namespace Archi_frame
