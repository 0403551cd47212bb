// What a typed header value must look like, as the forms and --set check it.
#include "conversion/edi/header_checks.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each row pairs a check with a value as typed, so one check meets both values it takes and values
// it refuses; lower case, a decimal comma and a trailing W all pass.
TEST(HeaderChecksTest, ValuesAsContestersTypeThem) {
  const struct {
    ValueCheck check;
    const char *value;
    bool passes;
  } cases[] = {
      {ValueCheck::Call, "QX1ABC", true},     {ValueCheck::Call, "qx1abc/p", true},
      {ValueCheck::Call, "QXABC", false},     {ValueCheck::Call, "QX1ABCDEFGHIJKL", false},
      {ValueCheck::Locator, "jo62qm", true},  {ValueCheck::Locator, "JO62", false},
      {ValueCheck::Locator, "JZ62QM", false}, {ValueCheck::Watts, "0,5", true},
      {ValueCheck::Watts, "100 W", true},     {ValueCheck::Watts, "lots", false},
      {ValueCheck::Email, "a@b.org", true},   {ValueCheck::Email, "a@b", false},
      {ValueCheck::Metres, "-3.5", true},     {ValueCheck::Metres, "12 m", false},
      {ValueCheck::Day, "2024-02-29", true},  {ValueCheck::Day, "2026-02-29", false},
      {ValueCheck::Day, "2026-13-01", false}, {ValueCheck::Day, "20260601", false},
      {ValueCheck::Phone, "+49 30 1234567", true}, {ValueCheck::Phone, "call me", false},
      {ValueCheck::Call, "", true}, // empty: nothing to check
  };
  // ValueProblem gives something that tests false when it has no complaint, so the negation turns
  // it into "passes".
  for (const auto &c : cases)
    EXPECT_EQ(!ValueProblem(c.check, c.value), c.passes) << c.value;
  // The wording is compared whole, so a change to this message has to be made here too.
  EXPECT_EQ(ValueProblem(ValueCheck::Locator, "JO6"), "A 6-character locator, such as JO62QM.");
}

// Testing the last day and the one after it pins each month's length from both sides. The February
// rows cover the century rule: 2000 divides by 400 and has 29 days, while 1900 and 2100 have 28.
TEST(HeaderChecksTest, EveryMonthEndsOnItsLastDay) {
  const struct {
    int year, month, last;
  } cases[] = {
      {2026, 1, 31}, {2026, 2, 28}, {2026, 3, 31},  {2026, 4, 30},  {2026, 5, 31},  {2026, 6, 30},
      {2026, 7, 31}, {2026, 8, 31}, {2026, 9, 30},  {2026, 10, 31}, {2026, 11, 30}, {2026, 12, 31},
      {2024, 2, 29}, {2000, 2, 29}, {1900, 2, 28}, {2100, 2, 28},
  };
  for (const auto &c : cases) {
    // The expectations below print no values of their own, so the trace names the year and month
    // that failed.
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    EXPECT_TRUE(IsCalendarDay(c.year, c.month, c.last));
    EXPECT_FALSE(IsCalendarDay(c.year, c.month, c.last + 1));
  }
  // The table only tries the upper end of real months; these are the bounds it leaves out.
  EXPECT_FALSE(IsCalendarDay(2026, 1, 0));
  EXPECT_FALSE(IsCalendarDay(2026, 13, 1));
  EXPECT_FALSE(IsCalendarDay(2026, 0, 1));
}

// Here the key decides what the value must be. TDate takes two real days, the second not before
// the first: 20261399;20261400 is in order but has no month 13.
TEST(HeaderChecksTest, SettingsOfKeys) {
  const struct {
    const char *key, *value;
    bool passes;
  } cases[] = {
      {"pwwlo", "JO62QM", true},          {"PWWLo", "JO6", false},
      {"PCall", "QY2XYZ/P", true},        {"RCall", "Q", false},
      {"TDate", "20260606;20260607", true}, {"TDate", "20260607;20260606", false},
      {"TDate", "20261399;20261400", false}, {"TDate", "20260606", false},
      {"TDate", "20260606;20260606", true}, // a one-day contest
      {"SAntH", "12;480", true},          {"SAntH", "12", true},
      {"SAntH", "high;480", false},       {"PSect", "anything at all", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(!SettingProblem(c.key, c.value), c.passes) << c.key << "=" << c.value;
}

} // namespace
} // namespace velmora
