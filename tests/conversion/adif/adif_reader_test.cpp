// The ADIF reader on files as logbooks write them, sloppy ones included.
#include "conversion/adif/adif_reader.h"

#include "conversion/conversion_error.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::TempDir;

// Each record as "NAME=value NAME=value", then the notes.
std::vector<std::string> ReadAll(const std::string &path, std::vector<std::string> *notes = nullptr,
                                 std::size_t *header = nullptr, bool generalOnly = false) {
  // Reads the whole file with one reader and hands back the records; notes and header are filled
  // only when asked for. With generalOnly the reader is kept off its quick way, so a test can hold
  // the two ways against each other.
  AdifReader reader;
  if (generalOnly)
    reader.UseGeneralWayOnly();
  reader.Open(path);
  AdifRecord record;
  std::vector<std::string> records;
  // The same record object is filled again at every turn, so its fields are copied into a text
  // before the next call. A field given twice shows up twice here, in the order of the file.
  while (reader.Next(record)) {
    std::string text;
    for (std::size_t i = 0; i < record.Size(); ++i) {
      if (!text.empty())
        text += ' ';
      text.append(record.Name(i)).append("=").append(record.Value(i));
    }
    records.push_back(text);
  }
  reader.Close();
  // Taken after the last record, since some notes come only at the end of the file, such as the
  // one on a missing <EOR>.
  if (notes)
    *notes = reader.Notes();
  if (header)
    *header = reader.Header().Size();
  return records;
}

TEST(AdifReaderTest, ReadsFilesAsLogbooksWriteThem) {
  const std::string qso = "<CALL:6>QX1ABC <QSO_DATE:8>20260606 <TIME_ON:4>1405 <EOR>\n";
  const std::string read = "CALL=QX1ABC QSO_DATE=20260606 TIME_ON=1405";
  const struct {
    const char *name;
    // The file's exact bytes. In <NAME:4>J\xC3\xBCrg the name has 4 characters but 5 bytes: taken
    // as bytes the value would lose its g, so it is read as characters and noted. In
    // <CALL:7>QX1ABC<QSO_DATE:8> the seventh byte is the next field's <, so the value ends before
    // it.
    std::string file;
    // A value cut at the next < also loses the blanks before it: <CALL:200>QX1ABC <BAND:2> gives
    // QX1ABC. Empty values and records without fields leave no trace.
    std::vector<std::string> records;
    // Fields before <EOH>. Without an <EOH> it is 0, because those fields then belong to the first
    // record.
    std::size_t headerFields;
    // Complete and in order: a note too many fails the case as well. A header value that takes in
    // just the line break after it, as <PROGRAMID:7>WSJT-X does, earns none, since it swallows no
    // <.
    std::vector<std::string> notes;
  } cases[] = {
      {"a header", "Made by hand\n<ADIF_VER:5>3.1.4 <PROGRAMID:6>WSJT-X\n<EOH>\n" + qso, {read}, 2,
       {}},
      {"no header: the first byte is <", qso + qso, {read, read}, 0, {}},
      {"header text on the <EOH> line", "WSJT-X ADIF Export<eoh>\n" + qso, {read}, 0, {}},
      {"no <EOH> at all: header fields join the first record",
       "<ADIF_VER:5>3.1.4\n" + qso, {"ADIF_VER=3.1.4 " + read}, 0, {}},
      {"tags in any case, type indicators, <eor>",
       "<call:6:s>QX1ABC<Qso_Date:8:D>20260606<TIME_ON:6:T>140530<eor>", 
       {"CALL=QX1ABC QSO_DATE=20260606 TIME_ON=140530"}, 0, {}},
      {"# comment lines and text between fields",
       "# <CALL:3>ABC by a tool\n<CALL:6>QX1ABC junk <QSO_DATE:8>20260606 <EOR>\n",
       {"CALL=QX1ABC QSO_DATE=20260606"}, 0, {}},
      {"APP_ and USERDEF fields read past",
       "<APP_N1MM_ID:3>abc<USERDEF1:4>temp<CALL:6>QX1ABC<EOR>", {"CALL=QX1ABC"}, 0, {}},
      {"a length in bytes of UTF-8", "<CALL:6>QX1ABC<NAME:5>J\xC3\xBCrg<EOR>",
       {"CALL=QX1ABC NAME=J\xC3\xBCrg"}, 0, {}},
      {"a length in characters", "<NAME:4>J\xC3\xBCrg <CALL:6>QX1ABC<EOR>",
       {"NAME=J\xC3\xBCrg CALL=QX1ABC"}, 0,
       {"1 value's length counts characters, not bytes: read as characters"}},
      {"one too long: the value swallows the next <", "<CALL:7>QX1ABC<QSO_DATE:8>20260606<EOR>",
       {"CALL=QX1ABC QSO_DATE=20260606"}, 0,
       {"record 1: a field's length ran into the next field: read up to it"}},
      {"CR LF become LF inside a value",
       "<COMMENT:10>a\nb\nc <CALL:6>QX1ABC<EOR>\n<CALL:6>QX2DEF<EOR>",
       {"COMMENT=a\nb\nc CALL=QX1ABC", "CALL=QX2DEF"}, 0,
       {"record 1: a field's length ran into the next field: read up to it"}},
      {"a length far too long keeps the rest",
       "<CALL:200>QX1ABC <BAND:2>2m <EOR><CALL:6>QX2DEF<EOR>",
       {"CALL=QX1ABC BAND=2m", "CALL=QX2DEF"}, 0,
       {"record 1: a field's length ran into the next field: read up to it"}},
      {"a header value that swallows the line break", "<PROGRAMID:7>WSJT-X\n<EOH>\n" + qso, {read},
       1, {}},
      {"a field twice is kept twice, empty values go",
       "<CALL:6>QX1ABC<CALL:6>QX9ZZZ<NAME:0><EOR>", {"CALL=QX1ABC CALL=QX9ZZZ"}, 0, {}},
      {"a length that is no number", "<CALL:x>QX1ABC <QSO_DATE:8>20260606<EOR>",
       {"QSO_DATE=20260606"}, 0, {"record 1: a field without a length read past (CALL)"}},
      {"an end in <APP_..._EOF> and junk", qso + "<APP_LOGGER_EOF>\x01\x02<CALL:3>bad<EOR>", {read},
       0, {}},
      {"<EOF>", qso + "<EOF>" + qso, {read}, 0, {}},
      {"a tag longer than 128 bytes is none",
       "<" + std::string(125, 'N') + ":2>ab<CALL:6>QX1ABC<EOR>", {"CALL=QX1ABC"}, 0, {}},
      {"<EOH> and <EOR> with a length end what they end",
       "<PROGRAMID:1>x<EOH:1>0<CALL:6>QX1ABC<EOR:2>0\n", {"CALL=QX1ABC"}, 1, {}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + qso, {read}, 0, {}},
      {"a byte-order mark, then a # comment line",
       "\xEF\xBB\xBF# <CALL:3>ABC by a tool\n" + qso, {read}, 0, {}},
      {"a note before <EOH> is the header's", "<PROGRAMID:9>X<EOH>\n" + qso, {read}, 1,
       {"the header: a field's length ran into the next field: read up to it"}},
      {"the last record without <EOR>", "<CALL:6>QX1ABC", {"CALL=QX1ABC"}, 0,
       {"record 1: no <EOR> before the end of the file: read as a record"}},
      {"the file ends inside a value", "<CALL:9>QX1ABC", {"CALL=QX1ABC"}, 0,
       {"record 1: the file ends inside a value",
        "record 1: no <EOR> before the end of the file: read as a record"}},
      {"empty records and a < in a text", "<EOR><EOR>a < b\n" + qso, {read}, 0, {}},
  };
  // Most rows are named for the sloppiness they hold. The overlong tag has 129 bytes, 1 for <, 125
  // for the name and 3 for :2>, so it is one past the limit and its ab is read past as plain text.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<std::string> notes;
    std::size_t header = 0;
    EXPECT_EQ(ReadAll(dir.Write("log.adi", c.file), &notes, &header), c.records);
    EXPECT_EQ(header, c.headerFields);
    EXPECT_EQ(notes, c.notes);
    // With room after it, the common tags are read the quick way: it must
    // read them as the general way does.
    const std::string padded = dir.Write("padded.adi", c.file + std::string(300, '\n'));
    // The two ways are compared with each other and not with the row, because the padding can
    // change what is right: <CALL:9>QX1ABC now finds three line breaks to fill its length, so the
    // file no longer ends inside the value.
    std::vector<std::string> quickNotes, generalNotes;
    std::size_t quickHeader = 0, generalHeader = 0;
    EXPECT_EQ(ReadAll(padded, &quickNotes, &quickHeader),
              ReadAll(padded, &generalNotes, &generalHeader, true));
    EXPECT_EQ(quickNotes, generalNotes);
    EXPECT_EQ(quickHeader, generalHeader);
  }
}

