// The way back on what real logbooks write: satellites without PROP_MODE,
// locators that stand for none, a template from another station, exchanges
// that are text, code pages, slashed zeros; and notes that name only the
// QSOs written.
#include "conversion/run/conversion_run.h"
#include "tests/conversion/to_edi/edi_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::ReadFile;
using test::TempDir;
using namespace test::edi;

// Runs a conversion that should succeed. EXPECT, not ASSERT, because a fatal assertion cannot
// stand in a function that returns a value; after a failure the result still goes back to the
// caller.
EdiRunResult Written(const EdiRunOptions &options) {
  EdiRunResult result = RunEdiConversion(options);
  EXPECT_EQ(result.What, EdiRunResult::Outcome::Written) << result.Message;
  return result;
}

// What a QSO's record gives, and the line and claim it makes.
TEST(RealLogbookTest, LinesAndClaimsFromWhatRecordsGive) {
  // The columns after the call are mode, sent report and serial, received report and serial,
  // exchange, locator, points, then the marks for a new exchange, locator and country, and for a
  // duplicate. So SRX 10 with the text KN25BS fills serial 010 and the exchange, while the locator
  // worked stays JO73AA. A numeric "7" becomes serial 007 and leaves the exchange and its N empty.
  const struct {
    const char *name;
    Fields record;
    std::string line; // from the time on
    std::string bestDx, note;
  } cases[] = {
      {"placeholder locator JJ00AA scores 0", {{"GRIDSQUARE", "JJ00AA"}},
       "1400;QX1ABC;1;;;;;;;0;;;;", "", "1 QSO with JJ00 or AA00"},
      {"placeholder AA00AA", {{"GRIDSQUARE", "aa00aa"}}, "1400;QX1ABC;1;;;;;;;0;;;;", "",
       "1 QSO with JJ00 or AA00"},
      {"a text SRX_STRING is the exchange", {{"SRX_STRING", "010/"}},
       "1400;QX1ABC;1;;;;;010/;JO73AA;72;N;N;;", "QX1ABC;JO73AA;72", ""},
      {"a locator as exchange", {{"SRX_STRING", "KN25BS"}, {"SRX", "10"}},
       "1400;QX1ABC;1;;;;010;KN25BS;JO73AA;72;N;N;;", "QX1ABC;JO73AA;72", ""},
      {"a numeric SRX_STRING is the serial only", {{"SRX_STRING", "7"}},
       "1400;QX1ABC;1;;;;007;;JO73AA;72;;N;;", "QX1ABC;JO73AA;72", ""},
      {"a slashed zero is a zero", {{"CALL", "M\xC3\x98VUB"}},
       "1400;M0VUB;1;;;;;;JO73AA;72;;N;N;", "M0VUB;JO73AA;72", ""},
      {"a slashed zero in Latin-1", {{"CALL", "m\xF8vub"}}, "1400;M0VUB;1;;;;;;JO73AA;72;;N;N;",
       "M0VUB;JO73AA;72", ""},
      {"a lower-case slashed zero in UTF-8", {{"CALL", "m\xC3\xB8vub"}}, "1400;M0VUB;1;;;;;;JO73AA;72;;N;N;",
       "M0VUB;JO73AA;72", ""},
      {"a capital slashed zero in Latin-1", {{"CALL", "M\xD8VUB"}}, "1400;M0VUB;1;;;;;;JO73AA;72;;N;N;",
       "M0VUB;JO73AA;72", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Fields fields = c.record;
    // The slashed-zero cases bring their own CALL, which emplace leaves alone; the others get this
    // one.
    fields.emplace("CALL", "QX1ABC");
    fields.emplace("TIME_ON", "1400");
    const EdiRunResult result = Written(Options(dir.Write("log.adi", Adif({Record(fields)}))));
    ASSERT_EQ(result.Logs.size(), 1u);
    const std::string edi = ReadFile(result.Logs[0].Path);
    // The table's lines leave out the date, which is the same for each case. Comparing the whole
    // list also proves that the log holds no second line.
    EXPECT_EQ(QsoLines(edi), std::vector<std::string>{"260606;" + c.line});
    // CODXC claims the best DX as call, locator and points. A QSO that scores 0 for its
    // placeholder locator makes no claim, so the value is empty.
    EXPECT_EQ(HeaderValue(edi, "CODXC"), c.bestDx);
    if (!c.note.empty()) {
      EXPECT_TRUE(HasNote(result, c.note)) << ::testing::PrintToString(CliNotes(result));
    }
  }
}

// The own station: the ADIF's over a template's, a setting's over both,
// each replacement said; a setting makes a rover's logs one.
TEST(RealLogbookTest, TheOwnStationIsWhereTheQsosWereMade) {
  // Two QSOs under one portable call, the first from the fixture's own locator JO62QM, the second
  // from JO62RN. The OPERATOR of the first is the own call without its /P, so it must not be
  // listed as a further operator.
  TempDir dir;
  const std::string source = dir.Write(
      "log.adi", Adif({Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}, {"OPERATOR", "QY2XYZ"},
                               {"STATION_CALLSIGN", "QY2XYZ/P"}}),
                       Record({{"CALL", "QX1BBB"}, {"TIME_ON", "1500"}, {"MY_GRIDSQUARE", "JO62RN"},
                               {"STATION_CALLSIGN", "QY2XYZ/P"}})}));
  // A template needs only its header, so it holds no QSOs. Its call and locator differ from the
  // ADIF log's, to show which side wins; PSect is given by the template alone.
  const std::string last = dir.Write(
      "last-year.edi", "[REG1TEST;1]\r\nPCall=QY9OLD\r\nPWWLo=IO84NI\r\nPSect=SINGLE\r\n"
                       "TName=Cup\r\n[QSORecords;0]\r\n");
  EdiRunOptions options = Options(source);
  options.HeaderFile = last;
  const EdiRunResult fromAdif = Written(options);
  // A log belongs to one location, so two own locators under the same call make two logs.
  ASSERT_EQ(fromAdif.Logs.size(), 2u);
  EXPECT_EQ(HeaderValue(ReadFile(fromAdif.Logs[0].Path), "PCall"), "QY2XYZ/P");
  EXPECT_EQ(fromAdif.Logs[0].OwnLocator, "JO62QM");
  EXPECT_EQ(fromAdif.Logs[1].OwnLocator, "JO62RN");
  EXPECT_EQ(HeaderValue(ReadFile(fromAdif.Logs[0].Path), "MOpe1"), "") << "the own call's operator";
  EXPECT_TRUE(HasNote(fromAdif, "the template's PCall=QY9OLD replaced by the ADIF log's "
                                "STATION_CALLSIGN QY2XYZ/P"));
  EXPECT_TRUE(HasNote(fromAdif, "the template's PWWLo=IO84NI replaced by the ADIF log's "
                                "MY_GRIDSQUARE JO62QM"));

  // Given in lower case, but expected in capitals in the log and in the notes.
  options.Settings = {{"PWWLo", "jo62qn"}};
  const EdiRunResult set = Written(options);
  ASSERT_EQ(set.Logs.size(), 1u) << "one station: one log";
  // The call's slash cannot stand in a file name and becomes a hyphen.
  EXPECT_EQ(set.Logs[0].Path, dir / "QY2XYZ-P_144MHz_20260606.edi");
  EXPECT_EQ(set.Logs[0].Qsos, 2);
  EXPECT_EQ(set.Logs[0].OwnLocator, "JO62QN");
  // One note for each locator the setting overrides: both QSOs now count from JO62QN, and the user
  // is told of JO62QM and JO62RN alike.
  EXPECT_TRUE(HasNote(set, "--set PWWLo=JO62QN holds over the ADIF log's MY_GRIDSQUARE JO62QM"));
  EXPECT_TRUE(HasNote(set, "--set PWWLo=JO62QN holds over the ADIF log's MY_GRIDSQUARE JO62RN"));
  // The template's PSect=SINGLE still holds, as neither the log nor the setting touches it.
  EXPECT_FALSE(HasNote(set, "PSect is empty"));
}

