/*
 * Escapes text for XML in two ways, each for narrow and UTF-16 strings. The replacing functions
 * make one pass over a copy for each reserved character, so they depend on the order of the table.
 * The escaping functions walk the input once and append to a new string: ASCII goes through
 * append_special, the rest becomes decimal references. That walk never rereads its output, so it
 * needs no order.
 */
#include "framework/base/xml_escape.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/base/charset.h"

namespace Archi_frame {
namespace {

struct reserved {
  char c;
  std::string_view entity;
};
// The order matters: '&' first, so the entities inserted later are not escaped again.
constexpr std::array<reserved, 5> reserved_chars = {
    {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\'', "&apos;"}, {'"', "&quot;"}}};

// The search resumes behind the entity just inserted; otherwise the '&' of "&amp;" would be found
// again and the loop would not end. For example "a<b&" becomes "a<b&amp;" in the first pass and
// "a&lt;b&amp;" in the second.
template <class S>
S replace_reserved(const S& text) {
  S value = text;
  for (const auto& r : reserved_chars) {
    const S entity(r.entity.begin(), r.entity.end());
    typename S::size_type pos = 0;
    while ((pos = value.find(static_cast<typename S::value_type>(r.c), pos)) != S::npos) {
      value.replace(pos, 1, entity);
      pos += entity.size();
    }
  }
  return value;
}

// Appends the ASCII text s to out, whatever the width of out.
template <class S>
void append_ascii(S& out, std::string_view s) {
  for (char c : s) out += static_cast<typename S::value_type>(c);
}

template <class S>
void append_reference(S& out, uint32_t code_point) {
  append_ascii(out, "&#");
  append_ascii(out, std::to_string(code_point));
  append_ascii(out, ";");
}

// The markup characters and '&'; false for any other character.
template <class S>
bool append_special(S& out, uint32_t c, bool markup) {
  switch (c) {
    case '&':
      append_ascii(out, "&amp;");
      return true;
    case '"':
      if (!markup) return false;
      append_ascii(out, "&quot;");
      return true;
    case '\'':
      if (!markup) return false;
      append_ascii(out, "&apos;");
      return true;
    case '<':
      if (!markup) return false;
      append_ascii(out, "&lt;");
      return true;
    case '>':
      if (!markup) return false;
      append_ascii(out, "&gt;");
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string xml_replace_reserved(const std::string& text) { return replace_reserved(text); }

std::u16string xml_replace_reserved_wide(const std::u16string& text) {
  return replace_reserved(text);
}

std::string xml_escape(const std::string& text, bool markup) {
  std::string out;
  for (char ch : text) {
    // Where char is signed, a byte from 0x80 up is negative; without the cast it would miss the
    // test below and pass as ASCII.
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 128)
      append_reference(out, ansi_to_unicode(b));
    else if (!append_special(out, b, markup))
      out += ch;
  }
  return out;
}

std::u16string xml_escape_wide(const std::u16string& text, bool markup) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u < 128) {
      if (!append_special(out, u, markup)) out += u;
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
      // written as "&#128512;".
      const uint32_t cp =
          0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
      append_reference(out, cp);
      // The low half is used up here; left in place it would come round again as a lone surrogate.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      append_reference(out, 0xFFFD);
    } else {
      append_reference(out, u);
    }
  }
  return out;
}

}  // namespace Archi_frame
