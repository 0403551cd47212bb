// The scanners and translators read their input and write their output right
// up to the ends they were given, never past them, unless told that more may
// be read: each line here ends where an inaccessible page begins, and each
// record is written into exactly the room the translator asked for, also
// followed by one. A slip faults, even where the heap would hide it.
#include "conversion/edi/line_reader.h"
#include "conversion/edi/qso_line.h"
#include "conversion/adif/adif3.h"
#include "conversion/adif/dx4win.h"
#include "conversion/platform/line_writer.h"
#include "tests/support/guarded_bytes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::GuardedBytes;

// Lines whose last bytes are what the scan and the field cutting look at in
// blocks: separators, spaces, "ERROR", letters beyond ASCII, a mode code, at
// every length around the 16-byte blocks and the 64-byte bitmap words.
std::vector<std::string> EdgeLines() {
  const std::string full = "030524;1405;QX1ABC;1;59;001;59;002;EXCH;KO01AB;123;;;;";
  const std::string longer = "20160508;0603;QX1ABC/P;2;599;0012;579;0120;DOK A01;JO91AB12;1234;" +
                             std::string(70, 'x') + ";\xC3\xB6;";
  std::vector<std::string> lines;
  for (const std::string *base : {&full, &longer}) {
    for (std::size_t size = 0; size <= base->size(); ++size)
      lines.push_back(base->substr(0, size));
  }
  for (const std::string &tail : std::vector<std::string>{" ", "  ;", "ERROR", "ERRO", "RR", "\xF6", "\xC3", ";0", ";0;",
                                 "; 5 9 ;", std::string(17, ' '), std::string(64, ';')}) {
    for (std::size_t cut = 12; cut <= full.size(); cut += 7)
      lines.push_back(full.substr(0, cut) + tail);
  }
  return lines;
}

TEST(GuardPageTest, TheQsoLineScanReadsNoBytePastItsLine) {
  QsoLine guarded, plain;
  for (const std::string &line : EdgeLines()) {
    SCOPED_TRACE(line);
    const GuardedBytes input(line);
    const bool kept = guarded.Scan(input.View());
    EXPECT_EQ(kept, plain.Scan(line));
    if (kept) {
      EXPECT_EQ(guarded.Text(), plain.Text());
    }
  }
}

template <typename Translator>
void ExpectWithinBounds(Translator &guarded, Translator &plain, const std::string &line) {
  const GuardedBytes input(line);
  GuardedBytes room(guarded.Room(line));
  std::string expected(plain.Room(line) + 64, '\0');
  const char *plainEnd = plain.Translate(line, expected.data());
  char *end = guarded.Translate(input.View(), room.Data());
  ASSERT_EQ(end == nullptr, plainEnd == nullptr);
  if (end == nullptr)
    return;
  EXPECT_LE(end, room.Data() + room.Size());
  expected.resize(static_cast<std::size_t>(plainEnd - expected.data()));
  EXPECT_EQ(std::string(room.Data(), static_cast<std::size_t>(end - room.Data())), expected);
}

TEST(GuardPageTest, TranslatorsStayWithinTheirLineAndTheirRoom) {
  HeaderInfo header{"3CM", "Call:QY2XYZ|Loc:JO91AB|QTH:K\xF6ln|", "[QSORECORDS;1]"};
  header.BandLine = "PBand=10 GHz";
  header.OwnCall = "QY2XYZ";
  header.OwnLocator = "JO91AB";
  header.OwnQth = "K\xF6ln";
  ConversionOptions options;
  options.CommonComment = "Tnx";
  ConversionOptions adif3 = options;
  adif3.Format = OutputFormat::Adif3;
  adif3.ContestId = "TEST";
  RecordTranslator dx4win(header, options), dx4winPlain(header, options);
  Adif3Translator standard(header, adif3), standardPlain(header, adif3);
  for (const std::string &line : EdgeLines()) {
    SCOPED_TRACE(line);
    ExpectWithinBounds(dx4win, dx4winPlain, line);
    ExpectWithinBounds(standard, standardPlain, line);
  }
  // What grows most in ADIF 3: a byte that becomes four letters (Windows-1251
  // Shcha is SHCH) in every field of a long line.
  const TextDecoding cyrillic = TextDecoding::Forced(TextEncoding::Windows1251);
  Adif3Translator shcha(header, adif3, cyrillic), shchaPlain(header, adif3, cyrillic);
  for (const std::size_t size : {1, 15, 16, 17, 200, 5000}) {
    const std::string field(size, '\xD9');
    const std::string line = "030524;1405;" + field + ";1;" + field + ";" + field + ";" + field +
                             ";" + field + ";" + field + ";KO01AB;1;";
    SCOPED_TRACE(size);
    ExpectWithinBounds(shcha, shchaPlain, line);
  }
}

