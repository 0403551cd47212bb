// A QSO that did not go over the air from station to station adds no
// points: the internet, the digital-voice modes repeaters carry, and from
// 144 MHz up what is farther than any contact without the moon.
#include "conversion/to_edi/over_the_air.h"
#include "tests/conversion/to_edi/edi_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::ReadFile;
using test::TempDir;
using namespace test::edi;

// CarriedBy weighs three fields, and an empty kind means that nothing is held against the QSO. A
// PROP_MODE that names a radio path wins over the mode: DMR alone gives "DMR", DMR with TR gives
// "". An internet PROP_MODE wins too, so INTERNET with DMR gives "internet".
TEST(OverTheAirTest, WhatCarriedAQso) {
  // DIGITALVOICE is judged by its submode: DSTAR and C4FM are kinds of their own, FREEDV is none.
  // FUSION counts without a submode.
  const struct {
    const char *propagation, *mode, *submode, *kind;
  } cases[] = {
      {"", "DMR", "", "DMR"},          {"", "DIGITALVOICE", "DSTAR", "D-STAR"},
      {"", "DIGITALVOICE", "C4FM", "C4FM"}, {"", "FUSION", "", "FUSION"},
      {"TR", "DMR", "", ""},           {"ES", "DIGITALVOICE", "C4FM", ""},
      {"", "DIGITALVOICE", "FREEDV", ""}, {"ECH", "FM", "", "EchoLink"},
      {"IRL", "FM", "", "IRLP"},       {"INTERNET", "DMR", "", "internet"},
      {"", "FM", "", ""},              {"RPT", "SSB", "", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CarriedBy(c.propagation, c.mode, c.submode), c.kind) << c.propagation << " " << c.mode;
  // Digits are grouped in threes from the right: 931 gets no comma, 1000000 gets two.
  EXPECT_EQ(Thousands(10931), "10,931");
  EXPECT_EQ(Thousands(931), "931");
  EXPECT_EQ(Thousands(1000000), "1,000,000");
}

TEST(OverTheAirTest, OnlyWhatWentStationToStationIsScored) {
  // The distance limit depends on the band. FN20, 6,459 km away, makes a line on 2 m but is left
  // out on 23 cm, where 5,219 km still passes; on 6 m even the 10,266 km to GG66 stay.
  const struct {
    const char *name;
    Fields record;
    bool withEme;
    std::string note; // as velmora-cli says it; empty: the QSO makes a line
  } cases[] = {
      {"DMR through a reflector", {{"BAND", "70cm"}, {"MODE", "DMR"}}, false,
       "1 DMR QSO left out: repeaters and reflectors carry the mode, and contacts via repeaters do not count"},
      {"D-STAR as a submode", {{"MODE", "DIGITALVOICE"}, {"SUBMODE", "DSTAR"}}, false, "1 D-STAR QSO left out"},
      {"C4FM simplex over a tropo path", {{"MODE", "C4FM"}, {"PROP_MODE", "TR"}}, false, ""},
      {"EchoLink", {{"MODE", "FM"}, {"PROP_MODE", "ECH"}}, false, "1 EchoLink QSO left out: not over the air"},
      {"the internet", {{"MODE", "FM"}, {"PROP_MODE", "INTERNET"}}, false, "1 QSO via the internet left out"},
      {"10,266 km on 70 cm", {{"BAND", "70cm"}, {"GRIDSQUARE", "GG66"}}, false,
       "record 1: 10,266 km on 432 MHz: farther than any contact on the band without the moon or a satellite, "
       "left out as EME (--with-eme keeps them)"},
      {"... kept with the EME QSOs", {{"BAND", "70cm"}, {"GRIDSQUARE", "GG66"}}, true, ""},
      {"TEP on 2 m", {{"GRIDSQUARE", "FN20"}}, false, ""},
      {"9,310 km on 2 m", {{"GRIDSQUARE", "DM13"}}, false, "record 1: 9,309 km on 144 MHz"},
      {"6,460 km on 23 cm", {{"BAND", "23cm"}, {"GRIDSQUARE", "FN20"}}, false, "6,459 km on 1,3 GHz"},
      {"5,219 km on 23 cm", {{"BAND", "23cm"}, {"GRIDSQUARE", "HK76"}}, false, ""},
      {"anything on 6 m", {{"BAND", "6m"}, {"GRIDSQUARE", "GG66"}}, false, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Fields fields = c.record;
    // emplace fills in only what the case leaves open, so a case may bring its own value.
    fields.emplace("CALL", "QX1ABC");
    fields.emplace("TIME_ON", "1400");
    // A plain QSO on the same band keeps the log from being empty: without it, a case that is left
    // out would have the whole run refused and there would be no file to count lines in.
    const std::string other = Record({{"CALL", "QX2ABC"}, {"TIME_ON", "1401"}, {"BAND", fields.contains("BAND") ? fields["BAND"] : "2m"}});
    EdiRunOptions options = Options(dir.Write("log.adi", Adif({Record(fields), other})));
    options.WithEme = c.withEme;
    const EdiRunResult result = RunEdiConversion(options);
    ASSERT_EQ(result.What, EdiRunResult::Outcome::Written) << CliRefusal(result);
    // The plain QSO makes one line in each case; the second line is there only when the case's own
    // QSO is kept.
    EXPECT_EQ(QsoLines(ReadFile(result.Logs[0].Path)).size(), c.note.empty() ? 2u : 1u);
    if (!c.note.empty()) {
      // The expected text may be just a part of the note, as "6,459 km on 1,3 GHz" is.
      EXPECT_TRUE(HasNote(result, c.note)) << ::testing::PrintToString(CliNotes(result));
    }
  }
}

// A logbook's only 70 cm QSO, in DMR half the world away, is no contest.
TEST(OverTheAirTest, ALogOfNothingButSuchQsosIsRefusedWithItsReasons) {
  TempDir dir;
  // One QSO for each reason. The first is both DMR and too far, yet it is counted once, as DMR:
  // the mode is judged before the distance.
  EdiRunOptions options = Options(dir.Write(
      "log.adi", Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1400"}, {"BAND", "70cm"}, {"MODE", "DMR"},
                               {"GRIDSQUARE", "GG66"}}),
                       Record({{"CALL", "QX2ABC"}, {"TIME_ON", "1410"}, {"BAND", "70cm"}, {"GRIDSQUARE", "GG66"}}),
                       Record({{"CALL", "QX3ABC"}, {"TIME_ON", "1420"}, {"PROP_MODE", "IRL"}})})));
  // Asking for the most recent period does not help here, as none of the three QSOs makes a line.
  options.Latest = true;
  const EdiRunResult result = RunEdiConversion(options);
  EXPECT_EQ(result.What, EdiRunResult::Outcome::Refused);
  EXPECT_EQ(CliRefusal(result), "\"" + options.SourceFile +
                                    "\" holds no QSO from 50 MHz up that makes a line: 1 QSO farther than any terrestrial contact (--with-eme keeps them), "
                                    "1 DMR QSO (repeaters and reflectors), 1 IRLP QSO (the internet).");
}

} // namespace
} // namespace velmora
