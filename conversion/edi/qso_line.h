#ifndef VELMORA_CONVERSION_QSO_LINE_H
#define VELMORA_CONVERSION_QSO_LINE_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

namespace detail {

/// What one 16-byte block holds, one bit per byte; the block is written to
/// to upper-cased (to may be from).
struct BlockMasks {
  std::uint32_t separators;
  std::uint32_t spaces;
  std::uint32_t letterR;
};
BlockMasks ScanBlock(const char *from, char *to);
/// The same without SIMD; ScanBlock where the target has no SSE2.
BlockMasks ScanBlockPortable(const char *from, char *to);

} // namespace detail

/// A QSO line prepared for cutting into fields: spaces before the first NUL
/// removed and ASCII letters upper-cased (as RemoveSpacesInPlace and then
/// UpperCaseInPlace do), with the positions of its ";" kept as a bitmap.
/// Scanned in 16-byte blocks, with SSE2 where the target has it.
/// One object serves line after line without allocating once it has seen the
/// longest line.
class QsoLine {
public:
  /// Bytes after the text that may always be read, so that a field of up to
  /// this size can be copied in one fixed-size move.
  static constexpr std::size_t kReadableTail = 16;

  /// Prepares raw; false when raw holds "ERROR" (in capitals), which marks a
  /// broken QSO. The text is then undefined. readablePast: raw may be read
  /// kReadableTail bytes past its end (as a LineReader's lines may), which
  /// spares a slower handling of its last bytes.
  bool Scan(std::string_view raw, bool readablePast = false);

  std::string_view Text() const { return {text_.data(), size_}; }
  const char *Data() const { return text_.data(); }
  std::size_t Size() const { return size_; }

  /// The ";" of the text as a bitmap: bit i of word w stands for byte
  /// 64 * w + i; (Size() + 63) / 64 words, no bit set past the text.
  const std::uint64_t *Separators() const { return separators_.data(); }

private:
  struct Findings {
    bool space;
    bool doubleR; // "RR", as in "ERROR"
  };
  void Prepare(std::size_t size);
  // Upper-cases from into the text and marks its separators.
  Findings ScanText(const char *from, bool readablePast);
  detail::BlockMasks ScanLastBlock(const char *from, std::size_t at);
  void RemoveSpaces();

  std::vector<char> text_;
  std::size_t size_ = 0;
  std::vector<std::uint64_t> separators_;
};

// Inline, as they run for every QSO line and are mostly a few comparisons.
inline void QsoLine::Prepare(std::size_t size) {
  size_ = size;
  const std::size_t needed = size + kReadableTail;
  if (text_.size() < needed) [[unlikely]]
    text_.resize(needed + needed / 2);
  const std::size_t words = (size + 63) / 64;
  if (separators_.size() < words) [[unlikely]]
    separators_.resize(words + words / 2);
}

inline bool QsoLine::Scan(std::string_view raw, bool readablePast) {
  Prepare(raw.size());
  const Findings found = ScanText(raw.data(), readablePast);
  // "RR" is rare in a log; only then is the whole word looked for.
  if (found.doubleR && raw.find("ERROR") != std::string_view::npos) [[unlikely]]
    return false;
  if (found.space) [[unlikely]]
    RemoveSpaces();
  return true;
}

} // namespace velmora

#endif
