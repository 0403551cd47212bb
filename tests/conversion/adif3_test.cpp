/*
 * Pins the ADIF 3 output from its helpers up to a whole run. The first tests take the building
 * blocks by themselves: band names, locators, distances, text made ASCII and the header lines.
 * Header, Options and Translate then set up an Adif3Translator, feed it one line and return the
 * record, while the translator's Omissions count up across calls. The last tests use files in a
 * temporary directory: two call RunConversion, with SourceDateEpoch holding the creation time
 * still so that outputs compare byte for byte, and one calls ScanHeader alone.
 */
#include "conversion/adif3.h"

#include "conversion/conversion_run.h"
#include "conversion/line_io.h"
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
using test::TempDir;

// A value without a unit is in MHz, GHz counts a thousandfold, and comma and point both mark
// decimals: 1,296GHz is 1296 MHz, so 23cm. Some round values outside a band's edges still name it:
// 220 and 900 are accepted though 221 and 901 are not. Two decimal marks, an unknown unit, a sign
// or text after the unit give no band.
TEST(Adif3BandForTest, ReadsTheBandOfAFrequencyOrAName) {
  const struct {
    const char *value;
    const char *band; // "" for none
  } cases[] = {
      // Each band: its edges, a usual value, and just outside.
      {"50 MHz", "6m"}, {"54", "6m"}, {"49,999", ""}, {"54.001", ""},
      {"70 MHz", "4m"}, {"71", "4m"}, {"71,5", ""},
      {"144 MHz", "2m"}, {"145", "2m"}, {"148", "2m"}, {"143.9", ""}, {"148,1", ""},
      {"222", "1.25m"}, {"225 MHz", "1.25m"}, {"220 MHz", "1.25m"}, {"221", ""},
      {"432 MHz", "70cm"}, {"435", "70cm"}, {"430 MHz", "70cm"}, {"420", "70cm"},
      {"450", "70cm"}, {"419", ""},
      {"902", "33cm"}, {"928", "33cm"}, {"900 MHz", "33cm"}, {"901", ""},
      {"1,3 GHz", "23cm"}, {"1.3GHz", "23cm"}, {"1296", "23cm"}, {"1240", "23cm"},
      {"1,2 GHz", "23cm"}, {"1200", "23cm"}, {"1,25 GHz", "23cm"}, {"1239", ""},
      {"2,3 GHz", "13cm"}, {"2320 MHz", "13cm"}, {"2450", "13cm"}, {"2,5 GHz", ""},
      {"3,4 GHz", "9cm"}, {"3400", "9cm"}, {"3,3 GHz", "9cm"}, {"3,6 GHz", ""},
      {"5,7 GHz", "6cm"}, {"5760", "6cm"}, {"5,925 GHz", "6cm"}, {"5,6 GHz", ""},
      {"10 GHz", "3cm"}, {"10,368 GHz", "3cm"}, {"10368 MHz", "3cm"}, {"10,5 GHz", "3cm"},
      {"10,6 GHz", ""},
      {"24 GHz", "1.25cm"}, {"24,048 GHz", "1.25cm"}, {"24,25 GHz", "1.25cm"}, {"23 GHz", ""},
      {"47 GHz", "6mm"}, {"47,088 GHz", "6mm"}, {"47,3 GHz", ""},
      {"76 GHz", "4mm"}, {"75,5 GHz", "4mm"}, {"81 GHz", "4mm"},
      {"122 GHz", "2.5mm"}, {"119,98 GHz", "2.5mm"}, {"123 GHz", "2.5mm"},
      {"134 GHz", "2mm"}, {"149 GHz", "2mm"}, {"241 GHz", "1mm"}, {"248 GHz", "1mm"},
      {"250 GHz", "1mm"}, {"251 GHz", ""},
      // Writing: case, spaces, decimal marks, no unit.
      {"144mhz", "2m"}, {" 1 4 4 M H z ", "2m"}, {"0144", "2m"}, {"144.", "2m"},
      {"1.296 GHZ", "23cm"}, {"1,296GHz", "23cm"},
      // ADIF's band names.
      {"2m", "2m"}, {"70 cm", "70cm"}, {"1.25m", "1.25m"}, {"1,25 m", "1.25m"},
      {"23CM", "23cm"}, {"2.5mm", "2.5mm"}, {"6MM", "6mm"},
      // No band.
      {"", ""}, {"MHz", ""}, {"1,2,3 GHz", ""}, {"144 kHz", ""}, {"-144", ""},
      {"144 MHz 2m", ""}, {".5 GHz", ""}, {"3 MHz", ""}, {"7 GHz", ""}, {"300 GHz", ""},
      {"99999999999 MHz", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Adif3BandFor(c.value), c.band);
  }
}

