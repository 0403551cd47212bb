#include "conversion/scoring/dxcc.h"

#include "conversion/scoring/country_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace velmora {
namespace {

constexpr std::uint64_t kFnvStart = 14695981039346656037ull, kFnvPrime = 1099511628211ull; // FNV-1a

std::uint64_t HashOn(std::uint64_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * kFnvPrime; }

std::uint64_t HashOf(std::string_view key) {
  std::uint64_t hash = kFnvStart;
  for (const char c : key)
    hash = HashOn(hash, c);
  return hash;
}

// A table's keys hashed once, at the first lookup: a lookup is then one
// probe or two, where a search of the sorted table compared 15 keys. A slot
// keeps the upper half of its key's hash, so a probe rarely reads a key.
class KeyIndex {
public:
  explicit KeyIndex(std::span<const CountryEntry> table) : table_(table), slots_(SlotsFor(table.size())) {
    for (std::uint32_t i = 0; i < table.size(); ++i) {
      const std::uint64_t hash = HashOf(table[i].Key());
      slots_[Probe(table[i].Key(), hash)] = {i + 1, static_cast<std::uint32_t>(hash >> 32)};
      present_[Bit(hash) / 64] |= std::uint64_t{1} << (Bit(hash) % 64);
    }
  }
  /// The DXCC number of key, whose HashOf is hash; 0 when the table has none.
  int Find(std::string_view key, std::uint64_t hash) const {
    // Most keys looked up are none: a bit in a table small enough for the
    // nearest cache says so without a probe.
    if ((present_[Bit(hash) / 64] >> (Bit(hash) % 64) & 1) == 0)
      return 0;
    const Slot &slot = slots_[Probe(key, hash)];
    return slot.Index == 0 ? 0 : table_[slot.Index - 1].Dxcc;
  }

private:
  struct Slot {
    std::uint32_t Index = 0, Tag = 0; // an entry's index + 1, 0: empty; its hash's upper half
  };
  static constexpr std::size_t kBits = std::size_t{1} << 18; // 32 KiB
  static std::size_t Bit(std::uint64_t hash) { return (hash >> 20) & (kBits - 1); }
  static std::size_t SlotsFor(std::size_t entries) {
    std::size_t slots = 1024;
    while (slots < entries * 2)
      slots *= 2;
    return slots;
  }
  static bool Holds(const CountryEntry &entry, std::string_view key) {
    constexpr std::size_t most = sizeof entry.Text;
    return key.size() <= most && key.compare(0, key.size(), entry.Text, key.size()) == 0 &&
           (key.size() == most || entry.Text[key.size()] == '\0');
  }
  // The slot that holds key, or the empty one where it would go.
  std::size_t Probe(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot &slot = slots_[at];
      if (slot.Index == 0 || (slot.Tag == tag && Holds(table_[slot.Index - 1], key)))
        return at;
    }
  }

  std::span<const CountryEntry> table_;
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> present_ = std::vector<std::uint64_t>(kBits / 64); // a key of each hash's bit
};

const KeyIndex &ExactCalls() {
  static const KeyIndex index(kCountryExactCalls);
  return index;
}
const KeyIndex &Prefixes() {
  static const KeyIndex index(kCountryPrefixes);
  return index;
}

bool IsSuffix(std::string_view part) {
  return part == "P" || part == "M" || part == "MM" || part == "AM" || part == "QRP" ||
         part == "A" || part == "B" || part == "LH" ||
         (part.size() == 1 && part[0] >= '0' && part[0] <= '9');
}

} // namespace

int DxccOf(std::string_view call) {
  if (const int exact = ExactCalls().Find(call, HashOf(call)); exact != 0)
    return exact;
  // Operating suffixes say nothing of the entity; of two parts left, the
  // shorter is where the station is (DL/S50AAA is in DL).
  std::string_view rest = call;
  while (rest.find('/') != std::string_view::npos && IsSuffix(rest.substr(rest.rfind('/') + 1)))
    rest = rest.substr(0, rest.rfind('/'));
  if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
    const std::string_view first = rest.substr(0, slash), second = rest.substr(slash + 1);
    rest = first.size() <= second.size() ? first : second;
  }
  // The hash of each beginning of rest, in one pass: FNV-1a runs on.
  std::uint64_t hashes[16];
  const std::size_t longest = std::min(rest.size(), std::size(hashes) - 1);
  hashes[0] = kFnvStart;
  for (std::size_t i = 0; i < longest; ++i)
    hashes[i + 1] = HashOn(hashes[i], rest[i]);
  for (std::size_t size = longest; size > 0; --size) {
    if (const int found = Prefixes().Find(rest.substr(0, size), hashes[size]); found != 0)
      return found;
  }
  return 0;
}

std::optional<EntityPlace> EntityPlaceOf(int dxcc) {
  // Entities by their number, at the first lookup: DXCC numbers are below 1000.
  static const std::vector<std::int16_t> index = [] {
    std::vector<std::int16_t> byNumber(1024, -1);
    for (std::size_t i = 0; i < kEntityCentres.size(); ++i) {
      if (kEntityCentres[i].Dxcc >= 0 && kEntityCentres[i].Dxcc < 1024)
        byNumber[static_cast<std::size_t>(kEntityCentres[i].Dxcc)] = static_cast<std::int16_t>(i);
    }
    return byNumber;
  }();
  if (dxcc < 0 || dxcc >= 1024 || index[static_cast<std::size_t>(dxcc)] < 0)
    return std::nullopt;
  const EntityCentre &centre = kEntityCentres[static_cast<std::size_t>(index[static_cast<std::size_t>(dxcc)])];
  return EntityPlace{centre.Latitude, centre.Longitude, centre.Name};
}

std::string_view DxccTableVersion() { return kCountryFileVersion; }

} // namespace velmora
