/*
 * Turns an element tree into one UTF-16 text by walking it depth first, and saves it as UTF-8. A
 * single output string is passed down the recursion and each element appends to it, so the order
 * of the appends is the layout: start tag, children, own text, end tag. Saving builds the whole
 * document in memory before it replaces the file.
 */
#include "framework/io/xml_writer.h"

#include "framework/base/charset.h"
#include "framework/io/file.h"
#include "framework/io/file_replace.h"
#include "framework/io/utf8.h"
#include "framework/io/xml_text.h"

namespace Archi_frame {
namespace {

const std::u16string declaration = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

void indent(std::u16string& out, int32_t depth) {
  out += u"\r\n";
  // Depth 2 gives six blanks; a negative depth counts as 0, since the cast would make it huge.
  out.append(std::size_t(depth > 0 ? depth : 0) * 3, u' ');
}

// Into one text, so the document is written in time linear in its size.
void write_element(std::u16string& out, const Archi_xml_element& element, int32_t depth) {
  indent(out, depth);
  out += u"<";
  out += element.name();
  for (int32_t i = 0; i < element.attribute_count(); ++i) {
    out += u" ";
    out += element.attribute(i)->text();
  }
  out += u">";
  for (int32_t i = 0; i < element.child_count(); ++i)
    write_element(out, *element.child(i), depth + 1);
  // A leaf keeps its start tag, text and end tag together, so no line break is added to its text.
  if (element.child_count() > 0) indent(out, depth);
  const std::u16string text = element.text();
  if (!is_blank_wide(text)) out += xml_escaped(text, true);
  out += u"</";
  out += element.name();
  out += u">";
}

}  // namespace

bool xml_document_text(const Archi_xml_element& root, std::u16string& out) {
  out = declaration;
  write_element(out, root, 0);
  return true;
}

std::u16string xml_write_element(const Archi_xml_element& element, int32_t depth) {
  std::u16string out;
  write_element(out, element, depth);
  return out;
}

bool Archi_xml_element::save(const std::u16string& path) const {
  const Archi_file file(path);
  if (!file.location()) return false;
  // The dot is skipped, so "a.xml" yields "xml"; a path without a dot is passed on whole.
  const std::string extension = narrow(text_after_last_wide(path, u'.', true));
  std::u16string document;
  xml_document_text(*this, document);
  // Replaced whole, line by line: a write that fails leaves the file as it was.
  const std::string text = utf8_from_wide(document);
  return replace_file(*file.location(), lines_of(text), Archi_file::type_code_of(extension));
}

}  // namespace Archi_frame
