#include "conversion/text/ascii.h"

#include "conversion/text/decoding.h"

#include <array>

namespace velmora {
namespace {

// Latin letters U+00C0 to U+017F as printable ASCII.
constexpr std::array<const char *, 0x180 - 0xC0> kLatinLetters{
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // U+00C0
    "D", "N", "O", "O", "O", "O", "O", "?", "O", "U", "U", "U", "U", "Y", "TH", "ss", // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // U+00E0
    "d", "n", "o", "o", "o", "o", "o", "?", "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",  // U+0100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",  // U+0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",  // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L", // U+0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",  // U+0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s", // U+0150
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",  // U+0160
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",  // U+0170
};

} // namespace

bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) // bytes above 0x7F are negative here
      return false;
  }
  return true;
}

bool AppendPrintableAscii(std::string_view text, std::string &out) {
  if (IsPrintableAscii(text)) {
    out.append(text);
    return false;
  }
  for (const char32_t c : DecodeText(text)) {
    if (c >= 0x20 && c <= 0x7E)
      out += static_cast<char>(c);
    else if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) // controls, and the no-break space
      out += ' ';
    else if (c >= 0x300 && c <= 0x36F) // a combining diacritic: the letter stays
      continue;
    else if (c >= 0xC0 && c < 0x180)
      out += kLatinLetters[c - 0xC0];
    else
      out += '?';
  }
  return true;
}

} // namespace velmora
