#include "ui/form/form.h"

#include <limits>

namespace velmora::form {

const Control *Find(std::string_view name) {
  for (const auto &control : kControls) {
    if (name == control.name)
      return &control;
  }
  return nullptr;
}

Rect WindowPlace(const Control &control) {
  Rect place{control.left, control.top, control.width, control.height};
  if (control.parent != nullptr) {
    const Control *parent = Find(control.parent);
    place.left += parent->left;
    place.top += parent->top;
  }
  return place;
}

std::string InfoText() {
  return "This program is designed to convert EDI file\n"
         "to ADIF file designed for DX4WIN.\n"
         " Valid frequencies are from 6m to 3cm. \n"
         "\n"
         "\n"
         "VELMORA " VELMORA_VERSION ", EDI to ADIF converter";
}

ConversionOptions OptionsFrom(std::string sourceFile, std::string commonComment,
                              const std::function<bool(const char *name)> &isChecked) {
  ConversionOptions options;
  options.SourceFile = std::move(sourceFile);
  options.CommonComment = std::move(commonComment);
  for (const auto &control : kControls) {
    if (control.option != nullptr)
      options.*control.option = isChecked(control.name);
  }
  return options;
}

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

std::u16string DecodeCoreText(std::string_view text) {
  std::u16string decoded;
  for (std::size_t at = 0; at < text.size();) {
    char32_t code;
    if (!NextUtf8(text, at, code)) {
      decoded.clear();
      for (const char c : text)
        decoded += static_cast<char16_t>(static_cast<unsigned char>(c));
      return decoded;
    }
    if (code >= 0x10000) {
      decoded += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      decoded += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      decoded += static_cast<char16_t>(code);
    }
  }
  return decoded;
}

void ProgressSteps::Shown(std::int64_t position, std::int64_t maximum, std::int64_t width) {
  if (maximum <= 0 || width <= 0) { // no pixels to follow: only the end
    next_ = position < maximum ? maximum : std::numeric_limits<std::int64_t>::max();
    return;
  }
  // position * width / maximum pixels are filled; one more from the first
  // position with (filled + 1) * maximum <= position * width. That is never
  // past the maximum, so the last position always gets through.
  const std::int64_t filled = position * width / maximum;
  next_ = ((filled + 1) * maximum + width - 1) / width;
}

} // namespace velmora::form
