/*
 * Turns byte strings into code points, either as UTF-8 or through single-byte code page tables,
 * and maps encoding names to enum values and back. DecodeText settles once for the whole text
 * whether UTF-8 applies, then walks it with an index that NextUtf8 or the one-byte lookup moves
 * forward. The tables are built at compile time and cover bytes from 0x80 up, because lower bytes
 * are ASCII in all these encodings.
 */
#include "conversion/text/decoding.h"

#include <array>

namespace velmora {
namespace {

// The code point of the UTF-8 sequence at text[at], advancing at; false when
// the bytes there are no well-formed UTF-8 (overlong forms and surrogates too).
bool NextUtf8(std::string_view text, std::size_t &at, char32_t &code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The caller must pass at below text.size(), as this read is unchecked. On failure at keeps its
  // value, which DecodeText relies on, while code may hold a partial result.
  const unsigned char lead = byte(at);
  int length;
  char32_t minimum;
  if (lead < 0x80) {
    code = lead;
    ++at;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    // 0x80-0xBF are continuation bytes, 0xC0 and 0xC1 could start only overlong forms, and 0xF5
    // upward would exceed U+10FFFF.
    return false;
  }
  // A sequence cut off by the end of the text fails here, before the loop could read past it.
  if (text.size() - at < static_cast<std::size_t>(length))
    return false;
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return false;
    // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  // The lead byte alone can't rule these out: E0 80 80 decodes to 0, below its minimum of 0x800,
  // and F4 90 80 80 to 0x110000.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return false;
  at += static_cast<std::size_t>(length);
  return true;
}

using HighHalf = std::array<char16_t, 128>; // bytes 0x80-0xFF; 0xFFFD: undefined

// The code pages as Microsoft publishes them (bestfit1250.txt and the like).
constexpr HighHalf kWindows1250{
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

constexpr HighHalf kWindows1251{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    // 0xC0-0xFF: А-Я and а-я in order, filled in below.
};

// Entry 64 stands for byte 0xC0, so 0xC0 becomes U+0410 and 0xFF becomes U+044F. Entries 0 to 63
// pass through unchanged.
constexpr HighHalf WithCyrillicAlphabet(HighHalf table) {
  for (std::size_t i = 0; i < 64; ++i)
    table[64 + i] = static_cast<char16_t>(0x0410 + i);
  return table;
}

// Latin-1 with the letters and signs Windows puts at 0x80-0x9F.
constexpr HighHalf Windows1252() {
  HighHalf table{};
  constexpr std::array<char16_t, 32> kLow{
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
  };
  // From 0xA0 up the byte is its own code point, as in Latin-1: entry 0x69 is byte 0xE9 and yields
  // U+00E9.
  for (std::size_t i = 0; i < 128; ++i)
    table[i] = i < 32 ? kLow[i] : static_cast<char16_t>(0x80 + i);
  return table;
}

constexpr HighHalf kCyrillic1251 = WithCyrillicAlphabet(kWindows1251);
constexpr HighHalf kWindows1252 = Windows1252();

char32_t FromCodePage(unsigned char byte, TextEncoding encoding) {
  // Returning early for ASCII also keeps byte - 0x80 within 0 to 127 for the lookups below.
  if (byte < 0x80 || encoding == TextEncoding::Latin1)
    return byte;
  switch (encoding) {
  case TextEncoding::Windows1250:
    return kWindows1250[byte - 0x80];
  case TextEncoding::Windows1251:
    return kCyrillic1251[byte - 0x80];
  case TextEncoding::Windows1252:
    return kWindows1252[byte - 0x80];
  default:
    return 0xFFFD; // UTF-8 that is none
  }
}

constexpr std::array<std::pair<std::string_view, TextEncoding>, 4> kNames{{
    {"utf-8", TextEncoding::Utf8},
    {"windows-1250", TextEncoding::Windows1250},
    {"windows-1251", TextEncoding::Windows1251},
    {"windows-1252", TextEncoding::Windows1252},
}};

} // namespace

std::optional<TextEncoding> EncodingNamed(std::string_view name) {
  for (const auto &[text, encoding] : kNames) {
    // The sizes are compared first because std::equal reads as many characters from text as name
    // has. Only name is folded, so the entries in kNames must stay in lower case.
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
        }))
      return encoding;
  }
  return std::nullopt;
}

std::string_view EncodingName(TextEncoding encoding) {
  for (const auto &[text, named] : kNames) {
    if (named == encoding)
      return text;
  }
  // Latin1 has no entry in kNames, so it ends up here, and EncodingNamed does not accept this name
  // back.
  return "iso-8859-1";
}

bool IsUtf8(std::string_view text) {
  char32_t code;
  for (std::size_t at = 0; at < text.size();) {
    if (!NextUtf8(text, at, code))
      return false;
  }
  return true;
}

std::u32string DecodeText(std::string_view text) { return DecodeText(text, TextDecoding{}); }

std::u32string DecodeText(std::string_view text, const TextDecoding &decoding) {
  std::u32string decoded;
  decoded.reserve(text.size());
  // Unless UTF-8 is also the fallback, a single malformed byte sends the whole text to the code
  // page, so one text never mixes the two readings.
  const bool utf8 = decoding.Otherwise == TextEncoding::Utf8 ||
                    (decoding.Utf8WhereValid && IsUtf8(text));
  for (std::size_t at = 0; at < text.size();) {
    char32_t code;
    // A failed NextUtf8 leaves at in place, so one byte becomes U+FFFD and decoding resumes at the
    // next: 41 FF 42 gives A, U+FFFD, B.
    if (utf8 && NextUtf8(text, at, code)) {
      decoded += code;
    } else {
      decoded += FromCodePage(static_cast<unsigned char>(text[at]),
                              utf8 ? TextEncoding::Utf8 : decoding.Otherwise);
      ++at;
    }
  }
  return decoded;
}

} // namespace velmora
