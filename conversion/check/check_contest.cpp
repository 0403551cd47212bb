/*
 * Fills the check options from a contest's table entry, leaving alone whatever the caller marks as
 * given. The log's header is read at most once, and just when the period or the multiplier must
 * come from it.
 */
#include "conversion/check/check_contest.h"

#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/to_edi/qso_selection.h"

namespace velmora {
namespace {

std::optional<ContestPeriod> OfYear(const Contest &contest, int year) {
  const auto periods = PeriodsIn(contest, year);
  return periods.empty() ? std::nullopt : std::optional<ContestPeriod>(periods.back());
}

} // namespace

void ApplyContestToCheck(const Contest &contest, std::optional<int> year, const std::string &file, bool scoringGiven,
                         bool periodGiven, bool multiplierGiven, CheckOptions &options) {
  options.ContestPreset = contest.id;
  const bool readsTheLog = (!periodGiven && !year) || (!multiplierGiven && !contest.multipliers.empty());
  const EdiHeader header = readsTheLog ? ReadEdiHeaderTemplate(file) : EdiHeader{};
  if (!periodGiven) {
    std::optional<ContestPeriod> period;
    if (year) {
      period = OfYear(contest, *year);
    } else {
      // Only the first day counts: "20260606;20260607" becomes "2026-06-06T23:59". A TDate shorter
      // than eight characters leaves From and To as they were.
      const std::string days = header["TDate"];
      if (days.size() >= 8)
        period = PeriodAround(contest, ParseUtcMoment(days.substr(0, 4) + "-" + days.substr(4, 2) + "-" +
                                                      days.substr(6, 2) + "T23:59")
                                           .value_or(0));
    }
    if (period) {
      options.From = period->from;
      options.To = period->to;
    }
  }
  if (!scoringGiven) {
    options.Rule = contest.rule;
    options.RuleGiven = true;
  }
  // This test repeats the second half of readsTheLog, so the header has been read whenever PBand
  // is needed here.
  if (!multiplierGiven && !contest.multipliers.empty())
    options.BandMultiplier = BandMultiplierOf(contest, CanonicalEdiBand(header["PBand"]));
}

} // namespace velmora
