// Feeds arbitrary bytes as the user-side language file. A file that loads must be written and
// load again with the same settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/base/charset.h"
#include "framework/io/language_file.h"
#include "framework/io/xml_reader.h"
#include "host/forwarders.h"
#include "hostsim/files/files.h"
#include "hostsim/core/host.h"
#include "fuzz/fuzz_host.h"

namespace {

bool same(const Archi_frame::Archi_language_file& a, const Archi_frame::Archi_language_file& b) {
  return a.available_languages() == b.available_languages() &&
         a.current_language() == b.current_language() &&
         a.default_language() == b.default_language() && a.show_on_startup() == b.show_on_startup();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Archi_frame::Archi_language_file;
  // A host of its own for every input: the language file asks it for the add-on's location.
  host::reset_table();
  {
    hostsim::Host h;
    fuzz_host::connect(h);
    const std::string path = Archi_frame::narrow(Archi_language_file::user_file_path());
    hostsim::files::put_file(path, std::string(reinterpret_cast<const char*>(data), size));
    Archi_language_file language;
    if (language.loaded()) {
      if (!language.write()) __builtin_trap();
      if (hostsim::files::read(path)->size() <= Archi_frame::Archi_xml_reader::max_file_size) {
        Archi_language_file again;
        if (!again.loaded() || !same(language, again)) __builtin_trap();
      }
    }
    if (hostsim::files::open_files() != 0) __builtin_trap();
  }
  host::reset_table();
  return 0;
}
