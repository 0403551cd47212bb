/*
 * Cuts a file into lines while reading it in blocks, turning UTF-16 into UTF-8 on the way.
 * ReadLine takes bytes from the window begin_..end_ of buffer_; when that is used up, Fill gets
 * the next block through ReadBytes, which decodes where a byte-order mark asks for it. A line
 * within one block is returned as a view into that block, one that crosses blocks is gathered in
 * longLine_ first. Open must come before reading, as it resets the state left by an earlier file.
 */
#include "conversion/edi/line_reader.h"

#include "conversion/edi/simd.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmora {
namespace {

constexpr char kEndOfInput = 0x1A;

// The first CR or LF of from[0..size), which may be read kReadableTail bytes
// past its end. Lines are short: an inline search beats a library call.
const char *FindLineEnd(const char *from, std::size_t size) {
#ifdef VELMORA_HAVE_SSE2
  static_assert(LineReader::kReadableTail >= 16);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // The last load may reach up to 15 bytes past size, which the readable tail of the buffer
  // allows.
  for (std::size_t at = 0; at < size; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + at));
    const auto bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    if (bits != 0) {
      // Bit 0 stands for the first byte, so the lowest set bit is the earliest line end. A match
      // at or past size is leftover data: with size 5 and a CR at 9, the result is nullptr.
      const std::size_t found = at + static_cast<std::size_t>(std::countr_zero(bits));
      return found < size ? from + found : nullptr;
    }
  }
  return nullptr;
#else
  for (const char *at = from; at != from + size; ++at) {
    if (*at == '\r' || *at == '\n')
      return at;
  }
  return nullptr;
#endif
}

} // namespace

// A block size of 0 becomes 1, since a read of no bytes would look like the end of the file. A
// buffer that is too small is passed over for an own one. buffer_ points into ownBuffer_, which
// must therefore not be resized later.
LineReader::LineReader(std::size_t blockSize, std::span<char> buffer)
    : blockSize_(blockSize > 0 ? blockSize : 1),
      ownBuffer_(buffer.size() >= blockSize_ + kReadableTail ? 0 : blockSize_ + kReadableTail),
      buffer_(ownBuffer_.empty() ? buffer.data() : ownBuffer_.data()) {}

void LineReader::Open(const std::string &path) {
  file_.OpenForReading(path);
  begin_ = end_ = 0;
  lineNumber_ = 0;
  inputEnded_ = pendingLineFeed_ = false;
  utf16_ = Utf16::No;
  decoded_.clear();
  decodedAt_ = 0;
  oddByte_ = -1;
  highSurrogate_ = 0;
  fileEnded_ = false;
  startSize_ = 0;
  started_ = false;
}

// Returns 0 only at the end of the input, which is how Fill recognises it.
std::size_t LineReader::ReadBytes(char *to, std::size_t size) {
  if (!started_) { // the first bytes tell whether the file is UTF-16
    started_ = true;
    while (startSize_ < 2) {
      const std::size_t got = file_.Read(start_ + startSize_, 2 - startSize_);
      if (got == 0)
        break;
      startSize_ += got;
    }
    const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(start_[i]); };
    if (startSize_ == 2 &&
        ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
      utf16_ = byte(0) == 0xFF ? Utf16::LittleEndian : Utf16::BigEndian;
      startSize_ = 0; // the mark is no text
    }
  }
  if (utf16_ == Utf16::No) {
    // The bytes read to look for a mark come first.
    std::size_t taken = 0;
    // With a block size of 1 only one of the two bytes fits, so the other moves up and waits for
    // the next call.
    while (startSize_ > 0 && taken < size) {
      to[taken++] = start_[0];
      start_[0] = start_[1];
      --startSize_;
    }
    return taken < size ? taken + file_.Read(to + taken, size - taken) : taken;
  }
  if (decodedAt_ == decoded_.size() && !DecodeUtf16())
    return 0;
  const std::size_t taken = std::min(size, decoded_.size() - decodedAt_);
  std::memcpy(to, decoded_.data() + decodedAt_, taken);
  decodedAt_ += taken;
  return taken;
}

