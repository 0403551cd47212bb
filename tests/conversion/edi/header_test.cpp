/*
 * Pins down how the header of an EDI contest log is read: band, comment prefix, contest name,
 * records line and the record count taken from it. The header tests are tables of small log texts
 * that go through Scan, which writes each to a real file, runs ScanHeader over it and then takes
 * one more line from the same reader to show where the scan stopped. The accepted record counts
 * also pass through Scan before ReadRecordCount sees them, while the refused ones are handed to it
 * directly.
 */
#include "conversion/edi/header.h"

#include "conversion/conversion_error.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::TempDir;

struct ScanResult {
  HeaderInfo header;
  std::string nextLine; // what the run would read as the first QSO line
};

// Scans text through the real reader from a real file.
ScanResult Scan(const std::string &text, const ConversionOptions &options = {}) {
  TempDir dir;
  LineReader reader;
  reader.Open(dir.Write("log.edi", text));
  // The order matters: ScanHeader moves the reader forward, so only a read after it shows the
  // first line that the scan left. That line is stored as a std::string because the result
  // outlives the reader.
  ScanResult result{ScanHeader(reader, options), {}};
  result.nextLine = reader.ReadLine();
  return result;
}

// Case, spaces and a decimal comma or point make no difference, but the unit is required and a tab
// does not count as a space. An unlisted frequency such as 24GHz leaves the band empty.
TEST(ScanHeaderTest, RecognisesBands) {
  struct Case {
    const char *line;
    const char *band;
  } cases[] = {
      {"PBand=50 MHz", "6M"},        {"PBand=70 MHz", "4M"},       {"PBand=144 MHz", "2M"},
      {"PBAND = 144MHz", "2M"},      {"pband=144mhz", "2M"},       {"PBand=220 MHz", "1.2M"},
      {"PBand=432 MHz", "70CM"},     {"PBand=900 MHz", "33CM"},    {"PBand=1,3 GHz", "23CM"},
      {"PBand=1.3 GHz", "23CM"},     {"PBand=2,3 GHz", "13CM"},    {"PBand=2.3GHz", "13CM"},
      {"PBand=3,4 GHz", "9CM"},      {"PBand=3.4 GHz", "9CM"},     {"PBand=5,7 GHz", "6CM"},
      {"PBand=5.7 GHz", "6CM"},      {"PBand=10 GHz", "3CM"},      {"PBand=145 MHz", "2M"},
      {"PBand=435 MHz", "70CM"},     {"pband = 145mhz", "2M"},     {"PBand=144", ""},
      {"PBand=10,368 GHz", ""},      {"PBand=24GHz", ""},          {"PBand=144\tMHz", ""},
      {"PBand=", ""},                {"Band=144 MHz", ""},         {"PBand144MHz", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // A lone CR ends a line, so each case is a two-line file whose records line stops the scan.
    EXPECT_EQ(Scan(std::string(c.line) + "\r[QSORecords;0]\r").header.Band, c.band);
  }
}

// An unrecognised band leaves an earlier one standing, so 144 MHz then 24 GHz stays 2M. A later
// recognised band replaces it: 144 MHz then 432 MHz gives 70CM.
TEST(ScanHeaderTest, KeepsTheFirstRecognisedBand) {
  EXPECT_EQ(Scan("PBand=144 MHz\rPBand=24 GHz\r[QSORecords;0]\r").header.Band, "2M");
  EXPECT_EQ(Scan("PBand=144 MHz\rPBand=432 MHz\r[QSORecords;0]\r").header.Band, "70CM");
}

TEST(ScanHeaderTest, BuildsTheCommentPrefix) {
  using namespace std::string_literals;
  // The call and locator lose all spaces and are upper-cased, so " qx1 abc" becomes QX1ABC. The
  // QTH is only trimmed at its ends, and PAdr2 adds nothing.
  const std::string header = "[REG1TEST;1]\r\nPCall= qx1 abc\r\nPWWLo=jo91ab\r\n"
                             "PAdr1=  Main Street 5 \r\nPAdr2=Town\r\n[QSORecords;1]\r\n";
  ConversionOptions none;
  none.CommentUsedCall = none.CommentOwnWwl = none.CommentOwnQth = false;
  ConversionOptions callOnly = none;
  callOnly.CommentUsedCall = true;
  ConversionOptions commentOnly = none;
  commentOnly.CommonComment = "Tnx fer QSO";
  // Only the common comment is set here; the call, locator and QTH pieces appear because their
  // options are on by default.
  ConversionOptions all;
  all.CommonComment = "Tnx fer QSO";

  struct Case {
    const char *name;
    // A std::string, not a char pointer, since some texts hold NUL bytes that would cut a C string
    // short.
    std::string text;
    ConversionOptions options;
    std::string prefix;
  } cases[] = {
      {"all pieces in file order", header, all,
       "Call:QX1ABC|Loc:JO91AB|QTH:Main Street 5|Tnx fer QSO|"},
      {"only the call", header, callOnly, "Call:QX1ABC|"},
      {"nothing chosen", header, none, ""},
      {"only the common comment", header, commentOnly, "Tnx fer QSO|"},
      {"two call lines give two pieces", "PCall=A1\rPCall=B2\r[QSORecords;1]\r", callOnly,
       "Call:A1|Call:B2|"},
      {"a key line without = keeps the whole line", "PCall A1\r[QSORecords;1]\r", callOnly,
       "Call:PCALLA1|"},
      {"the QTH keeps inner tabs, loses outer blanks", "PAdr1=a\tb \r[QSORecords;1]\r", all,
       "QTH:a\tb|Tnx fer QSO|"},
      {"bytes 0x00 to 0x20 are blank, 0x21 on are not",
       "PAdr1=\0\x01 !Home!\x7F \x1F\0\r[QSORecords;1]\r"s, commentOnly,
       "Tnx fer QSO|"},
      {"bytes 0x00 to 0x20 are blank, 0x21 on are not (QTH)",
       "PAdr1=\0\x01 !Home!\x7F \x1F\0\r[QSORecords;1]\r"s, all,
       "QTH:!Home!\x7F|Tnx fer QSO|"},
      {"UTF-8 letters at both ends are no blanks", "PAdr1= \xC3\x89pinal \xC3\xA9\r[QSORecords;1]\r",
       all, "QTH:\xC3\x89pinal \xC3\xA9|Tnx fer QSO|"},
      {"Latin-1 letters at both ends are no blanks", "PAdr1=\xC9pinal \xE9 \r[QSORecords;1]\r",
       all, "QTH:\xC9pinal \xE9|Tnx fer QSO|"},
      {"bytes 0x80 and 0xFF are no blanks", "PAdr1=\x80x\xFF\r[QSORecords;1]\r", all,
       "QTH:\x80x\xFF|Tnx fer QSO|"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.text, c.options).header.CommentPrefix, c.prefix);
  }
}

