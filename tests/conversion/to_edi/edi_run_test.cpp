// The way back: which QSOs make the contest's EDI logs, their header, their
// lines and their files, on real files.
#include "conversion/to_edi/edi_run.h"

#include "conversion/run/conversion_run.h"
#include "tests/conversion/to_edi/edi_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

using test::ReadFile;
using test::TempDir;
using namespace test::edi;

// Which QSOs a selection keeps, and what it says of the rest.
TEST(EdiRunTest, SelectsTheContestsQsos) {
  // emplace leaves a key that is already there, so a case may give its own TIME_ON or CALL, even
  // an empty or a bad one. The call follows from the time: at("1400") is QX1400, so two records at
  // one time are also with one station, which is what the repeated-record case needs.
  const auto at = [](const char *time, Fields more = {}) {
    more.emplace("TIME_ON", time);
    more.emplace("CALL", std::string("QX") + time);
    // Record fills in the station's fields by the same rule and leaves out empty values. {"BAND",
    // ""} thus gives a record with no BAND at all, where a missing key would bring back the
    // fixture's 2m.
    return Record(more);
  };
  // Gives an optional, which goes into from and to as it is; a case's {} there leaves that end of
  // the period open.
  const auto moment = [](const char *text) { return ParseUtcMoment(text); };
  const struct {
    const char *name;
    std::vector<std::string> records;
    // Minutes in UTC, from inclusive and to exclusive: of 1359, 1400, 1559 and 1600 the period
    // 14:00 to 16:00 keeps 1400 and 1559.
    std::optional<std::int64_t> from, to;
    bool withEme;
    // QSO lines expected in the one log written, so each case needs at least one 2m QSO that is
    // kept.
    std::size_t lines;
    // Parts of notes that must appear. A note beyond these does not fail the case, so an empty
    // list checks nothing about notes.
    std::vector<std::string> notes;
  } cases[] = {
      {"satellite, repeater, cross-band and EME left out",
       {at("1400"), at("1401", {{"PROP_MODE", "SAT"}}), at("1402", {{"PROP_MODE", "RPT"}}),
        at("1403", {{"BAND_RX", "70cm"}}), at("1404", {{"PROP_MODE", "EME"}}),
        at("1405", {{"BAND_RX", "2M"}})},
       {}, {}, false, 2,
       {"1 QSO via satellite left out", "1 QSO via a repeater left out",
        "1 QSO cross-band left out", "1 QSO via EME left out (--with-eme keeps them)"}},
      {"a satellite's name or mode, or a misspelt PROP_MODE, is a satellite QSO",
       {at("1400"), at("1401", {{"SAT_NAME", "AO-27"}}), at("1402", {{"SAT_MODE", "VU"}}),
        at("1403", {{"PROP_MODE", "Satellit"}})},
       {}, {}, false, 1, {"3 QSOs via satellite left out"}},
      {"--with-eme keeps EME", {at("1400"), at("1404", {{"PROP_MODE", "EME"}})}, {}, {}, true, 2, {}},
      {"a record imported twice is one line",
       {at("1400"), at("1400"), at("1400", {{"MODE", "CW"}})}, {}, {}, false, 2,
       {"1 repeated record (same call, band, mode and minute) dropped"}},
      {"--from is inclusive, --to exclusive",
       {at("1359"), at("1400"), at("1559"), at("1600")}, moment("2026-06-06T14:00"),
       moment("2026-06-06T16:00"), false, 2, {}},
      {"only the chosen period's QSOs are counted as left out",
       {at("1300", {{"PROP_MODE", "SAT"}}), at("1400"), at("1401", {{"PROP_MODE", "SAT"}}),
        at("1600", {{"PROP_MODE", "SAT"}})},
       moment("2026-06-06T14:00"), moment("2026-06-06T16:00"), false, 1,
       {"1 QSO via satellite left out"}},
      {"below 6 m, 1.25 m and 33 cm make no line",
       {at("1400"), at("1401", {{"BAND", "20m"}}), at("1402", {{"BAND", "1.25m"}}),
        at("1403", {{"BAND", "33CM"}})},
       {}, {}, false, 1, {"2 QSOs on 1.25m or 33cm, no Region 1 band: in no log"}},
      {"FREQ in MHz, kHz or Hz where BAND is missing",
       {at("1400", {{"BAND", ""}, {"FREQ", "144.300"}}),
        at("1401", {{"BAND", ""}, {"FREQ", "144300"}}),
        at("1402", {{"BAND", ""}, {"FREQ", "144300000"}}),
        at("1403", {{"BAND", ""}, {"FREQ", "14.074"}})},
       {}, {}, false, 3, {}},
      {"records without a call, date or time are named",
       {at("1400"), at("1401", {{"CALL", ""}}), at("1402", {{"QSO_DATE", ""}}),
        at("1403", {{"TIME_ON", "99"}})},
       {}, {}, false, 1,
       {"record 2: no line (no CALL)", "record 3: no line (no QSO_DATE)",
        "record 4: no line (a date or time that is none)"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case: all of them lead to the same output name, and a log left by the
    // case before could change the name or stop the run.
    TempDir dir;
    EdiRunOptions options = Options(dir.Write("log.adi", Adif(c.records)));
    options.From = c.from;
    options.To = c.to;
    options.WithEme = c.withEme;
    const EdiRunResult result = RunEdiConversion(options);
    // Asserted along with the count of logs, since Logs[0] is read below and would not exist after
    // a refusal.
    ASSERT_EQ(result.What, EdiRunResult::Outcome::Written) << result.Message;
    ASSERT_EQ(result.Logs.size(), 1u);
    // Own call, band and day make the name. The band is 144 MHz also where a record gives only
    // FREQ, whether as 144.300, 144300 or 144300000.
    EXPECT_EQ(result.Logs[0].Path, dir / "QY2XYZ_144MHz_20260606.edi");
    EXPECT_EQ(QsoLines(ReadFile(result.Logs[0].Path)).size(), c.lines);
    // Each text is looked for within the notes as the command line words them; on a failure all
    // the notes are printed.
    for (const auto &note : c.notes)
      EXPECT_TRUE(HasNote(result, note)) << note << "\n" << ::testing::PrintToString(CliNotes(result));
  }
}

// A rover: each own locator makes a log of its own; operators changing
// are one station.
TEST(EdiRunTest, ARoverGetsALogPerLocator) {
  TempDir dir;
  // The first two records take JO62QM from the fixture and differ in OPERATOR; the third moves to
  // jo62rn42 and works QX1AAA again.
  const std::string source = dir.Write(
      "rover.adi",
      Adif({Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}, {"OPERATOR", "QY2OPA"}}),
            Record({{"CALL", "QX1BBB"}, {"TIME_ON", "1500"}, {"OPERATOR", "QY2OPB"}}),
            Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1700"}, {"MY_GRIDSQUARE", "jo62rn42"}})}));
  const EdiRunResult result = RunEdiConversion(Options(source));
  ASSERT_EQ(result.Logs.size(), 2u) << result.Message;
  // The first log keeps the plain name; the log from the second locator has that locator added, as
  // both would otherwise have the same call, band and day.
  EXPECT_EQ(result.Logs[0].Path, dir / "QY2XYZ_144MHz_20260606.edi");
  EXPECT_EQ(result.Logs[0].Qsos, 2);
  EXPECT_EQ(result.Logs[1].Path, dir / "QY2XYZ_144MHz_20260606_JO62RN.edi");
  // The record's jo62rn42 is cut to six characters and put in capitals, in the header as in the
  // file's name.
  EXPECT_EQ(HeaderValue(ReadFile(result.Logs[1].Path), "PWWLo"), "JO62RN");
  EXPECT_EQ(QsoLines(ReadFile(result.Logs[1].Path)).size(), 1u) << "no duplicate across logs";
  EXPECT_TRUE(HasNote(result, "144 MHz: the own call or locator changes (a rover): 2 logs"));
}

// A whole logbook is no contest: refused with its periods, until a period
// or a contest id picks one.
TEST(EdiRunTest, ALogbookIsRefusedUntilOnePeriodIsChosen) {
  TempDir dir;
  // Three separate periods: June 2026 on two bands, August 2026, and June 2027 under the same
  // contest id as June 2026.
  const std::string source = dir.Write(
      "logbook.adi",
      Adif({Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}, {"CONTEST_ID", "IARU-R1-VHF"}}),
            Record({{"CALL", "QX1BBB"}, {"TIME_ON", "1500"}, {"BAND", "70cm"},
                    {"CONTEST_ID", "IARU-R1-VHF"}}),
            Record({{"CALL", "QX1CCC"}, {"TIME_ON", "0900"}, {"QSO_DATE", "20260801"},
                    {"CONTEST_ID", "IARU-R1-UHF"}}),
            Record({{"CALL", "QX1DDD"}, {"TIME_ON", "0900"}, {"QSO_DATE", "20270606"},
                    {"CONTEST_ID", "IARU-R1-VHF"}})}));
  EdiRunOptions options = Options(source);
  const EdiRunResult refused = RunEdiConversion(options);
  EXPECT_EQ(refused.What, EdiRunResult::Outcome::Refused);
  EXPECT_NE(refused.Message.find("more than one contest"), std::string::npos);
  // The newest period comes first, against the order of the file. Both ends are times of QSOs, so
  // a period of one QSO begins and ends in the same minute; the number after each band is its
  // count of QSOs.
  EXPECT_EQ(refused.Details,
            (std::vector<std::string>{
                "2027-06-06 09:00 to 2027-06-06 09:00 UTC: 144 MHz 1 (IARU-R1-VHF)",
                "2026-08-01 09:00 to 2026-08-01 09:00 UTC: 144 MHz 1 (IARU-R1-UHF)",
                "2026-06-06 14:00 to 2026-06-06 15:00 UTC: 144 MHz 1, 432 MHz 1 (IARU-R1-VHF)"}));
  // The refusal comes before anything is written: the source is still alone in its folder.
  EXPECT_EQ(test::FilesIn(dir.path()), std::vector<std::string>{"logbook.adi"});

  // An id without a year still spans two years.
  options.ContestId = "iaru-r1-vhf";
  // The id stands on QSOs of June 2026 and of June 2027, so choosing it does not bring the logbook
  // down to one period.
  EXPECT_EQ(RunEdiConversion(options).What, EdiRunResult::Outcome::Refused);
  options.ContestId = "IARU-R1-UHF";
  // Only the August QSO has this id, which leaves one period and one band.
  EXPECT_EQ(RunEdiConversion(options).Logs.size(), 1u);
  // A period: the whole days.
  options.ContestId.clear();
  options.From = ParseUtcMoment("2026-06-06");
  // To is exclusive, so a whole day ends at the next midnight: 1440 minutes after its own. The
  // optional is dereferenced for the sum.
  options.To = *ParseUtcMoment("2026-06-06") + 1440;
  const EdiRunResult chosen = RunEdiConversion(options);
  // The day's two QSOs are on 2m and 70cm, and each band gets a file; 144 MHz comes before 432
  // MHz.
  ASSERT_EQ(chosen.Logs.size(), 2u);
  EXPECT_EQ(chosen.Logs[1].Path, dir / "QY2XYZ_432MHz_20260606.edi");
}