// The own locator is a real 6-character one, wherever it comes from.
TEST(RealLogbookTest, TheOwnLocatorIsARealSixCharacterOne) {
  // The placeholder in the ADIF log counts as no locator at all: without a template the key is
  // missing, with one the template's locator stays. A placeholder in the template itself is
  // refused by name, as is a bare large square like JO62.
  const struct {
    const char *name, *myGrid, *templateLocator;
    EdiRunResult::Outcome outcome;
    std::string message, locator;
  } cases[] = {
      {"a large square only", "JO62", nullptr, EdiRunResult::Outcome::MissingKey,
       "the own locator (PWWLo) JO62 is no 6-character locator", ""},
      {"the logbook's placeholder", "JJ00AA", nullptr, EdiRunResult::Outcome::MissingKey,
       "gives no own locator (PWWLo)", ""},
      {"a template's placeholder", "", "JJ00AA", EdiRunResult::Outcome::MissingKey,
       "the own locator (PWWLo) JJ00AA is no 6-character locator", ""},
      {"the placeholder leaves the template's", "JJ00AA", "JO62QM", EdiRunResult::Outcome::Written, "",
       "JO62QM"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // An empty myGrid is written as it is, so that the fixture's own locator does not step in and
    // hide the template's.
    EdiRunOptions options = Options(dir.Write(
        "log.adi", Adif({Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}, {"MY_GRIDSQUARE", c.myGrid}})})));
    // A null templateLocator means a run without a template, which is not the same as a template
    // with an empty locator.
    if (c.templateLocator != nullptr)
      options.HeaderFile =
          dir.Write("t.edi", std::string("[REG1TEST;1]\r\nPWWLo=") + c.templateLocator + "\r\n[QSORecords;0]\r\n");
    const EdiRunResult result = RunEdiConversion(options);
    EXPECT_EQ(result.What, c.outcome);
    // The case that is written has an empty message, which is found in any text; for that case the
    // outcome and the locator are what is tested.
    EXPECT_NE(CliRefusal(result).find(c.message), std::string::npos) << CliRefusal(result);
    EXPECT_EQ(result.Logs.empty() ? "" : result.Logs[0].OwnLocator, c.locator);
  }
}

