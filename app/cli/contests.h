#ifndef VELMORA_APP_CLI_CONTESTS_H
#define VELMORA_APP_CLI_CONTESTS_H

// velmora-cli --contests, and a contest's rules for --to-edi and --check.

#include "conversion/check/edi_check.h"
#include "conversion/contests/contests.h"
#include "conversion/to_edi/edi_options.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {

/// The contests: id, name, the year's dates in UTC, bands, rule.
void ListContests(int year, std::ostream &out);

/// What a contest sets that the user did not: the period (of year, else the
/// most recent one the first log holds), the rule, TName, the band
/// multiplier; each override said on standard error. Returns an error text
/// for bad usage, empty when all is well.
std::string ApplyContest(const Contest &contest, std::optional<int> year, const std::vector<std::string> &files,
                         bool scoringGiven, bool periodGiven, EdiRunOptions &options);

/// "iaru-r1-vhf, nac-144, …": every id, for a refusal.
std::string ContestIds();

} // namespace velmora

#endif