// The example log to ADIF 3 and back: its QSO lines come back.
TEST(EdiRunTest, TheExampleComesBack) {
  TempDir dir;
  // A copy in the temporary folder, because the runs write their output beside their source and
  // must not write into the examples.
  const std::string log =
      dir.Write("cup.edi", ReadFile(std::string(VELMORA_SOURCE_DIR) + "/examples/cup.edi"));
  const EdiRunResult result = ThereAndBack(log);
  ASSERT_EQ(result.What, EdiRunResult::Outcome::Written) << result.Message;
  ASSERT_EQ(result.Logs.size(), 1u);
  const std::string edi = ReadFile(result.Logs[0].Path);
  // Fields 1 to 10 of every line but the one marked ERROR, calls in capitals.
  const auto firstTen = [](std::string line) {
    // After ten rounds at stands just behind the tenth semicolon, so the cut keeps ten fields and
    // that semicolon: "260606;1402;QX1AAA;1;59;001;59;010;;JO73AA;72;;N;;" ends after "JO73AA;".
    // The line must have ten semicolons: npos + 1 is 0, and the search would start over at the
    // front.
    std::size_t at = 0;
    for (int i = 0; i < 10; ++i)
      at = line.find(';', at) + 1;
    // What is cut off, the points and the flags, is computed anew on the way back and need not
    // equal what the example's program wrote.
    line.resize(at);
    // Only a to z change, whatever the locale; in ASCII a capital is 32 below its small letter.
    std::transform(line.begin(), line.end(), line.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return line;
  };
  std::vector<std::string> original, returned;
  for (const auto &line : QsoLines(ReadFile(log))) {
    // Left out of the original only: a line marked ERROR that came back would make the two lists
    // differ.
    if (line.find("ERROR") == std::string::npos)
      original.push_back(firstTen(line));
  }
  for (const auto &line : QsoLines(edi))
    returned.push_back(firstTen(line));
  // Compares the order of the lines as well as their text.
  EXPECT_EQ(returned, original);
  EXPECT_EQ(HeaderValue(edi, "PCall"), "QY2XYZ");
  EXPECT_EQ(HeaderValue(edi, "PBand"), "144 MHz");
  EXPECT_EQ(HeaderValue(edi, "TDate"), "20260606;20260607");
  // The count of QSOs that score, then the band multiplier, which is 1 here because the options
  // set none.
  EXPECT_EQ(HeaderValue(edi, "CQSOs"), "35;1");
  // The 9.9 is the Version that Options sets. This last line is also what tells a log of VELMORA's
  // from another program's when an output already exists.
  EXPECT_TRUE(edi.ends_with("[END;VELMORA 9.9]\r\n"));
  // Dropped even though the computed dates are the same: TDate comes from the QSOs, not from the
  // header file.
  EXPECT_TRUE(HasNote(result, "the template's TDate (20260606;20260607) dropped"));
}

// Where a log's program scored by the km rule, the points come back too (the
// points here are the haversine's on R = 6371.29 km, worked out apart); a
// log of ours keeps its file when another contest begins the same day.
TEST(EdiRunTest, KmPointsComeBackAndContestsKeepTheirFiles) {
  TempDir dir;
  // Field 11 holds the kilometres from JO62QM. The N in field 13 marks a new large square, and
  // JO73, IO91 and JN58 are each worked for the first time; QX belongs to no entity, so field 14
  // stays empty.
  const std::string lines = "260606;1402;QX1AAA;1;59;001;59;010;;JO73AA;72;;N;;\r\n"
                            "260606;1410;QX1BBB;2;599;002;599;020;;IO91WM;930;;N;;\r\n"
                            "260606;1420;QX1CCC;1;59;003;59;030;;JN58TD;503;;N;;\r\n";
  const std::string log = dir.Write(
      "km.edi", "[REG1TEST;1]\r\nTName=Cup\r\nPCall=QY2XYZ\r\nPWWLo=JO62QM\r\nPBand=144 MHz\r\n"
                "[QSORecords;3]\r\n" + lines);
  const EdiRunResult result = ThereAndBack(log);
  ASSERT_EQ(result.Logs.size(), 1u) << result.Message;
  // QsoLines takes the CR LF off, so it is put back here to compare all 15 fields with the source,
  // points and flags included.
  std::string expected;
  for (const auto &line : QsoLines(ReadFile(result.Logs[0].Path)))
    expected += line + "\r\n";
  EXPECT_EQ(expected, lines);

  // The morning's contest, then the evening's: two files; the evening's again: the same.
  const std::string evening = dir.Write(
      "evening.adi", Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1900"}})}));
  // Same call, band and day as the km log, whose QSOs from 14:02 to 14:20 are not in this source,
  // so that file stays and the new log gets _2.
  EXPECT_EQ(RunEdiConversion(Options(evening)).Logs[0].Path, dir / "QY2XYZ_144MHz_20260606_2.edi");
  // The second run finds its own contest in _2 and writes there again; without that, each repeated
  // run would leave one more file.
  EXPECT_EQ(RunEdiConversion(Options(evening)).Logs[0].Path, dir / "QY2XYZ_144MHz_20260606_2.edi");
  // The first contest's log still has its three lines after both evening runs.
  EXPECT_EQ(QsoLines(ReadFile(dir / "QY2XYZ_144MHz_20260606.edi")).size(), 3u);
}

// A WSJT-X log: digital reports kept, 4-character locators score 0 by km
// and score by mgm; every line has 15 fields.
TEST(EdiRunTest, AWsjtxLogScoresByTheRuleChosen) {
  TempDir dir;
  std::vector<std::string> records;
  // Calls QX0AB to QX2AB, a minute apart. Only the last has a 6-character locator, and all three
  // lie in JO73, which is what sets the two rules apart below. The times have seconds, which the
  // EDI lines drop.
  for (int i = 0; i < 3; ++i)
    records.push_back(Record({{"CALL", "QX" + std::to_string(i) + "AB"},
                              {"TIME_ON", "14" + std::to_string(10 + i) + "15"},
                              {"MODE", "FT8"},
                              {"RST_SENT", "-12"},
                              {"RST_RCVD", "+05"},
                              {"GRIDSQUARE", i == 2 ? "jo73ab" : "JO73"}}));
  const std::string source = dir.Write("wsjtx_log.adi", Adif(records));
  for (const ScoringRule rule : {ScoringRule::Km, ScoringRule::Mgm}) {
    EdiRunOptions options = Options(source);
    options.Scoring = rule;
    // Both rules run in the same folder, so the log is read at the path the result gives, not
    // under a fixed name.
    const EdiRunResult result = RunEdiConversion(options);
    ASSERT_EQ(result.Logs.size(), 1u) << result.Message;
    const auto lines = QsoLines(ReadFile(result.Logs[0].Path));
    ASSERT_EQ(lines.size(), 3u);
    // 14 semicolons part 15 fields; empty ones at the end of a line still count. By mgm all three
    // QSOs are worth 174 points, and the best DX is the first of the equals.
    for (const auto &line : lines)
      EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 14) << line;
    // The best DX by the rule's own distance.
    EXPECT_EQ(result.Logs[0].BestDx, rule == ScoringRule::Km ? "QX2AB;JO73AB;76" : "QX0AB;JO73;174");
    if (rule == ScoringRule::Km) {
      // With only four characters the QSO scores 0 by km, and a QSO that does not score gets no
      // flag for its square.
      EXPECT_EQ(lines[0], "260606;1410;QX0AB;0;-12;;+05;;;JO73;0;;;;");
      // The first QSO in JO73 that scores, so the N for the square lands here, although two others
      // in JO73 came before it.
      EXPECT_EQ(lines[2], "260606;1412;QX2AB;0;-12;;+05;;;JO73AB;76;;N;;");
      EXPECT_TRUE(HasNote(result, "2 QSOs with a 4-character locator score 0"));
    } else {
      // By mgm four characters are enough: the first QSO scores and takes the N.
      EXPECT_EQ(lines[0], "260606;1410;QX0AB;0;-12;;+05;;;JO73;174;;N;;");
      // JO73AB counts as its large square JO73, so the points equal those of the first line and
      // the square is no longer new.
      EXPECT_EQ(lines[2], "260606;1412;QX2AB;0;-12;;+05;;;JO73AB;174;;;;");
    }
  }
}

// The header: a template as real logs write it, --set on top, the rest from
// the ADIF; the totals computed.
TEST(EdiRunTest, TheHeaderFromATemplateSettingsAndTheLog) {
  TempDir dir;
  // The first record holds the awkward values: a letter beyond ASCII, a semicolon inside an
  // exchange that is also too long, and one serial number shorter and one longer than three
  // digits.
  const std::string source = dir.Write(
      "log.adi", Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1400"}, {"MY_NAME", "J\xC3\xB6rg"},
                               {"MY_RIG", "IC-9700"}, {"TX_PWR", "100"}, {"MY_ALTITUDE", "480"},
                               {"OPERATOR", "QY2OPA"}, {"SRX_STRING", "AB;CDEFG"}, {"STX", "7"},
                               {"SRX", "1234"}}),
                       Record({{"CALL", "QX2ABC"}, {"TIME_ON", "1401"}, {"OPERATOR", "QY2OPB"}})}));
  // Keys in any case, a blank line at the start, RCity given twice (the later one wins) and a
  // semicolon in TName that becomes a comma. TDate and PBand give way to the log's own, and the
  // QSO line at the end is not carried over.
  const std::string header = dir.Write(
      "last-year.edi", "\r\n[REG1TEST;1]\r\ntname=Cup; the old one\r\nTDate=20250601;20250602\r\n"
                       "PWWLO=jo62qm\r\nPBand=432 MHz\r\nRCity=M\xC3\xBCnchen\r\nRCity=Berlin\r\n"
                       "[Remarks]\r\nFirst remark\r\n[QSORecords;1]\r\n250601;1400;X;1;;;;;;;;;;;\r\n");
  EdiRunOptions options = Options(source);
  options.HeaderFile = header;
  // Keys are matched without regard to case: psect is written as PSect.
  options.Settings = {{"psect", "SINGLE"}, {"PClub", "QY0AA"}};
  // The remark of blanks must leave no line: the check on [Remarks] below expects [QSORecords;2]
  // directly after the second remark.
  options.Remarks = {"Second remark", "  "};
  options.BandMultiplier = 2;
  const EdiRunResult result = RunEdiConversion(options);
  ASSERT_EQ(result.Logs.size(), 1u) << result.Message;
  const std::string edi = ReadFile(result.Logs[0].Path);
  // CToSc is compared with the log's own CQSOP, whose value is checked on its own afterwards.
  // CODXC keeps the plain distance of 72, without the band multiplier.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TName", "Cup, the old one"}, {"TDate", "20260606;20260606"}, {"PCall", "QY2XYZ"},
      {"PWWLo", "JO62QM"},           {"PSect", "SINGLE"},            {"PBand", "144 MHz"},
      {"PClub", "QY0AA"},            {"RName", "Jorg"},              {"RCity", "Berlin"},
      {"MOpe1", "QY2OPA"},           {"MOpe2", "QY2OPB"},            {"STXEq", "IC-9700"},
      {"SPowe", "100"},              {"SRXEq", "IC-9700"},           {"SAntH", ";480"},
      {"CQSOs", "2;2"},              {"CWWLs", "1;0;1"},             {"CExcs", "1;0;1"},
      {"CWWLB", "0"},                {"CToSc", HeaderValue(edi, "CQSOP")},
      {"CODXC", "QX1ABC;JO73AA;72"}};
  for (const auto &[key, value] : expected)
    EXPECT_EQ(HeaderValue(edi, key), value) << key;
  // JO73AA is 72 km away, times the multiplier 2 is 144 a QSO, and two QSOs make 288.
  EXPECT_EQ(HeaderValue(edi, "CQSOP"), "288");
  EXPECT_NE(edi.find("[Remarks]\r\nFirst remark\r\nSecond remark\r\n[QSORecords;2]\r\n"),
            std::string::npos);
  // What the page shows of the log.
  EXPECT_EQ(result.Logs[0].Band, "144 MHz");
  EXPECT_EQ(result.Logs[0].OwnLocator, "JO62QM");
  EXPECT_EQ(result.Logs[0].Points, 288);
  // Both QSOs are in JO73AA, so the large square is listed once.
  EXPECT_EQ(result.Logs[0].Squares, std::vector<std::string>{"JO73"});
  EXPECT_EQ(result.Logs[0].BestDx, "QX1ABC;JO73AA;72");
  // The 7 sent is filled up to 007, while 1234 stays whole. "AB;CDEFG" becomes "AB,CDEFG", as a
  // semicolon would start a new field, and is then cut to the six characters "AB,CDE". The two N
  // are a new exchange and a new square; the reports are empty because the record gives none.
  EXPECT_EQ(QsoLines(edi)[0], "260606;1400;QX1ABC;1;;007;;1234;AB,CDE;JO73AA;144;N;N;;");
  EXPECT_TRUE(HasNote(result, "the template's PBand=432 MHz replaced by 144 MHz"));
  EXPECT_TRUE(HasNote(result, "1 exchange cut to 6 characters"));
  EXPECT_TRUE(HasNote(result, "text beyond ASCII written as printable ASCII"));
  // Holds whether char is signed or not: a byte from 0x80 up is either negative and below 0x20, or
  // above 0x7E. The cast prints the byte's number.
  for (char c : edi)
    ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
}

