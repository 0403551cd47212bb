#ifndef VELMORA_APP_CLI_TO_EDI_H
#define VELMORA_APP_CLI_TO_EDI_H

// velmora-cli --to-edi: the contest's EDI logs from ADIF logs.

#include "conversion/to_edi/edi_run.h"

#include <string>
#include <vector>

namespace velmora {

/// Converts each ADIF log by its own run; prints each log written on
/// standard output and the notes on standard error, each naming its source.
/// Returns the exit status: 0, 1 (a log refused), 2 (a file failure) or 64.
int ConvertToEdi(EdiRunOptions options, const std::vector<std::string> &files);

} // namespace velmora

#endif