// The reader's block buffer ends at the page: lines that end at a block's
// end, a log that ends there, a long line gathered across blocks, and a last
// line without a line end in a file of several blocks. Every line is read
// kReadableTail bytes past its end, as the reader promises that it may be.
TEST(GuardPageTest, TheLineReaderStaysWithinItsBlockAndPromisedTail) {
  for (const std::size_t block : {std::size_t{16}, std::size_t{64}, std::size_t{4096}}) {
    const std::string full(block, 'x');
    const struct {
      const char *name;
      std::string bytes;
    } cases[] = {
        {"the log ends exactly at a block's end", full.substr(2) + "\r\n"},
        {"a line end closes each block", full.substr(1) + "\r" + full.substr(1) + "\n"},
        {"a long line ends at the buffer's end", full + full + full.substr(4) + "\r\n"},
        {"a last line without a line end, several blocks", "a;b\r\n" + full + full + "z"},
        {"0x1A at a block's end", full.substr(1) + "\x1A"},
        {"a CR at a block's end, its LF in the next", full.substr(1) + "\r\nlast"},
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      test::TempDir dir;
      GuardedBytes buffer(block + LineReader::kReadableTail);
      LineReader reader(block, {buffer.Data(), buffer.Size()});
      reader.Open(dir.Write("log.edi", c.bytes));
      std::string joined;
      while (!reader.AtEnd()) {
        const std::string_view line = reader.ReadLine();
        volatile char sink = 0;
        for (std::size_t i = 0; i < LineReader::kReadableTail; ++i)
          sink = sink ^ line.data()[line.size() + i];
        joined.append(line).append("|");
      }
      reader.Close();
      // CR LF is one line end; the text always ends in one here.
      std::string collapsed;
      for (std::size_t i = 0; i < c.bytes.size() && c.bytes[i] != '\x1A'; ++i) {
        if (c.bytes[i] == '\r' && i + 1 < c.bytes.size() && c.bytes[i + 1] == '\n')
          continue;
        collapsed += c.bytes[i] == '\r' || c.bytes[i] == '\n' ? '|' : c.bytes[i];
      }
      if (!collapsed.ends_with('|'))
        collapsed += '|';
      EXPECT_EQ(joined, collapsed);
    }
  }
}

// The writer's buffer ends at the page: a reserved line may be written
// whole, and its CR LF lands within the buffer, at every fill.
TEST(GuardPageTest, TheLineWriterGivesNoRoomPastItsBuffer) {
  test::TempDir dir;
  constexpr std::size_t kBuffer = 4096;
  GuardedBytes buffer(kBuffer);
  LineWriter writer({buffer.Data(), buffer.Size()});
  const std::string path = dir / "out.adi";
  writer.Create(path);
  std::string expected;
  for (std::size_t size : {0, 1, 100, 4000, 4094, 4094, 3, 4093, 0, 4094, 1, 5000, 1}) {
    char *room = writer.ReserveLine(size);
    std::memset(room, 'a' + static_cast<int>(size % 26), size);
    writer.CommitLine(room + size);
    expected += std::string(size, static_cast<char>('a' + size % 26)) + "\r\n";
  }
  writer.Close();
  EXPECT_EQ(test::ReadFile(path), expected);
}

} // namespace
} // namespace velmora