// A template in windows-1251 or windows-1250 keeps its names.
TEST(RealLogbookTest, ATemplateIsReadInItsCodePage) {
  // Nothing in the template says which code page it is in, so the reader must tell from the bytes.
  // The "e" after \xC8 is spelled \x65 because a hex escape takes every hex digit that follows it.
  const struct {
    const char *name, *bytes, *ascii;
  } cases[] = {
      {"windows-1251", "\xC4\xE5\xED \xED\xE0 \xF0\xE0\xE4\xE8\xEE\xF2\xEE", "Den na radioto"},
      {"windows-1250", "Lud\xECk \xC8\x65rn\xFD", "Ludek Cerny"},
      {"UTF-8", "Lud\xC4\x9Bk", "Ludek"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    EdiRunOptions options =
        Options(dir.Write("log.adi", Adif({Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}})})));
    // The same bytes go into two header keys and the remarks, as all three are carried over from
    // the template.
    options.HeaderFile = dir.Write("t.edi", std::string("[REG1TEST;1]\r\nTName=") + c.bytes + "\r\nRName=" +
                                                c.bytes + "\r\n[Remarks]\r\n" + c.bytes + "\r\n[QSORecords;0]\r\n");
    const EdiRunResult result = Written(options);
    const std::string edi = ReadFile(result.Logs[0].Path);
    EXPECT_EQ(HeaderValue(edi, "TName"), c.ascii);
    EXPECT_EQ(HeaderValue(edi, "RName"), c.ascii);
    EXPECT_NE(edi.find(std::string("\r\n[Remarks]\r\n") + c.ascii + "\r\n"), std::string::npos) << edi;
    EXPECT_TRUE(HasNote(result, "text beyond ASCII written as printable ASCII"))
        << ::testing::PrintToString(CliNotes(result));
  }
}

