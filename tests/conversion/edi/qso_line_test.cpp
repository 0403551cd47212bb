#include "conversion/edi/qso_line.h"

#include "conversion/text/byte_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<std::size_t> SeparatorsOf(std::string_view text) {
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at < text.size(); ++at)
    if (text[at] == ';')
      found.push_back(at);
  return found;
}

// Checks one scan against the plain reading: skip decision, text and
// separator bitmap. readablePast: raw is followed by bytes that would change
// all three if they were taken for part of the line.
void ExpectScanned(QsoLine &line, const std::string &raw, bool readablePast) {
  SCOPED_TRACE(testing::PrintToString(raw) + (readablePast ? " read past its end" : ""));
  const bool hasError = raw.find("ERROR") != std::string::npos;
  const std::string padded = raw + "RROR; ;ERROR;a;;";
  ASSERT_EQ(line.Scan(std::string_view(padded).substr(0, raw.size()), readablePast), !hasError);
  if (hasError)
    return;
  // Expected: what the plain string routines make of the line.
  std::string text = raw;
  RemoveSpacesInPlace(text);
  UpperCaseInPlace(text);
  ASSERT_EQ(line.Text(), text);
  for (std::size_t bit = 0; bit < (text.size() + 63) / 64 * 64; ++bit)
    if (line.Separators()[bit / 64] >> (bit % 64) & 1) {
      EXPECT_TRUE(bit < text.size() && text[bit] == ';') << "bit " << bit;
    }
  for (const std::size_t at : SeparatorsOf(text))
    EXPECT_TRUE(line.Separators()[at / 64] >> (at % 64) & 1) << "separator " << at;
}

TEST(QsoLineTest, MarksTextAndSeparatorsAroundBlockEdges) {
  // Lines of every length across several 16-byte blocks and 64-byte words,
  // one reused object: nothing from a longer line may show in a shorter one.
  QsoLine line;
  const std::string pattern = "030524;1405;qx1abc/p;1;59;001;59;002;;KO01AB;123;;;;";
  for (std::size_t size = 0; size <= 140; ++size) {
    std::string raw;
    while (raw.size() < size)
      raw += pattern;
    raw.resize(size);
    ExpectScanned(line, raw, false);
    ExpectScanned(line, raw, true);
  }
  for (std::size_t size = 140; size-- > 0;) {
    ExpectScanned(line, std::string(size, ';'), false);
    ExpectScanned(line, std::string(size, ';'), true);
  }
}

TEST(QsoLineTest, FindsErrorAtEveryOffsetAndOnlyInCapitals) {
  QsoLine line;
  for (const std::string word : {"ERROR", "ERRO", "ERRORR", "error", "EERROR", "E R R O R"}) {
    for (std::size_t offset = 0; offset < 70; ++offset) {
      std::string raw(offset, 'x');
      raw += word;
      ExpectScanned(line, raw, false);
      ExpectScanned(line, raw, true);
      raw += std::string(20, 'y');
      ExpectScanned(line, raw, true);
    }
  }
}

TEST(QsoLineTest, RemovesSpacesOnlyBeforeTheFirstNul) {
  using namespace std::string_literals;
  QsoLine line;
  for (const std::string &raw :
       {" a ; b "s, "   "s, "a \0 b ;"s, "\0 ;"s, std::string(100, ' ') + ";x;" + std::string(30, ' '),
        "030524 ; 1405 ; q x1abc ;  1 ; 59 ; 001 ; 59 ; 002 ; ; ko01ab ; 123 ; ; ; ; "s}) {
    ExpectScanned(line, raw, false);
    ExpectScanned(line, raw, true);
  }
}

TEST(QsoLineTest, SimdBlockAgreesWithThePortableOne) {
  // Bytes chosen near every boundary the block tests: the letters, the case
  // range edges, the bytes it looks for, and bytes above 0x7F.
  const std::string alphabet = std::string("azAZ`{@[;: ER\x7F\x80\xC3\xE1\xFA\xFF", 19) + '\0';
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    char from[17];
    for (char &c : from)
      c = alphabet[pick(random)];
    char simd[16], portable[16];
    const auto a = detail::ScanBlock(from, simd);
    const auto b = detail::ScanBlockPortable(from, portable);
    ASSERT_EQ(std::string(simd, 16), std::string(portable, 16));
    ASSERT_EQ(a.separators, b.separators);
    ASSERT_EQ(a.spaces, b.spaces);
    ASSERT_EQ(a.letterR, b.letterR);
  }
  for (int byte = 0; byte < 256; ++byte) {
    char from[16], simd[16], portable[16];
    std::fill(std::begin(from), std::end(from), static_cast<char>(byte));
    detail::ScanBlock(from, simd);
    detail::ScanBlockPortable(from, portable);
    ASSERT_EQ(simd[0], portable[0]) << "byte " << byte;
  }
}

} // namespace
} // namespace velmora
