#ifndef VELMORA_CONVERSION_CONVERSION_OPTIONS_H
#define VELMORA_CONVERSION_CONVERSION_OPTIONS_H

#include <string>

namespace velmora {

/// The user's choices for one run. Every switch is set unless the user clears it.
struct ConversionOptions {
  std::string SourceFile;    ///< the path as typed, used unchanged
  std::string CommonComment; ///< comment for all QSOs, as bytes (UTF-8 from the window)
  bool PutSerialSent = true;
  bool PutSerialReceived = true;
  bool PutWwl = true;
  bool CommentUsedCall = true;
  bool CommentOwnQth = true;
  bool CommentOwnWwl = true;
  bool CommentQrb = true;
};

} // namespace velmora

#endif
