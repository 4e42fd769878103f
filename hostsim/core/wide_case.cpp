// The host's wide case mapping: the C library's simple case mapping under a UTF-8 locale.
#include <locale.h>
#include <wctype.h>

#include "host/lib/charset.h"

namespace {

locale_t unicode_locale() {
  static locale_t l = [] {
    locale_t u = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return u ? u : newlocale(LC_CTYPE_MASK, "C", locale_t(0));
  }();
  return l;
}

// A unit whose other case lies outside the 16-bit plane keeps its case.
char16_t unit_of(wint_t mapped, char16_t unit) {
  return mapped <= 0xFFFF ? char16_t(mapped) : unit;
}

}  // namespace

char16_t HostRoot::touupper(char16_t unit) {
  return unit_of(towupper_l(wint_t(unit), unicode_locale()), unit);
}

char16_t HostRoot::toulower(char16_t unit) {
  return unit_of(towlower_l(wint_t(unit), unicode_locale()), unit);
}
