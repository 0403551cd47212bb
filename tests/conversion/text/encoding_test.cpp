// Reading a log's text in its own encoding: the guess from all of a log's
// text, the user's override, and the transliteration to ASCII.
#include "conversion/text/ascii.h"
#include "conversion/text/decoding.h"
#include "conversion/text/encoding_guess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The guess comes from all lines of a case together, and is then used to convert a text of its
// own. Where no line holds eight-bit text, as with plain ASCII or valid UTF-8, EightBit still
// answers Windows1252; SawEightBitText is what tells such a log from a real Windows-1252 one.
TEST(EncodingGuessTest, GuessesEachLogsCodePageAndTransliterates) {
  const struct {
    const char *name;
    std::vector<std::string> lines; // what the log holds beyond its QSO lines
    TextEncoding guess;
    bool eightBit; // some text was not UTF-8
    // The text need not occur in the lines: in the Romanian case Br\xE3ila is converted with a
    // guess that rests on the words in PAdr1 and PClub.
    std::string text, ascii;
  } cases[] = {
      {"UTF-8 Cyrillic stays UTF-8",
       {"PAdr1=\xD0\xB3.\xD0\x9A\xD0\x90\xD0\x92\xD0\x90\xD0\xA0\xD0\x9D\xD0\x90", "PCall=LZ1ABC"},
       TextEncoding::Windows1252, false,
       "\xD0\xB3.\xD0\x9A\xD0\x90\xD0\x92\xD0\x90\xD0\xA0\xD0\x9D\xD0\x90", "g.KAVARNA"},
      {"Windows-1251 Cyrillic",
       {"PAdr1=\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0",
        "TName=\xCA\xF3\xEF\xE0 \xED\xE0 \xC2\xE0\xF0\xED\xE0"},
       TextEncoding::Windows1251, true, "\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0", "g.KAVARNA"},
      {"Windows-1251 Russian and Ukrainian letters, capitals before small ones",
       {"PAdr1=\xC6\xF3\xEA\xEE\xE2\xF1\xEA\xE8\xE9, \xCA\xE8\xBF\xE2"},
       TextEncoding::Windows1251, true,
       "\xC6\xF3\xEA\xEE\xE2\xF1\xEA\xE8\xE9, \xCA\xE8\xBF\xE2, \xD9\xA8\xCB\xCA\xCE\xC2\xCE",
       "Zhukovskii, Kiiv, SHCHELKOVO"},
      {"Windows-1250 Polish", {"PAdr1=\xA3\xF3" "d\x9F", "RCall=SP3XYZ Krak\xF3w"},
       TextEncoding::Windows1250, true, "\xA3\xF3" "d\x9F, \x8Cwi\xEAtoch\xB3owice",
       "Lodz, Swietochlowice"},
      {"Windows-1250 Czech", {"PAdr1=T\xF8" "eb\xED\xE8"}, TextEncoding::Windows1250, true,
       "T\xF8" "eb\xED\xE8, \xC8" "esk\xE9 Bud\xECjovice", "Trebic, Ceske Budejovice"},
      {"Windows-1250 Romanian and Hungarian", {"PAdr1=Constan\xFE" "a", "PClub=Gy\xF5r"},
       TextEncoding::Windows1250, true, "Br\xE3ila, Constan\xFE" "a, Gy\xF5r",
       "Braila, Constanta, Gyor"},
      {"Windows-1252 German", {"PAdr1=K\xF6ln", "RName=Gr\xFC\xDF" "e"}, TextEncoding::Windows1252,
       true, "K\xF6ln, Gr\xFC\xDF" "e, M\xFCller", "Koln, Grusse, Muller"},
      {"Windows-1252 French, with its own quote", {"PAdr1=Besan\xE7on",
       "TName=Coupe d\x92\xE9t\xE9 \xE0 S\xE8vres"}, TextEncoding::Windows1252, true,
       "Besan\xE7on, d\x92\xE9t\xE9 \xE0 S\xE8vres", "Besancon, d'ete a Sevres"},
      {"ASCII only", {"PAdr1=Main Street 5", "PCall=QY2XYZ"}, TextEncoding::Windows1252, false,
       "Main Street 5", "Main Street 5"},
      {"a single byte beyond ASCII", {"PAdr1=K\xF6ln"}, TextEncoding::Windows1252, true, "K\xF6ln",
       "Koln"},
      {"a lone byte beyond ASCII is no Cyrillic word", {"PAdr1=\xC0"}, TextEncoding::Windows1252,
       true, "\xC0", "A"},
      {"Cyrillic words outnumber Latin ones",
       {"PAdr1=\xE3\xF0. \xC2\xE0\xF0\xED\xE0", "RName=Dr. M\xFCller"}, TextEncoding::Windows1251,
       true, "\xE3\xF0. \xC2\xE0\xF0\xED\xE0", "gr. Varna"},
      {"a Latin word with two letters beyond ASCII stays Latin", {"PAdr1=\x8E\xEF\xE1r"},
       TextEncoding::Windows1250, true, "\x8E\xEF\xE1r", "Zdar"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Evidence adds up over the calls of Add, so each case needs a guesser of its own.
    EncodingGuesser guesser;
    for (const auto &line : c.lines)
      guesser.Add(line);
    EXPECT_EQ(guesser.EightBit(), c.guess);
    EXPECT_EQ(guesser.SawEightBitText(), c.eightBit);
    std::string ascii;
    // The function returns false for a text that needs no change, which is right for the ASCII
    // case alone; the second operand lets that one through. The call stands first because ascii
    // must be filled before the next check, whatever the comparison says.
    EXPECT_TRUE(AppendPrintableAscii(c.text, ascii, guesser.Decoding()) || c.text == c.ascii);
    EXPECT_EQ(ascii, c.ascii);
  }
}

// Where a single letter decides: one-letter Cyrillic words, and each letter
// of central Europe whose byte is another letter (or none) in Windows-1252,
// alone in an ASCII word; the letters that only the west writes the other way.
TEST(EncodingGuessTest, ASingleLetterDecides) {
  // A wrong guess shows in the ASCII text too: FE is a t with cedilla in Windows-1250 but a thorn
  // in Windows-1252, so Constan\xFE\x61 would come out as Constantha.
  const struct {
    const char *name;
    std::string text;
    TextEncoding guess;
    const char *ascii;
  } cases[] = {
      {"a one-letter Cyrillic word and a longer one", "\xE3. \xC2\xE0\xF0\xED\xE0",
       TextEncoding::Windows1251, "g. Varna"},
      {"two one-letter Cyrillic words", "\xE2 \xF1. \xD1\xEE\xF4\xE8\xFF",
       TextEncoding::Windows1251, "v s. Sofiia"},
      {"Romanian t with cedilla alone", "Constan\xFE" "a", TextEncoding::Windows1250, "Constanta"},
      {"Polish a with ogonek alone, among plain words", "D\xB9" "browa Gornicza",
       TextEncoding::Windows1250, "Dabrowa Gornicza"},
      {"a Czech neutral letter beside a deciding one", "T\xF8" "eb\xED\xE8",
       TextEncoding::Windows1250, "Trebic"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EncodingGuesser guesser;
    guesser.Add("PAdr1=" + c.text);
    EXPECT_EQ(guesser.EightBit(), c.guess);
    std::string ascii;
    // The returned flag is not looked at here; the spelling is what counts.
    AppendPrintableAscii(c.text, ascii, guesser.Decoding());
    EXPECT_EQ(ascii, c.ascii);
  }
  // Each deciding letter alone in a word: its byte, and the letter it loses
  // its accent to in its own code page.
  const struct {
    // Unsigned because the values run from 0x8C to 0xFF: where char is signed they would not fit,
    // and the braces below refuse a narrowing constant. For some bytes the letter is the same in
    // both pages: D5 is an O with double acute in Windows-1250 and an O with tilde in
    // Windows-1252. There the check of the guess is the one that tells the pages apart.
    unsigned char byte;
    char letter;
    TextEncoding guess;
  } letters[] = {
      {0x8C, 'S', TextEncoding::Windows1250}, {0x8D, 'T', TextEncoding::Windows1250},
      {0x8F, 'Z', TextEncoding::Windows1250}, {0x9C, 's', TextEncoding::Windows1250},
      {0x9D, 't', TextEncoding::Windows1250}, {0x9F, 'z', TextEncoding::Windows1250},
      {0xA3, 'L', TextEncoding::Windows1250}, {0xA5, 'A', TextEncoding::Windows1250},
      {0xAA, 'S', TextEncoding::Windows1250}, {0xAF, 'Z', TextEncoding::Windows1250},
      {0xB3, 'l', TextEncoding::Windows1250}, {0xB9, 'a', TextEncoding::Windows1250},
      {0xBA, 's', TextEncoding::Windows1250}, {0xBC, 'L', TextEncoding::Windows1250},
      {0xBE, 'l', TextEncoding::Windows1250}, {0xBF, 'z', TextEncoding::Windows1250},
      {0xC3, 'A', TextEncoding::Windows1250}, {0xE3, 'a', TextEncoding::Windows1250},
      {0xCC, 'E', TextEncoding::Windows1250}, {0xEC, 'e', TextEncoding::Windows1250},
      {0xCF, 'D', TextEncoding::Windows1250}, {0xEF, 'd', TextEncoding::Windows1250},
      {0xD2, 'N', TextEncoding::Windows1250}, {0xF2, 'n', TextEncoding::Windows1250},
      {0xD5, 'O', TextEncoding::Windows1250}, {0xF5, 'o', TextEncoding::Windows1250},
      {0xD8, 'R', TextEncoding::Windows1250}, {0xF8, 'r', TextEncoding::Windows1250},
      {0xD9, 'U', TextEncoding::Windows1250}, {0xF9, 'u', TextEncoding::Windows1250},
      {0xDB, 'U', TextEncoding::Windows1250}, {0xFB, 'u', TextEncoding::Windows1250},
      {0xDE, 'T', TextEncoding::Windows1250}, {0xFE, 't', TextEncoding::Windows1250},
      {0xC0, 'A', TextEncoding::Windows1252}, {0xE0, 'a', TextEncoding::Windows1252},
      {0xC5, 'A', TextEncoding::Windows1252}, {0xE5, 'a', TextEncoding::Windows1252},
      {0xD0, 'D', TextEncoding::Windows1252}, {0xF0, 'd', TextEncoding::Windows1252},
      {0xFF, 'y', TextEncoding::Windows1252},
  };
  for (const auto &c : letters) {
    // Cast to print a number, 140 for 0x8C; an unsigned char would go into the message as a raw
    // byte.
    SCOPED_TRACE(static_cast<int>(c.byte));
    // The byte stands between ASCII letters, so it is the one thing in the line that can move the
    // guess: A3 must lead to Windows-1250 and to MoLra.
    const std::string word = std::string("Mo") + static_cast<char>(c.byte) + "ra";
    EncodingGuesser guesser;
    guesser.Add("PAdr1=" + word);
    EXPECT_EQ(guesser.EightBit(), c.guess);
    std::string ascii;
    AppendPrintableAscii(word, ascii, guesser.Decoding());
    EXPECT_EQ(ascii, std::string("Mo") + c.letter + "ra");
  }
}

// A forced encoding is followed even where it does not fit the bytes. F6 under forced UTF-8
// becomes ?, while AppendPrintableAscii without a decoding reads such a text as Latin-1 and gives
// o. The Windows-1251 bytes CA C0 C2 read as E, R, A in Windows-1250 and as E, A, A in
// Windows-1252, hence the two odd spellings of one name.
TEST(EncodingGuessTest, TheUsersChoiceOverridesTheGuess) {
  const std::string koelnUtf8 = "K\xC3\xB6ln", kavarna1251 = "\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0";
  const struct {
    std::string text;
    TextEncoding chosen;
    const char *ascii;
  } cases[] = {
      {koelnUtf8, TextEncoding::Utf8, "Koln"},
      {koelnUtf8, TextEncoding::Windows1252, "KA?ln"}, // what a wrong choice gives: its bytes
      {"K\xF6ln", TextEncoding::Utf8, "K?ln"},          // no UTF-8: the byte is no character
      {"K\xF6ln", TextEncoding::Windows1250, "Koln"},
      {kavarna1251, TextEncoding::Windows1251, "g.KAVARNA"},
      {kavarna1251, TextEncoding::Windows1250, "a.ERARDIR"},
      {kavarna1251, TextEncoding::Windows1252, "a.EAAADIA"},
  };
  for (const auto &c : cases) {
    // Several cases share one text, so the trace names the encoding and the expected result
    // instead.
    SCOPED_TRACE(std::string(EncodingName(c.chosen)) + " " + c.ascii);
    std::string ascii;
    AppendPrintableAscii(c.text, ascii, TextDecoding::Forced(c.chosen));
    EXPECT_EQ(ascii, c.ascii);
  }
}

// Upper and lower case are taken as the same, but the spelling must otherwise be complete: short
// forms and other names for the same encodings are refused with nullopt, and so is the empty
// string.
TEST(EncodingGuessTest, NamesTheUserMayGive) {
  EXPECT_EQ(EncodingNamed("utf-8"), TextEncoding::Utf8);
  EXPECT_EQ(EncodingNamed("UTF-8"), TextEncoding::Utf8);
  EXPECT_EQ(EncodingNamed("windows-1250"), TextEncoding::Windows1250);
  EXPECT_EQ(EncodingNamed("Windows-1251"), TextEncoding::Windows1251);
  EXPECT_EQ(EncodingNamed("windows-1252"), TextEncoding::Windows1252);
  for (const char *name : {"", "utf8", "latin1", "iso-8859-1", "windows-1253", "cp1251"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(EncodingNamed(name), std::nullopt);
  }
  // The name shown for an encoding must be one the user can give back.
  for (const auto encoding : {TextEncoding::Utf8, TextEncoding::Windows1250,
                              TextEncoding::Windows1251, TextEncoding::Windows1252})
    EXPECT_EQ(EncodingNamed(EncodingName(encoding)), encoding);
}

// Every byte 0x80-0xFF of each code page against the published mapping (the
// data files hold it as the Unicode Consortium's tables give it).
TEST(CodePageTest, EveryHighByteAsPublished) {
  // The file name doubles as the trace, so a failure says which page it belongs to.
  const struct {
    const char *file;
    TextEncoding encoding;
  } pages[] = {{"windows-1250", TextEncoding::Windows1250},
               {"windows-1251", TextEncoding::Windows1251},
               {"windows-1252", TextEncoding::Windows1252}};
  for (const auto &page : pages) {
    SCOPED_TRACE(page.file);
    std::ifstream table(std::string(VELMORA_SOURCE_DIR "/tests/conversion/text/codepages/") +
                        page.file + ".txt");
    // Ends the whole test, so the pages after a missing table are not checked either.
    ASSERT_TRUE(table) << "no table";
    int bytes = 0;
    for (std::string line; std::getline(table, line);) {
      if (line.empty() || line[0] == '#')
        continue;
      std::istringstream fields(line);
      // Both start empty for each line. If a line has no second field, codeText stays empty, does
      // not start with 0x and so counts as undefined, just like a second field that is a remark.
      std::string byteText, codeText;
      fields >> byteText >> codeText;
      // Base 16 takes the number with or without its 0x. Where char is signed the result is
      // negative, but its bits are those of the byte, which is all the decoder gets.
      const auto byte = static_cast<char>(std::stoul(byteText, nullptr, 16));
      // Undefined bytes are no character.
      const char32_t code =
          codeText.starts_with("0x") ? static_cast<char32_t>(std::stoul(codeText, nullptr, 16))
                                     : U'\uFFFD';
      SCOPED_TRACE(byteText);
      // Compares whole strings, so a byte that vanished or became two characters fails as well as
      // a wrong one.
      EXPECT_EQ(DecodeText(std::string(1, byte), TextDecoding::Forced(page.encoding)),
                std::u32string(1, code));
      ++bytes;
    }
    // The bytes 0x80 to 0xFF are 128; a file with lines missing would otherwise pass.
    EXPECT_EQ(bytes, 128);
  }
}

// Puts one high byte at each of the 40 places in turn. A scan that takes several bytes at a step
// must get both its full steps and its remainder right: at 16 bytes a step, 40 leaves 8.
TEST(HasBytesBeyondAsciiTest, LooksAtEveryByteWhateverItsPlace) {
  std::string text(40, 'a');
  EXPECT_FALSE(HasBytesBeyondAscii(text.data(), text.size()));
  for (std::size_t at = 0; at < text.size(); ++at) {
    SCOPED_TRACE(at);
    std::string marked = text;
    // 0x80 is the lowest byte beyond ASCII and has no bit set but the top one.
    marked[at] = '\x80';
    EXPECT_TRUE(HasBytesBeyondAscii(marked.data(), marked.size()));
    // With the length cut to at, the marked byte lies just past the end and must not count. At 0
    // this is also the check for an empty text.
    EXPECT_EQ(HasBytesBeyondAscii(marked.data(), at), false);
  }
}

} // namespace
} // namespace velmora
