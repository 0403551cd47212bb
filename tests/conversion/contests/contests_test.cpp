// The contests' dates, written from the calendar (not computed by the code
// under test), and the local-time window that moves with summer time.
#include "conversion/contests/contests.h"

#include "conversion/to_edi/qso_selection.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

std::string Text(const ContestPeriod &period) { return MinuteText(period.from) + " to " + MinuteText(period.to); }

TEST(Contests, TheYearlyOnesRunOnTheirWeekend) {
  const struct {
    const char *id;
    int year;
    const char *period;
  } rows[] = {
      {"iaru-r1-vhf", 2024, "2024-09-07 14:00 to 2024-09-08 14:00"},
      {"iaru-r1-vhf", 2026, "2026-09-05 14:00 to 2026-09-06 14:00"},
      {"iaru-r1-vhf", 2029, "2029-09-01 14:00 to 2029-09-02 14:00"}, // a month that begins on a Saturday
      {"iaru-r1-vhf", 2030, "2030-09-07 14:00 to 2030-09-08 14:00"}, // ... and on a Sunday
      {"iaru-r1-uhf", 2025, "2025-10-04 14:00 to 2025-10-05 14:00"},
      {"iaru-r1-uhf", 2028, "2028-10-07 14:00 to 2028-10-08 14:00"},
      {"iaru-r1-50-70", 2024, "2024-06-15 14:00 to 2024-06-16 14:00"},
      {"iaru-r1-50-70", 2027, "2027-06-19 14:00 to 2027-06-20 14:00"},
      {"yu-march", 2026, "2026-03-07 14:00 to 2026-03-08 14:00"},
      {"yu-march", 2025, "2025-03-01 14:00 to 2025-03-02 14:00"},
      {"yu-march", 2022, "2022-03-05 14:00 to 2022-03-06 14:00"}, // as the 2022 text gives it
      {"yu-march", 2020, "2020-03-07 14:00 to 2020-03-08 14:00"}, // and the 2020 one
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.id + std::string(" ") + std::to_string(row.year));
    const auto periods = PeriodsIn(*FindContest(row.id), row.year);
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(Text(periods[0]), row.period);
  }
}

// Logs are due by a weekday after the contest, 23:59 UTC, where it is known.
TEST(Contests, Deadlines) {
  const struct {
    const char *id;
    int year;
    std::size_t period; // of the year's
    const char *due;    // empty: not known
  } rows[] = {
      {"iaru-r1-vhf", 2026, 0, "2026-09-09 23:59"}, // the first Wednesday after the weekend
      {"iaru-r1-uhf", 2025, 0, "2025-10-08 23:59"},
      {"iaru-r1-50-70", 2027, 0, "2027-06-23 23:59"},
      {"nac-144", 2027, 0, "2027-01-13 23:59"}, // Tuesday the 5th: the Wednesday a week after
      {"nac-432", 2026, 11, "2026-12-16 23:59"},
      {"nac-50", 2026, 0, ""},
      {"vkv-pa", 2026, 0, ""},
  };
  for (const auto &row : rows) {
    const Contest &contest = *FindContest(row.id);
    const auto due = DeadlineOf(contest, PeriodsIn(contest, row.year).at(row.period));
    EXPECT_EQ(due ? MinuteText(*due) : "", row.due) << row.id;
  }
}

TEST(Contests, TheMonthlyOnesAndNorwegianTime) {
  const auto nac = PeriodsIn(*FindContest("nac-144"), 2026);
  ASSERT_EQ(nac.size(), 12u);
  EXPECT_EQ(Text(nac[0]), "2026-01-06 18:00 to 2026-01-06 22:00") << "winter: 19:00 Norwegian time is 18:00 UTC";
  EXPECT_EQ(Text(nac[2]), "2026-03-03 18:00 to 2026-03-03 22:00");
  EXPECT_EQ(Text(nac[3]), "2026-04-07 17:00 to 2026-04-07 21:00") << "summer time from 29 March";
  EXPECT_EQ(Text(nac[9]), "2026-10-06 17:00 to 2026-10-06 21:00");
  EXPECT_EQ(Text(nac[10]), "2026-11-03 18:00 to 2026-11-03 22:00") << "winter again from 25 October";
  EXPECT_EQ(Text(PeriodsIn(*FindContest("nac-50"), 2026)[5]), "2026-06-11 17:00 to 2026-06-11 21:00");
  const auto pa = PeriodsIn(*FindContest("vkv-pa"), 2026);
  ASSERT_EQ(pa.size(), 12u);
  EXPECT_EQ(Text(pa[0]), "2026-01-18 08:00 to 2026-01-18 11:00");
  EXPECT_EQ(Text(pa[5]), "2026-06-21 08:00 to 2026-06-21 11:00");
  EXPECT_EQ(Text(pa[11]), "2026-12-20 08:00 to 2026-12-20 11:00");
  EXPECT_EQ(BandMultiplierOf(*FindContest("nac-microwaves"), "10 GHz"), 5);
  EXPECT_EQ(BandMultiplierOf(*FindContest("nac-144"), "144 MHz"), 1);
  EXPECT_EQ(FindContest("iaru-vhf"), nullptr);
}

// A span of activity is named by the contest whose days and band it meets.
TEST(Contests, ASpanOfActivityIsNamed) {
  const auto at = [](const char *text) { return *ParseUtcMoment(text); };
  EXPECT_EQ(ContestNamed(at("2026-09-05T14:02"), at("2026-09-06T13:51"), {"144 MHz"}), "IARU Region 1 VHF 2026");
  EXPECT_EQ(ContestNamed(at("2026-09-05T10:00"), at("2026-09-05T13:59"), {"144 MHz"}), "") << "before its start";
  EXPECT_EQ(ContestNamed(at("2026-09-05T14:02"), at("2026-09-05T20:00"), {"432 MHz"}), "") << "not its band";
  EXPECT_EQ(ContestNamed(at("2026-10-03T15:00"), at("2026-10-03T16:00"), {"1,3 GHz"}), "IARU Region 1 UHF 2026");
  EXPECT_EQ(ContestNamed(at("2026-04-07T17:30"), at("2026-04-07T20:59"), {"144 MHz"}), "NAC 144 MHz 2026");
}

TEST(Contests, ThePeriodAroundAMoment) {
  const Contest &vhf = *FindContest("iaru-r1-vhf");
  const auto at = [](const char *text) { return *ParseUtcMoment(text); };
  EXPECT_EQ(Text(*PeriodAround(vhf, at("2026-09-06T10:00"))), "2026-09-05 14:00 to 2026-09-06 14:00");
  EXPECT_EQ(Text(*PeriodAround(vhf, at("2027-01-03T10:00"))), "2026-09-05 14:00 to 2026-09-06 14:00")
      << "the latest before it";
}

} // namespace
} // namespace velmora
