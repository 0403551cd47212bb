#ifndef VELMORA_CONVERSION_TEXT_ASCII_H
#define VELMORA_CONVERSION_TEXT_ASCII_H

// Text made printable ASCII, for formats that allow nothing else.

#include "conversion/text/decoding.h"

#include <string>
#include <string_view>

namespace velmora {

/// True when every byte is printable ASCII (32-126). Inline: it runs for
/// every field of every record.
inline bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) // bytes above 0x7F are negative here
      return false;
  }
  return true;
}

/// Appends text as printable ASCII (32-126), decoded as decoding says (by
/// default UTF-8 where valid, else Latin-1): Latin letters lose their
/// diacritics, a few become two letters (ß ss, æ ae, œ oe, þ th); Cyrillic is
/// transliterated as in passports (ICAO Doc 9303: г.КАВАРНА is g.KAVARNA);
/// typographic quotes and dashes become ' " -; control characters a space;
/// anything else "?". True when anything had to change.
bool AppendPrintableAscii(std::string_view text, std::string &out,
                          const TextDecoding &decoding = {});

} // namespace velmora

#endif
