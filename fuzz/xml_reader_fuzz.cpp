// Feeds arbitrary bytes as a file to the XML reader. A document that reads must save and read
// again with the same element and attribute names in the same order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/io/xml_reader.h"
#include "hostsim/files/files.h"

namespace {

bool same_names(const Archi_frame::Archi_xml_element& a, const Archi_frame::Archi_xml_element& b) {
  if (a.name() != b.name() || a.attribute_count() != b.attribute_count() ||
      a.child_count() != b.child_count())
    return false;
  for (int32_t i = 0; i < a.attribute_count(); ++i)
    if (a.attribute(i)->name() != b.attribute(i)->name()) return false;
  for (int32_t i = 0; i < a.child_count(); ++i)
    if (!same_names(*a.child(i), *b.child(i))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "X:\\Fuzz\\input.xml";
  hostsim::files::put_file(path, std::string(reinterpret_cast<const char*>(data), size));
  auto root = Archi_frame::Archi_xml_reader().load_file(u"X:\\Fuzz\\input.xml");
  if (!root) return 0;
  if (!root->save(u"X:\\Fuzz\\saved.xml")) __builtin_trap();
  // Escaping can grow a document past the reader's cap; such a file is refused by design.
  if (hostsim::files::read("X:\\Fuzz\\saved.xml")->size() >
      Archi_frame::Archi_xml_reader::max_file_size)
    return 0;
  auto again = Archi_frame::Archi_xml_reader().load_file(u"X:\\Fuzz\\saved.xml");
  if (!again || !same_names(*root, *again)) __builtin_trap();
  if (hostsim::files::open_files() != 0) __builtin_trap();
  return 0;
}
