#ifndef VELMORA_CONVERSION_TEXT_DECODING_H
#define VELMORA_CONVERSION_TEXT_DECODING_H

// Log and user text as characters, for output that must name them (ADIF 3,
// the windows' boxes).

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// The encodings a log's text is read in.
enum class TextEncoding { Utf8, Latin1, Windows1250, Windows1251, Windows1252 };

/// The encoding a user names: "utf-8", "windows-1250", "windows-1251" or
/// "windows-1252", in any case; none for anything else.
std::optional<TextEncoding> EncodingNamed(std::string_view name);
/// The name EncodingNamed takes ("iso-8859-1" for Latin-1).
std::string_view EncodingName(TextEncoding encoding);

/// How texts are read: as UTF-8 where a whole text is well-formed UTF-8, and
/// otherwise in one encoding. With Utf8 as that encoding, the bytes that are
/// no UTF-8 become U+FFFD.
struct TextDecoding {
  bool Utf8WhereValid = true;
  TextEncoding Otherwise = TextEncoding::Latin1;

  /// Every text read in one encoding, as the user chose.
  static TextDecoding Forced(TextEncoding encoding) {
    return {encoding == TextEncoding::Utf8, encoding};
  }
};

/// The characters of a text from a log or a user: UTF-8 where the whole text
/// is well-formed UTF-8 (no overlong forms, no surrogates), else Latin-1, one
/// character a byte: log bytes may be in any code page.
std::u32string DecodeText(std::string_view text);

/// The characters of a text read as decoding says.
std::u32string DecodeText(std::string_view text, const TextDecoding &decoding);

/// True when the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

} // namespace velmora

#endif