// A locator is made of pairs: letters A to R, digits, letters A to X, digits, in either case and
// cut after any pair. So SO91AB fails on its S, JO91AY on its Y, and JO91A on its odd length.
TEST(IsLocatorTest, KnowsMaidenheadLocators) {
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

// AA00AA and RR99XX lie almost at opposite points of the sphere, 20010 km apart out of a possible
// 20015, where rounding errors in the haversine formula weigh most.
TEST(LocatorDistanceKmTest, MatchesDistancesComputedIndependently) {
  // Great-circle distances between the squares' centres, worked out with the
  // haversine formula on a sphere of 6371 km (Python, double precision).
  const struct {
    const char *from, *to;
    double km;
  } cases[] = {
      {"JO91AB", "KO01AB", 139.76},   {"JN67UT", "JO65MJ", 844.47},
      {"IO91WM", "KP20LE", 1821.48},  {"JO91", "KO01", 138.44},
      {"JO", "KO", 1271.22},          {"AA00AA", "RR99XX", 20010.45},
      {"IO91WM", "IO91WM00", 3.33},   {"JO91AB", "JO91AB", 0},
      {"jo91ab", "ko01ab", 139.76},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    const auto km = LocatorDistanceKm(c.from, c.to);
    // The looser check prints the distance it got; the next one is strict: 139.76 must give 139,
    // not 140.
    EXPECT_LE(std::abs(static_cast<double>(km) - c.km), 1.0) << km;
    EXPECT_EQ(km, static_cast<std::int64_t>(c.km)) << "rounded down";
    EXPECT_EQ(LocatorDistanceKm(c.to, c.from), km);
  }
}

// Text is read as UTF-8 if the whole of it is valid, else as Latin-1, byte by byte. A character
// that has no letter to stand for it gives one ?, however many bytes it took: the four-byte one in
// the table becomes a single ?. Control characters become spaces, and combining accents vanish.
TEST(AppendPrintableAsciiTest, TransliteratesWhatIsNotPrintableAscii) {
  const struct {
    const char *name;
    std::string text, printable;
    bool changed;
  } cases[] = {
      {"printable ASCII stays", "Tnx fer QSO <73> ~!", "Tnx fer QSO <73> ~!", false},
      {"UTF-8 letters lose their diacritics", "\xC3\xA9\xC3\xBC\xC5\x82\xC3\x81\xC5\xBD",
       "eulAZ", true},
      {"two letters for one", "\xC3\x9F\xC3\xA6\xC3\x86\xC3\xB8\xC5\x93\xC5\x92\xC3\xBE\xC3\x9E",
       "ssaeAEooeOEthTH", true},
      {"Latin-1 when the text is no UTF-8", "K\xF6ln \xDF \xE6 \xF8", "Koln ss ae o", true},
      {"one bad byte makes the whole text Latin-1", "\xC3\xA9 \xE9", "A? e", true},
      {"control characters become spaces", "a\tb\rc\x01" "d\x7F" "e", "a b c d e", true},
      {"C1 controls and the no-break space too", "\xC2\x85x\xC2\xA0y", " x y", true},
      {"anything else becomes ?", "\xE2\x82\xAC \xE6\x9D\xB1 \xF0\x9F\x93\xBB \xC2\xA9",
       "? ? ? ?", true},
      {"a combining accent goes, its letter stays", "e\xCC\x81t\xCC\x88", "et", true},
      {"the sign and the division sign", "\xC3\x97\xC3\xB7", "??", true},
      {"every letter of Latin Extended-A is a letter",
       "\xC4\x80\xC4\x8D\xC4\x91\xC4\xA7\xC4\xB1\xC4\xB2\xC4\xB8\xC5\x80\xC5\x89\xC5\x8B\xC5\xA6"
       "\xC5\xBF",
       "AcdhiIJklnnTs", true},
  };
  // "A?" above: U+00C3 is A with a tilde, U+00A9 is no letter.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with an x to show that the function appends and leaves what is there.
    std::string out = "x";
    EXPECT_EQ(AppendPrintableAscii(c.text, out), c.changed);
    EXPECT_EQ(out, "x" + c.printable);
  }
}

