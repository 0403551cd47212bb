#ifndef VELMORA_CONVERSION_EDI_FIELD_CURSOR_H
#define VELMORA_CONVERSION_EDI_FIELD_CURSOR_H

// Cutting a scanned QSO line into its fields, front to back.

#include "conversion/edi/qso_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

namespace velmora {

// The record's fields start at byte 12.
constexpr std::size_t kFieldsFrom = 12;
// A date of eight digits (YYYYMMDD) moves the time and every later field two
// bytes on.
constexpr std::size_t kFieldsAfterFullDateFrom = 14;
static_assert(kFieldsAfterFullDateFrom < 64);

// Cuts the scanned line front to back, taking the separators off the bitmap
// one by one. Holds copies of what it reads, so that the compiler need not
// reload them after every byte written to the record.
class FieldCursor {
public:
  explicit FieldCursor(const QsoLine &line)
      : text_(line.Data()), size_(line.Size()), words_(line.Separators()),
        wordCount_((size_ + 63) / 64), fullDate_(HasFullDate(text_, size_)),
        at_(std::min(fullDate_ ? kFieldsAfterFullDateFrom : kFieldsFrom, size_)),
        bits_(wordCount_ > 0 ? words_[0] & ~std::uint64_t{0} << at_ : 0) {}

  std::size_t Size() const { return size_; }
  unsigned char At(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }
  /// Up to count bytes from first on, wherever the cursor is.
  std::string_view Characters(std::size_t first, std::size_t count) const {
    first = std::min(first, size_);
    return {text_ + first, std::min(count, size_ - first)};
  }

  /// The next byte, or 0 at the end of the line.
  unsigned char Front() const { return at_ < size_ ? static_cast<unsigned char>(text_[at_]) : 0; }

  /// The text before the next ";", which is passed. Without a ";" the field is
  /// empty and the cursor stays where it is.
  std::string_view Take() {
    if (bits_ == 0 && !NextWord())
      return {text_ + at_, 0};
    const std::size_t end = base_ + static_cast<unsigned>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    const std::string_view field(text_ + at_, end - at_);
    at_ = end + 1;
    return field;
  }

  /// True when the date field is exactly eight digits: the whole date, with
  /// its century.
  bool FullDate() const { return fullDate_; }
  /// The date as the line writes it: YYMMDD (a century goes before it), or
  /// YYYYMMDD; shorter at the end of a short line.
  std::string_view Date() const { return fullDate_ ? Characters(0, 8) : Characters(0, 6); }
  /// The time, which follows the date and its ";".
  std::string_view Time() const { return Characters(fullDate_ ? 9 : 7, 4); }

  /// Two-digit years 00..59 are this century, 60..99 the last: the first two
  /// bytes sort below "60" as unsigned bytes. A line with a call always has both.
  bool ThisCentury() const { return At(0) < '6' || (At(0) == '6' && At(1) < '0'); }

private:
  static bool HasFullDate(const char *text, std::size_t size) {
    if (size < 9 || text[8] != ';')
      return false;
    for (std::size_t i = 0; i < 8; ++i) {
      if (text[i] < '0' || text[i] > '9')
        return false;
    }
    return true;
  }

  bool NextWord() {
    while (base_ + 64 < 64 * wordCount_) {
      base_ += 64;
      bits_ = words_[base_ / 64];
      if (bits_ != 0)
        return true;
    }
    return false;
  }

  const char *text_;
  std::size_t size_;
  const std::uint64_t *words_;
  std::size_t wordCount_;
  bool fullDate_;
  std::size_t at_;
  std::size_t base_ = 0; // the first byte of the bitmap word at hand
  std::uint64_t bits_;   // the separators of that word not yet passed
};

} // namespace velmora

#endif