// A text exchange comes back from the forward direction's ADIF 3.
TEST(RealLogbookTest, ATextExchangeComesBack) {
  // The first line has both a serial and a text, the second only a text that begins like a number:
  // "010/" must not come back as serial 010.
  TempDir dir;
  const std::string lines = "260606;1402;QX1AAA;1;59;001;59;010;ABC;JO73AA;72;N;N;;\r\n"
                            "260606;1410;QX1BBB;2;599;002;599;;010/;IO91WM;930;N;N;;\r\n";
  const std::string log = dir.Write(
      "x.edi", "[REG1TEST;1]\r\nTName=Cup\r\nPCall=QY2XYZ\r\nPWWLo=JO62QM\r\nPBand=144 MHz\r\n"
               "[QSORecords;2]\r\n" + lines);
  // From EDI to ADIF and back again, so both directions must agree on where a text exchange is
  // kept.
  const EdiRunResult result = ThereAndBack(log);
  EXPECT_EQ(result.What, EdiRunResult::Outcome::Written) << result.Message;
  ASSERT_EQ(result.Logs.size(), 1u);
  std::string written;
  // The lines come without their line ends, which are put back here to compare with the source
  // byte for byte.
  for (const auto &line : QsoLines(ReadFile(result.Logs[0].Path)))
    written += line + "\r\n";
  EXPECT_EQ(written, lines);
}

// The reader's notes name the records that make a line, alike ones folded;
// those on the header say so; the rest are counted.
TEST(RealLogbookTest, NotesNameTheQsosWritten) {
  // Seventeen records with the same broken length: 1 to 12 on 2 m make lines, 13 to 17 on 20 m do
  // not. Of the twelve, ten are named and two folded into one note; the five others are only
  // counted.
  TempDir dir;
  // A length one too long: the value takes the next field's "<".
  const auto broken = [](const std::string &call, const char *band) {
    // No space may stand between the call and "<BAND", or the extra character would be a blank and
    // not the next field's "<".
    return "<CALL:" + std::to_string(call.size() + 1) + ">" + call + "<BAND:" +
           std::to_string(std::string(band).size()) + ">" + band +
           " <QSO_DATE:8>20260606 <TIME_ON:4>1400 <STATION_CALLSIGN:6>QY2XYZ "
           "<MY_GRIDSQUARE:6>JO62QM <EOR>\n";
  };
  // The header has the same flaw: "3.1.4" is five characters long but declared as six, so it runs
  // into <EOH>.
  std::string file = "<PROGRAMID:4>Test<ADIF_VER:6>3.1.4<EOH>\n";
  for (int i = 0; i < 12; ++i)
    file += broken("QX" + std::to_string(i) + "AB", "2m");
  for (int i = 0; i < 5; ++i)
    file += broken("QX" + std::to_string(i) + "HF", "20m");
  const EdiRunResult result = Written(Options(dir.Write("log.adi", file)));
  const std::vector<std::string> expected = {
      "the header: a field's length ran into the next field: read up to it"};
  // The header comes before the records in the file, and its note comes first too.
  EXPECT_EQ(CliNotes(result).front(), expected.front());
  EXPECT_TRUE(HasNote(result, "record 10: a field's length ran into the next field"));
  EXPECT_FALSE(HasNote(result, "record 11:"));
  EXPECT_TRUE(HasNote(result, "and 2 more records alike (a field's length ran into the next field"));
  EXPECT_TRUE(HasNote(result, "5 more notes, on records that no log takes"));
  EXPECT_FALSE(HasNote(result, "record 13:"));
}

// What the header declares of the contest, and what robots ask for.
TEST(RealLogbookTest, TheContestsDaysAndTheKeysRobotsAskFor) {
  // The only QSO is on 6 June, but the contest runs until the 7th: TDate must come from the days
  // given, not from the QSOs.
  TempDir dir;
  const std::string source = dir.Write(
      "log.adi", Adif({Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}, {"BAND", "23cm"}})}));
  EdiRunOptions options = Options(source);
  options.From = ParseUtcMoment("2026-06-06T14:00");
  options.To = ParseUtcMoment("2026-06-07T14:00");
  const EdiRunResult result = Written(options);
  ASSERT_EQ(result.Logs.size(), 1u);
  // The file name writes the band with a point, the header's PBand with a comma.
  EXPECT_EQ(result.Logs[0].Path, dir / "QY2XYZ_1.3GHz_20260606.edi");
  EXPECT_EQ(HeaderValue(ReadFile(result.Logs[0].Path), "TDate"), "20260606;20260607");
  EXPECT_EQ(HeaderValue(ReadFile(result.Logs[0].Path), "PBand"), "1,3 GHz");
  EXPECT_TRUE(HasNote(result, "PSect is empty: contest robots refuse a log without it; give it "
                              "with --set PSect=SINGLE"));
  EXPECT_TRUE(HasNote(result, "TName is empty"));
  // A whole last day: --to at midnight ends the day before.
  options.To = ParseUtcMoment("2026-06-08");
  // Midnight on the 8th takes in no minute of that day, so TDate still ends on the 7th.
  EXPECT_EQ(HeaderValue(ReadFile(Written(options).Logs[0].Path), "TDate"), "20260606;20260607");
}