// Bad input and outputs that are not ours: a clear word, no file left.
TEST(EdiRunTest, RefusesWhatItCannotWriteWell) {
  TempDir dir;
  const std::string good = Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1400"}})});
  const struct {
    const char *name;
    std::string file;
    // MissingKey is for a log that could be written if the header value named in the message were
    // given; the other cases are Refused.
    EdiRunResult::Outcome outcome;
    // Only a part of the refusal, looked for in the text the command line prints.
    std::string message;
  } cases[] = {
      {"no ADIF", "Dear contest manager,\r\nhere is my log.\r\n", EdiRunResult::Outcome::Refused,
       "is not an ADIF log: it holds no ADIF field."},
      {"empty", " \r\n", EdiRunResult::Outcome::Refused, "is empty: it holds no ADIF log."},
      {"ADX", "<?xml version=\"1.0\"?>\n<ADX><HEADER></HEADER><RECORDS></RECORDS></ADX>\n",
       EdiRunResult::Outcome::Refused, "is ADX (XML): export it as ADI."},
      {"ADX without its XML declaration", "<ADX>\n<HEADER></HEADER><RECORDS></RECORDS></ADX>\n",
       EdiRunResult::Outcome::Refused, "is ADX (XML): export it as ADI."},
      {"an EDI log", "[REG1TEST;1]\r\nPCall=QY2XYZ\r\n[QSORecords;0]\r\n",
       EdiRunResult::Outcome::Refused, "is an EDI log: velmora-cli without --to-edi converts it"},
      {"only satellite and EME QSOs",
       Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1400"}, {"SAT_NAME", "SO-50"}}),
             Record({{"CALL", "QX1ABD"}, {"TIME_ON", "1401"}, {"SAT_NAME", "SO-50"}}),
             Record({{"CALL", "QX1ABE"}, {"TIME_ON", "1402"}, {"PROP_MODE", "EME"}})}),
       EdiRunResult::Outcome::Refused,
       "holds no QSO from 50 MHz up that makes a line: 2 satellite QSOs, 1 EME QSO (--with-eme "
       "keeps them)."},
      {"nothing from 6 m up", Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1400"}, {"BAND", "20m"}})}),
       EdiRunResult::Outcome::Refused, "holds no QSO from 50 MHz up."},
      {"no own locator",
       Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1400"}, {"MY_GRIDSQUARE", ""}})}),
       EdiRunResult::Outcome::MissingKey, "gives no own locator (PWWLo)"},
      {"no own call",
       Adif({Record({{"CALL", "QX1ABC"}, {"TIME_ON", "1400"}, {"STATION_CALLSIGN", ""}})}),
       EdiRunResult::Outcome::MissingKey, "gives no own call (PCall)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    // Every input is called x.txt, so the verdict has to come from the content and not from an
    // extension.
    const EdiRunResult result = RunEdiConversion(Options(folder.Write("x.txt", c.file)));
    EXPECT_EQ(result.What, c.outcome);
    EXPECT_NE(CliRefusal(result).find(c.message), std::string::npos) << CliRefusal(result);
    EXPECT_EQ(test::FilesIn(folder.path()), std::vector<std::string>{"x.txt"});
  }

  // Another program's EDI log at the output stays; one VELMORA wrote is replaced.
  const std::string source = dir.Write("log.adi", good);
  // Sound EDI but for another program's name in the END line, and placed exactly where the run
  // would write its own log.
  const std::string theirs = "[REG1TEST;1]\r\nPCall=QY2XYZ\r\n[QSORecords;0]\r\n[END;Other 1.0]\r\n";
  const std::string output = dir.Write("QY2XYZ_144MHz_20260606.edi", theirs);
  const EdiRunResult refused = RunEdiConversion(Options(source));
  EXPECT_EQ(refused.What, EdiRunResult::Outcome::Refused);
  EXPECT_EQ(refused.Message, "\"" + output + "\" is an EDI log that VELMORA did not write: not replaced");
  EXPECT_EQ(ReadFile(output), theirs);
  // Frees the name, so that the next run writes there and the one after it meets a log with
  // VELMORA's END line.
  std::filesystem::remove(output);
  EXPECT_EQ(RunEdiConversion(Options(source)).What, EdiRunResult::Outcome::Written);
  EXPECT_EQ(RunEdiConversion(Options(source)).What, EdiRunResult::Outcome::Written) << "ours again";
}

TEST(EdiRunTest, ReadsMomentsInUtc) {
  // Moments are minutes since 1970-01-01 00:00, and a date alone means its midnight: one day is 24
  // * 60 = 1440.
  EXPECT_EQ(ParseUtcMoment("1970-01-02"), 1440);
  EXPECT_EQ(ParseUtcMoment("2026-06-06T14:00"), *ParseUtcMoment("2026-06-06") + 14 * 60);
  // Digits must be padded and dashes present, and the day must exist in its month: 2026 is no leap
  // year, and 30 February fails even in 2020, which is one.
  for (const char *bad : {"2026-6-6", "2026-06-06T25:00", "20260606", "2026-13-01", "2026-02-29",
                          "2020-02-30T10:00", "2026-04-31", ""})
    EXPECT_FALSE(ParseUtcMoment(bad)) << bad;
}

} // namespace
} // namespace velmora
