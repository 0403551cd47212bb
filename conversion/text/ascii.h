#ifndef VELMORA_CONVERSION_TEXT_ASCII_H
#define VELMORA_CONVERSION_TEXT_ASCII_H

// Text made printable ASCII, for formats that allow nothing else.

#include <string>
#include <string_view>

namespace velmora {

/// True when every byte is printable ASCII (32-126).
bool IsPrintableAscii(std::string_view text);

/// Appends text as printable ASCII (32-126): decoded as UTF-8 where valid,
/// else Latin-1; letters lose their diacritics, a few become two letters
/// (ß ss, æ ae, œ oe, þ th), control characters a space, anything else "?".
/// True when anything had to change.
bool AppendPrintableAscii(std::string_view text, std::string &out);

} // namespace velmora

#endif
