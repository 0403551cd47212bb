#ifndef VELMORA_CONVERSION_RUN_CONVERSION_RUN_H
#define VELMORA_CONVERSION_RUN_CONVERSION_RUN_H

// The run from an EDI log to ADIF: one log into its own output, or into one
// output shared by several logs.

#include "conversion/conversion_error.h"
#include "conversion/conversion_options.h"
#include "conversion/run/conversion_host.h"
#include "conversion/run/no_band_follow_up.h"
#include "conversion/platform/output_path.h"
#include "conversion/run/shared_output.h"

namespace velmora {

/// The plain box of a run that found no band it converts.
inline constexpr char kNoValidBand[] = "No valid band!";

/// Converts one EDI file to ADIF. Expected outcomes are shown through the host;
/// failures throw ConversionError after the files are closed and the progress is hidden.
/// The output is put in place only by a run that ends with its summary: any
/// other end leaves an earlier file at the output path as it was. Every QSO
/// line of the records section is read, whatever its count; the notes (see
/// ShowNote) name each line that makes no record.
void RunConversion(const ConversionOptions &options, ConversionHost &host);

/// The same with the records going into output, which stays open.
void RunConversion(const ConversionOptions &options, ConversionHost &host, SharedOutput &output);

} // namespace velmora

#endif
