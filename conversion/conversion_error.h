#ifndef VELMORA_CONVERSION_CONVERSION_ERROR_H
#define VELMORA_CONVERSION_CONVERSION_ERROR_H

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

/// A failure that ends a run; Message() is exactly the text the user should see.
class ConversionError : public std::runtime_error {
public:
  explicit ConversionError(const std::string &message)
      : std::runtime_error(message), message_(message) {}
  /// The whole text: unlike what(), it keeps bytes after a NUL taken from a log.
  const std::string &Message() const noexcept { return message_; }

private:
  std::string message_;
};

/// The text of an application error box: the message, plus a closing "." when
/// its last byte sorts above "." (so "Disk full" gains one, "Done." and "Stop!" do not).
std::string ApplicationErrorText(std::string_view message);
/// The same for a failure that left a command: a ConversionError's whole
/// Message(), any other failure's what().
std::string ApplicationErrorText(const std::exception &failure);

} // namespace velmora

#endif
