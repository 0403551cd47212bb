/*
 * Bytewise text helpers that know nothing of locale or encoding. Two change a string in place;
 * Trim and AfterFirst return views into their argument.
 */
#include "conversion/text/byte_text.h"

#include <algorithm>

namespace velmora {

void UpperCaseInPlace(std::string &text) {
  for (char &c : text) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - ('a' - 'A'));
  }
}

void RemoveSpacesInPlace(std::string &text) {
  // Only the text before the first NUL loses its spaces; the rest stays.
  const auto stop = std::find(text.begin(), text.end(), '\0');
  const auto kept = std::remove(text.begin(), stop, ' ');
  text.erase(kept, stop);
}

std::string_view Trim(std::string_view text) {
  // Without the cast, bytes above 0x7F could be negative and pass as blanks.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string_view AfterFirst(std::string_view text, char separator) {
  const auto at = text.find(separator);
  return at == std::string_view::npos ? text : text.substr(at + 1);
}

} // namespace velmora
