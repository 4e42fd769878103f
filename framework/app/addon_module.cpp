#include "framework/app/addon_module.h"

#include "framework/base/resource_scope.h"

#include <array>
#include <vector>

#include "framework/app/application.h"
#include "framework/base/text_convert.h"
#include "framework/base/text_slice.h"
#include "framework/io/addon_folder.h"
#include "framework/io/product_file.h"
#include "host/forwarders.h"
#include "host/lib/resources.h"
#include "host/lib/windows.h"
#include "host/records.h"

namespace Archi_frame {
namespace {

constexpr uint32_t largest_version_block = 0xFFFF;

std::string in_tools_folder(const Archi_application& app, const std::string& file) {
  return addon_location(app) + "\\" + tools_folder_name + "\\" + file;
}

}  // namespace

std::string addon_name(const Archi_application&) {
  std::array<char, host::resource_string_max + 1> buffer{};
  {
    Archi_resource_scope own_resources;
    host_resource_get_string(buffer.data(), addon_strings, 1);
    own_resources.restore();
  }
  buffer.back() = 0;
  return buffer.data();
}

std::string addon_location(const Archi_application&) { return addon_folder_path(); }

std::string module_path(const Archi_application& app) {
  return in_tools_folder(app, app.file_name());
}

std::string file_version(const Archi_application& app) {
  std::string path = module_path(app);
  uint32_t handle = 0;
  uint32_t size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  // The version block's own length field is 16 bits wide: a larger size is no version block.
  if (size == 0 || size > largest_version_block) return {};
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data())) return {};
  void* value = nullptr;
  uint32_t length = 0;
  namespace ffi = host::fixed_file_info;
  if (!VerQueryValueA(block.data(), "\\", &value, &length) || !value || length < ffi::size)
    return {};
  // The answer must lie inside the block it was asked of.
  const auto at = reinterpret_cast<uintptr_t>(value),
             start = reinterpret_cast<uintptr_t>(block.data());
  if (block.size() < ffi::size || at < start || at - start > block.size() - ffi::size) return {};
  uint32_t ms = host::read<ffi::file_version_ms>(value);
  uint32_t ls = host::read<ffi::file_version_ls>(value);
  return uint_to_string(ms >> 16) + "." + uint_to_string(ms & 0xFFFF) + "." +
         uint_to_string(ls >> 16) + "." + uint_to_string(ls & 0xFFFF);
}

// The load's error text is dropped: a missing or invalid product file is no fault.
std::string product_version(const Archi_application& app) {
  std::string base = text_before_last(app.file_name(), '.', true);
  Archi_product_file product;
  std::string error;
  if (product.load(in_tools_folder(app, base + ".Version"), error)) return product.version();
  return file_version(app);
}

}  // namespace Archi_frame
