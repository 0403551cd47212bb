#ifndef VELMORA_CONVERSION_CONTESTS_CONTESTS_H
#define VELMORA_CONVERSION_CONTESTS_CONTESTS_H

// The contests the field uses most, as data: when each runs (a rule that
// gives any year's dates), its bands, its scoring rule and multipliers, its
// sections, the CONTEST_IDs logbooks write for it, and where its rules are
// published. A contest is added in contests.cpp's table alone.

#include "conversion/scoring/scoring.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// A band's multiplier in a contest that has them.
struct BandTimes {
  const char *band; ///< its EDI name
  int times;
};

struct Contest {
  const char *id;   ///< "iaru-r1-vhf"
  const char *name; ///< as robots expect it in TName
  int month;        ///< 1 to 12; 0: every month
  int weekday;      ///< 0 Sunday to 6 Saturday
  int nth;          ///< the nth such weekday of the month
  int start;        ///< minutes after midnight, UTC (or Norwegian time where local)
  int minutes;      ///< how long it runs; its end is exclusive
  bool norwegianTime = false; ///< start is in Europe/Oslo time, summer time included
  ScoringRule rule = ScoringRule::Km;
  std::span<const char *const> bands = {};      ///< EDI names; empty: any from 144 MHz up
  std::span<const char *const> sections = {};
  std::span<const char *const> contestIds = {}; ///< as logbooks write them, in capitals
  std::span<const BandTimes> multipliers = {};  ///< a band not listed: 1
  int squareBonus = 0;                          ///< points for each new large square
  const char *source = "";                      ///< the rules it was taken from
  /// When logs are due: the first deadlineWeekday at least deadlineAfter
  /// days after the contest's last day, 23:59 UTC; -1: not known.
  int deadlineWeekday = -1, deadlineAfter = 0;
  const char *late = ""; ///< what a late log becomes
};

/// Every contest, in the order they are listed.
std::span<const Contest> Contests();
/// The contest of that id; nullptr for none.
const Contest *FindContest(std::string_view id);

/// One running of a contest: from (inclusive) to (exclusive), UTC minutes since 1970.
struct ContestPeriod {
  std::int64_t from = 0, to = 0;
};
/// The contest's periods in a year, in order: one, or one a month.
std::vector<ContestPeriod> PeriodsIn(const Contest &contest, int year);
/// The period that holds the minute, or the latest that begins before it
/// in its year or the year before; nothing when none does.
std::optional<ContestPeriod> PeriodAround(const Contest &contest, std::int64_t minute);
/// "IARU Region 1 VHF 2026": the contest a span of activity (UTC minutes,
/// its bands by their EDI names) is, by its dates and a band of the
/// contest; empty for none. A CONTEST_ID alone names none: logbooks give
/// one to a test or a local event on other days.
std::string ContestNamed(std::int64_t first, std::int64_t last, const std::vector<std::string> &bands);
/// The contest itself; nullptr for none.
const Contest *ContestAt(std::int64_t first, std::int64_t last, const std::vector<std::string> &bands);

/// The last minute (UTC) a log of the period is due; nothing where the
/// contest's deadline is not known.
std::optional<std::int64_t> DeadlineOf(const Contest &contest, const ContestPeriod &period);

/// The band multiplier of a band (its EDI name) in the contest.
int BandMultiplierOf(const Contest &contest, std::string_view band);

} // namespace velmora

#endif