// Choosing the contest: the most recent period, the ids a log holds, and a
// logbook's periods listed the most recent first, older years counted.
TEST(RealLogbookTest, ChoosingTheContestInALogbook) {
  // Fourteen periods: one QSO in each month of 2025, one in 2024, and two QSOs an hour apart in
  // 2026 that make one period. The 2024 record follows those of 2025 in the file, so the order of
  // the list must come from the times.
  TempDir dir;
  std::vector<std::string> records;
  for (int month = 1; month <= 12; ++month) {
    // Eight digits and the terminating zero: month 3 gives "20250301".
    char date[9];
    std::snprintf(date, sizeof date, "2025%02d01", month);
    records.push_back(Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}, {"QSO_DATE", date}}));
  }
  records.push_back(Record({{"CALL", "QX1AAA"}, {"TIME_ON", "1400"}, {"QSO_DATE", "20240601"}}));
  records.push_back(Record({{"CALL", "QX1BBB"}, {"TIME_ON", "0900"}, {"QSO_DATE", "20260606"},
                            {"CONTEST_ID", "IARU-R1-VHF"}}));
  records.push_back(Record({{"CALL", "QX1CCC"}, {"TIME_ON", "1000"}, {"QSO_DATE", "20260606"},
                            {"CONTEST_ID", "IARU-R1-VHF"}}));
  EdiRunOptions options = Options(dir.Write("logbook.adi", Adif(records)));
  const EdiRunResult refused = RunEdiConversion(options);
  ASSERT_EQ(refused.What, EdiRunResult::Outcome::Refused);
  // Ten periods are listed one by one, the one of 2026 and December back to April 2025. What
  // remains is summed by year: January to March 2025 make "3 periods, 3 QSOs", and 2024 has a line
  // of its own.
  ASSERT_EQ(refused.Details.size(), 12u);
  EXPECT_EQ(refused.Details[0], "2026-06-06 09:00 to 2026-06-06 10:00 UTC: 144 MHz 2 (IARU-R1-VHF)");
  EXPECT_EQ(refused.Details[1], "2025-12-01 14:00 to 2025-12-01 14:00 UTC: 144 MHz 1");
  EXPECT_EQ(refused.Details[10], "2025: 3 periods, 3 QSOs");
  EXPECT_EQ(refused.Details[11], "2024: 1 period, 1 QSO");

  options.Latest = true;
  const EdiRunResult latest = Written(options);
  ASSERT_EQ(latest.Logs.size(), 1u);
  EXPECT_EQ(latest.Logs[0].Qsos, 2);

  // Latest is switched off so that the contest id alone makes the choice. The refusal lists the
  // ids the log does hold, so a mistyped one can be put right.
  options.Latest = false;
  options.ContestId = "IARU-R1-UHF";
  const EdiRunResult unknown = RunEdiConversion(options);
  EXPECT_EQ(unknown.What, EdiRunResult::Outcome::Refused);
  EXPECT_EQ(unknown.Message, "\"" + options.SourceFile +
                                 "\" holds no QSO from 50 MHz up with CONTEST_ID IARU-R1-UHF; the "
                                 "contest ids it holds: IARU-R1-VHF.");

  // A template that is no EDI log is refused, naming it.
  options.ContestId.clear();
  // With Latest the same log was written above, so the refusal below can only come from the
  // template.
  options.Latest = true;
  // The ADIF logbook stands in as the template: a file that exists and can be read, but has no EDI
  // header key.
  options.HeaderFile = options.SourceFile;
  const EdiRunResult header = RunEdiConversion(options);
  EXPECT_EQ(header.What, EdiRunResult::Outcome::BadUsage);
  EXPECT_EQ(CliRefusal(header), "--header: \"" + options.SourceFile + "\" is no EDI log: it holds no header key");
}

} // namespace
} // namespace velmora
