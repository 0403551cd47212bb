// The scanners and translators read their input and write their output right
// up to the ends they were given, never past them, unless told that more may
// be read: each line here ends where an inaccessible page begins, and each
// record is written into exactly the room the translator asked for, also
// followed by one. A slip faults, even where the heap would hide it.
#include "conversion/edi/qso_line.h"
#include "conversion/formats/adif3.h"
#include "conversion/formats/dx4win.h"
#include "tests/support/guarded_bytes.h"

#include <gtest/gtest.h>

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
}

} // namespace
} // namespace velmora
