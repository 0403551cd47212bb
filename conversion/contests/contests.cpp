/*
 * Turns each contest's calendar rule into spans of UTC minutes since 1970 and finds the contest
 * that a span of activity belongs to. The table holds the rules; PeriodsIn works out their dates
 * for a year with the day-counting helpers, and ContestAt and PeriodAround search what it returns.
 * A period's end is exclusive throughout. ContestAt returns the first match, so the table's order
 * decides between contests that overlap on a band. The data is constant, so calls share no
 * changing state.
 */
#include "conversion/contests/contests.h"


#include <algorithm>
#include <array>
#include <string>

namespace velmora {
namespace {

// Numbered as WeekdayOf numbers them, from Sunday as 0.
constexpr int kSunday = 0, kTuesday = 2, kWednesday = 3, kThursday = 4, kSaturday = 6;

constexpr const char *kIaruSections[] = {"SINGLE", "MULTI", "6 HOURS"};
// Band names are compared as whole texts, decimal comma included, so one spelt otherwise in a list
// would never match.
constexpr const char *kIaru50Bands[] = {"50 MHz", "70 MHz"};
constexpr const char *kIaruVhfBands[] = {"144 MHz"};
constexpr const char *kIaruUhfBands[] = {"432 MHz", "1,3 GHz", "2,3 GHz", "3,4 GHz", "5,7 GHz", "10 GHz",
                                         "24 GHz",  "47 GHz",  "76 GHz",  "122 GHz", "134 GHz", "241 GHz"};
constexpr const char *kIaruVhfIds[] = {"IARU-R1-VHF", "IARU-VHF", "IARU R1 VHF", "REG1-VHF"};
constexpr const char *kIaruUhfIds[] = {"IARU-R1-UHF", "IARU-UHF", "IARU R1 UHF", "REG1-UHF"};
constexpr const char *kIaru50Ids[] = {"IARU-R1-50", "IARU-50", "IARU R1 50"};
constexpr const char *k144[] = {"144 MHz"};
constexpr const char *k432[] = {"432 MHz"};
constexpr const char *k1296[] = {"1,3 GHz"};
constexpr const char *k50[] = {"50 MHz"};
constexpr const char *k70[] = {"70 MHz"};
constexpr const char *kMicrowaves[] = {"2,3 GHz", "3,4 GHz", "5,7 GHz", "10 GHz", "24 GHz"};
constexpr const char *kNacSections[] = {"S", "E"};
constexpr BandTimes kNacMicrowaves[] = {{"2,3 GHz", 2}, {"3,4 GHz", 3}, {"5,7 GHz", 4}, {"10 GHz", 5}, {"24 GHz", 6}};
constexpr const char *kPaSections[] = {"SO", "MO", "SO DX", "MO DX"};
constexpr const char *kPaBands[] = {"144 MHz", "432 MHz", "1,3 GHz", "2,3 GHz", "3,4 GHz",
                                    "5,7 GHz", "10 GHz",  "24 GHz",  "47 GHz",  "76 GHz"};
constexpr const char *kYuBands[] = {"144 MHz", "432 MHz", "1,3 GHz", "2,3 GHz", "3,4 GHz", "5,7 GHz",
                                    "10 GHz",  "24 GHz",  "47 GHz",  "76 GHz",  "122 GHz"};
constexpr const char *kYuSections[] = {"MOA", "MOB", "MOC", "SOA", "SOB", "SOC", "VSA", "VSB", "VSC"};
// 144 MHz, 432 MHz and 1,3 GHz are not listed, so BandMultiplierOf gives them 1.
constexpr BandTimes kYuTimes[] = {{"2,3 GHz", 3}, {"3,4 GHz", 5},  {"5,7 GHz", 5},  {"10 GHz", 5},
                                  {"24 GHz", 5},  {"47 GHz", 5},   {"76 GHz", 5},   {"122 GHz", 5}};

constexpr const char kIaruSource[] =
    "IARU Region 1 VHF Managers' handbook, contest rules (the 2014 text: the 50 MHz contest the third Saturday "
    "of June, 145 MHz the first Saturday of September, UHF/microwaves the first Saturday of October, 14:00 UTC "
    "Saturday to 14:00 UTC Sunday, 1 point a km; the 6 HOURS section as the current text defines it); checked "
    "against the 2009 Norwegian and 2007 Hungarian invitations; the deadline as changed from 1 March 2024 (the "
    "first Wednesday after the contest weekend, 23:59 UTC; later logs are check logs), as PZK's notice quotes it";
constexpr const char kNacSource[] =
    "NRAU Nordic Activity Contest rules (nrau.net, 'Activity contests above 30 MHz'): 19:00 to 23:00 Norwegian "
    "time, 1 point a km and 500 for each new large square; the microwave multipliers as EDR's 2013 text gives "
    "them (SSA's rules for its open Tuesday give others); logs of the Tuesday tests due the Wednesday a week "
    "after, as SSA's text for its robot gives it";
constexpr const char kPaSource[] =
    "Czech Radio Club, VKV Provozni aktiv (the English text at ok2kkw.com): the third Sunday of every month, "
    "08:00 to 11:00 UTC, single and multi operator on each band from 144 MHz to 76 GHz, 2 points in the own "
    "large square and one more a ring, the sum times the large squares worked with the own one; the DX sections "
    "are not in that text; no deadline found";
constexpr const char kYuSource[] =
    "Radio club Nikola Tesla, Sombor: March open VHF/UHF/SHF (the 2020 and 2022 texts): the first full weekend "
    "of March, 14:00 UTC Saturday to 14:00 UTC Sunday, 1 point a km on 144, 432 and 1.3 GHz, 3 on 2.3 GHz, 5 "
    "higher; MO, SO and VS (outside Serbia) on A 144, B 432, C 1.3 GHz up; ranked with one QSO with Serbia at "
    "least; no deadline found in the stored texts";

// clang-format off
constexpr Contest kContests[] = {
    {"iaru-r1-50-70", "IARU Region 1 50/70 MHz", 6, kSaturday, 3, 14 * 60, 24 * 60, false, ScoringRule::Km,
     kIaru50Bands, kIaruSections, kIaru50Ids, {}, 0, kIaruSource, kWednesday, 1, "a check log"},
    {"iaru-r1-vhf", "IARU Region 1 VHF", 9, kSaturday, 1, 14 * 60, 24 * 60, false, ScoringRule::Km,
     kIaruVhfBands, kIaruSections, kIaruVhfIds, {}, 0, kIaruSource, kWednesday, 1, "a check log"},
    {"iaru-r1-uhf", "IARU Region 1 UHF", 10, kSaturday, 1, 14 * 60, 24 * 60, false, ScoringRule::Km,
     kIaruUhfBands, kIaruSections, kIaruUhfIds, {}, 0, kIaruSource, kWednesday, 1, "a check log"},
    {"nac-144", "NAC 144 MHz", 0, kTuesday, 1, 19 * 60, 4 * 60, true, ScoringRule::Km, k144, kNacSections, {}, {},
     500, kNacSource, kWednesday, 7, ""},
    {"nac-432", "NAC 432 MHz", 0, kTuesday, 2, 19 * 60, 4 * 60, true, ScoringRule::Km, k432, kNacSections, {}, {},
     500, kNacSource, kWednesday, 7, ""},
    {"nac-1296", "NAC 1296 MHz", 0, kTuesday, 3, 19 * 60, 4 * 60, true, ScoringRule::Km, k1296, {}, {}, {}, 500,
     kNacSource, kWednesday, 7, ""},
    {"nac-microwaves", "NAC Microwaves", 0, kTuesday, 4, 19 * 60, 4 * 60, true, ScoringRule::Km, kMicrowaves, {},
     {}, kNacMicrowaves, 500, kNacSource, kWednesday, 7, ""},
    // The Thursday tests' deadline is not in the texts found.
    {"nac-50", "NAC 50 MHz", 0, kThursday, 2, 19 * 60, 4 * 60, true, ScoringRule::Km, k50, {}, {}, {}, 500,
     kNacSource},
    {"nac-70", "NAC 70 MHz", 0, kThursday, 3, 19 * 60, 4 * 60, true, ScoringRule::Km, k70, {}, {}, {}, 500,
     kNacSource},
    {"vkv-pa", "Provozni aktiv", 0, kSunday, 3, 8 * 60, 3 * 60, false, ScoringRule::Squares, kPaBands, kPaSections,
     {}, {}, 0, kPaSource},
    {"yu-march", "YU March Contest", 3, kSaturday, 1, 14 * 60, 24 * 60, false, ScoringRule::Km, kYuBands,
     kYuSections, {}, kYuTimes, 0, kYuSource},
};
// clang-format on

// The days from 1970-01-01 to a day of the Gregorian calendar.
std::int64_t DaysSince1970(int year, int month, int day) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before.
  year -= month <= 2;
  // An era is 400 years, or 146097 days. The 399 makes the division round down for years below 0
  // too.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t ofEra = year - era * 400;
  // The days since 1 March: the month counts from March as 0, and the fraction yields the months'
  // lengths, so 1 April gives (153 + 2) / 5 = 31.
  const std::int64_t ofYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  // 719468 shifts day 0 to 1970-01-01. That date has year 1969, era 4, ofEra 369 and ofYear 306:
  // 584388 + 134685 + 92 - 3 + 306 - 719468 = 0.
  return era * 146097 + ofEra * 365 + ofEra / 4 - ofEra / 100 + ofYear - 719468;
}

// The month must be 1 to 12, as it indexes the table. February has 29 days in 2024 and 2000, but
// 28 in 1900.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The 11 is Thursday's 4 plus 7, which keeps the sum positive for days before 1970: day -1 gives
// (-1 + 11) % 7 = 3, a Wednesday.
int WeekdayOf(std::int64_t days) { return static_cast<int>(((days % 7) + 11) % 7); } // 1970-01-01 was a Thursday

// The day of the month of its nth weekday; 0 where the month has none.
int NthWeekday(int year, int month, int weekday, int nth) {
  const int first = WeekdayOf(DaysSince1970(year, month, 1));
  // The remainder is the days from the 1st to the first such weekday. September 2026 begins on a
  // Tuesday, so its first Saturday is 1 + (6 - 2 + 7) % 7 = 5; a fifth would be 33, past the
  // month's end, and gives 0.
  const int day = 1 + (weekday - first + 7) % 7 + (nth - 1) * 7;
  return day <= DaysIn(year, month) ? day : 0;
}

// Norway's offset from UTC at a UTC minute: summer time from the last
// Sunday of March to the last Sunday of October, each at 01:00 UTC.
int NorwegianOffset(int year, std::int64_t minute) {
  const auto lastSunday = [year](int month) {
    const int last = DaysIn(year, month);
    // Steps back from the month's last day by its weekday number: 31 March 2026 is a Tuesday, 2,
    // so the last Sunday is the 29th.
    return DaysSince1970(year, month, last - (WeekdayOf(DaysSince1970(year, month, last)) - kSunday + 7) % 7);
  };
  // Both changes are worked out for the year given, so the minute must lie in that year.
  const std::int64_t summer = lastSunday(3) * 1440 + 60, winter = lastSunday(10) * 1440 + 60;
  return minute >= summer && minute < winter ? 120 : 60;
}

// The year of a UTC minute.
int YearOf(std::int64_t minute) {
  // Years taken as 366 days long can only guess too early, and the loop steps up from there. For
  // the start of 2026, day 20454, the guess is 1970 + 55 = 2025, and one step gives 2026. The
  // minute is taken to be in 1970 or later.
  int year = 1970 + static_cast<int>(minute / (1440 * 366));
  while (DaysSince1970(year + 1, 1, 1) * 1440 <= minute)
    ++year;
  return year;
}

} // namespace

