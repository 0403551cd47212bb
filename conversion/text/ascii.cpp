#include "conversion/text/ascii.h"

#include "conversion/text/decoding.h"

#include <array>
#include <string>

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

// Cyrillic U+0400 to U+045F as ICAO Doc 9303 (Part 3, the table for machine
// readable passports) writes them; the soft sign is left out.
constexpr std::array<const char *, 0x60> kCyrillicLetters{
    "E", "E", "D", "G", "IE", "DZ", "I", "I", "J", "LJ", "NJ", "C", "K", "I", "U", "DZ", // U+0400
    "A", "B", "V", "G", "D", "E", "ZH", "Z", "I", "I", "K", "L", "M", "N", "O", "P",     // U+0410
    "R", "S", "T", "U", "F", "KH", "TS", "CH", "SH", "SHCH", "IE", "Y", "", "E", "IU", "IA", // U+0420
    "a", "b", "v", "g", "d", "e", "zh", "z", "i", "i", "k", "l", "m", "n", "o", "p",     // U+0430
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "ie", "y", "", "e", "iu", "ia", // U+0440
    "e", "e", "d", "g", "ie", "dz", "i", "i", "j", "lj", "nj", "c", "k", "i", "u", "dz", // U+0450
};

bool IsLowerCaseLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 0x430 && c <= 0x45F) || (c >= 0xDF && c <= 0xFF);
}

// A capital that becomes several letters is written "Zh" before a small
// letter ("Zhekov") and "ZH" otherwise ("ZHEKOV").
void AppendCapital(const char *letters, char32_t next, std::string &out) {
  out += letters;
  if (letters[0] != '\0' && letters[1] != '\0' && IsLowerCaseLetter(next)) {
    for (std::size_t i = out.size() - std::char_traits<char>::length(letters) + 1; i < out.size();
         ++i)
      out[i] = static_cast<char>(out[i] + ('a' - 'A'));
  }
}

// One character beyond printable ASCII.
void AppendTransliterated(char32_t c, char32_t next, std::string &out) {
  if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) { // controls, and the no-break space
    out += ' ';
  } else if (c >= 0x300 && c <= 0x36F) { // a combining diacritic: the letter stays
  } else if (c >= 0xC0 && c < 0x180) {
    out += kLatinLetters[c - 0xC0];
  } else if (c >= 0x218 && c <= 0x21B) { // Romanian S and T with a comma below
    out += "SsTt"[c - 0x218];
  } else if (c >= 0x400 && c < 0x460) {
    const char *letters = kCyrillicLetters[c - 0x400];
    if (c < 0x430)
      AppendCapital(letters, next, out);
    else
      out += letters;
  } else if (c == 0x490 || c == 0x491) { // Ukrainian G
    out += c == 0x490 ? 'G' : 'g';
  } else if (c >= 0x2018 && c <= 0x201B) {
    out += '\'';
  } else if (c >= 0x201C && c <= 0x201F) {
    out += '"';
  } else if (c == 0x2013 || c == 0x2014) {
    out += '-';
  } else {
    out += '?';
  }
}

} // namespace

bool AppendPrintableAscii(std::string_view text, std::string &out, const TextDecoding &decoding) {
  if (IsPrintableAscii(text)) {
    out.append(text);
    return false;
  }
  const std::u32string characters = DecodeText(text, decoding);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    if (c >= 0x20 && c <= 0x7E)
      out += static_cast<char>(c);
    else
      AppendTransliterated(c, i + 1 < characters.size() ? characters[i + 1] : 0, out);
  }
  return true;
}

} // namespace velmora
