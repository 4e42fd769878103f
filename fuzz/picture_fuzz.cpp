// Feeds any bytes as a .bmp file through Archi_image::load and Archi_image::draw. A read past the
// picture's handle shows under the sanitizers; a drawing whose StretchDIBits would read outside
// the handle, or a handle left unreleased, traps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/image.h"
#include "host/forwarders.h"
#include "host/records.h"
#include "hostsim/files/files.h"
#include "hostsim/system/gdi.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hostsim::Host host;
  fuzz_host::connect(host);
  hostsim::files::put_file("X:\\Pictures\\input.bmp",
                           std::string(reinterpret_cast<const char*>(data), size));
  {
    const Archi_frame::Archi_image image("input.bmp", "X:\\Pictures\\");
    const bool accepted = image.load() != nullptr;
    HDC dc = hostsim::gdi::open_dc();
    host::user_item_draw_record drawing;
    drawing.set<host::user_item_draw::device_context>(reinterpret_cast<uint64_t>(dc));
    drawing.set<host::user_item_draw::width>(64);
    drawing.set<host::user_item_draw::height>(48);
    image.draw(drawing);
    const std::size_t drawn = hostsim::gdi::calls().size();
    if (!accepted && drawn != 0) __builtin_trap();
    if (!hostsim::gdi::problems().empty()) __builtin_trap();
    hostsim::gdi::close_dc(dc);
  }
  fuzz_host::trap_unless_released();
  host::reset_table();
  return 0;
}
