#include "conversion/scoring/dxcc.h"

#include "conversion/scoring/country_table.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {
namespace {

// A table's keys hashed once, at the first lookup: a lookup is then one
// probe or two, where a search of the sorted table compared 15 keys.
class KeyIndex {
public:
  explicit KeyIndex(std::span<const CountryEntry> table) : table_(table), slots_(SlotsFor(table.size())) {
    for (std::uint32_t i = 0; i < table.size(); ++i)
      slots_[Probe(table[i].Key())] = i + 1;
  }
  /// The DXCC number of key; 0 when the table has none.
  int Find(std::string_view key) const {
    const std::uint32_t slot = slots_[Probe(key)];
    return slot == 0 ? 0 : table_[slot - 1].Dxcc;
  }

private:
  static std::size_t SlotsFor(std::size_t entries) {
    std::size_t slots = 1024;
    while (slots < entries * 2)
      slots *= 2;
    return slots;
  }
  // The slot that holds key, or the empty one where it would go.
  std::size_t Probe(std::string_view key) const {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : key)
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      if (slots_[at] == 0 || table_[slots_[at] - 1].Key() == key)
        return at;
    }
  }

  std::span<const CountryEntry> table_;
  std::vector<std::uint32_t> slots_; // an entry's index + 1; 0: empty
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
  if (const int exact = ExactCalls().Find(call); exact != 0)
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
  for (std::size_t size = rest.size(); size > 0; --size) {
    if (const int found = Prefixes().Find(rest.substr(0, size)); found != 0)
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
