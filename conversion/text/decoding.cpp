#include "conversion/text/decoding.h"

namespace velmora {

namespace {

// The code point of the UTF-8 sequence at text[at], advancing at; false when
// the bytes there are no well-formed UTF-8 (overlong forms and surrogates too).
bool NextUtf8(std::string_view text, std::size_t &at, char32_t &code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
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
    return false;
  }
  if (text.size() - at < static_cast<std::size_t>(length))
    return false;
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return false;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return false;
  at += static_cast<std::size_t>(length);
  return true;
}

} // namespace

std::u32string DecodeText(std::string_view text) {
  std::u32string decoded;
  for (std::size_t at = 0; at < text.size();) {
    char32_t code;
    if (!NextUtf8(text, at, code)) {
      decoded.clear();
      for (const char c : text)
        decoded += static_cast<char32_t>(static_cast<unsigned char>(c));
      return decoded;
    }
    decoded += code;
  }
  return decoded;
}

} // namespace velmora
