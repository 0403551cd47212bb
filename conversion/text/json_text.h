#ifndef VELMORA_CONVERSION_TEXT_JSON_TEXT_H
#define VELMORA_CONVERSION_TEXT_JSON_TEXT_H

// Text as a JSON string, for the answers front ends read.

#include <cstdio>
#include <string>
#include <string_view>

namespace velmora {

/// The text in quotes, '"', '\\' and control characters escaped; other bytes as they are.
inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

} // namespace velmora

#endif
