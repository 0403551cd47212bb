/*
 * Checks which texts count as Maidenhead locators and how many whole kilometres lie between two of
 * them. The direct function is held against figures worked out elsewhere; the object a run uses is
 * then held against both that function and fixed figures. Locators of different lengths can be
 * mixed, since each stands for the centre of its square.
 */
#include "conversion/locator/locator.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(IsLocatorTest, KnowsMaidenheadLocators) {
  // Valid texts are one to four pairs, in either case: letters A to R, digits, letters A to X,
  // digits. So SO91AB fails at its S, JO91AY at its Y, JO91ABCD at its last pair, and JO9 for its
  // odd length.
  const struct {
    const char *text;
    bool locator;
  } cases[] = {
      {"JO", true},         {"JO91", true},       {"JO91AB", true},    {"JO91AB12", true},
      {"jo91ab", true},     {"AA00AA00", true},   {"RR99XX99", true},  {"Jo91aB", true},
      {"", false},          {"J", false},         {"JO9", false},      {"JO91A", false},
      {"JO91AB1", false},   {"JO91AB123", false}, {"SO91AB", false},   {"JS91AB", false},
      {"JO91AY", false},    {"JO91YA", false},    {"JOA1AB", false},   {"JO9AAB", false},
      {"JO91A1", false},    {"JO91ABCD", false},  {"9O91AB", false},   {"JO91AB1A", false},
      {"JO 91", false},     {"\xC4O91AB", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsLocator(c.text), c.locator);
  }
}

TEST(LocatorDistanceKmTest, MatchesDistancesComputedIndependently) {
  // Great-circle distances between the squares' centres, worked out with the
  // haversine formula on a sphere of 6371 km (Python, double precision).
  const struct {
    // IO91WM to IO91WM00 is 3.33 km rather than 0, because the smaller square lies in a corner of
    // the larger one, away from its centre.
    const char *from, *to;
    double km;
  } cases[] = {
      {"JO91AB", "KO01AB", 139.76},   {"JN67UT", "JO65MJ", 844.47},
      {"IO91WM", "KP20LE", 1821.48},  {"JO91", "KO01", 138.44},
      {"JO", "KO", 1271.22},          {"AA00AA", "RR99XX", 20010.45},
      {"IO91WM", "IO91WM00", 3.33},   {"JO91AB", "JO91AB", 0},
      {"jo91ab", "ko01ab", 139.76},   {"JO91AB", "KO01AB99", 142.37},
      {"IO91WM00", "IO91WM99", 6.66}, {"JO91AB12", "KO01AB99", 144.44},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    const auto km = LocatorDistanceKm(c.from, c.to);
    EXPECT_LE(std::abs(static_cast<double>(km) - c.km), 1.0) << km;
    // 139.76 must give 139. The tolerance above would accept 140 as well, so this check settles
    // the direction of rounding.
    EXPECT_EQ(km, static_cast<std::int64_t>(c.km)) << "rounded down";
    EXPECT_EQ(LocatorDistanceKm(c.to, c.from), km);
  }
}

// What a run uses (against haversine figures as above, rounded down): its per-run tables for six-character locators and the
// centres of the others, eight characters on either side included.
TEST(LocatorDistancesTest, MatchLocatorDistanceKmForEveryKindOfLocator) {
  const struct {
    const char *own, *worked;
    std::int64_t km;
  } cases[] = {
      {"JO91AB", "KO01AB", 139},   {"JO91AB", "KO01AB99", 142}, {"IO91WM", "IO91WM00", 3},
      {"IO91WM00", "IO91WM", 3},   {"IO91WM00", "IO91WM99", 6}, {"JO91AB12", "KO01AB99", 144},
      {"JO91AB12", "KO01AB", 141}, {"JO91", "KO01AB", 87},       {"JO91AB", "JO91AB", 0},
      {"JO91AB", "KO01", 211},     {"AA00AA", "RR99XX", 20010},  {"RR99XX", "AA00AA", 20010},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.own) + "-" + c.worked);
    const LocatorDistances distances(c.own);
    EXPECT_EQ(distances.Km(c.worked), LocatorDistanceKm(c.own, c.worked));
    // The fixed figure is needed besides the comparison, which would still hold if both ways of
    // computing shared an error.
    EXPECT_EQ(distances.Km(c.worked), c.km);
  }
}

} // namespace
} // namespace velmora
