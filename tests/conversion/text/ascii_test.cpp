/*
 * Runs AppendPrintableAscii over hand-picked strings and then over a data file that gives one
 * expected spelling per letter. Both tests look at the text that was appended and at the returned
 * flag, which tells whether the text had to be changed. The second test builds its input from code
 * points with Utf8, and finds its table through VELMORA_SOURCE_DIR, which the build must define as
 * a string literal.
 */
#include "conversion/text/ascii.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace velmora {
namespace {

// One ? stands for a whole code point, not for a byte: the three bytes E2 82 AC give one ?, and so
// do the four bytes F0 9F 93 BB. A Cyrillic capital that needs several Latin letters depends on
// what follows it: D0 A9 gives SHCH before a capital and Shch before a small letter.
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
      {"two high bytes that are no UTF-8 sequence are two letters", "\xC4\xD6", "AO", true},
      {"a lead byte is never taken for a continuation", "D\xD6\xC4", "DOA", true},
      {"nor a lead byte after a lead byte", "\xC3\xC3\xB6", "AA?", true},
      {"one bad byte makes the whole text Latin-1", "\xC3\xA9 \xE9", "A? e", true},
      {"control characters become spaces", "a\tb\rc\x01" "d\x7F" "e", "a b c d e", true},
      {"C1 controls and the no-break space too", "\xC2\x85x\xC2\xA0y", " x y", true},
      {"anything else becomes ?", "\xE2\x82\xAC \xE6\x9D\xB1 \xF0\x9F\x93\xBB \xC2\xA9",
       "? ? ? ?", true},
      {"a combining accent goes, its letter stays", "e\xCC\x81t\xCC\x88", "et", true},
      {"decomposed cedilla and ogonek, and the block's last mark",
       "c\xCC\xA7" "a\xCC\xA8" "e\xCD\xAF" "x", "caex", true},
      {"the first characters past the tables and the marks",
       "\xC6\x80|\xCD\xB0|\xCB\xBF|\xD1\xA0|\xC8\x9C", "?|?|?|?|?", true},
      {"Romanian letters with a comma below", "\xC8\x98\xC8\x99\xC8\x9A\xC8\x9B", "SsTt", true},
      {"Cyrillic as in passports", "\xD0\x96\xD0\xB5\xD0\xBA\xD0\xBE\xD0\xB2 \xD0\xA9\xD0\xA3\xD0\x9A "
       "\xD0\xAA\xD1\x8C\xD1\x8F", "Zhekov SHCHUK Ieia", true},
      {"a capital before a small letter of the Cyrillic supplement stays a capital",
       "\xD0\xA9\xD1\x91\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xBE \xD0\xA9\xD1\x96 "
       "\xD0\xA9\xD1\x97 \xD0\xA9\xD1\x94 \xD0\xA9\xD0\x81",
       "Shchelkovo Shchi Shchi Shchie SHCHE", true},
      {"typographic quotes and dashes", "\xE2\x80\x9EQRO\xE2\x80\x9C \xE2\x80\x93 "
       "\xE2\x80\x98x\xE2\x80\x99", "\"QRO\" - 'x'", true},
      {"the sign and the division sign", "\xC3\x97\xC3\xB7", "??", true},
      {"every letter of Latin Extended-A is a letter",
       "\xC4\x80\xC4\x8D\xC4\x91\xC4\xA7\xC4\xB1\xC4\xB2\xC4\xB8\xC5\x80\xC5\x89\xC5\x8B\xC5\xA6"
       "\xC5\xBF",
       "AcdhiIJklnnTs", true},
  };
  // "A?" above: U+00C3 is A with a tilde, U+00A9 is no letter.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Not empty at the start, so that a function that replaced its output instead of appending to
    // it would fail.
    std::string out = "x";
    EXPECT_EQ(AppendPrintableAscii(c.text, out), c.changed);
    EXPECT_EQ(out, "x" + c.printable);
  }
}

// The UTF-8 bytes of one code point below U+0800.
std::string Utf8(char32_t code) {
  if (code < 0x80)
    return std::string(1, static_cast<char>(code));
  // The lead byte takes the bits above the low six: U+0416 gives 0xC0 | 0x10 = D0 and 0x80 | 0x16
  // = 96. From U+0800 on, code >> 6 reaches 0x20 and would turn the lead byte into that of a
  // three-byte sequence.
  return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
}

// Every Latin letter of U+00C0-017F and every Cyrillic one of U+0400-045F and
// U+0490-0491 against the table in the data file (ICAO Doc 9303 as this
// program follows it).
TEST(AppendPrintableAsciiTest, EveryLetterAsTheTableSays) {
  std::ifstream table(VELMORA_SOURCE_DIR "/tests/conversion/text/transliteration.txt");
  ASSERT_TRUE(table) << "no table";
  int letters = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    // A line holds a code after a two-character prefix, a tab, the spelling, and maybe a tab and a
    // comment. Without the second tab, comment is npos and the length below becomes so large that
    // substr takes the rest of the line.
    const std::size_t tab = line.find('\t'), comment = line.find('\t', tab + 1);
    const auto code = static_cast<char32_t>(std::stoul(line.substr(2, tab - 2), nullptr, 16));
    const std::string expected = line.substr(tab + 1, comment - tab - 1);
    SCOPED_TRACE(line);
    std::string out;
    EXPECT_TRUE(AppendPrintableAscii(Utf8(code), out));
    EXPECT_EQ(out, expected);
    // Before a small letter, a Cyrillic capital of several letters is written
    // as a capital and small ones: Zhekov.
    if (code >= 0x400 && code < 0x430 && expected.size() > 1) {
      std::string word;
      AppendPrintableAscii(Utf8(code) + Utf8(0x0430), word);
      std::string titled = expected;
      // Turns SHCH into Shch, which takes for granted that the letters after the first are A to Z.
      for (std::size_t i = 1; i < titled.size(); ++i)
        titled[i] = static_cast<char>(titled[i] - 'A' + 'a');
      EXPECT_EQ(word, titled + "a");
    }
    ++letters;
  }
  // One line per code: 192 for U+00C0-017F, 96 for U+0400-045F and 2 more, 290 in all. A table cut
  // short would otherwise pass with fewer checks.
  EXPECT_EQ(letters, 0x180 - 0xC0 + 0x60 + 2);
}

} // namespace
} // namespace velmora