// Times are seconds since 1970, in UTC. The rows take in a leap day in a year divisible by 400 and
// a time beyond 2^31 seconds, which a signed 32-bit number could not hold.
TEST(Adif3HeaderLinesTest, NamesProgramLogAndTime) {
  const struct {
    std::int64_t time;
    const char *timestamp;
  } cases[] = {
      {0, "19700101 000000"},
      {951782400, "20000229 000000"},
      {1700000000, "20231114 221320"},
      {4102444799, "20991231 235959"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.time);
    const auto lines = Adif3HeaderLines("cup.edi", c.time);
    // The version's length is worked out from the macro, so a new version does not break the test.
    // The timestamp's 15 is 8 digits, a space and 6 digits.
    const std::vector<std::string> expected = {
        "Converted by VELMORA " VELMORA_VERSION " from the EDI log cup.edi",
        "<ADIF_VER:5>3.1.6",
        "<PROGRAMID:7>VELMORA",
        "<PROGRAMVERSION:" + std::to_string(std::string(VELMORA_VERSION).size()) +
            ">" VELMORA_VERSION,
        std::string("<CREATED_TIMESTAMP:15>") + c.timestamp,
        "<EOH>"};
    EXPECT_EQ(lines, expected);
  }
  // A log's name can hold nothing that reads as a field.
  EXPECT_EQ(Adif3HeaderLines("<EOH>Gr\xC3\xBC\xC3\x9F" "e.edi", 0)[0],
            "Converted by VELMORA " VELMORA_VERSION " from the EDI log ?EOH?Grusse.edi");
}

// These are not the values of the enum of the same name in dx4win_test.cpp, where kQrb is 8; the
// unnamed namespaces keep the two apart.
enum Switch : unsigned {
  kSerialSent = 1, kSerialReceived = 2, kWwl = 4, kUsedCall = 8, kOwnQth = 16, kOwnWwl = 32,
  kQrb = 64, kAll = 127
};

// The station that the rows below expect. Both band names are set, since the header carries one
// for each format; the records take 2m, not 2M.
HeaderInfo Header() {
  HeaderInfo header;
  header.Band = "2M";
  header.Adif3Band = "2m";
  header.OwnCall = "QY2XYZ";
  header.OwnLocator = "JO91AB";
  header.OwnQth = "Main Street 5";
  header.RecordsLine = "[QSORECORDS;1]";
  return header;
}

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

// The translator comes in by reference, so its counts grow from call to call and can be read
// afterwards. Digits 1 fill the readable tail: a mode code read beyond the line would turn up as
// SSB.
std::optional<std::string> Translate(Adif3Translator &translator, const std::string &line) {
  const std::string readable = line + std::string(LineReader::kReadableTail, '1');
  std::string record(translator.Room(line), '\0');
  const char *end =
      translator.Translate(std::string_view(readable.data(), line.size()), record.data(), true);
  if (end == nullptr)
    return std::nullopt;
  record.resize(static_cast<std::size_t>(end - record.data()));
  return record;
}

// The points field says 123, yet the records give a DISTANCE of 139: it is worked out from the
// locators JO91AB and KO01AB, not taken from the points.
const std::string kQso = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";
const std::string kFront = "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2m ";