TEST(AdifReaderTest, AFieldGivenTwiceIsReadAsItsFirstValue) {
  TempDir dir;
  AdifReader reader;
  // The second tag is in lower case, so this also shows that both count as the same field. Get
  // gives the first value though the record holds both, and an absent field reads as empty instead
  // of failing.
  reader.Open(dir.Write("twice.adi", "<CALL:6>QX1ABC <call:6>QX9ZZZ <EOR>"));
  AdifRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.Get("CALL"), "QX1ABC");
  EXPECT_EQ(record.Get("NAME"), "");
}

// A value across the reader's blocks, and many records, read as one.
TEST(AdifReaderTest, StreamsAcrossBlocks) {
  std::string file = "<ADIF_VER:5>3.1.4<EOH>";
  // Appended piece by piece: GCC 12's -Wrestrict takes a chain of + for an overlap.
  for (int i = 0; i < 20000; ++i) {
    file += "<CALL:6>QX";
    // The remainder keeps the number between 1000 and 9999, so the call always has the 6 bytes its
    // tag declares. A record is 53 bytes, about 1 MB in all; the odd length moves the tags and
    // values along against the blocks, so that a block's end can fall at different places in a
    // record.
    file += std::to_string(1000 + i % 9000).substr(0, 4);
    file += "<COMMENT:20>";
    file.append(20, 'c');
    file += "<EOR>\r\n";
  }
  TempDir dir;
  const auto records = ReadAll(dir.Write("big.adi", file));
  // Must hold before the last record is looked at, or the index would run past the end. That
  // record is number 19999, whose call is QX2999: 19999 % 9000 is 1999, plus 1000.
  ASSERT_EQ(records.size(), 20000u);
  EXPECT_EQ(records[19999], "CALL=QX" + std::to_string(1000 + 19999 % 9000) + " COMMENT=" +
                                std::string(20, 'c'));
}

TEST(AdifReaderTest, AFileThatCannotBeReadNamesItself) {
  TempDir dir;
  AdifReader reader;
  // The failure must come from Open itself, not from the first Next. FAIL catches an Open that
  // throws nothing, and the message must carry the full path.
  try {
    reader.Open(dir / "none.adi");
    FAIL() << "opened";
  } catch (const ConversionError &error) {
    EXPECT_EQ(error.Message(), "Cannot read \"" + (dir / "none.adi") + "\": File not found");
  }
}

} // namespace
} // namespace velmora
