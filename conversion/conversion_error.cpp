#include "conversion/conversion_error.h"

namespace velmora {

std::string ApplicationErrorText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
    text += '.';
  return text;
}

} // namespace velmora
