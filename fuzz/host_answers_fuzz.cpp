// Varies what the simulated host answers to the add-on's readers of host-given counts, sizes and
// handles: the library location list of 'GLIB', the vertex array of a polygon input, a host
// polygon record, and a composite's skins and a layer combination's states. The first byte picks
// the reader; the rest becomes the host's counts, indices and the handles' sizes and bytes. A read
// past a handle shows under the sanitizers; a reader that keeps more than the handle held, or
// leaves a handle of the host's unreleased, traps.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/app/host_env.h"
#include "framework/app/input.h"
#include "framework/base/errors.h"
#include "framework/base/exception.h"
#include "framework/geometry/polygon_host.h"
#include "framework/library/comp_wall.h"
#include "framework/library/layer_combo.h"
#include "host/attribute_records.h"
#include "host/env_records.h"
#include "host/forwarders.h"
#include "host/input_records.h"
#include "host/lib/geometry.h"
#include "host/lib/memory.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "fuzz/fuzz_host.h"

namespace {

constexpr std::size_t largest_handle = 4096;

// A handle of the fuzzer's size and bytes, or none.
HostHandle fuzzed_handle(FuzzedDataProvider& in, std::size_t* size = nullptr) {
  if (in.ConsumeBool()) return nullptr;
  std::vector<uint8_t> bytes =
      in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, largest_handle));
  HostHandle h = BMAllocateHandle(int32_t(bytes.size()), 2, 0);
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  if (size) *size = bytes.size();
  return h;
}

void library_locations(hostsim::Host& host, FuzzedDataProvider& in) {
  const int32_t count = in.ConsumeIntegral<int32_t>();
  const int32_t index = in.ConsumeIntegral<int32_t>();
  host.set_family_handler("environment_call", 'GLIB', [&](void* info, void*, void*) {
    host::write<host::library_info::count>(info, count);
    host::write<host::library_info::locations>(info, fuzzed_handle(in));
    host::write<host::library_info::index>(info, index);
    return host::no_error;
  });
  // The empty sub-path: the location is copied out, no folder is made.
  Archi_frame::create_library_subfolder("");
}

void polygon_input(hostsim::Host& host, FuzzedDataProvider& in) {
  const int32_t count = in.ConsumeIntegral<int32_t>();
  std::size_t size = 0;
  host.set_family_handler("interface_call", host::point_input::code,
                          [](void*, void*, void*) { return host::no_error; });
  host.set_family_handler(
      "interface_call", host::polygon_input::code, [&](void* rec, void*, void*) {
        host::write<host::polygon_input::vertices>(rec, fuzzed_handle(in, &size));
        host::write<host::polygon_input::count>(rec, count);
        return host::no_error;
      });
  Archi_frame::Archi_polygon p = Archi_frame::input_polygon("First point", "Next point");
  // Entry 0 is not used: at most one vertex per further entry the handle held.
  if (p.vertex_count() > 0 && std::size_t(p.vertex_count()) + 1 > size / 16) __builtin_trap();
}

void polygon_record(FuzzedDataProvider& in) {
  namespace pd = host::polygon2d;
  Polygon2DData data;
  InitPolygon2DData(&data);
  data.set<pd::vertex_count>(in.ConsumeIntegral<int32_t>());
  data.set<pd::contour_count>(in.ConsumeIntegral<int32_t>());
  data.set<pd::arc_count>(in.ConsumeIntegral<int32_t>());
  data.set<pd::vertices>(fuzzed_handle(in));
  data.set<pd::contour_ends>(fuzzed_handle(in));
  data.set<pd::arcs>(fuzzed_handle(in));
  Archi_frame::Archi_polygon p(data);
  (void)p.vertex_count();
  FreePolygon2DData(&data);
}

// A composite's skins and a layer combination's states: the counts their records claim and the
// handles the host hands out are the fuzzer's.
FuzzedDataProvider* definitions_input = nullptr;
std::size_t skin_bytes = 0, state_bytes = 0;

int32_t fuzzed_definitions(host::module_token, int32_t, int32_t, void* definitions) {
  FuzzedDataProvider& in = *definitions_input;
  host::write<host::attribute_extended_definitions::skins>(definitions,
                                                           fuzzed_handle(in, &skin_bytes));
  host::write<host::attribute_extended_definitions::layer_states>(definitions,
                                                                  fuzzed_handle(in, &state_bytes));
  return in.ConsumeBool() ? host::no_error : host::err_generic;
}

void attribute_lists(hostsim::Host& host, FuzzedDataProvider& in) {
  definitions_input = &in;
  skin_bytes = state_bytes = 0;
  host::operation_table table = host.table();
  table[int32_t(host::slot::attribute_get_extended_definitions)] =
      reinterpret_cast<void*>(&fuzzed_definitions);
  host::import_table(table.data());
  host::attribute_record record;
  record.set<host::attribute_header::index>(1);
  record.set<host::attribute::composite::skin_count>(in.ConsumeIntegral<int16_t>());
  record.set<host::attribute::layer_combination::state_count>(in.ConsumeIntegral<int16_t>());
  Archi_frame::Archi_comp_wall wall(record, nullptr);
  Archi_frame::Archi_layer_combo combo(record, nullptr);
  try {
    (void)wall.core_thickness();
    if (wall.skins().size() > skin_bytes / host::composite_skin::size) __builtin_trap();
  } catch (const Archi_frame::Archi_exception&) {
  }
  try {
    (void)combo.layer(0);
  } catch (const Archi_frame::Archi_exception&) {
  }
  if (combo.states().size() > state_bytes / host::layer_state::size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  hostsim::Host host;
  fuzz_host::connect(host);
  try {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        library_locations(host, in);
        break;
      case 1:
        polygon_input(host, in);
        break;
      case 3:
        attribute_lists(host, in);
        break;
      default:
        polygon_record(in);
        break;
    }
  } catch (const host::out_of_memory&) {
  } catch (const User_abort_err&) {
  }
  fuzz_host::trap_unless_released();
  host::reset_table();
  return 0;
}
