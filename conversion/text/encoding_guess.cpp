#include "conversion/text/encoding_guess.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velmora {
namespace {

// +1: a letter of central Europe in windows-1250 where 1252 has a sign, a
// rarer letter or nothing; -1: the other way round; 0: the same letter in
// both, or as likely either way (è/č, ê/ę, ñ/ń, æ/ć, Ł...). Index: byte - 0x80.
constexpr std::array<signed char, 128> Votes() {
  std::array<signed char, 128> votes{};
  for (const unsigned char byte : {0x8C, 0x8D, 0x8F, 0x9C, 0x9D, 0x9F, // Ś Ť Ź ś ť ź
                                   0xA3, 0xA5, 0xAA, 0xAF, 0xB3, 0xB9, // Ł Ą Ş Ż ł ą
                                   0xBA, 0xBC, 0xBE, 0xBF,             // ş Ľ ľ ż
                                   0xC3, 0xE3, 0xCC, 0xEC, 0xCF, 0xEF, // Ă ă Ě ě Ď ď
                                   0xD2, 0xF2, 0xD5, 0xF5, 0xD8, 0xF8, // Ň ň Ő ő Ř ř
                                   0xD9, 0xF9, 0xDB, 0xFB, 0xDE, 0xFE}) // Ů ů Ű ű Ţ ţ
    votes[byte - 0x80] = 1;
  for (const unsigned char byte : {0x83, 0x88, 0x98,             // ƒ ˆ ˜: nothing in 1250
                                   0xC0, 0xE0, 0xC5, 0xE5,       // À à Å å
                                   0xD0, 0xF0, 0xFF})            // Ð ð ÿ
    votes[byte - 0x80] = -1;
  return votes;
}
constexpr std::array<signed char, 128> kVotes = Votes();

bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

} // namespace

bool HasBytesBeyondAscii(const char *data, std::size_t size) {
  // 32 bytes a step, which compilers turn into vector loads: the whole log is
  // looked at before an ADIF 3 run.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::uint64_t any = 0;
  std::size_t at = 0;
  while (at + 32 <= size) {
    const std::size_t stop = std::min(size - 31, at + 4096);
    for (; at < stop; at += 32) {
      std::uint64_t words[4];
      std::memcpy(words, data + at, 32);
      any |= words[0] | words[1] | words[2] | words[3];
    }
    if ((any & kHighBits) != 0)
      return true;
  }
  for (; at < size; ++at)
    any |= static_cast<unsigned char>(data[at]);
  return (any & kHighBits) != 0;
}

void EncodingGuesser::Add(std::string_view text) {
  if (!HasBytesBeyondAscii(text.data(), text.size()) || IsUtf8(text))
    return;
  ++eightBitTexts_;
  std::int64_t ascii = 0, upperHalf = 0, beyond = 0, votes = 0;
  const auto endWord = [&] {
    if (beyond > 0) {
      if (upperHalf >= 2 && ascii * 3 <= upperHalf) {
        ++cyrillicWords_;
      } else {
        if (ascii > 0)
          ++latinWords_;
        centralVotes_ += votes;
      }
    }
    ascii = upperHalf = beyond = votes = 0;
  };
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      ++beyond;
      upperHalf += byte >= 0xC0;
      votes += kVotes[byte - 0x80];
    } else if (IsAsciiLetter(byte)) {
      ++ascii;
    } else {
      endWord();
    }
  }
  endWord();
}

TextEncoding EncodingGuesser::EightBit() const {
  if (cyrillicWords_ > latinWords_)
    return TextEncoding::Windows1251;
  return centralVotes_ > 0 ? TextEncoding::Windows1250 : TextEncoding::Windows1252;
}

} // namespace velmora
