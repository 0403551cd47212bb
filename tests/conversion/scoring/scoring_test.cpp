// Points, flags and totals as contest programs score EDI logs; the expected
// kilometres come from the haversine formula on R = 6371.29 km, worked out
// apart from this code.
#include "conversion/scoring/dxcc.h"
#include "conversion/scoring/scoring.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ScoringTest, PointsByEachRule) {
  const struct {
    const char *name;
    ScoringRule rule;
    const char *locator;
    std::int64_t points;
  } cases[] = {
      {"km: the own subsquare", ScoringRule::Km, "JO62QM", 1},
      {"km: the next subsquare", ScoringRule::Km, "JO62QN", 5},
      {"km: a long path", ScoringRule::Km, "IO91WM", 930},
      {"km: the other side of the earth", ScoringRule::Km, "PF95AA", 15302},
      // 3001 on a sphere of 6371.0 km.
      {"km: where the radius's decimals count", ScoringRule::Km, "IM07MM", 3002},
      {"km: a 4-character locator is invalid", ScoringRule::Km, "JO62", 0},
      {"km: no locator", ScoringRule::Km, "", 0},
      {"mgm: the own large square", ScoringRule::Mgm, "JO62", 1},
      {"mgm: a 6-character locator counts as its large square", ScoringRule::Mgm, "JO73AA", 174},
      {"mgm: a long path", ScoringRule::Mgm, "IO91", 963},
      {"mgm: no locator", ScoringRule::Mgm, "", 0},
      {"squares: the own square", ScoringRule::Squares, "JO62", 2},
      {"squares: the first ring", ScoringRule::Squares, "JO73AA", 3},
      {"squares: columns across a field", ScoringRule::Squares, "KO02", 6},
      {"squares: rows across a field", ScoringRule::Squares, "JN58TD", 6},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QsoPoints(c.rule, "JO62QM", c.locator), c.points);
  }
}

TEST(ScoringTest, TheSameStationUnderPrefixesAndSuffixes) {
  for (const auto &[call, base] : std::vector<std::pair<std::string, std::string>>{
           {"S50AAA", "S50AAA"}, {"S50AAA/P", "S50AAA"}, {"DL/S50AAA", "S50AAA"},
           {"DL/S50AAA/P", "S50AAA"}, {"S50AAA/MM", "S50AAA"}, {"OE/DL1ABC/P", "DL1ABC"}}) {
    EXPECT_EQ(BaseCall(call), base) << call;
  }
}

// Flags go on the first scoring QSO of each square, entity and exchange,
// never on a duplicate; totals count what scores.
TEST(ScoringTest, FlagsAndTotalsOfALog) {
  std::vector<ScoredQso> qsos = {
      {"S50AAA", "JN75OU", "", 499},
      {"S50AAA/P", "JN75OU", "", 499},   // the same station: D
      {"DL1ABC", "JO62QN", "AB", 230},   // the own large square, a new exchange
      {"DL2ABC", "JO62", "AB", 230},     // 4 characters: no points, no flags
      {"DL/S50AAA", "JO50AA", "", 230},  // D again, though elsewhere
      {"OK1ABC", "JO60AA", "CD", 0},     // an unknown entity: no DXCC flag
      {"DL3ABC", "JO62AA", "AB", 230},   // the square and exchange worked already
  };
  const LogScore score = ScoreLog(qsos, "JO62QM", ScoringRule::Km, 2);
  const auto flags = [](const ScoredQso &q) {
    return std::string(q.NewExchange ? "E" : "-") + (q.NewWwl ? "W" : "-") +
           (q.NewDxcc ? "X" : "-") + (q.Duplicate ? "D" : "-");
  };
  const std::vector<std::string> expected = {"-WX-", "---D", "EWX-", "----", "---D", "EW--", "----"};
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    SCOPED_TRACE(qsos[i].Call);
    EXPECT_EQ(flags(qsos[i]), expected[i]);
    if (qsos[i].Duplicate || qsos[i].Locator.size() != 6)
      EXPECT_EQ(qsos[i].Points, 0);
    else
      EXPECT_EQ(qsos[i].Points % 2, 0) << "times the band multiplier";
  }
  EXPECT_EQ(qsos[2].Points, 10);
  EXPECT_EQ(score.Qsos, 4);
  EXPECT_EQ(score.Points, qsos[0].Points + qsos[2].Points + qsos[5].Points + qsos[6].Points);
  EXPECT_EQ(score.Squares, 3);
  EXPECT_EQ(score.Exchanges, 2);
  EXPECT_EQ(score.Dxccs, 2);
  EXPECT_EQ(score.UnknownDxcc, 1);
  EXPECT_EQ(score.FourCharacterLocators, 1);
  EXPECT_EQ(score.Total, score.Points);
  EXPECT_EQ(score.BestIndex, 0) << "S50AAA in JN75 is the farthest";

  // Squares: the total is the points times the squares; 4 characters score.
  const LogScore squares = ScoreLog(qsos, "JO62QM", ScoringRule::Squares, 1);
  EXPECT_EQ(squares.Qsos, 5);
  EXPECT_EQ(squares.Total, squares.Points * squares.Squares);
}

TEST(DxccTest, EntitiesByTheCountryFile) {
  const struct {
    const char *call;
    int entity;
  } cases[] = {
      {"DL1ABC", 230},     // Fed. Rep. of Germany
      {"S50AAA", 499},     // Slovenia
      {"S50AAA/P", 499},   // a suffix says nothing of the entity
      {"DL/S50AAA", 230},  // operating from Germany
      {"G4ABC", 223},      // England
      {"GM4ABC", 279},     // Scotland, the longer prefix
      {"OK1ABC", 503},     // Czech Republic
      {"QX1ABC", 0},       // no such prefix
  };
  for (const auto &c : cases)
    EXPECT_EQ(DxccOf(c.call), c.entity) << c.call;
  EXPECT_EQ(DxccTableVersion().size(), 8u);
}

} // namespace
} // namespace velmora
