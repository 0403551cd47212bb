#include "conversion/edi/qso_line.h"

#include "conversion/edi/simd.h"

#include <algorithm>
#include <cstring>


namespace velmora {
namespace {

constexpr std::size_t kBlock = 16;

} // namespace

namespace detail {

BlockMasks ScanBlockPortable(const char *from, char *to) {
  BlockMasks masks{0, 0, 0};
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char c = from[i];
    masks.separators |= static_cast<std::uint32_t>(c == ';') << i;
    masks.spaces |= static_cast<std::uint32_t>(c == ' ') << i;
    masks.letterR |= static_cast<std::uint32_t>(c == 'R') << i;
    to[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
  }
  return masks;
}

#ifdef VELMORA_HAVE_SSE2
BlockMasks ScanBlock(const char *from, char *to) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
  const auto mask = [&](char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
  };
  const BlockMasks masks{mask(';'), mask(' '), mask('R')};
  // Signed compares: bytes from 0x80 up are negative and so never lower case.
  const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                      _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
  const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(to), upper);
  return masks;
}
#else
BlockMasks ScanBlock(const char *from, char *to) { return ScanBlockPortable(from, to); }
#endif

} // namespace detail

namespace {

// The bits of up to 64 bytes of text; each block's masks land at its offset.
struct WordMasks {
  std::uint64_t separators = 0;
  std::uint64_t spaces = 0;
  std::uint64_t letterR = 0;

  void Add(const detail::BlockMasks &block, std::size_t offset) {
    separators |= std::uint64_t{block.separators} << offset;
    spaces |= std::uint64_t{block.spaces} << offset;
    letterR |= std::uint64_t{block.letterR} << offset;
  }
};

} // namespace

// The last, partial block of a text of size bytes, starting at at: it is never
// read past its end.
detail::BlockMasks QsoLine::ScanLastBlock(const char *from, std::size_t at) {
  char *to = text_.data();
  if (size_ >= kBlock) {
    // The block that ends with the text is scanned again, and the bits of
    // its new bytes kept.
    const auto masks = detail::ScanBlock(from + size_ - kBlock, to + size_ - kBlock);
    const auto old = static_cast<unsigned>(kBlock - (size_ - at));
    return {masks.separators >> old, masks.spaces >> old, masks.letterR >> old};
  }
  char block[kBlock] = {}; // zero bytes match nothing looked for
  std::memcpy(block, from, size_);
  const auto masks = detail::ScanBlock(block, block);
  std::memcpy(to, block, size_);
  return masks;
}

QsoLine::Findings QsoLine::ScanText(const char *from, bool readablePast) {
  char *to = text_.data();
  std::uint64_t spaces = 0, doubleRs = 0, lastR = 0;
  for (std::size_t start = 0; start < size_; start += 64) {
    const std::size_t end = std::min(start + 64, size_);
    WordMasks word;
    std::size_t at = start;
    for (; at + kBlock <= end; at += kBlock)
      word.Add(detail::ScanBlock(from + at, to + at), at - start);
    if (at < end) {
      if (readablePast) {
        auto block = detail::ScanBlock(from + at, to + at);
        const std::uint32_t kept = (1u << (end - at)) - 1;
        block = {block.separators & kept, block.spaces & kept, block.letterR & kept};
        word.Add(block, at - start);
      } else {
        word.Add(ScanLastBlock(from, at), at - start);
      }
    }
    separators_[start / 64] = word.separators;
    spaces |= word.spaces;
    doubleRs |= (word.letterR & (word.letterR >> 1)) | (lastR & word.letterR);
    lastR = word.letterR >> 63;
  }
  return {spaces != 0, doubleRs != 0};
}

void QsoLine::RemoveSpaces() {
  char *begin = text_.data();
  char *stop = std::find(begin, begin + size_, '\0');
  char *kept = std::remove(begin, stop, ' ');
  char *end = std::copy(stop, begin + size_, kept);
  Prepare(static_cast<std::size_t>(end - begin));
  ScanText(begin, false); // upper-cases nothing new; only the separators moved
}

} // namespace velmora
