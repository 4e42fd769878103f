#include "framework/io/xml_writer.h"

#include "framework/base/charset.h"
#include "framework/io/file.h"
#include "framework/io/utf8.h"
#include "framework/io/xml_text.h"
#include "host/lib/files.h"

namespace Archi_frame {
namespace {

const std::u16string declaration = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Deletes the file the object names; its result is not needed.
void remove_file(const Archi_file& file) {
  std::u16string name;
  if (!file.wide_name(name)) return;
  const Archi_file folder = file.parent_folder();
  if (folder.location()) IOFolderDelete(folder.location()->data(), name.c_str());
}

void indent(std::u16string& out, int32_t depth) {
  out += u"\r\n";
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
  Archi_file file(path);
  const std::string extension = narrow(text_after_last_wide(path, u'.', true));
  std::u16string document;
  xml_document_text(*this, document);
  const bool existed = Archi_file::exists(file.path());  // on doubt, as existing
  bool saved = file.create(0, extension, 3) && file.write_text(utf8_from_wide(document));
  // A failed close may leave the content short of the whole document.
  saved = file.close() && saved;
  // A file this save made and could not fill would read as a broken document from then on.
  if (!saved && !existed) remove_file(file);
  return saved;
}

}  // namespace Archi_frame