// A serial that is a number goes to STX or SRX, anything else to STX_STRING or SRX_STRING. The
// received exchange shares SRX_STRING: 2 and JO91 give <SRX:1>2 and <SRX_STRING:4>JO91, while 2B
// and JO91 are joined to 2B JO91, 7 bytes. Empty fields are left out, and a locator that is none
// takes DISTANCE with it.
TEST(Adif3TranslatorTest, WritesStandardFields) {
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
    Adif3Translator translator(c.header, Options(c.switches, c.comment, c.contestId));
    EXPECT_EQ(Translate(translator, c.line), c.record);
  }
}

// The header's texts are made ASCII too, and lengths count the result: the umlauts of the QTH take
// two bytes each in the header, but Koln-Sud with "QTH: " before it is 13. An own locator of four
// characters is enough for a distance, 87 km here.
TEST(Adif3TranslatorTest, OwnStationFromTheHeader) {
  HeaderInfo header = Header();
  header.OwnCall = "QY2\xC3\x85XYZ";
  header.OwnQth = "K\xC3\xB6ln-S\xC3\xBC" "d";
  header.OwnLocator = "JO91";
  Adif3Translator translator(header, Options(kUsedCall | kOwnQth | kOwnWwl | kQrb));
  EXPECT_EQ(Translate(translator, kQso),
            kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <STATION_CALLSIGN:7>QY2AXYZ "
                     "<MY_GRIDSQUARE:4>JO91 <NOTES:13>QTH: Koln-Sud <DISTANCE:2>87 <EOR>");
  // The own locator is none: no MY_GRIDSQUARE, no DISTANCE.
  header.OwnLocator = "JO9";
  Adif3Translator noLocator(header, Options(kOwnWwl | kQrb));
  EXPECT_EQ(Translate(noLocator, kQso), kFront + "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <EOR>");
}

TEST(Adif3TranslatorTest, CountsWhatRecordsLeftOut) {
  HeaderInfo header = Header();
  Adif3Translator translator(header, Options(kAll));
  // The line with mode x, a non-ASCII exchange and a seven-character locator adds to three counts
  // at once, which brings them to 3 for the mode, 2 for the locator and 1 for the text. The last
  // line is marked ERROR and makes no record, so its bad locator goes uncounted.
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
  EXPECT_EQ(translator.Omissions().NoMode, 3);
  EXPECT_EQ(translator.Omissions().NotALocator, 2);
  EXPECT_EQ(translator.Omissions().Transliterated, 1);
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
  EXPECT_EQ(withComment.Omissions().Transliterated, 2);
  EXPECT_TRUE(Adif3OmissionNotes(Adif3Omissions{}).empty());
}

// Outputs can be made again byte for byte.
class SourceDateEpoch {
public:
  // An object of this class holds SOURCE_DATE_EPOCH for its scope: set when made, removed when it
  // goes, even if the test leaves early. The destructor removes the variable rather than restoring
  // an earlier value.
  explicit SourceDateEpoch(const char *value) { Set(value); }
  ~SourceDateEpoch() { Set(nullptr); }

private:
  // Null stands for removal. On Windows an empty value does that, since _putenv_s drops a variable
  // set to an empty string; elsewhere the 1 makes setenv replace an existing value.
  static void Set(const char *value) {
#ifdef _WIN32
    _putenv_s("SOURCE_DATE_EPOCH", value ? value : "");
#else
    if (value)
      ::setenv("SOURCE_DATE_EPOCH", value, 1);
    else
      ::unsetenv("SOURCE_DATE_EPOCH");
#endif
  }
};

