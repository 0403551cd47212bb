// What a front end shows of an ADIF log before a contest is chosen: its
// bands with their first and last QSO, its periods, what is left out and
// what the log gives for the header.
#include "conversion/to_edi/log_summary.h"
#include "tests/conversion/to_edi/edi_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::TempDir;
using namespace test::edi;

TEST(LogSummaryTest, EachBandLowestFirstWithItsFirstAndLastQso) {
  TempDir dir;
  const std::string log = dir.Write(
      "log.adi",
      Adif({Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1430"}, {"CONTEST_ID", "IARU-R1-VHF"}}),
            Record({{"CALL", "QX1BBB"}, {"TIME_ON", "1400"}, {"BAND", "70cm"}}),
            Record({{"CALL", "QX1CCC"}, {"TIME_ON", "1512"}}),
            Record({{"CALL", "QX1DDD"}, {"TIME_ON", "1401"}}),
            Record({{"CALL", "QX1EEE"}, {"TIME_ON", "1402"}, {"BAND", "6m"}, {"SAT_NAME", "SO-50"}}),
            Record({{"CALL", "QX1FFF"}, {"TIME_ON", "1403"}, {"BAND", "20m"}})}));
  const AdifLogSummary summary = SummarizeAdifLog(ReadSelection(log, {}));
  EXPECT_TRUE(summary.Adif);
  EXPECT_EQ(summary.OnVhf, 5) << "the satellite QSO too, not 20 m";
  ASSERT_EQ(summary.Bands.size(), 2u);
  const BandSummary &two = summary.Bands[0];
  EXPECT_EQ(two.Band, "144 MHz");
  EXPECT_EQ(two.Qsos, 3);
  EXPECT_EQ(MinuteText(two.First), "2026-06-06 14:01");
  EXPECT_EQ(MinuteText(two.Last), "2026-06-06 15:12");
  EXPECT_EQ(two.ContestIds, std::set<std::string>{"IARU-R1-VHF"});
  EXPECT_EQ(summary.Bands[1].Band, "432 MHz");
  EXPECT_EQ(MinuteText(summary.Bands[1].Last), "2026-06-06 14:00");
  EXPECT_EQ(summary.Periods.size(), 1u);
  EXPECT_EQ(summary.LeftOut, std::vector<EdiNote>{{"1 satellite QSO"}});
  const std::vector<std::pair<std::string, std::string>> own = {
      {"PCall", "QY2XYZ"}, {"PWWLo", "JO62QM"}, {"TName", "IARU-R1-VHF"}};
  EXPECT_EQ(summary.Hints, own);
}

} // namespace
} // namespace velmora
