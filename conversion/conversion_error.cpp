/*
 * Prepares error box text: the exception overload picks the message, then the string overload
 * punctuates it.
 */
#include "conversion/conversion_error.h"

namespace velmora {

std::string ApplicationErrorText(std::string_view message) {
  std::string text(message);
  // Compared unsigned, so a message ending in a non-ASCII UTF-8 letter (bytes from 128) gains the
  // period too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
    text += '.';
  return text;
}

std::string ApplicationErrorText(const std::exception &failure) {
  if (const auto *conversion = dynamic_cast<const ConversionError *>(&failure))
    return ApplicationErrorText(conversion->Message());
  return ApplicationErrorText(failure.what());
}

} // namespace velmora