TEST(Adif3RunTest, TheExampleLogConvertsToItsExpectedFile) {
  // Made before the run, which takes the creation time from it; the value has to match the
  // CREATED_TIMESTAMP in the expected file.
  const SourceDateEpoch epoch("1781222400");
  TempDir dir;
  // The example is copied first because the output lands next to its source, here as cup_new.adi
  // in the temporary directory.
  const auto source = dir.Write("cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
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

TEST(Adif3RunTest, ReadsTheBandByFrequencyAndReportsWhatWasLeftOut) {
  const SourceDateEpoch epoch("0");
  TempDir dir;
  const std::string header = "Converted by VELMORA " VELMORA_VERSION
                             " from the EDI log log.edi\r\n<ADIF_VER:5>3.1.6\r\n"
                             "<PROGRAMID:7>VELMORA\r\n<PROGRAMVERSION:" +
                             std::to_string(std::string(VELMORA_VERSION).size()) +
                             ">" VELMORA_VERSION "\r\n"
                             "<CREATED_TIMESTAMP:15>19700101 000000\r\n<EOH>\r\n";
  ConversionOptions options;
  options.Format = OutputFormat::Adif3;
  // With these two off, STATION_CALLSIGN and NOTES are missing from the records. The other
  // switches keep their defaults, which is why serials, locators and DISTANCE are there.
  options.CommentOwnQth = options.CommentUsedCall = false;
  // 144 is no band of the DX4WIN table, 2 m here; the last band named wins.
  options.SourceFile = dir.Write(
      "log.edi", SampleLog("144", "[QSORecords;3]",
                           {kQso, "030524;1405;QX1ABC;0;59;001;59;002;;KO01AB;123;", "6"}));
  RecordingHost host;
  RunConversion(options, host);
  // Comparing the whole list shows that no further box came up. The count says 3 while two records
  // are written, as the line with just a 6 has no call.
  EXPECT_EQ(Boxes(host), (std::vector<std::string>{
                             "Information: Number of records: 3\nOutput file: " +
                             dir / "log_new.adi"}));
  // What the two records share after the mode. The second has mode code 0, so it goes straight
  // from kFront to this text.
  const std::string common = "<RST_SENT:2>59 <RST_RCVD:2>59 <STX:3>001 <SRX:3>002 "
                             "<GRIDSQUARE:6>KO01AB <MY_GRIDSQUARE:6>JO91AB <DISTANCE:3>139 <EOR>\r\n";
  EXPECT_EQ(ReadFile(dir / "log_new.adi"),
            header + kFront + "<MODE:3>SSB " + common + kFront + common);
  // The note reaches the host without a box and says 1: the line that makes no record is not
  // counted for lacking a mode.
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(),
                      "Note: 1 record without MODE: the log gives no mode code 1-9"),
            host.calls.end());

  // No band in either table.
  options.SourceFile = dir.Write("log.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso}));
  RecordingHost noBand;
  RunConversion(options, noBand);
  EXPECT_EQ(Boxes(noBand), std::vector<std::string>{"Plain: No valid band!"});
  // The second run writes to the same name and leaves the header alone in it: the records of the
  // first run are gone.
  EXPECT_EQ(ReadFile(dir / "log_new.adi"), header);
}

TEST(Adif3RunTest, TheHeaderScanReadsTheOwnStation) {
  const std::string text = "PCall= qy2 xyz\r\nPWWLo=jo91ab\r\nPBand=1,3 GHz\r\n"
                           "PAdr1=  Main Street 5 \r\nPBand=432 MHz\r\nPBand=160 MHz\r\n"
                           "[QSORecords;1]\r\n";
  TempDir dir;
  LineReader reader;
  reader.Open(dir.Write("log.edi", text));
  const HeaderInfo header = ScanHeader(reader, ConversionOptions{});
  // The last PBand line, 160 MHz, names no band, so it is passed over and does not clear the 70cm
  // found before it.
  EXPECT_EQ(header.Adif3Band, "70cm") << "the last band named wins";
  EXPECT_EQ(header.Adif3BandLine, "PBand=432 MHz");
  EXPECT_EQ(header.OwnCall, "QY2XYZ");
  EXPECT_EQ(header.OwnLocator, "JO91AB");
  // The address loses its outer spaces but keeps its case and inner ones, unlike the call, which
  // loses spaces throughout and is upper-cased.
  EXPECT_EQ(header.OwnQth, "Main Street 5");
  EXPECT_EQ(header.Band, "70CM");
}

} // namespace
} // namespace velmora
