#include "conversion/qso_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELMORA_HAVE_SSE2 1
#endif

namespace velmora {
namespace {

constexpr std::size_t kBlock = 16;

// std::popcount is a library call on targets without a popcount instruction.
std::size_t CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((bits * 0x0101010101010101u) >> 56);
}

} // namespace

namespace detail {

BlockMasks ScanBlockPortable(const char *from, char *to) {
  BlockMasks masks{0, 0, 0, 0};
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char c = from[i];
    masks.separators |= static_cast<std::uint32_t>(c == ';') << i;
    masks.spaces |= static_cast<std::uint32_t>(c == ' ') << i;
    masks.letterE |= static_cast<std::uint32_t>(c == 'E') << i;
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
  const BlockMasks masks{mask(';'), mask(' '), mask('E'), mask('R')};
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

void QsoLine::Prepare(std::size_t size) {
  size_ = size;
  const std::size_t needed = size + kReadableTail;
  if (text_.size() < needed)
    text_.resize(needed + needed / 2);
  const std::size_t words = (size + 63) / 64;
  if (separators_.size() < words)
    separators_.resize(words + words / 2);
}

QsoLine::Findings QsoLine::ScanText(const char *from) {
  char *to = text_.data();
  std::uint32_t spaces = 0, errorStarts = 0, lastE = 0;
  std::uint64_t word = 0;
  const auto add = [&](const detail::BlockMasks &masks, std::size_t at) {
    spaces |= masks.spaces;
    errorStarts |= (masks.letterE & (masks.letterR >> 1)) | (lastE & masks.letterR);
    lastE = masks.letterE >> (kBlock - 1);
    word |= static_cast<std::uint64_t>(masks.separators) << (at % 64);
    if (at % 64 == 64 - kBlock || at + kBlock >= size_) {
      separators_[at / 64] = word;
      word = 0;
    }
  };

  std::size_t at = 0;
  for (; at + kBlock <= size_; at += kBlock)
    add(detail::ScanBlock(from + at, to + at), at);
  if (at < size_) {
    // The last part block is never read past its end: the block that ends
    // with the text is scanned again, and the bits of its new bytes kept.
    detail::BlockMasks masks;
    if (size_ >= kBlock) {
      masks = detail::ScanBlock(from + size_ - kBlock, to + size_ - kBlock);
      const auto old = static_cast<unsigned>(kBlock - (size_ - at));
      masks = {masks.separators >> old, masks.spaces >> old, masks.letterE >> old,
               masks.letterR >> old};
    } else {
      char block[kBlock] = {}; // zero bytes match nothing looked for
      std::memcpy(block, from, size_);
      masks = detail::ScanBlock(block, block);
      std::memcpy(to, block, size_);
    }
    add(masks, at);
  }
  return {spaces != 0, errorStarts != 0};
}

void QsoLine::RemoveSpaces() {
  char *begin = text_.data();
  char *stop = std::find(begin, begin + size_, '\0');
  char *kept = std::remove(begin, stop, ' ');
  char *end = std::copy(stop, begin + size_, kept);
  Prepare(static_cast<std::size_t>(end - begin));
  ScanText(begin); // upper-cases nothing new; only the separators moved
}

bool QsoLine::Scan(std::string_view raw) {
  Prepare(raw.size());
  const Findings found = ScanText(raw.data());
  // "ER" is rare in a log; only then is the whole word looked for.
  if (found.errorStart && raw.find("ERROR") != std::string_view::npos)
    return false;
  if (found.space)
    RemoveSpaces();
  return true;
}

std::size_t QsoLine::FirstSeparators(std::size_t from, std::size_t *out,
                                     std::size_t max) const {
  std::size_t count = 0;
  for (std::size_t word = from / 64; word * 64 < size_ && count < max; ++word) {
    std::uint64_t bits = separators_[word];
    if (word == from / 64)
      bits &= ~std::uint64_t{0} << (from % 64);
    const std::size_t base = word * 64;
    const std::size_t found = CountBits(bits);
    // Eight at a time without a branch per bit; the extra entries are junk
    // that the next word or the caller's count leaves unused.
    for (std::size_t *at = out + count; bits != 0; at += 8) {
      for (int i = 0; i < 8; ++i) {
        at[i] = base + static_cast<std::size_t>(std::countr_zero(bits));
        bits &= bits - 1;
      }
    }
    count += found;
  }
  return std::min(count, max);
}

} // namespace velmora
