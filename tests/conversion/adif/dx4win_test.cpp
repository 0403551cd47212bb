/*
 * Pins the text that one QSO line of an EDI log turns into, byte for byte. Translate feeds a
 * RecordCase to TranslateRecord and gives nothing when the line yields no record. Fields builds a
 * line and its expected record from the same values, so that long lines need no hand-written
 * results. The RecordTranslator tests call the class directly: ask Room for the buffer size, let
 * Translate write into it, and cut the buffer at the pointer it returns. They keep one translator
 * for many lines, since state left from a line before would show only there.
 */
#include "conversion/adif/dx4win.h"

#include "conversion/edi/line_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velmora {
namespace {

// One bit per option, so a case can combine them with |; kAll is 1 + 2 + 4 + 8. Translate takes
// the bits apart again, so a new switch needs a bit here and a line there.
enum Switch : unsigned { kSerialSent = 1, kSerialReceived = 2, kWwl = 4, kQrb = 8, kAll = 15 };

struct RecordCase {
  const char *name;
  // A std::string and not a char pointer, because one case holds a NUL byte that would end a C
  // string early.
  std::string line;
  std::string band;
  // Ready-made start of the comment, its parts each closed by a bar. The QRB text follows the last
  // bar; without QRB that bar is dropped.
  std::string prefix;
  unsigned switches;
  std::optional<std::string> expected; // nothing: the line is skipped
};

std::optional<std::string> Translate(const RecordCase &c) {
  HeaderInfo header{c.band, c.prefix, "[QSORECORDS;1]"};
  ConversionOptions options;
  options.PutSerialSent = c.switches & kSerialSent;
  options.PutSerialReceived = c.switches & kSerialReceived;
  options.PutWwl = c.switches & kWwl;
  options.CommentQrb = c.switches & kQrb;
  // The record starts out with stale text, so a TranslateRecord that appended instead of replacing
  // would fail every case that expects a record.
  std::string record = "left over from an earlier line";
  if (!TranslateRecord(c.line, header, options, record))
    return std::nullopt;
  return record;
}

// Order of the fields: date, time, call, mode code, RST sent, serial sent, RST received, serial
// received, exchange (empty here), locator, points. They are found by position, so an empty field
// still needs its semicolon.
const std::string kQso = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";
const std::string kFullPrefix = "Call:QY2XYZ|Loc:JO91AB|QTH:Home|";

// A field counts when a semicolon closes it: in a line that ends in ;59 the last RST is empty and
// written as <RST_RCVD:0>. Mode is the exception, read from the first byte of its field, so 12
// gives SSB. The century turns between 59 and 60: 590101 becomes 20590101, 600101 becomes
// 19600101. ERROR is sought in the line as written, before upper-casing, which is why a call
// written error comes through as data.
TEST(TranslateRecordTest, BuildsTheRecordLine) {
  using namespace std::string_literals;
  // Comment lengths are those of the finished text: 90 letters, a bar and QRB:123km make exactly
  // 100. The s suffix on the NUL case keeps the bytes after \0, which a plain literal would lose.
  const RecordCase cases[] = {
      {"every switch set", kQso, "2M", kFullPrefix, kAll,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
       "<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>"},
      {"3 cm writes a frequency, lower case and spaces go",
       "991231;2359;qx1abc /p;2;599;015;579;120;;ko01ab;87;;;;", "3CM", "", kQrb,
       "<QSO_DATE:8>19991231 <TIME_ON:4>2359 <CALL:8>QX1ABC/P <FREQ:5>10000 <MODE:2>CW "
       "<RST_SENT:3>599 <RST_RCVD:3>579 <COMMENT:8>QRB:87km <EOR>"},
      {"year 59 is this century", "590101;0000;A;2;5;1;5;2;;L;3", "6M", "", 0,
       "<QSO_DATE:8>20590101 <TIME_ON:4>0000 <CALL:1>A <BAND:2>6M <MODE:2>CW <RST_SENT:1>5 "
       "<RST_RCVD:1>5 <EOR>"},
      {"year 60 is the last century", "600101;0000;A;2;5;1;5;2;;L;3", "6M", "", 0,
       "<QSO_DATE:8>19600101 <TIME_ON:4>0000 <CALL:1>A <BAND:2>6M <MODE:2>CW <RST_SENT:1>5 "
       "<RST_RCVD:1>5 <EOR>"},
      {"ERROR in capitals skips the line", "030524;1405;QX1ABC;1;59;001;59;002;;ERROR;123", "2M",
       "", kAll, std::nullopt},
      {"error in lower case is data", "030524;1405;error;1;59;001;59;002;;KO01AB;1", "2M", "",
       0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:5>ERROR <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <EOR>"},
      {"an empty line makes no record", "", "2M", "", kAll, std::nullopt},
      {"a line of spaces makes no record", "   ", "2M", "Tnx|", kQrb, std::nullopt},
      {"a line of a tab has no call: no record", "\t", "2M", "", 0, std::nullopt},
      {"a lone 6 has no call: no record", "6", "2M", "", kQrb, std::nullopt},
      {"6; has no call: no record", "6;", "2M", "", 0, std::nullopt},
      {"a lone 7 has no call: no record", "7", "2M", "", 0, std::nullopt},
      {"a short time has no call: no record", "030524;14", "2M", "", 0, std::nullopt},
      {"a placeholder of separators has no call: no record", " ;;;;;;;;;;;;;;", "2M", "Tnx|",
       kAll, std::nullopt},
      {"date and time but an empty call: no record", "030524;1405;;1;59;001;59;002;;KO01AB;1;",
       "2M", "", kAll, std::nullopt},
      {"a call of spaces is empty: no record", "030524;1405; \x20 ;1;59;001;59;002;;KO01AB;1;",
       "2M", "", kAll, std::nullopt},
      {"a date cut short is no date: no record", "6;0524;1405;QX1ABC;1;59", "2M", "", 0,
       std::nullopt},
      {"a one-byte call right after the time", "030524;1405;A;", "2M", "", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:1>A <BAND:2>2M <RST_SENT:0> <RST_RCVD:0> "
       "<EOR>"},
      {"an empty mode field leaves the RST whole",
       "030524;1405;QX1ABC;;59;001;59;002;;KO01AB;123;", "2M", "", kAll,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <RST_SENT:2>59 "
       "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB <COMMENT:9>QRB:123km <EOR>"},
      {"a mode field of two characters is one field",
       "030524;1405;QX1ABC;12;59;001;59;002;;KO01AB;123;", "2M", "", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <EOR>"},
      {"a comment of exactly 100 bytes", kQso, "2M", std::string(90, 'c') + "|", kQrb,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:100>" + std::string(90, 'c') +
           "|QRB:123km <EOR>"},
      {"a comment of exactly 100 bytes without QRB", kQso, "2M", std::string(100, 'c') + "|", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:100>" + std::string(100, 'c') + " <EOR>"},
      {"mode 0 writes no mode", "030524;1405;QX1ABC;0;59;001;59;002;;KO01AB;123", "2M", "", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <RST_SENT:2>59 "
       "<RST_RCVD:2>59 <EOR>"},
      {"mode 7 is RTTY", "030524;1405;A;7;1;1;1;1", "2M", "", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:1>A <BAND:2>2M <MODE:4>RTTY <RST_SENT:1>1 "
       "<RST_RCVD:1>1 <EOR>"},
      {"spaces inside fields vanish", "03 0524;14 05;q x1abc;6;5 9;0 01;5 9;00 2;;ko 01ab;1 2;",
       "70CM", "", kAll,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:4>70CM <MODE:2>FM "
       "<RST_SENT:2>59 <STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
       "<COMMENT:8>QRB:12km <EOR>"},
      {"spaces after a NUL byte stay", "030524;1405;Q X\0 Y;1;5;1;5;2"s, "2M", "", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:5>QX\0 Y <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:1>5 <RST_RCVD:1>5 <EOR>"s},
      {"no QRB and no prefix: no comment", kQso, "2M", "", kSerialSent | kSerialReceived | kWwl,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB <EOR>"},
      {"no QRB: the prefix loses its last bar and keeps its case", kQso, "2M",
       "QTH:Main Street 5|", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:17>QTH:Main Street 5 <EOR>"},
      {"empty points field", "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;", "2M", "", kQrb,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:6>QRB:km <EOR>"},
      {"a last field without a closing semicolon is empty: here the call, so no record",
       "030524;1405;QX1ABC", "2M", "", kQrb, std::nullopt},
      {"a last field without a closing semicolon is empty", "030524;1405;QX1ABC;1;59;001;59",
       "2M", "", kQrb,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:0> <COMMENT:6>QRB:km <EOR>"},
      {"comment length counts UTF-8 bytes", kQso, "2M", "Gr\xC3\xBC\xC3\x9F" "e|", 0,
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:7>Gr\xC3\xBC\xC3\x9F" "e <EOR>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translate(c), c.expected);
  }
}

// Besides the ten digits, the table tries an empty field, a letter and the two bytes next to the
// digits; these leave out the mode but not the record.
TEST(TranslateRecordTest, WritesTheModeOfEachCode) {
  const struct {
    const char *field;
    // The piece carries its own trailing space, so an empty one leaves a single space between BAND
    // and RST_SENT.
    const char *piece;
  } cases[] = {
      {"0", ""},
      {"1", "<MODE:3>SSB "},
      {"2", "<MODE:2>CW "},
      {"3", "<MODE:3>SSB "},
      {"4", "<MODE:2>CW "},
      {"5", "<MODE:2>AM "},
      {"6", "<MODE:2>FM "},
      {"7", "<MODE:4>RTTY "},
      {"8", "<MODE:4>SSTV "},
      {"9", "<MODE:3>ATV "},
      {"", ""},
      {"s", ""},
      {"/", ""}, // the byte below "0"
      {":", ""}, // the byte above "9"
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.field);
    const RecordCase record{"", "030524;1405;A;" + std::string(c.field) + ";5;1;6;2", "2M", "",
                            0, {}};
    EXPECT_EQ(Translate(record), "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:1>A <BAND:2>2M " +
                                     std::string(c.piece) + "<RST_SENT:1>5 <RST_RCVD:1>6 <EOR>");
  }
}

// Only 1..9 name a mode: a code next to them must not reach the entry before
// or after the table (which would write whatever lies there, or nothing).
TEST(ModePieceForTest, OnlyTheNineCodesHaveAPiece) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const ModePiece *piece = ModePieceFor(static_cast<unsigned char>(code));
    if (code >= '1' && code <= '9') {
      ASSERT_NE(piece, nullptr);
      // The address is compared, not the text: codes 1 and 3 both write SSB, yet each has its own
      // entry, with '1' at index 0 and '9' at index 8.
      EXPECT_EQ(piece, &kModePieces[static_cast<std::size_t>(code - '1')]);
    } else {
      EXPECT_EQ(piece, nullptr);
    }
  }
}

// The QSO fields of a line, in order, and the record every switch makes of them
// (band 2M, no comment prefix).
struct Fields {
  // The members stand in the order of the line, which the brace initialiser in LongLines relies
  // on.
  std::string call, mode, rstSent, serialSent, rstReceived, serialReceived, exchange, locator,
      points;

  std::string Line() const {
    return "030524;1405;" + call + ";" + mode + ";" + rstSent + ";" + serialSent + ";" +
           rstReceived + ";" + serialReceived + ";" + exchange + ";" + locator + ";" + points +
           ";;;;";
  }
  // An empty field is still expected, with length 0, except mode, which disappears. Only mode 1
  // and an empty one are known here: a Fields with mode 2 would get a wrong expectation. The
  // exchange is not part of the record.
  std::string Record() const {
    const auto field = [](const std::string &name, const std::string &data) {
      return "<" + name + ":" + std::to_string(data.size()) + ">" + data + " ";
    };
    return "<QSO_DATE:8>20030524 <TIME_ON:4>1405 " + field("CALL", call) + "<BAND:2>2M " +
           (mode == "1" ? "<MODE:3>SSB " : "") + field("RST_SENT", rstSent) +
           field("STX", serialSent) + field("RST_RCVD", rstReceived) +
           field("SRX", serialReceived) + field("GRIDSQUARE", locator) +
           field("COMMENT", "QRB:" + points + "km") + "<EOR>";
  }
};

// Fields are found through a bitmap of 64-byte words: separators at and around
// the word edges, long fields, and fields far past the first word.
std::vector<Fields> LongLines() {
  const Fields usual{"QX1ABC", "1", "59", "001", "59", "002", "", "KO01AB", "123"};
  std::vector<Fields> lines;
  // The call's ";" at bytes 62 to 66 and 126 to 130; calls of 49 bytes and longer.
  for (const std::size_t length : {49u, 50u, 51u, 52u, 53u, 54u, 114u, 115u, 116u, 117u, 118u,
                                   200u, 1000u}) {
    // The call starts at byte 12, so one of n bytes has its separator at 12 + n: 51 gives 63, the
    // last bit of the first word, and 52 gives 64, the first bit of the second. 115 and 116 do the
    // same at 127 and 128.
    Fields fields = usual;
    fields.call = std::string(length, 'C');
    lines.push_back(fields);
    // The copy already stored is not touched. Two separators now lie side by side: for 51 bytes at
    // 63 and 64, one on each side of a word edge.
    fields.mode = ""; // and an empty field right after the long one
    lines.push_back(fields);
  }
  // The points, and so the QRB, past the first and the second word.
  for (const std::size_t length : {40u, 60u, 100u, 130u}) {
    Fields fields = usual;
    // The exchange starts at byte 35, and the points at 43 plus its length: 83 for 40 bytes, 143
    // for 100.
    fields.exchange = std::string(length, 'X');
    lines.push_back(fields);
  }
  lines.push_back(usual);
  return lines;
}

TEST(TranslateRecordTest, CutsLongLinesIntoFields) {
  for (const auto &fields : LongLines()) {
    SCOPED_TRACE(fields.Line());
    const RecordCase record{"", fields.Line(), "2M", "", kAll, {}};
    EXPECT_EQ(Translate(record), fields.Record());
  }
}

TEST(RecordTranslatorTest, ALineLeavesNothingBehindForTheNext) {
  // One translator for a whole log, as in a run: long lines and short ones in
  // turn, each followed by bytes that may be read but are no part of it.
  ConversionOptions options;
  const HeaderInfo header{"2M", "", "[QSORECORDS;1]"};
  // The options are left at their defaults, and Record expects the serials, the locator and the
  // QRB, so this test also leans on those switches being on by default.
  RecordTranslator translator(header, options);
  auto lines = LongLines();
  // Copied out before the insert: a vector cannot take its own elements as the source of an
  // insert, since growth would invalidate the iterators.
  const auto reversed = std::vector<Fields>(lines.rbegin(), lines.rend());
  lines.insert(lines.end(), reversed.begin(), reversed.end());
  for (const auto &fields : lines) {
    SCOPED_TRACE(fields.Line());
    const std::string line = fields.Line();
    // The tail is semicolons, which would pass for field ends if they were taken into the line.
    // The view handed to Translate stops before them; the final true goes with a line that has
    // such a tail.
    const std::string readable = line + std::string(LineReader::kReadableTail, ';');
    // Room has to be asked for each line, as it sizes the buffer that Translate writes to through
    // a bare pointer; the calls here run up to 1000 bytes.
    std::string record(translator.Room(line), '\0');
    const char *end = translator.Translate(std::string_view(readable.data(), line.size()),
                                           record.data(), true);
    ASSERT_NE(end, nullptr);
    record.resize(static_cast<std::size_t>(end - record.data()));
    EXPECT_EQ(record, fields.Record());
  }
}

// Lengths of two and more digits are written whole.
TEST(TranslateRecordTest, LengthsOfEveryNumberOfDigits) {
  for (const std::size_t length : {9u, 10u, 11u, 99u, 100u, 101u, 999u, 1000u, 1001u}) {
    SCOPED_TRACE(length);
    const std::string call(length, 'C');
    const RecordCase calls{"", "030524;1405;" + call + ";1;59;001;59;002;;KO01AB;123;", "2M",
                           "", 0, {}};
    EXPECT_EQ(Translate(calls), "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:" +
                                    std::to_string(length) + ">" + call +
                                    " <BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <EOR>");
    const std::string comment(length, 'm');
    const RecordCase comments{"", kQso, "2M", comment + "|", 0, {}};
    EXPECT_EQ(Translate(comments), "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC "
                                   "<BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 "
                                   "<COMMENT:" + std::to_string(length) + ">" + comment +
                                       " <EOR>");
  }
}

// One translator for a run: what a line yields depends on that line alone,
// whatever came before it.
TEST(RecordTranslatorTest, AShortLineTakesNothingFromTheLongOneBefore) {
  ConversionOptions options;
  const HeaderInfo header{"2M", "", "[QSORECORDS;1]"};
  RecordTranslator translator(header, options);
  const auto translate = [&](const std::string &line) -> std::optional<std::string> {
    // Past its end a line may be followed by anything, a mode code too.
    const std::string readable = line + std::string(LineReader::kReadableTail, '1');
    std::string record(translator.Room(line), '\0');
    const char *end = translator.Translate(std::string_view(readable.data(), line.size()),
                                           record.data(), true);
    if (end == nullptr)
      return std::nullopt;
    record.resize(static_cast<std::size_t>(end - record.data()));
    return record;
  };
  // This line is 348 bytes long, six words of the bitmap, and ends in 101 semicolons; a short line
  // that used stale separators would find its fields there.
  const std::string longLine = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;" +
                               std::string(200, 'X') + ";" + std::string(100, ';');
  // With 1s behind the line, a mode read past the end of QX1ABC; would come out as SSB; the first
  // case expects none.
  const struct {
    const char *name;
    std::string line;
    std::optional<std::string> record;
  } cases[] = {
      {"ending right after the call gains no mode", "030524;1405;QX1ABC;",
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <RST_SENT:0> "
       "<STX:0> <RST_RCVD:0> <SRX:0> <GRIDSQUARE:0> <COMMENT:6>QRB:km <EOR>"},
      {"ending in the mode field", "030524;1405;QX1ABC;2",
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:2>CW "
       "<RST_SENT:0> <STX:0> <RST_RCVD:0> <SRX:0> <GRIDSQUARE:0> <COMMENT:6>QRB:km <EOR>"},
      {"fewer fields: the rest are empty", "030524;1405;QX1ABC;1;59;001;",
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB "
       "<RST_SENT:2>59 <STX:3>001 <RST_RCVD:0> <SRX:0> <GRIDSQUARE:0> <COMMENT:6>QRB:km "
       "<EOR>"},
      {"no call", "030524;1405;", std::nullopt},
      {"a line shorter than the date", "0305", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(translate(longLine).has_value());
    EXPECT_EQ(translate(c.line), c.record);
  }
}

// A line whose points are closed by a ";" that is its last byte, 64 k + 1
// bytes long once its spaces are gone: the separator sits alone in a new
// 64-byte word of the bitmap.
TEST(TranslateRecordTest, PointsClosedByTheLastByteOfABitmapWord) {
  // These are 64 k + 1 for k from 1 to 4: the last byte has offset 64 k, bit 0 of a further word.
  for (const std::size_t size : {65u, 129u, 193u, 257u}) {
    for (const bool spaces : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (spaces ? " with spaces" : ""));
      const std::string front = "030524;1405;QX1ABC;1;59;001;59;002;";
      const std::string back = ";KO01AB;123;";
      // front has 35 bytes and back 12, so a size of 65 leaves 18 for the exchange and 257 leaves
      // 210.
      const std::string exchange(size - front.size() - back.size(), 'X');
      std::string line = front + exchange + back;
      ASSERT_EQ(line.size(), size);
      if (spaces) // spaces that go: the line is that long only after they do
        line = "03 0524;1405;QX1 ABC;1;5 9;001;59;002;" + exchange + "; KO01AB ;12 3;";
      const RecordCase record{"", line, "2M", "", kQrb, {}};
      // Were the last separator missed, the points would be empty and the comment QRB:km with
      // length 6.
      EXPECT_EQ(Translate(record), "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC "
                                   "<BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 "
                                   "<COMMENT:9>QRB:123km <EOR>");
    }
  }
}

TEST(OutputHeaderLinesTest, OpensWithTheConverterNameVersionAndEndOfHeader) {
  const auto lines = OutputHeaderLines();
  // The first line starts with a letter: a file that opens with < is read as having no header.
  EXPECT_EQ(lines[0], "Electronic Data Interchange to ADIF for DX4WIN data converter");
  EXPECT_TRUE(lines[1].starts_with("Version 1.00"));
  EXPECT_EQ(lines[2], "<EOH>");
}

} // namespace
} // namespace velmora
