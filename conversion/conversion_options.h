#ifndef VELMORA_CONVERSION_CONVERSION_OPTIONS_H
#define VELMORA_CONVERSION_CONVERSION_OPTIONS_H

#include "conversion/text/decoding.h"

#include <optional>
#include <string>

namespace velmora {

/// What the output is written as: DX4WIN's dialect of ADIF (the window's), or
/// standard ADIF 3 for other logbooks.
enum class OutputFormat { Dx4win, Adif3 };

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
  OutputFormat Format = OutputFormat::Dx4win;
  /// ADIF 3 only: the CONTEST_ID of every record, none when empty.
  std::string ContestId;
  /// ADIF 3 only: the encoding of the log's text; guessed from the log when none.
  std::optional<TextEncoding> Encoding;
};

} // namespace velmora

#endif
