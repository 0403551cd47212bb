#ifndef VELMORA_CONVERSION_ADIF_RECORD_WRITING_H
#define VELMORA_CONVERSION_ADIF_RECORD_WRITING_H

// What both output formats use to write a record in place. Internal to the
// core.

#include "conversion/edi/qso_line.h"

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

/// The piece of a mode code; none for any code but 1..9.
inline const ModePiece *ModePieceFor(unsigned char code) {
  return code >= '1' && code <= '9' ? &kModePieces[static_cast<std::size_t>(code - '1')] : nullptr;
}

/// A whole field, its length counting the data's bytes, and its space.
inline std::string FieldText(std::string_view name, std::string_view data) {
  std::string text = "<";
  text.append(name).append(":").append(std::to_string(data.size())).append(">");
  return text.append(data).append(" ");
}

} // namespace velmora

#endif
