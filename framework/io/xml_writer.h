// Writes element trees as XML text in a fixed layout: the declaration, then every element on a
// line of its own, indented three blanks per level; no final line break and no empty-element
// tags. Texts that are only blanks are not written.
#pragma once
#include <cstdint>
#include <string>

#include "framework/io/xml_element.h"

namespace Archi_frame {

// The declaration followed by the root at depth 0; always true.
bool xml_document_text(const Archi_xml_element& root, std::u16string& out);
// One element and its subtree, beginning with the line break before its start tag.
std::u16string xml_write_element(const Archi_xml_element& element, int32_t depth);

}  // namespace Archi_frame
