#ifndef VELMORA_APP_CLI_CLI_WORDS_H
#define VELMORA_APP_CLI_CLI_WORDS_H

// The way back's notes and refusals in the command line's words: each
// advice by the options that take it.

#include "conversion/to_edi/edi_options.h"

#include <string>

namespace velmora {

/// A note or a reason, its advice worded by velmora-cli's options.
std::string CliNote(const EdiNote &note);
/// Why nothing was written, with its reasons and advice.
std::string CliRefusal(const EdiRunResult &result);

} // namespace velmora

#endif
