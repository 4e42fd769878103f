// Reads XML files into element trees with Expat. The caller owns the root it receives. A file
// that is missing, unreadable or over max_file_size gives no root and no message; an XML error,
// an entity declaration or nesting deeper than max_depth gives no root and one line on standard
// error ("<Expat's text> at line <n>").
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/io/xml_element.h"
#include "host/lib/memory.h"

namespace Archi_frame {

class Archi_xml_reader {
 public:
  // The documents are small settings files, and their folders are written by users.
  static constexpr uint32_t max_file_size = 4u << 20;
  static constexpr int32_t max_depth = 256;

  Archi_xml_reader() = default;
  Archi_xml_reader(const Archi_xml_reader&) = delete;
  Archi_xml_reader& operator=(const Archi_xml_reader&) = delete;
  ~Archi_xml_reader();

  std::unique_ptr<Archi_xml_element> load_file(const std::u16string& path);
  std::unique_ptr<Archi_xml_element> parse(const std::u16string& text);
  // The first count bytes of a file into the handle.
  bool read_file(const std::u16string& path, HostHandle handle, uint32_t count);
  // One element (name and attributes) from the first tag among the file's first 256 bytes.
  std::unique_ptr<Archi_xml_element> read_first_tag(const std::u16string& path);

  // The parser's handlers; user is the reader.
  friend void xml_on_start_element(void* user, const char* name, const char** attributes);
  friend void xml_on_end_element(void* user, const char* name);
  friend void xml_on_characters(void* user, const char* run, int length);
  friend void xml_on_entity_declaration(void* user, const char* name, int parameter_entity,
                                        const char* value, int value_length, const char* base,
                                        const char* system_id, const char* public_id,
                                        const char* notation);

 private:
  // Parses UTF-8 bytes as they are, so bytes that are not UTF-8 meet Expat's own check.
  std::unique_ptr<Archi_xml_element> parse_bytes(std::string_view bytes);
  // Deletes the elements still being read: the current one and those enclosing it.
  void discard_partial_tree();
  void stop();
  // The element a start tag opens, in the document's memory (the root makes it), with its
  // attributes; it becomes the current one. The long way, when element_in_room gives none.
  void open_element(const char* name, const char** attributes);
  // The same element written whole in the room of the memory's current block, when its names
  // and values are ASCII and it fits there; null, with nothing taken, otherwise.
  Archi_xml_element* element_in_room(const char* name, const char** attributes);
  // The current element, ended inside another, becomes the other's last child.
  void close_element();

  // The memory of the document being read, which its root owns.
  xml_memory* memory_ = nullptr;
  Archi_xml_element* parent_ = nullptr;
  Archi_xml_element* current_ = nullptr;
  void* parser_ = nullptr;
  int32_t depth_ = 0;
  bool stopped_ = false;
};

void xml_on_start_element(void* user, const char* name, const char** attributes);
void xml_on_end_element(void* user, const char* name);
void xml_on_characters(void* user, const char* run, int length);
// Stops the parse: the reader needs no document type, and entities are how small files grow.
void xml_on_entity_declaration(void* user, const char* name, int parameter_entity,
                               const char* value, int value_length, const char* base,
                               const char* system_id, const char* public_id, const char* notation);

}  // namespace Archi_frame
