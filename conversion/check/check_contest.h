#ifndef VELMORA_CONVERSION_CHECK_CHECK_CONTEST_H
#define VELMORA_CONVERSION_CHECK_CHECK_CONTEST_H

// A check against a contest of the table: its period around the log's
// TDate (or of a year), its rule and the band's multiplier, unless given.

#include "conversion/check/edi_check.h"
#include "conversion/contests/contests.h"

#include <optional>
#include <string>

namespace velmora {

/// Sets options for checking the EDI log at file against contest. What is
/// given (the rule, the period, the multiplier) holds over the contest's.
void ApplyContestToCheck(const Contest &contest, std::optional<int> year, const std::string &file,
                         bool scoringGiven, bool periodGiven, bool multiplierGiven, CheckOptions &options);

} // namespace velmora

#endif
