#ifndef VELMORA_CONVERSION_TEXT_BYTE_TEXT_H
#define VELMORA_CONVERSION_TEXT_BYTE_TEXT_H

// Byte-string operations shared by the header scan and the record translation.
// Only ASCII letters change case: log bytes are never decoded.

#include <string>
#include <string_view>

namespace velmora {

void UpperCaseInPlace(std::string &text);

/// Deletes 0x20 bytes, but only before the first NUL byte: the old C-string
/// routine logs were made with stopped there, and the output must match it.
void RemoveSpacesInPlace(std::string &text);

/// Removes the bytes 0x00..0x20 at both ends.
std::string_view Trim(std::string_view text);

/// Everything after the first occurrence of separator; the whole text without one.
std::string_view AfterFirst(std::string_view text, char separator);

/// True for a text of one or more ASCII digits.
inline bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9')
      return false;
  }
  return !text.empty();
}

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

} // namespace velmora

#endif
