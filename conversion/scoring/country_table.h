#ifndef VELMORA_CONVERSION_SCORING_COUNTRY_TABLE_H
#define VELMORA_CONVERSION_SCORING_COUNTRY_TABLE_H

// The country file as built into the program (cty_data.cpp, made from cty.csv).

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// Keys are held in the entry, not pointed to: a table of 26,000 pointers
// would be as many relocations at every start.
struct CountryEntry {
  char Text[15]; ///< a call or prefix, in capitals; NUL-padded
  std::uint8_t Unused;
  int Dxcc;      ///< the ADIF DXCC number of its entity

  std::string_view Key() const {
    std::size_t size = 0;
    while (size < sizeof Text && Text[size] != '\0')
      ++size;
    return {Text, size};
  }
};

/// Where the country file places an entity of one zone.
struct EntityCentre {
  int Dxcc;
  double Latitude, Longitude; ///< degrees north and east
  const char *Name;
};

/// Sorted by key.
extern const std::span<const CountryEntry> kCountryExactCalls;
extern const std::span<const CountryEntry> kCountryPrefixes;
/// In the file's order.
extern const std::span<const EntityCentre> kEntityCentres;
/// As its VER entry gives it ("20230502").
extern const std::string_view kCountryFileVersion;

} // namespace velmora

#endif