std::string ContestNamed(std::int64_t first, std::int64_t last, const std::vector<std::string> &bands) {
  const Contest *contest = ContestAt(first, last, bands);
  // The year is that of the activity's first minute.
  return contest ? std::string(contest->name) + " " + std::to_string(YearOf(first)) : std::string();
}

const Contest *ContestAt(std::int64_t first, std::int64_t last, const std::vector<std::string> &bands) {
  // Only periods of the year in which the activity begins are looked at.
  const int year = YearOf(first);
  for (const Contest &contest : kContests) {
    const bool banded = contest.bands.empty()
                            ? std::any_of(bands.begin(), bands.end(), [](const std::string &band) {
                                return band != "50 MHz" && band != "70 MHz";
                              })
                            : std::any_of(bands.begin(), bands.end(), [&contest](const std::string &band) {
                                return std::find(contest.bands.begin(), contest.bands.end(), band) !=
                                       contest.bands.end();
                              });
    if (!banded)
      continue;
    for (const ContestPeriod &period : PeriodsIn(contest, year)) {
      // last is a minute with activity, while period.to is already outside. A period to 14:00
      // matches activity that begins at 13:59, not at 14:00; activity that ends in the period's
      // first minute matches.
      if (first < period.to && last >= period.from)
        return &contest;
    }
  }
  return nullptr;
}

