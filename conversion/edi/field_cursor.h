#ifndef VELMORA_CONVERSION_EDI_FIELD_CURSOR_H
#define VELMORA_CONVERSION_EDI_FIELD_CURSOR_H

// Cutting a scanned QSO line into its fields, front to back.

#include "conversion/edi/qso_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmora {

/// Why a QSO line makes no record.
enum class NoRecord : std::uint8_t {
  None,        ///< it makes one
  MarkedError, ///< the logger marked it ERROR
  NoCall,
  NoTime,
  BadTime,     ///< a time of other than 3 or 4 digits
  BadDate,     ///< a date of other than 6 or 8 digits
};

/// The words a note gives the reason in: "no call".
inline std::string_view NoRecordText(NoRecord reason) {
  switch (reason) {
  case NoRecord::MarkedError:
    return "marked ERROR";
  case NoRecord::NoCall:
    return "no call";
  case NoRecord::NoTime:
    return "no time";
  case NoRecord::BadTime:
    return "the time is not HHMM";
  case NoRecord::BadDate:
    return "the date is not YYMMDD or YYYYMMDD";
  case NoRecord::None:
    break;
  }
  return {};
}

// Cuts the scanned line front to back, taking the separators off the bitmap
// one by one. Holds copies of what it reads, so that the compiler need not
// reload them after every byte written to the record.
class FieldCursor {
public:
  explicit FieldCursor(const QsoLine &line)
      : text_(line.Data()), size_(line.Size()), words_(line.Separators()),
        wordCount_((size_ + 63) / 64), bits_(wordCount_ > 0 ? words_[0] : 0) {}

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

  /// Takes the date, the time and the call, the first three fields; says
  /// why they make no record, or NoRecord::None. Each is read up to its ";",
  /// so that a short or missing one never moves the call. A date is six
  /// digits (YYMMDD) or eight (YYYYMMDD); a time four digits (HHMM) or three
  /// (HMM, written without its leading zero).
  NoRecord TakeHead(std::string_view &date, std::string_view &time, std::string_view &call) {
    date = Take();
    time = Take();
    call = Take();
    if (call.empty())
      return NoRecord::NoCall;
    if (time.empty())
      return NoRecord::NoTime;
    if ((time.size() != 3 && time.size() != 4) || !Digits(time))
      return NoRecord::BadTime;
    if ((date.size() != 6 && date.size() != 8) || !Digits(date))
      return NoRecord::BadDate;
    return NoRecord::None;
  }

  /// Two-digit years 00..59 are this century, 60..99 the last.
  static bool ThisCentury(std::string_view date) { return date[0] < '6'; }

private:
  // All of a field of up to eight bytes are digits, tested at once: the
  // line's text may be read past its end (QsoLine::kReadableTail).
  static bool Digits(std::string_view text) {
    static_assert(QsoLine::kReadableTail >= 8);
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data(), 8);
    constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
    // Bytes past the field count as "0".
    const std::uint64_t field = text.size() >= 8 ? ~std::uint64_t{0}
                                                 : (std::uint64_t{1} << (8 * text.size())) - 1;
    bytes = (bytes & field) | (kZeros & ~field);
    // A byte is a digit when neither taking "0" from it nor adding what
    // takes "9" to 0x7F sets its top bit; a borrow or carry only ever comes
    // from a byte that is no digit.
    return ((bytes - kZeros) | (bytes + 0x4646464646464646ULL)) & 0x8080808080808080ULL ? false
                                                                                        : true;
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
  std::size_t at_ = 0;
  std::size_t base_ = 0; // the first byte of the bitmap word at hand
  std::uint64_t bits_;   // the separators of that word not yet passed
};

} // namespace velmora

#endif
