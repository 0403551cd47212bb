#include "conversion/contests/six_hours.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Minutes from the first QSO, 14:00 as 0; which of them count.
std::vector<bool> Counted(const std::vector<std::int64_t> &minutes) {
  SixHours six;
  std::vector<bool> counts;
  for (const std::int64_t minute : minutes)
    counts.push_back(six.Counts(minute));
  return counts;
}

TEST(SixHours, OnlyTheQsosOfTheSixHoursCount) {
  const struct {
    const char *name;
    std::vector<std::int64_t> minutes;
    std::vector<bool> counts;
  } rows[] = {
      {"one period, within the six hours", {0, 100, 300, 359}, {true, true, true, true}},
      {"one period, past them: the six hours end before 20:00",
       {0, 100, 200, 300, 359, 360, 400},
       {true, true, true, true, true, false, false}},
      // The first period holds 14:00 to 15:59, 120 minutes; the second, from
      // 21:00, what is left: 240 minutes, to 01:00 exclusive.
      {"two periods", {0, 119, 420, 659, 660}, {true, true, true, true, false}},
      // A gap of exactly 2 hours marks the pause, but no second period: the
      // six hours run on from 14:00.
      {"a pause of exactly 2 hours", {0, 100, 220, 300, 359, 360}, {true, true, true, true, true, false}},
      // 101 minutes used, 259 left from 17:41.
      {"a pause of 2 hours and a minute", {0, 100, 221, 479, 480}, {true, true, true, true, false}},
      {"a third period does not count", {0, 59, 300, 400, 700, 701}, {true, true, true, true, false, false}},
      {"the six hours used before the pause",
       {0, 100, 200, 300, 359, 500, 501},
       {true, true, true, true, true, false, false}},
      {"gaps under 2 hours are no pause", {0, 119, 238, 357, 359, 400}, {true, true, true, true, true, false}},
  };
  for (const auto &row : rows)
    EXPECT_EQ(Counted(row.minutes), row.counts) << row.name;
}

TEST(SixHours, TheSectionIsReadAsRobotsWriteIt) {
  for (const char *section : {"6 HOURS", "6H", "so 6h", "Single-6H", "6 hours multi"})
    EXPECT_TRUE(IsSixHourSection(section)) << section;
  for (const char *section : {"SINGLE", "MULTI", "SO", "", "H6"})
    EXPECT_FALSE(IsSixHourSection(section)) << section;
}

} // namespace
} // namespace velmora
