#ifndef VELMORA_CONVERSION_TEXT_OPS_H
#define VELMORA_CONVERSION_TEXT_OPS_H

#include <string>
#include <string_view>

// Byte-string operations shared by the header scan and the record translation.
// Only ASCII letters change case: log bytes are never decoded.
namespace velmora {

void UpperCaseInPlace(std::string &text);

/// Deletes 0x20 bytes, but only before the first NUL byte: the old C-string
/// routine logs were made with stopped there, and the output must match it.
void RemoveSpacesInPlace(std::string &text);

/// Removes the bytes 0x00..0x20 at both ends.
std::string_view Trim(std::string_view text);

/// Everything after the first occurrence of separator; the whole text without one.
std::string_view AfterFirst(std::string_view text, char separator);

/// The characters of a text from a log or a user: UTF-8 where the whole text
/// is well-formed UTF-8 (no overlong forms, no surrogates), else Latin-1, one
/// character a byte: log bytes may be in any code page.
std::u32string DecodeText(std::string_view text);

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

} // namespace velmora

#endif
