#ifndef VELMORA_CONVERSION_TEXT_ENCODING_GUESS_H
#define VELMORA_CONVERSION_TEXT_ENCODING_GUESS_H

// Which 8-bit code page a log's text is in, guessed once from all of it.

#include "conversion/text/decoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

/// True when any byte of data[0..size) is beyond ASCII.
bool HasBytesBeyondAscii(const char *data, std::size_t size);

/// Guesses the code page of a log's texts that are not UTF-8 from every such
/// text of the log. A word is a run of ASCII letters and bytes beyond ASCII.
/// - Cyrillic (windows-1251) writes whole words in 0xC0-0xFF: a word with two
///   or more such bytes and at most a third as many ASCII letters is
///   Cyrillic. Latin text puts single accented letters among ASCII ones: any
///   other word with a byte beyond ASCII and an ASCII letter is Latin. More
///   Cyrillic words than Latin ones make the log windows-1251.
/// - Otherwise windows-1250 and windows-1252 are told apart by the bytes that
///   are a letter of central Europe in 1250 but a sign or a rarer letter in
///   1252 (ł ą ś ź ż ľ ť ş ţ ă ő ű ř ě ů ň ď), against those that are a
///   letter of the west in 1252 and rare or nothing in 1250 (à å ð ÿ). More
///   of the first make it windows-1250; otherwise, or without any, it is
///   windows-1252, the superset of Latin-1 that Windows writes.
/// Texts that are UTF-8 as a whole stay UTF-8 and do not count.
class EncodingGuesser {
public:
  /// One line or text of the log; a word never runs on into the next one.
  void Add(std::string_view text);

  /// The code page guessed for texts that are not UTF-8.
  TextEncoding EightBit() const;
  /// UTF-8 where a text is, else the guessed code page.
  TextDecoding Decoding() const { return {true, EightBit()}; }
  /// True when some text beyond ASCII was not UTF-8.
  bool SawEightBitText() const { return eightBitTexts_ > 0; }

private:
  std::int64_t eightBitTexts_ = 0;
  std::int64_t cyrillicWords_ = 0;
  std::int64_t latinWords_ = 0;
  std::int64_t centralVotes_ = 0; // 1250's letters less 1252's
};

} // namespace velmora

#endif
