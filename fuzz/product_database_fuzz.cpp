// Stores arbitrary bytes as the project's add-on data and reads them into a product database;
// the same bytes drive the memory stream's polygon reader. The first byte chooses the platform
// sign the data carries ('MM' when odd, else 'WW'). A failed read leaves the root list and the
// modified flag as they were; after a successful one, a write and a read into a fresh database
// succeed; nothing of the add-on's stays allocated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"
#include "framework/io/memory_stream.h"
#include "framework/io/product_database.h"
#include "framework/io/product_storage.h"
#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/project/module_data.h"
#include "fuzz/fuzz_host.h"

using namespace Archi_frame;

namespace {

hostsim::Host& simulated_host() {
  static hostsim::Host host;
  static bool connected = [] {
    fuzz_host::connect(host);
    return true;
  }();
  (void)connected;
  return host;
}

// The list in its stored form, to compare trees.
std::string stored_form(const Archi_product_list* list) {
  Archi_memory_stream stream;
  write_product_list(stream, list);
  std::string out(stream.data() ? stream.data() : "", memory_stream_size(stream));
  memory_stream_free(stream);
  return out;
}

void check_database(const std::string& bytes, uint16_t platform) {
  hostsim::module_data::reset();  // forgets the stores of the inputs before
  hostsim::module_data::set(u"", {1, platform, bytes});
  Archi_product_database db(1, true);
  Archi_product_list keep;
  keep.set("Keep\\Me", 0, "T", "L", true, false, "k", 0, "", "", "", false);
  db.set_root(&keep);
  const std::string before = stored_form(db.root());
  if (!db.read()) {
    if (db.is_modified() || stored_form(db.root()) != before) __builtin_trap();
    return;
  }
  if (!db.write()) __builtin_trap();
  Archi_product_database fresh(1, true);
  if (!fresh.read()) __builtin_trap();
}

void check_polygon(const std::string& bytes, uint16_t platform) {
  HostHandle data = BMAllocateHandle(static_cast<int32_t>(bytes.size()), 0, 0);
  if (!bytes.empty()) std::memcpy(*data, bytes.data(), bytes.size());
  Archi_memory_stream in;
  in.load(data, platform, 0);
  Archi_polygon polygon;
  in.read_polygon(polygon);
  if (in.failed()) {
    if (polygon.vertex_count() != 0 || polygon.hole_count() != 0) __builtin_trap();
  } else {
    Archi_memory_stream out;
    out.write_polygon(polygon);
    Archi_polygon back;
    out.read_polygon(back);
    if (out.failed() || back.vertex_count(Archi_polygon::all_contours) !=
                            polygon.vertex_count(Archi_polygon::all_contours))
      __builtin_trap();
  }
  BMKillHandle(&data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  simulated_host();
  if (size == 0) return 0;
  const uint16_t platform = (data[0] & 1) ? 'MM' : 'WW';
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  check_database(bytes, platform);
  check_polygon(bytes, platform);
  if (!hostsim::memory::live(hostsim::memory::origin::addon).empty()) __builtin_trap();
  return 0;
}
