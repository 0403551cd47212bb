#ifndef VELMORA_CONVERSION_RECORD_FIELDS_H
#define VELMORA_CONVERSION_RECORD_FIELDS_H

// What both output formats use to cut a scanned QSO line into fields and to
// write a record in place. Internal to the core.

#include "conversion/qso_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// Texts are copied in 16-byte moves, the last one running past the text's end:
// a library call per field costs more than the copy. The source must be
// readable and the target writable up to the next multiple of 16; what lands
// past the end is overwritten by the next piece or lies beyond the record.
constexpr std::size_t kMove = 16;
static_assert(QsoLine::kReadableTail >= kMove);

// Writes into room the caller has made; the per-line path then needs no
// capacity checks and no allocation.
class RecordOutput {
public:
  explicit RecordOutput(char *at) : at_(at) {}

  // A literal: its size is known here, so the copy becomes a few stores.
  template <std::size_t N> void Put(const char (&text)[N]) {
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
  }
  // A text readable up to the next multiple of kMove past its end.
  void PutMoved(const char *text, std::size_t size) {
    std::memcpy(at_, text, kMove); // nearly every text fits in one
    for (std::size_t done = kMove; done < size; done += kMove)
      std::memcpy(at_ + done, text + done, kMove);
    at_ += size;
  }
  void PutMoved(std::string_view text) { PutMoved(text.data(), text.size()); }
  // A text that may not be read past its end.
  void PutExact(const char *text, std::size_t size) {
    std::memcpy(at_, text, size);
    at_ += size;
  }
  void PutLength(std::size_t value) {
    if (value < 10) { // nearly every field
      *at_++ = static_cast<char>('0' + value);
    } else if (value < 100) {
      *at_++ = static_cast<char>('0' + value / 10);
      *at_++ = static_cast<char>('0' + value % 10);
    } else {
      at_ = std::to_chars(at_, at_ + 20, value).ptr;
    }
  }
  // The length always counts the bytes actually written.
  template <std::size_t N> void Field(const char (&opening)[N], std::string_view data) {
    Put(opening);
    PutLength(data.size());
    *at_++ = '>';
    PutMoved(data);
    *at_++ = ' ';
  }
  char *End() const { return at_; }

private:
  char *at_;
};

// A text followed by bytes that may be read, for copies in fixed-size moves.
class MovableText {
public:
  MovableText() = default;
  explicit MovableText(std::string text) : size_(text.size()) {
    text.resize(size_ + kMove);
    bytes_ = std::move(text);
  }
  std::string_view View() const { return {bytes_.data(), size_}; }

private:
  std::string bytes_;
  std::size_t size_ = 0;
};

// Pieces for mode codes 1..9, each in a whole move; other codes write no mode.
struct ModePiece {
  char text[kMove];
  std::size_t size;
};
constexpr ModePiece Mode(std::string_view text) {
  ModePiece piece{{}, text.size()};
  std::copy(text.begin(), text.end(), piece.text);
  return piece;
}
inline constexpr std::array<ModePiece, 9> kModePieces{
    Mode("<MODE:3>SSB "), Mode("<MODE:2>CW "),   Mode("<MODE:3>SSB "),
    Mode("<MODE:2>CW "),  Mode("<MODE:2>AM "),   Mode("<MODE:2>FM "),
    Mode("<MODE:4>RTTY "), Mode("<MODE:4>SSTV "), Mode("<MODE:3>ATV "),
};

/// A whole field, its length counting the data's bytes, and its space.
inline std::string FieldText(std::string_view name, std::string_view data) {
  std::string text = "<";
  text.append(name).append(":").append(std::to_string(data.size())).append(">");
  return text.append(data).append(" ");
}

// The record's fields start at byte 12.
constexpr std::size_t kFieldsFrom = 12;
static_assert(kFieldsFrom < 64);

// Cuts the scanned line front to back, taking the separators off the bitmap
// one by one. Holds copies of what it reads, so that the compiler need not
// reload them after every byte written to the record.
class FieldCursor {
public:
  explicit FieldCursor(const QsoLine &line)
      : text_(line.Data()), size_(line.Size()), words_(line.Separators()),
        wordCount_((size_ + 63) / 64), at_(std::min(kFieldsFrom, size_)),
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

  /// Two-digit years 00..59 are this century, 60..99 the last: the first two
  /// bytes sort below "60" as unsigned bytes. A line with a call always has both.
  bool ThisCentury() const { return At(0) < '6' || (At(0) == '6' && At(1) < '0'); }

private:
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
  std::size_t at_;
  std::size_t base_ = 0; // the first byte of the bitmap word at hand
  std::uint64_t bits_;   // the separators of that word not yet passed
};

} // namespace velmora

#endif