std::span<const Contest> Contests() { return kContests; }

// The id must match exactly, capitals included. The pointer is into the constant table, so it
// stays valid and the caller must not free it.
const Contest *FindContest(std::string_view id) {
  const auto found = std::find_if(std::begin(kContests), std::end(kContests),
                                  [id](const Contest &contest) { return id == contest.id; });
  return found == std::end(kContests) ? nullptr : &*found;
}

// Month 0 passes for all twelve months, so a monthly contest gets its periods in the order of the
// calendar. A month without the nth weekday is left out.
std::vector<ContestPeriod> PeriodsIn(const Contest &contest, int year) {
  std::vector<ContestPeriod> periods;
  for (int month = 1; month <= 12; ++month) {
    if (contest.month != 0 && contest.month != month)
      continue;
    const int day = NthWeekday(year, month, contest.weekday, contest.nth);
    if (day == 0)
      continue;
    std::int64_t from = DaysSince1970(year, month, day) * 1440 + contest.start;
    if (contest.norwegianTime) // the local start, in UTC by that day's offset
      from -= NorwegianOffset(year, from - 60);
    periods.push_back({from, from + contest.minutes});
  }
  return periods;
}

std::optional<ContestPeriod> PeriodAround(const Contest &contest, std::int64_t minute) {
  const int year = YearOf(minute);
  std::optional<ContestPeriod> best;
  // The year before is needed for a minute ahead of its own year's first period: for the IARU VHF
  // contest, February 2026 gives September 2025.
  for (int y : {year - 1, year}) {
    for (const ContestPeriod &period : PeriodsIn(contest, y)) {
      // Periods come in rising order, so the last one kept is the latest. Its end is not tested,
      // so the minute may lie after it.
      if (period.from <= minute)
        best = period;
    }
  }
  return best;
}

std::optional<std::int64_t> DeadlineOf(const Contest &contest, const ContestPeriod &period) {
  if (contest.deadlineWeekday < 0)
    return std::nullopt;
  // The end is exclusive, so one minute less gives the last day, even for a contest that ends at
  // midnight.
  std::int64_t day = (period.to - 1) / 1440 + contest.deadlineAfter;
  // Takes six steps at most, given a weekday from 0 to 6; with another value it would not end. The
  // IARU VHF contest ending on Sunday 6 September 2026 starts from Monday the 7th and is due on
  // Wednesday the 9th. The NAC test of Tuesday 1 September starts from the 8th and is due on the
  // 9th too.
  while (WeekdayOf(day) != contest.deadlineWeekday)
    ++day;
  return day * 1440 + 23 * 60 + 59;
}

// The name must match exactly; in the YU contest "10 GHz" gives 5, and a contest with no list
// gives 1 for every band.
int BandMultiplierOf(const Contest &contest, std::string_view band) {
  for (const BandTimes &each : contest.multipliers) {
    if (band == each.band)
      return each.times;
  }
  return 1;
}

} // namespace velmora
