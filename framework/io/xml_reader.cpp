/*
 * Builds Archi_xml_element trees from XML with expat, and finds a file's first tag with a small
 * scanner of its own. parse_bytes hands the whole text to the parser, whose handlers work on the
 * reader's shared state: current_ is the element being read, parent_ the one around it, memory_
 * the root's memory. A start tag that is ASCII and fits the current block is written there whole
 * by element_in_room; others go through open_element. An element joins its parent's children at
 * its end tag; until then the parent pointers from current_ are what leads to the open ones.
 */
#include "framework/io/xml_reader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>

#include "framework/base/host_handle.h"
#include "framework/io/file.h"
#include "framework/io/utf8.h"
#include "framework/io/xml_text.h"

namespace Archi_frame {
namespace {

constexpr uint32_t first_tag_bytes = 256;

// The run spelled as a reference or entity, replaced by its character; nothing otherwise.
bool replace_spelled_reference(std::u16string& run) {
  if (run.size() < 2 || run[0] != u'&') return false;
  if (run[1] == u'#') {
    // Decimal digits are read up to the first other character: "&#65;" gives 6, then 6 * 10 + 5 =
    // 65, an "A". Without a digit the code stays 0, which XML does not allow, so the run is kept.
    uint32_t code = 0;
    for (std::size_t i = 2; i < run.size() && run[i] >= u'0' && run[i] <= u'9'; ++i)
      code = (code * 10 + uint32_t(run[i] - u'0')) & 0xffffu;
    // Only a character XML can hold replaces the run; any other keeps it as it is.
    if (!is_xml_character(code)) return false;
    run.assign(1, char16_t(code));
    return true;
  }
  static const std::pair<const char16_t*, char16_t> entities[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
  for (const auto& [spelled, c] : entities)
    if (run == spelled) {
      run.assign(1, c);
      return true;
    }
  return false;
}

// Out of line, so that the handler's common path stays short.
[[gnu::noinline]] void append_spelled_run(Archi_xml_element& element, std::string_view bytes) {
  std::u16string text = wide_from_utf8(bytes);
  replace_spelled_reference(text);
  element.append_text(text);
}

}  // namespace

Archi_xml_reader::~Archi_xml_reader() { discard_partial_tree(); }

void Archi_xml_reader::discard_partial_tree() {
  // The elements being read are owned by nobody yet: each one's parent pointer leads to the
  // element that will own it.
  while (current_) {
    // Read before the delete, which ends the element together with its attributes and the children
    // already closed into it. The root comes last, as the others live in the memory it owns.
    Archi_xml_element* up = current_->parent();
    delete current_;
    current_ = up;
  }
  parent_ = nullptr;
  memory_ = nullptr;  // went with the root
}

// XML_FALSE makes the stop final, so XML_Parse reports an error and parse_bytes returns null.
// Expat may still make a few calls after a stop; stopped_ lets the element and text handlers
// ignore them.
void Archi_xml_reader::stop() {
  stopped_ = true;
  XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

void xml_on_start_element(void* user, const char* name, const char** attributes) {
  auto& reader = *static_cast<Archi_xml_reader*>(user);
  if (reader.stopped_) return;
  if (reader.depth_ >= Archi_xml_reader::max_depth) {
    reader.stop();
    return;
  }
  ++reader.depth_;
  // The root has no memory to be written into yet, so it goes straight to open_element. When
  // element_in_room gives null it has taken nothing, and open_element starts over in the same
  // room.
  if (reader.current_)
    if (Archi_xml_element* element = reader.element_in_room(name, attributes)) {
      reader.parent_ = reader.current_;
      reader.current_ = element;
      return;
    }
  reader.open_element(name, attributes);
}

namespace {

// A NUL-terminated run of ASCII copied unit for unit to `to`, ending before `limit`: where the
// copy ends, or null when a byte beyond ASCII or the limit comes first.
char16_t* copied_ascii(const char* from, char16_t* to, const char16_t* limit) {
  for (;; ++from, ++to) {
    const auto c = static_cast<unsigned char>(*from);
    // The end is tested before the limit, so a text that fills the room to its last unit still
    // fits. The NUL itself is not copied.
    if (c == 0) return to;
    if (c >= 0x80 || to == limit) return nullptr;
    *to = char16_t(c);
  }
}

}  // namespace

// Writes a start tag in one go at the front of the block's free room, or returns null for the
// slower way. The room is claimed by taken_to once everything has fitted; until then a failure
// just leaves bytes that the next piece overwrites, and attributes already made there need no
// ending, as they hold nothing outside the block.
Archi_xml_element* Archi_xml_reader::element_in_room(const char* name, const char** attributes) {
  std::size_t count = 0;
  if (attributes)
    while (attributes[2 * count] && attributes[2 * count + 1]) ++count;
  // The element, its list of attributes and the attributes, then every text.
  constexpr std::size_t node_alignment = alignof(std::uint64_t);
  static_assert(sizeof(Archi_xml_element) % node_alignment == 0 &&
                sizeof(Archi_xml_attribute) % node_alignment == 0);
  const std::uintptr_t at =
      (memory_->room_begin() + node_alignment - 1) & ~std::uintptr_t(node_alignment - 1);
  const std::uintptr_t end = memory_->room_end();
  const std::size_t nodes = sizeof(Archi_xml_element) +
                            count * (sizeof(Archi_xml_attribute*) + sizeof(Archi_xml_attribute));
  if (at > end || end - at <= nodes) return nullptr;
  auto* const list = reinterpret_cast<Archi_xml_attribute**>(at + sizeof(Archi_xml_element));
  auto* const attribute_at = reinterpret_cast<std::byte*>(list + count);
  auto* const limit = reinterpret_cast<const char16_t*>(end & ~std::uintptr_t(1));
  char16_t* const name_units = reinterpret_cast<char16_t*>(at + nodes);
  char16_t* to = copied_ascii(name, name_units, limit);
  if (!to) return nullptr;
  const std::size_t name_size = std::size_t(to - name_units);
  for (std::size_t i = 0; i < count; ++i) {
    // Texts lie end to end without terminators, their lengths being pointer differences: for
    // id="123" the name takes units 0 and 1, the value starts at 2 and ends at 5, giving sizes 2
    // and 3.
    char16_t* const a_name = to;
    to = copied_ascii(attributes[2 * i], a_name, limit);
    if (!to) return nullptr;
    char16_t* const a_value = to;
    to = copied_ascii(attributes[2 * i + 1], a_value, limit);
    if (!to) return nullptr;
    list[i] = ::new (attribute_at + i * sizeof(Archi_xml_attribute)) Archi_xml_attribute(
        *memory_, a_name, std::size_t(a_value - a_name), a_value, std::size_t(to - a_value));
  }
  memory_->taken_to(to);
  const uint32_t kind = attributes && attributes[0] ? 1 : 0;
  return ::new (reinterpret_cast<void*>(at))
      Archi_xml_element(*memory_, current_, kind, name_units, name_size, list, count);
}

void Archi_xml_reader::open_element(const char* name, const char** attributes) {
  Archi_xml_element* element;
  if (!current_) {
    // The unique_ptr keeps the memory until the root is made, so a throw before that frees it.
    // After release the root owns it and memory_ merely points to it.
    auto memory = std::make_unique<xml_memory>();
    element = new Archi_xml_element(*memory, name, true);
    memory_ = memory.release();
  } else {
    element = new (*memory_) Archi_xml_element(*memory_, name, false);
  }
  element->set_parent(current_);
  parent_ = current_;
  current_ = element;
  if (attributes && attributes[0]) {
    std::size_t pairs = 0;
    while (attributes[2 * pairs] && attributes[2 * pairs + 1]) ++pairs;
    element->reserve_attributes(pairs);
    for (const char** a = attributes; a[0] && a[1]; a += 2) {
      element->add_read_attribute(new (*memory_) Archi_xml_attribute(*memory_, a[0], a[1]));
    }
    element->set_kind(1);
  }
}

void xml_on_end_element(void* user, const char*) {
  auto& reader = *static_cast<Archi_xml_reader*>(user);
  if (reader.stopped_ || !reader.current_) return;
  --reader.depth_;
  if (reader.current_->kind() == 0) reader.current_->set_kind(1);
  // Leaving current_ on the root with parent_ null is how parse_bytes recognizes a finished tree.
  if (!reader.parent_) return;  // the root has ended and stays the current element
  reader.close_element();
}

// Steps one level up: with a > b > c open, closing c makes b current and a its parent, then adds c
// to b. Needs a non-null parent_, which the caller checks.
void Archi_xml_reader::close_element() {
  Archi_xml_element* done = current_;
  current_ = parent_;
  parent_ = current_->parent();
  current_->add_read_child(done);
}

// Expat may deliver one text in several runs, so each is appended: "a&lt;b" comes as "a", "<" and
// "b". Runs are not NUL-terminated, and the unsigned cast keeps bytes from 0x80 up from counting
// as control characters.
void xml_on_characters(void* user, const char* run, int length) {
  auto& reader = *static_cast<Archi_xml_reader*>(user);
  if (reader.stopped_ || !reader.current_ || length <= 0) return;
  // Layout line breaks come as runs of their own; a run that starts with a blank is kept.
  if (static_cast<unsigned char>(run[0]) < 32) return;
  const std::string_view bytes(run, std::size_t(length));
  // Only a run of two characters or more that starts with "&" can spell a reference.
  if (run[0] != '&' || length < 2) {
    reader.current_->append_utf8_text(bytes);
    return;
  }
  append_spelled_run(*reader.current_, bytes);
}

// A document that declares an entity is refused as a whole: the parse stops, and parse_bytes drops
// the partial tree.
void xml_on_entity_declaration(void* user, const char*, int, const char*, int, const char*,
                               const char*, const char*, const char*) {
  static_cast<Archi_xml_reader*>(user)->stop();
}

std::unique_ptr<Archi_xml_element> Archi_xml_reader::parse_bytes(std::string_view bytes) {
  discard_partial_tree();
  depth_ = 0;
  stopped_ = false;
  // XML_Parse takes its length as an int.
  if (bytes.size() > std::size_t(INT_MAX)) return nullptr;
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) return nullptr;
  // Set before parsing, because stop reaches the parser through it from inside the handlers.
  parser_ = parser;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, &xml_on_start_element, &xml_on_end_element);
  XML_SetCharacterDataHandler(parser, &xml_on_characters);
  XML_SetEntityDeclHandler(parser, &xml_on_entity_declaration);
  bool ok = XML_Parse(parser, bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
  if (!ok) {
    auto line = XML_GetCurrentLineNumber(parser);
    std::fprintf(stderr, "%s at line %d\n", XML_ErrorString(XML_GetErrorCode(parser)), int(line));
  }
  XML_ParserFree(parser);
  parser_ = nullptr;
  if (!ok || parent_) {
    discard_partial_tree();
    return nullptr;
  }
  // Ownership passes to the caller. Both pointers must be cleared, or the next parse or the
  // destructor would delete the returned tree.
  std::unique_ptr<Archi_xml_element> root(current_);
  current_ = nullptr;
  memory_ = nullptr;  // the root's now
  return root;
}

std::unique_ptr<Archi_xml_element> Archi_xml_reader::parse(const std::u16string& text) {
  return parse_bytes(utf8_from_wide(text));
}

std::unique_ptr<Archi_xml_element> Archi_xml_reader::load_file(const std::u16string& path) {
  if (path.empty()) return nullptr;
  Archi_file file(path);
  uint32_t size = 0;
  if (!file.open(0) || !file.data_size(size) || size > max_file_size) {
    file.close();
    return nullptr;
  }
  // At least one byte is asked for even when the file is empty; the parser still gets the true
  // size, and an empty text fails there.
  host_handle bytes(std::max<uint32_t>(size, 1), false);
  if (!bytes.get() || !file.read(bytes.get(), size)) {
    file.close();
    return nullptr;
  }
  auto root = parse_bytes(std::string_view(*bytes.get(), size));
  file.close();
  return root;
}

bool Archi_xml_reader::read_file(const std::u16string& path, HostHandle handle, uint32_t count) {
  if (path.empty()) return false;
  Archi_file file(path);
  if (!file.open(3)) return false;
  bool read = file.read(handle, count);
  file.close();
  return read;
}

// Looks at the first 256 bytes alone, so a tag that ends beyond them gives null. Values are taken
// as spelled, with no entities replaced.
std::unique_ptr<Archi_xml_element> Archi_xml_reader::read_first_tag(const std::u16string& path) {
  if (path.empty()) return nullptr;
  Archi_file file(path);
  if (!file.open(3)) return nullptr;
  host_handle bytes(first_tag_bytes);
  uint32_t size = 0;
  bool read = bytes.get() && file.data_size(size) && file.read(bytes.get(), first_tag_bytes);
  file.close();
  if (!read) return nullptr;
  // Only the bytes the file has.
  const std::string_view head(*bytes.get(), std::min(size, first_tag_bytes));
  std::size_t start = std::string_view::npos, end = std::string_view::npos;
  for (std::size_t i = 0; i < head.size(); ++i) {
    // Declarations, comments and processing instructions are passed over: in <?xml
    // version="1.0"?><job> the start is the "j", and the ">" before it does not count.
    if (head[i] == '<' && i + 1 < head.size() && head[i + 1] != '!' && head[i + 1] != '?') {
      start = i + 1;
    } else if (start != std::string_view::npos && head[i] == '>') {
      end = i;
      break;
    }
  }
  if (start == std::string_view::npos || end == std::string_view::npos) return nullptr;
  const std::string_view tag = head.substr(start, end - start);
  std::size_t blank = tag.find(' ');
  auto element = std::make_unique<Archi_xml_element>(wide_from_utf8(tag.substr(0, blank)));
  // For job id="7" n="x" the blank is at 3, the name runs from 4 to the "=" at 6, and the value
  // lies between the quotes at 7 and 9. The next blank is at 10, which leads to n. A missing "="
  // or an empty name ends the loop, keeping the attributes found so far.
  for (std::size_t at = blank; at != std::string_view::npos && at < tag.size();) {
    ++at;  // past the blank
    std::size_t equals = tag.find('=', at);
    if (equals == std::string_view::npos || equals == at) break;
    std::string_view name = tag.substr(at, equals - at);
    std::size_t open_quote = tag.find('"', equals);
    std::size_t close_quote =
        open_quote == std::string_view::npos ? open_quote : tag.find('"', open_quote + 1);
    std::string_view value;
    if (close_quote != std::string_view::npos)
      value = tag.substr(open_quote + 1, close_quote - open_quote - 1);
    element->add_attribute(new Archi_xml_attribute(wide_from_utf8(name), wide_from_utf8(value)));
    // Searching from the closing quote keeps blanks inside a value from splitting it.
    at = tag.find(' ', close_quote == std::string_view::npos ? equals : close_quote);
  }
  return element;
}

}  // namespace Archi_frame
