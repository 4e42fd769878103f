/*
 * Converts between a host handle of fixed-size records and parameter objects. Reading picks a
 * creator from the registry by each record's type code and hands the objects over only when all of
 * them exist. Writing lets each parameter fill a record and copies it to its place in a new
 * handle.
 */
#include "framework/library/parameter_list.h"

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "framework/base/host_handle.h"
#include "framework/base/scope_release.h"
#include "framework/elements/memo_release.h"

namespace Archi_frame {

parameter_kind_map& parameter_kind_registry() {
  // A function-local static is constructed at the first call, so the registry can be used even
  // while other static objects are being initialized.
  static parameter_kind_map registry;
  return registry;
}

void fill_parameter_kinds() {
  auto& registry = parameter_kind_registry();
  if (!registry.empty()) return;
  registry = {
      {1, &Archi_int_parameter::creator},       {2, &Archi_length_parameter::creator},
      {3, &Archi_angle_parameter::creator},     {4, &Archi_real_parameter::creator},
      {5, &Archi_switch_parameter::creator},    {6, &Archi_colour_parameter::creator},
      {7, &Archi_intensity_parameter::creator}, {8, &Archi_linetype_parameter::creator},
      {9, &Archi_material_parameter::creator},  {10, &Archi_pattern_parameter::creator},
      {11, &Archi_pen_parameter::creator},      {12, &Archi_string_parameter::creator},
      {13, &Archi_bool_parameter::creator},     {14, &Archi_separator_parameter::creator},
      {15, &Archi_title_parameter::creator},
  };
}

bool read_parameter_list(HostHandle list, int32_t count, std::vector<Archi_parameter*>& out) {
  fill_parameter_kinds();
  const int32_t size = list ? BMGetHandleSize(list) : 0;
  const int64_t held = size > 0 ? size / static_cast<int64_t>(host::parameter::size) : 0;
  // The division above drops a trailing partial record. A count of 0 over a handle without a whole
  // record therefore ends as a successful read of nothing.
  if (count == 0) count = static_cast<int32_t>(held);
  if (count < 0 || count > held) return false;
  if (count == 0) return true;

  // These pointers own the parameters until every record is read, so a failure halfway frees the
  // ones already made and leaves out untouched.
  std::vector<std::unique_ptr<Archi_parameter>> made;
  made.reserve(static_cast<std::size_t>(count));
  const auto& registry = parameter_kind_registry();
  BMModifyHandleState(list, 1, 0);
  bool ok = true;
  for (int32_t i = 0; i < count && ok; ++i) {
    const host::parameter_record record(*list +
                                        static_cast<std::size_t>(i) * host::parameter::size);
    const auto kind = registry.find(record.get<host::parameter::type_code>());
    Archi_parameter* p = kind == registry.end() ? nullptr : kind->second(record);
    if (p)
      made.emplace_back(p);
    else
      ok = false;
  }
  BMModifyHandleState(list, 3, 0);
  if (!ok) return false;
  // Reserving before the first release means push_back cannot reallocate and throw, which would
  // lose a pointer that nobody owns yet.
  out.reserve(out.size() + made.size());
  for (auto& p : made) out.push_back(p.release());
  return true;
}

bool write_parameter_list(const std::vector<Archi_parameter*>& list, HostHandle& out) {
  out = nullptr;
  const int64_t bytes = static_cast<int64_t>(list.size()) * host::parameter::size;
  // The handle size is passed as an int32_t, so a longer list is refused before the cast could cut
  // its byte count.
  if (bytes > std::numeric_limits<int32_t>::max()) return false;
  HostHandle h = BMAllocateHandle(static_cast<int32_t>(bytes), 2, 0);
  if (!h) return false;
  // The list owns the value handles its records name: it goes whole on every way out but the
  // last.
  scope_release given_up([&h]() noexcept { release_parameter_list(h); });
  bool ok = true;
  host::parameter_record record;
  BMModifyHandleState(h, 1, 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A failing parameter does not stop the loop: its record is still copied, so the later ones
    // keep their positions, and only the result turns false.
    if (!list[i]->record(record)) ok = false;
    std::memcpy(*h + i * host::parameter::size, record.data(), host::parameter::size);
  }
  unlock_handle(h);
  out = std::exchange(h, nullptr);
  return ok;
}

}  // namespace Archi_frame
