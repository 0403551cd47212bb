/*
 * Exercises the ADIF 3 conversion at two levels. The translator tests build a HeaderInfo and
 * ConversionOptions with small helpers, pass single QSO lines to an Adif3Translator and compare
 * the record text; the translator also counts what its records left out, and those counts become
 * notes. The run tests write a log into a temporary directory, call RunConversion and compare the
 * output file with what the RecordingHost was told. Where a whole file is compared, a
 * SourceDateEpoch must be in place before the run, because the creation time is part of the
 * output.
 */
#include "conversion/adif/adif3.h"
#include "conversion/adif/adif3_band.h"
#include "conversion/adif/adif3_header.h"

#include "conversion/run/conversion_run.h"
#include "conversion/edi/line_reader.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace velmora {
namespace {

using test::Boxes;
using test::ReadFile;
using test::RecordingHost;
using test::SampleLog;
using test::SourceDateEpoch;
using test::TempDir;

// One bit for each output option, so a test can combine them with | and drop one with & ~. kAll is
// the sum of the seven bits, 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127, and has to grow with a new bit.
enum Switch : unsigned {
  kSerialSent = 1, kSerialReceived = 2, kWwl = 4, kUsedCall = 8, kOwnQth = 16, kOwnWwl = 32,
  kQrb = 64, kAll = 127
};

// The band is in upper case here, as ScanHeader delivers it, while the records show ADIF's
// lower-case 2m. Only the own locator varies between callers, because the distance depends on it.
HeaderInfo Header(std::string ownLocator = "JO91AB") {
  HeaderInfo header;
  header.Band = "2M";
  header.BandLine = "PBand=2m";
  header.OwnCall = "QY2XYZ";
  header.OwnLocator = std::move(ownLocator);
  header.OwnQth = "Main Street 5";
  header.RecordsLine = "[QSORECORDS;1]";
  return header;
}

// Each masked bit turns into a bool, so any nonzero result switches the option on. Every switch is
// assigned, which keeps these tests independent of the defaults in ConversionOptions.
ConversionOptions Options(unsigned switches, std::string comment = "",
                          std::string contestId = "") {
  ConversionOptions options;
  options.PutSerialSent = switches & kSerialSent;
  options.PutSerialReceived = switches & kSerialReceived;
  options.PutWwl = switches & kWwl;
  options.CommentUsedCall = switches & kUsedCall;
  options.CommentOwnQth = switches & kOwnQth;
  options.CommentOwnWwl = switches & kOwnWwl;
  options.CommentQrb = switches & kQrb;
  options.CommonComment = std::move(comment);
  options.ContestId = std::move(contestId);
  options.Format = OutputFormat::Adif3;
  return options;
}

// Runs one line through the translator and returns the record, or nullopt when the line gives
// none. The translator writes into a buffer of the caller, so this helper also keeps its two
// memory rules: readable bytes behind the line, and room for the record.
std::optional<std::string> Translate(Adif3Translator &translator, const std::string &line) {
  // The translator may read up to kReadableTail bytes past the line. They are filled with digits,
  // not zeros, so a tail byte taken for field text would show up in the record.
  const std::string readable = line + std::string(LineReader::kReadableTail, '1');
  std::string record(translator.Room(line), '\0');
  // The view covers the line alone; the tail is readable memory but not part of the text.
  const char *end =
      translator.Translate(std::string_view(readable.data(), line.size()), record.data(), true);
  if (end == nullptr)
    return std::nullopt;
  // Room gives an upper limit, not the exact size. The returned pointer is one past the last byte
  // written, so its distance from the start is the record's length.
  record.resize(static_cast<std::size_t>(end - record.data()));
  return record;
}

// The fields are date, time, call, mode code, sent report and serial, received report and serial,
// exchange, locator, and a number. That 123 never reaches the record: DISTANCE is 139, worked out
// from the locators JO91AB and KO01AB.
const std::string kQso = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";
// What a record from kQso starts with, up to the band. The two-digit year gets its century here:
// 03 becomes 2003, while 99 in a later case becomes 1999.
const std::string kFront = "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2m ";

// The tag lengths count the text after it was made ASCII: "Tnx Grusse 73" is 13 although its UTF-8
// source has 14 bytes. The received exchange shares a field with the serial only if that serial is
// no number: 2B and JO91 give "2B JO91", length 7, but 2 and JO91 give SRX 2 and SRX_STRING JO91.
// A line without a call, or with ERROR as its locator, gives no record at all, whatever the
// switches.
TEST(Adif3TranslatorTest, WritesStandardFields) {
  // The last three members have defaults, so a row can end after its record and still get the
  // usual header with no comment and no contest.
  const struct {
    const char *name;
    std::string line;
    unsigned switches;
    std::optional<std::string> record;
    HeaderInfo header = Header();
    std::string comment = "", contestId = "";
  } cases[] = {
      {"every switch", kQso, kAll,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <STX:3>001 <SRX:3>002 "
                "<GRIDSQUARE:6>KO01AB <STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO91AB "
                "<NOTES:18>QTH: Main Street 5 <DISTANCE:3>139 <EOR>"},
      {"no switch", kQso, 0, kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <EOR>"},
      {"comment and contest", kQso, 0,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:13>Tnx Grusse 73 "
                "<CONTEST_ID:10>IARU-R1-2M <EOR>",
       Header(), "Tnx Gr\xC3\xBCsse 73", "IARU-R1-2M"},
      {"lower case and spaces go, the last century", "991231;2359;qx1abc /p;2;599;015;579;120;;ko01ab;87;",
       kWwl | kQrb | kOwnWwl,
       "<QSO_DATE:8>19991231 <TIME_ON:4>2359 <CALL:8>QX1ABC/P <BAND:2>2m <MODE:2>CW "
       "<RST_SENT:3>599 <RST_RCVD:3>579 <GRIDSQUARE:6>KO01AB <MY_GRIDSQUARE:6>JO91AB "
       "<DISTANCE:3>139 <EOR>"},
      {"serials that are no numbers", "030524;1405;QX1ABC;1;59;A1;59;2B;;KO01AB;1;",
       kSerialSent | kSerialReceived,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <STX_STRING:2>A1 <SRX_STRING:2>2B "
                "<EOR>"},
      {"the exchange after a numeric serial", "030524;1405;QX1ABC;1;59;1;59;2;JO91;KO01AB;1;",
       kSerialReceived,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <SRX:1>2 <SRX_STRING:4>JO91 <EOR>"},
      {"the exchange joined after a serial that is none",
       "030524;1405;QX1ABC;1;59;1;59;2B;JO91;KO01AB;1;", kSerialReceived,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <SRX_STRING:7>2B JO91 <EOR>"},
      {"the exchange alone", "030524;1405;QX1ABC;1;59;;59;;DOK A01;KO01AB;1;", kAll & ~kQrb,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <SRX_STRING:6>DOKA01 "
                "<GRIDSQUARE:6>KO01AB <STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO91AB "
                "<NOTES:18>QTH: Main Street 5 <EOR>"},
      {"eight characters on both sides: the centres of their squares",
       "030524;1405;QX1ABC;1;59;1;59;2;;KO01AB99;1;", kWwl | kOwnWwl | kQrb,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <GRIDSQUARE:8>KO01AB99 "
                "<MY_GRIDSQUARE:8>JO91AB12 <DISTANCE:3>144 <EOR>",
       Header("JO91AB12")},
      {"eight characters worked from six", "030524;1405;QX1ABC;1;59;1;59;2;;KO01AB99;1;", kQrb,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <DISTANCE:3>142 <EOR>"},
      {"a square's corner is not its centre", "030524;1405;QX1ABC;1;59;1;59;2;;IO91WM00;1;", kQrb,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <DISTANCE:1>3 <EOR>", Header("IO91WM")},
      {"six characters worked from eight", "030524;1405;QX1ABC;1;59;1;59;2;;IO91WM;1;", kQrb,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <DISTANCE:1>3 <EOR>",
       Header("IO91WM00")},
      {"the exchange left out without the switch",
       "030524;1405;QX1ABC;1;59;1;59;2B;JO91;KO01AB;1;", 0,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <EOR>"},
      {"empty fields are left out", "030524;1405;QX1ABC;;;;;;;;;", kAll,
       kFront + "<STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO91AB "
                "<NOTES:18>QTH: Main Street 5 <EOR>"},
      {"a four-character locator", "030524;1405;QX1ABC;1;59;1;59;2;;KO01;1;", kWwl | kQrb,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <GRIDSQUARE:4>KO01 <DISTANCE:3>211 "
                "<EOR>"},
      {"a locator that is none", "030524;1405;QX1ABC;1;59;1;59;2;;KZ01AB;1;", kWwl | kQrb,
       kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <EOR>"},
      {"ERROR skips the line", "030524;1405;QX1ABC;1;59;1;59;2;;ERROR;1;", kAll, std::nullopt},
      {"no call: no record", "030524;1405;;1;59;1;59;2;;KO01AB;1;", kAll, std::nullopt},
      {"a placeholder: no record", " ;;;;;;;;;;;;;;", kAll, std::nullopt},
      {"non-ASCII fields of the line", "030524;1405;QX1\xC4" "BC;1;59;1;59;2;K\xF6ln;KO01AB;1;",
       kSerialReceived,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2m <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <SRX:1>2 <SRX_STRING:4>KOLN <EOR>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh translator for each row, so nothing from one row can reach the next.
    Adif3Translator translator(c.header, Options(c.switches, c.comment, c.contestId));
    EXPECT_EQ(Translate(translator, c.line), c.record);
  }
}

// The header's texts are UTF-8, unlike the single bytes in the QSO lines above. kWwl is off, so
// GRIDSQUARE is missing, yet the worked locator still serves for DISTANCE. With only JO91 known of
// the own station, the distance runs from the middle of that large square and drops from 139 to
// 87.
TEST(Adif3TranslatorTest, OwnStationFromTheHeader) {
  HeaderInfo header = Header();
  header.OwnCall = "QY2\xC3\x85XYZ";
  // The literal is split before the d because a hex escape takes in every hex digit that follows
  // it.
  header.OwnQth = "K\xC3\xB6ln-S\xC3\xBC" "d";
  header.OwnLocator = "JO91";
  Adif3Translator translator(header, Options(kUsedCall | kOwnQth | kOwnWwl | kQrb));
  EXPECT_EQ(Translate(translator, kQso),
            kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <STATION_CALLSIGN:7>QY2AXYZ "
                     "<MY_GRIDSQUARE:4>JO91 <NOTES:13>QTH: Koln-Sud <DISTANCE:2>87 <EOR>");
  // The own locator is none: no MY_GRIDSQUARE, no DISTANCE.
  header.OwnLocator = "JO9";
  // Three characters make no locator. The two fields that need it are dropped, but the record
  // itself is still written.
  Adif3Translator noLocator(header, Options(kOwnWwl | kQrb));
  EXPECT_EQ(Translate(noLocator, kQso), kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <EOR>");
}

// The counts build up over all lines given to one translator. A field that is wrong counts; for
// the locator, an empty one does not. A line that gives no record adds nothing, even if its
// locator is as bad as KO01ABC in the last line.
TEST(Adif3TranslatorTest, CountsWhatRecordsLeftOut) {
  HeaderInfo header = Header();
  Adif3Translator translator(header, Options(kAll));
  for (const std::string &line : std::vector<std::string>{
           kQso,                                                // nothing left out
           "030524;1405;QX1ABC;0;59;1;59;2;;KO01AB;1;",         // no mode
           "030524;1405;QX1ABC;;59;1;59;2;;KO01AB;1;",          // no mode
           "030524;1405;QX1ABC;1;59;1;59;2;;K0;1;",             // no locator
           "030524;1405;QX1ABC;1;59;1;59;2;;;1;",               // no locator given: nothing
           "030524;1405;QX1ABC;x;59;1;59;2;\xE9;KO01ABC;1;",    // all three
           "030524;1405;QX1ABC;1;59;1;59;2;ERROR;KO01ABC;1;",   // no record
       })
    Translate(translator, line);
  // The mode codes 0, empty and x make three. K0 and the seven-character KO01ABC make two
  // locators, and the one byte E9 makes one changed text.
  EXPECT_EQ(translator.Omissions().NoMode, 3);
  EXPECT_EQ(translator.Omissions().NotALocator, 2);
  EXPECT_EQ(translator.Omissions().Transliterated, 1);
  // The notes follow a fixed order, and their wording switches between "record" and "records" with
  // the count.
  EXPECT_EQ(Adif3OmissionNotes(translator.Omissions()),
            (std::vector<std::string>{
                "3 records without MODE: the log gives no mode code 1-9",
                "2 records without a locator that is not one (GRIDSQUARE, MY_GRIDSQUARE or "
                "DISTANCE left out)",
                "1 record with text made printable ASCII"}));
  // Text from the header that had to change counts for every record.
  Adif3Translator withComment(header, Options(0, "Gr\xC3\xBC\xC3\x9F" "e"));
  Translate(withComment, kQso);
  Translate(withComment, kQso);
  // The comment is the same for both records, but the count is of records affected, so two records
  // give 2.
  EXPECT_EQ(withComment.Omissions().Transliterated, 2);
  // Any header text that changed counts, whatever the others did.
  HeaderInfo koeln = Header();
  koeln.OwnQth = "K\xC3\xB6ln";
  // The braces turn the first enumerator into unsigned, the type that | already yields; with two
  // different types the list would not compile. The QTH is the only text that changes, and the
  // ASCII call, comment and contest beside it must not reset that finding.
  for (const unsigned switches : {unsigned{kOwnQth}, kOwnQth | kUsedCall}) {
    Adif3Translator withQth(koeln, Options(switches, "Tnx", "TEST"));
    Translate(withQth, kQso);
    EXPECT_EQ(withQth.Omissions().Transliterated, 1) << switches;
  }
  // A count of zero gives no note.
  EXPECT_TRUE(Adif3OmissionNotes(Adif3Omissions{}).empty());
}

// Outputs can be made again byte for byte.

TEST(Adif3RunTest, TheExampleLogConvertsToItsExpectedFile) {
  // The expected file carries this time in its header, so the two values have to change together.
  const SourceDateEpoch epoch("1781222400");
  TempDir dir;
  // The output is written beside its source, so the example is copied first and the examples
  // directory stays untouched.
  const auto source = dir.Write("cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
  // The switches stay at their defaults, so a changed default also changes what the expected file
  // must hold.
  ConversionOptions options;
  options.SourceFile = source;
  options.Format = OutputFormat::Adif3;
  RecordingHost host;
  RunConversion(options, host);
  EXPECT_EQ(Boxes(host).back(), "Information: Number of records: 36\nOutput file: " +
                                    dir / "cup_new.adi");
  EXPECT_EQ(ReadFile(dir / "cup_new.adi"),
            ReadFile(VELMORA_SOURCE_DIR "/examples/cup-expected-adif3.adi"));
}

// The box reports 3 records while the file gets two: the line "6" has no call and gives no record.
// It is not counted as lacking a mode either, so the note speaks of one record.
TEST(Adif3RunTest, ReadsTheBandByFrequencyAndReportsWhatWasLeftOut) {
  const SourceDateEpoch epoch("0");
  TempDir dir;
  // The same lines that Adif3HeaderLines returns, here as they stand in the file, each ended by CR
  // LF.
  const std::string header = "Converted by VELMORA " VELMORA_VERSION
                             " from the EDI log log.edi\r\n<ADIF_VER:5>3.1.6\r\n"
                             "<PROGRAMID:7>VELMORA\r\n<PROGRAMVERSION:" +
                             std::to_string(std::string(VELMORA_VERSION).size()) +
                             ">" VELMORA_VERSION "\r\n"
                             "<CREATED_TIMESTAMP:15>19700101 000000\r\n<EOH>\r\n";
  ConversionOptions options;
  options.Format = OutputFormat::Adif3;
  // The other switches keep their defaults, which is why serials, both locators and the distance
  // appear in the expected records.
  options.CommentOwnQth = options.CommentUsedCall = false;
  // 144 is no band of the DX4WIN table, 2 m here; the last band named wins.
  options.SourceFile = dir.Write(
      "log.edi", SampleLog("144", "[QSORecords;3]",
                           {kQso, "030524;1405;QX1ABC;0;59;001;59;002;;KO01AB;123;", "6"}));
  RecordingHost host;
  RunConversion(options, host);
  EXPECT_EQ(Boxes(host), (std::vector<std::string>{
                             "Information: Number of records: 3\nOutput file: " +
                             dir / "log_new.adi"}));
  // Everything after the mode, so the record with mode code 0 can be expected as kFront and this
  // part with no MODE between them.
  const std::string common = "<RST_SENT:2>59 <RST_RCVD:2>59 <STX:3>001 <SRX:3>002 "
                             "<GRIDSQUARE:6>KO01AB <MY_GRIDSQUARE:6>JO91AB <DISTANCE:3>139 <EOR>\r\n";
  EXPECT_EQ(ReadFile(dir / "log_new.adi"),
            header + kFront + "<MODE:3>SSB " + common + kFront + common);
  // Notes reach the host as calls of their own, not as message boxes, so the comparison of the
  // boxes above does not cover them.
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(),
                      "Note: 1 record without MODE: the log gives no mode code 1-9"),
            host.calls.end());

  // No band in either table.
  options.SourceFile = dir.Write("log.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso}));
  RecordingHost noBand;
  RunConversion(options, noBand);
  EXPECT_EQ(Boxes(noBand), std::vector<std::string>{"Plain: No valid band!"});
  // A run without a valid band must stop before it touches the output, so the file still holds the
  // records of the first run.
  EXPECT_EQ(ReadFile(dir / "log_new.adi"), header + kFront + "<MODE:3>SSB " + common + kFront +
                                               common); // the earlier output stays
}

// The whole log decides how its text is read: a Windows-1251 QTH in the
// header and a call in the QSO lines, and the user's choice over the guess.
TEST(Adif3RunTest, ReadsTheLogsTextInItsEncoding) {
  // No creation time is fixed here, because only pieces of the records are searched for, not the
  // whole file.
  TempDir dir;
  std::string log = SampleLog("144", "[QSORecords;1]",
                              {"030524;1405;LZ1\xC0\xC1;1;59;001;59;002;;KN33AB;1;"});
  // "PAdr1=Home" is ten characters long, and replace would throw if the sample log no longer held
  // it. The same bytes read as g.KAVARNA in Windows-1251 and as a.EAAADIA in Windows-1252, so the
  // output shows which table was used; likewise C0 C1 ends the call in AB or AA.
  log.replace(log.find("PAdr1=Home"), 10, "PAdr1=\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0");
  ConversionOptions options;
  options.Format = OutputFormat::Adif3;
  options.SourceFile = dir.Write("log.edi", log);
  const struct {
    std::optional<TextEncoding> chosen;
    const char *qth, *call, *note;
  } cases[] = {
      {std::nullopt, "<NOTES:14>QTH: g.KAVARNA ", "<CALL:5>LZ1AB ",
       "Note: text that is not UTF-8 read as windows-1251"},
      {TextEncoding::Windows1251, "<NOTES:14>QTH: g.KAVARNA ", "<CALL:5>LZ1AB ", nullptr},
      {TextEncoding::Windows1252, "<NOTES:14>QTH: a.EAAADIA ", "<CALL:5>LZ1AA ", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.qth);
    // Set on every pass, so an empty choice really means guessing and not the encoding of the pass
    // before.
    options.Encoding = c.chosen;
    RecordingHost host;
    RunConversion(options, host);
    const std::string written = ReadFile(dir / "log_new.adi");
    EXPECT_NE(written.find(c.qth), std::string::npos) << written;
    EXPECT_NE(written.find(c.call), std::string::npos) << written;
    // The first two rows write the same text, so this note is what tells a guess from a choice.
    // The search goes by the start of the note, which also catches one that names another
    // encoding.
    const bool guessNoted = std::find_if(host.calls.begin(), host.calls.end(), [](auto &call) {
                              return call.starts_with("Note: text that is not UTF-8");
                            }) != host.calls.end();
    EXPECT_EQ(guessNoted, c.note != nullptr);
    if (c.note) {
      EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), c.note), host.calls.end());
    }
  }
}

// Call and locator lose their spaces and become upper case, while the address only loses the
// spaces around it. Of the three PBand lines, 160 MHz names no ADIF band, so it does not displace
// 432 MHz, which in turn replaces 1,3 GHz.
TEST(Adif3RunTest, TheHeaderScanReadsTheOwnStation) {
  const std::string text = "PCall= qy2 xyz\r\nPWWLo=jo91ab\r\nPBand=1,3 GHz\r\n"
                           "PAdr1=  Main Street 5 \r\nPBand=432 MHz\r\nPBand=160 MHz\r\n"
                           "[QSORecords;1]\r\n";
  TempDir dir;
  LineReader reader;
  reader.Open(dir.Write("log.edi", text));
  // NamesAdif3Band is handed in as the test for a band line, so the scan judges by ADIF's bands.
  const HeaderInfo header = ScanHeader(reader, ConversionOptions{}, NamesAdif3Band);
  EXPECT_EQ(ReadAdif3Band(header).Band, "70cm") << "the last band named wins";
  EXPECT_EQ(ReadAdif3Band(header).Line, "PBand=432 MHz");
  EXPECT_EQ(header.OwnCall, "QY2XYZ");
  EXPECT_EQ(header.OwnLocator, "JO91AB");
  EXPECT_EQ(header.OwnQth, "Main Street 5");
  // The scanned header holds the band in upper case; ReadAdif3Band gives the spelling that ADIF
  // uses.
  EXPECT_EQ(header.Band, "70CM");
}

} // namespace
} // namespace velmora
