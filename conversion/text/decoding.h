#ifndef VELMORA_CONVERSION_TEXT_DECODING_H
#define VELMORA_CONVERSION_TEXT_DECODING_H

// Log and user text as characters, for output that must name them (ADIF 3,
// the windows' boxes).

#include <string>
#include <string_view>

namespace velmora {

/// The characters of a text from a log or a user: UTF-8 where the whole text
/// is well-formed UTF-8 (no overlong forms, no surrogates), else Latin-1, one
/// character a byte: log bytes may be in any code page.
std::u32string DecodeText(std::string_view text);

} // namespace velmora

#endif
