// Text between Windows (UTF-16) and the core (bytes).

#include "ui/win32/text.h"

#include "ui/form/form.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <iterator>

namespace velmora::win32 {

std::wstring Wide(std::string_view text) {
  const std::u16string decoded = form::DecodeCoreText(text);
  // Copied unit by unit, which loses nothing because wchar_t on Windows is a UTF-16 unit like
  // char16_t; surrogate pairs stay pairs.
  return std::wstring(decoded.begin(), decoded.end());
}

std::string Utf8(std::wstring_view text) {
  // WideCharToMultiByte fails on a length of 0, so empty text is answered here.
  if (text.empty())
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

namespace {

// Which of the characters the font draws: by its glyphs where it has an
// outline, by its character set's code page where it is a bitmap face.
bool CanDraw(HDC context, wchar_t c) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  if (metrics.tmPitchAndFamily & TMPF_TRUETYPE) {
    WORD glyph = 0;
    return GetGlyphIndicesW(context, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
  }
  CHARSETINFO charset{};
  UINT codePage = CP_ACP;
  // With TCI_SRCCHARSET the first argument is the character set's value itself, cast to a pointer,
  // not the address of one.
  if (TranslateCharsetInfo(reinterpret_cast<DWORD *>(static_cast<UINT_PTR>(metrics.tmCharSet)), &charset,
                           TCI_SRCCHARSET))
    codePage = charset.ciACP;
  char bytes[8];
  BOOL lost = FALSE;
  // Without WC_NO_BEST_FIT_CHARS a similar-looking character could stand in and the original would
  // count as drawable.
  return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &lost) > 0 &&
         !lost;
}

} // namespace

std::wstring Drawable(HFONT font, const std::wstring &text) {
  static constexpr struct {
    wchar_t c;
    const wchar_t *instead;
  } kSubstitutes[] = {{L'\u2192', L"->"}, {L'\u21C4', L"<->"}, {L'\u2026', L"..."}, {L'\u2019', L"'"}};
  HDC context = GetDC(nullptr);
  HGDIOBJ old = SelectObject(context, font);
  std::wstring drawn;
  for (const wchar_t c : text) {
    const auto substitute = std::find_if(std::begin(kSubstitutes), std::end(kSubstitutes),
                                         [c](const auto &each) { return each.c == c; });
    // Only the characters in the table are tested; any other passes unchanged, even where the font
    // lacks it.
    if (substitute != std::end(kSubstitutes) && !CanDraw(context, c))
      drawn += substitute->instead;
    else
      drawn += c;
  }
  // The old font goes back before the release, so the caller's font is not left selected in the
  // screen's context.
  SelectObject(context, old);
  ReleaseDC(nullptr, context);
  return drawn;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // The buffer has one place more for the terminator; resizing to the count actually copied, which
  // leaves the terminator out, drops it again.
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

} // namespace velmora::win32