// Decodes the next block of UTF-16; false at the end of the file. A unit
// that is no character (a lone surrogate) becomes U+FFFD, as does a last odd
// byte.
bool LineReader::DecodeUtf16() {
  decoded_.clear();
  decodedAt_ = 0;
  const auto append = [this](char32_t code) {
    if (code < 0x80) {
      decoded_.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      decoded_.push_back(static_cast<char>(0xC0 | code >> 6));
      decoded_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      decoded_.push_back(static_cast<char>(0xE0 | code >> 12));
      decoded_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      decoded_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      decoded_.push_back(static_cast<char>(0xF0 | code >> 18));
      decoded_.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      decoded_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      decoded_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  };
  raw_.resize(std::max<std::size_t>(blockSize_, 4));
  // One read may yield only half a unit or a high surrogate; stopping with nothing decoded would
  // pass for the end of the file.
  while (decoded_.empty() && !fileEnded_) {
    const std::size_t got = file_.Read(raw_.data(), raw_.size());
    if (got == 0) {
      fileEnded_ = true;
      if (highSurrogate_ != 0) // a high surrogate without its low one
        append(0xFFFD);
      if (oddByte_ >= 0) // half a unit
        append(0xFFFD);
      highSurrogate_ = 0;
      oddByte_ = -1;
      break;
    }
    for (std::size_t i = 0; i < got; ++i) {
      const int byte = static_cast<unsigned char>(raw_[i]);
      if (oddByte_ < 0) {
        oddByte_ = byte;
        continue;
      }
      const auto unit = static_cast<char32_t>(
          utf16_ == Utf16::LittleEndian ? oddByte_ | byte << 8 : oddByte_ << 8 | byte);
      oddByte_ = -1;
      if (highSurrogate_ != 0) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
          // D83D followed by DE00 gives 10000 + F400 + 200 = 1F600, all in hex.
          append(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
          highSurrogate_ = 0;
          continue;
        }
        // Only the waiting surrogate is replaced; the current unit is still handled below and may
        // itself be a high surrogate.
        append(0xFFFD);
        highSurrogate_ = 0;
      }
      if (unit >= 0xD800 && unit <= 0xDBFF)
        highSurrogate_ = unit;
      else if (unit >= 0xDC00 && unit <= 0xDFFF)
        append(0xFFFD);
      else
        append(unit);
    }
  }
  return !decoded_.empty();
}

void LineReader::Close() { file_.Close(); }

bool LineReader::Fill() {
  begin_ = end_ = 0;
  if (inputEnded_ || !file_.IsOpen())
    return false;
  std::size_t got = ReadBytes(buffer_, blockSize_);
  // What follows the 0x1A is dropped, and inputEnded_ keeps later calls from reading on. In UTF-16
  // input the search sees the decoded text.
  if (const void *stop = std::memchr(buffer_, kEndOfInput, got)) {
    got = static_cast<std::size_t>(static_cast<const char *>(stop) - buffer_);
    inputEnded_ = true;
  } else if (got == 0) {
    inputEnded_ = true;
  }
  end_ = got;
  return got > 0;
}

// A CR that closed the last block may have its LF at the start of the next one.
void LineReader::SkipPendingLineFeed() {
  if (!pendingLineFeed_)
    return;
  pendingLineFeed_ = false;
  if ((begin_ < end_ || Fill()) && buffer_[begin_] == '\n')
    ++begin_;
}

bool LineReader::AtEnd() {
  SkipPendingLineFeed();
  return begin_ == end_ && !Fill();
}

std::string_view LineReader::ReadLine() {
  SkipPendingLineFeed();
  bool spansBlocks = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      // Text gathered before the end is a last line without a line end, and counts as one.
      if (!spansBlocks)
        return {buffer_, 0};
      ++lineNumber_;
      return LongLine();
    }
    const char *start = buffer_ + begin_;
    const std::size_t available = end_ - begin_;
    const char *lineEnd = FindLineEnd(start, available);
    if (lineEnd == nullptr) {
      if (!spansBlocks)
        longLineSize_ = 0;
      // The piece must be copied now, because the next Fill overwrites the block.
      Gather(start, available);
      spansBlocks = true;
      begin_ = end_;
      continue;
    }
    const auto length = static_cast<std::size_t>(lineEnd - start);
    begin_ += length + 1;
    // A CR takes the LF right after it along as one line end.
    if (*lineEnd == '\r') {
      if (begin_ < end_) {
        if (buffer_[begin_] == '\n')
          ++begin_;
      } else {
        // Looking for the LF here would need a Fill, which would overwrite the line about to be
        // returned. With blocks of 4, "ABC", CR, LF returns "ABC" now and the next call skips the
        // LF.
        pendingLineFeed_ = true;
      }
    }
    ++lineNumber_;
    if (!spansBlocks)
      return {start, length};
    Gather(start, length);
    return LongLine();
  }
}

void LineReader::Gather(const char *from, std::size_t size) {
  // Cuts off the tail or the rest of an earlier line, so the new piece follows directly on the
  // text gathered so far.
  longLine_.resize(longLineSize_);
  longLine_.insert(longLine_.end(), from, from + size);
  longLineSize_ += size;
}

std::string_view LineReader::LongLine() {
  // The resize may move the storage, so the view is made only after it.
  longLine_.resize(longLineSize_ + kReadableTail);
  return {longLine_.data(), longLineSize_};
}

} // namespace velmora