// The records line comes back upper-cased and is itself consumed, so the next read gives the first
// QSO. A line holding both the marker and a band does not end the header; without any marker, the
// scan runs to the end of the file and both strings are empty.
TEST(ScanHeaderTest, EndsAtTheRecordsLine) {
  struct Case {
    const char *name;
    std::string text;
    std::string recordsLine;
    std::string nextLine;
  } cases[] = {
      {"usual marker", "PBand=144 MHz\r\n[QSORecords;2]\r\nQSO1\r\n", "[QSORECORDS;2]", "QSO1"},
      {"marker in lower case", "[qsorecords;2]\rQSO1\r", "[QSORECORDS;2]", "QSO1"},
      {"marker cut away by the band test",
       "[QSORecords;2] PBand=144 MHz\r[QSORecords;3]\rQSO1\r", "[QSORECORDS;3]", "QSO1"},
      {"no marker: the scan stops at the end", "PBand=144 MHz\rPCall=A\r", "", ""},
      {"a last line without CR is scanned", "PBand=144 MHz\r[QSORecords;0]", "[QSORECORDS;0]",
       ""},
      {"empty file", "", "", ""},
      {"lines ending in LF alone", "PBand=144 MHz\n[QSORecords;1]\nQSO1\n", "[QSORECORDS;1]",
       "QSO1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Scan(c.text);
    EXPECT_EQ(result.header.RecordsLine, c.recordsLine);
    EXPECT_EQ(result.nextLine, c.nextLine);
  }
  EXPECT_EQ(Scan("PBand=144 MHz\n[QSORecords;1]\n").header.Band, "2M");
}

// The key must start the line, in either case, and the last one before the records line wins. The
// value is trimmed but keeps its capitals.
TEST(ScanHeaderTest, KeepsTheContestsName) {
  struct Case {
    const char *text;
    const char *name;
  } cases[] = {
      {"TName=IARU Region 1 VHF Contest\r[QSORecords;0]\r", "IARU Region 1 VHF Contest"},
      {"tname=  Cup  \r[QSORecords;0]\r", "Cup"},
      {"TName=\r[QSORecords;0]\r", ""},
      {"PAdr1=TName=Home\r[QSORecords;0]\r", ""},
      {"TName=First\rTName=Second\r[QSORecords;0]\r", "Second"},
      {"[QSORecords;0]\rTName=After\r", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Scan(c.text).header.ContestName, c.name) << c.text;
}

// The count is what follows the first semicolon, with the closing bracket dropped wherever it
// stands, so both "]12" and "12" give 12. Hexadecimal digits fill 32 bits as they are, which makes
// $FFFFFFFF -1 and $80000000 the lowest value.
TEST(ReadRecordCountTest, AcceptsDecimalAndHexadecimalCounts) {
  struct Case {
    const char *line;
    std::int32_t count;
  } cases[] = {
      {"[QSORecords;9]", 9},
      {"[QSORecords;1234567890]", 1234567890},
      {"[QSORecords;$A]", 10},
      {"[qsorecords;$abcdef]", 0xABCDEF},
      {"[QSORecords;0x7fffffff]", 2147483647},
      {"[QSORecords;x9]", 9},
      {"[QSORECORDS;15]", 15},
      {"[QSORECORDS; 15]", 15},
      {"[QSORECORDS;   15]", 15},
      {"[QSORECORDS;+7]", 7},
      {"[QSORECORDS;007]", 7},
      {"[QSORECORDS;0]", 0},
      {"[QSORECORDS;-0]", 0},
      {"[QSORECORDS;$1F]", 31},
      {"[QSORECORDS;0X1F]", 31},
      {"[QSORECORDS;X1F]", 31},
      {"[QSORECORDS;$FFFFFFFF]", -1},
      {"[QSORECORDS;$80000000]", -2147483647 - 1},
      {"[QSORECORDS;$000000001]", 1},
      {"[QSORECORDS;2147483647]", 2147483647},
      {"[QSORECORDS;-2147483648]", -2147483647 - 1},
      {"[QSORECORDS;0000000000012]", 12},
      {"[QSORECORDS;]12", 12},
      {"[QSORECORDS;12", 12},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // As the run reads it: the records line as the scan left it, upper-cased.
    EXPECT_EQ(ReadRecordCount(Scan(std::string(c.line) + "\r").header.RecordsLine), c.count);
  }
}

// Leading spaces are skipped, but a trailing space or a leading tab is refused. A sign is allowed
// only before decimal digits, and $100000000 needs more than 32 bits. Without a semicolon the
// whole line, less its bracket, is taken as the count text.
TEST(ReadRecordCountTest, RefusesEverythingElseNamingTheCountText) {
  struct Case {
    const char *line;
    const char *text;
  } cases[] = {
      {"[QSORECORDS;15] ", "15 "},
      {"[QSORECORDS]", "[QSORECORDS"},
      {"[QSORECORDS;]", ""},
      {"[QSORECORDS; ]", " "},
      {"[QSORECORDS;-$10]", "-$10"},
      {"[QSORECORDS;1 5]", "1 5"},
      {"[QSORECORDS;2147483648]", "2147483648"},
      {"[QSORECORDS;-2147483649]", "-2147483649"},
      {"[QSORECORDS;\t15]", "\t15"},
      {"[QSORECORDS;12A]", "12A"},
      {"[QSORECORDS;ABC]", "ABC"},
      {"[QSORECORDS;+]", "+"},
      {"[QSORECORDS;$]", "$"},
      {"[QSORECORDS;0X]", "0X"},
      {"[QSORECORDS;$100000000]", "$100000000"},
      {"[QSORECORDS;$1G]", "$1G"},
      {"[QSORECORDS;+$1]", "+$1"},
      {"[QSORECORDS;1;2]", "1;2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    try {
      ReadRecordCount(c.line);
      // Reached only when nothing was thrown; without it, a wrongly accepted count would pass
      // unnoticed.
      ADD_FAILURE() << "no failure";
    } catch (const ConversionError &error) {
      // The message quotes the count text with its blanks intact, so "15 " keeps its trailing
      // space.
      EXPECT_EQ(error.what(), "'" + std::string(c.text) + "' is not a valid integer value");
    }
  }
}

} // namespace
} // namespace velmora
