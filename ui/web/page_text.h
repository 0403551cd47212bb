#ifndef VELMORA_UI_WEB_PAGE_TEXT_H
#define VELMORA_UI_WEB_PAGE_TEXT_H

// Text for the page's HTML and its script's literals.

#include <string>
#include <string_view>

namespace velmora::web {

/// Text for HTML: the form's texts are ASCII, but nothing is taken on trust.
inline std::string Html(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

/// A caption without its shortcut's '&', for HTML.
inline std::string Caption(std::string_view text) {
  std::string plain(text);
  std::erase(plain, '&');
  return Html(plain);
}

/// A JavaScript string literal.
inline std::string Js(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '<': out += "\\x3c"; break; // never "</script>" inside a script
    default: out += c;
    }
  }
  return out + "\"";
}

} // namespace velmora::web

#endif
