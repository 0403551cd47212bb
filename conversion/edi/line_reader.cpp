#include "conversion/edi/line_reader.h"

#include "conversion/edi/simd.h"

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
  for (std::size_t at = 0; at < size; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + at));
    const auto bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    if (bits != 0) {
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

LineReader::LineReader(std::size_t blockSize, std::span<char> buffer)
    : blockSize_(blockSize > 0 ? blockSize : 1),
      ownBuffer_(buffer.size() >= blockSize_ + kReadableTail ? 0 : blockSize_ + kReadableTail),
      buffer_(ownBuffer_.empty() ? buffer.data() : ownBuffer_.data()) {}

void LineReader::Open(const std::string &path) {
  file_.OpenForReading(path);
  begin_ = end_ = 0;
  lineNumber_ = 0;
  inputEnded_ = pendingLineFeed_ = false;
}

void LineReader::Close() { file_.Close(); }

bool LineReader::Fill() {
  begin_ = end_ = 0;
  if (inputEnded_ || !file_.IsOpen())
    return false;
  std::size_t got = file_.Read(buffer_, blockSize_);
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
  longLine_.resize(longLineSize_);
  longLine_.insert(longLine_.end(), from, from + size);
  longLineSize_ += size;
}

std::string_view LineReader::LongLine() {
  longLine_.resize(longLineSize_ + kReadableTail);
  return {longLine_.data(), longLineSize_};
}

} // namespace velmora
