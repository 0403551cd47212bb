#ifndef VELMORA_CONVERSION_ADIF_ADIF_BYTES_H
#define VELMORA_CONVERSION_ADIF_ADIF_BYTES_H

// The bytes of ADI text as the reader's parts look at them: which may stand
// in a name, the limits of a tag and a value, and "<" and bytes beyond
// ASCII found eight at a time.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::adif_bytes {

// A tag longer than this is no tag: "<" in a text.
inline constexpr std::size_t kMaxTag = 128;
// No logbook writes a longer value; a longer length is a broken one.
inline constexpr std::size_t kMaxValue = 64 * 1024;

static_assert(std::endian::native == std::endian::little, "the value masks read words little-endian");

// For the last n bytes of a value (n < 8) read as a little-endian word: the
// mask that keeps them and clears those after. Masked bytes are 0, neither
// beyond ASCII nor "<".
inline constexpr std::array<std::uint64_t, 8> kValueMasks = [] {
  std::array<std::uint64_t, 8> masks{};
  for (std::size_t n = 0; n < 8; ++n)
    masks[n] = n == 0 ? 0 : ~std::uint64_t{0} >> (8 * (8 - n));
  return masks;
}();

// For each byte: its capital when it may stand in a field's name, else 0.
inline constexpr std::array<char, 256> kNameBytes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
      table[static_cast<std::size_t>(c)] = static_cast<char>(c);
    else if (c >= 'a' && c <= 'z')
      table[static_cast<std::size_t>(c)] = static_cast<char>(c - 32);
  }
  return table;
}();

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;

// 0x80 in some byte of the result when a byte of word is "<" (exact as a
// whole: nonzero if and only if one is).
inline std::uint64_t OpenBytes(std::uint64_t word) {
  const std::uint64_t lt = word ^ (kOnes * '<');
  return (lt - kOnes) & ~lt;
}

inline bool IsNameByte(char c) { return kNameBytes[static_cast<unsigned char>(c)] != 0; }
// Program-defined fields are no QSO data.
inline bool IsProgramField(std::string_view name) {
  return (name[0] == 'A' && name.starts_with("APP_")) || (name[0] == 'U' && name.starts_with("USERDEF"));
}
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of a well-formed tag ("<NAME>", "<NAME:LEN>", "<NAME:LEN:T>")
// that begins text, including its ">"; 0 when text begins with none.
std::size_t TagLength(std::string_view text);

} // namespace velmora::adif_bytes

#endif
