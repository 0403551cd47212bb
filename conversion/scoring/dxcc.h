#ifndef VELMORA_CONVERSION_SCORING_DXCC_H
#define VELMORA_CONVERSION_SCORING_DXCC_H

// DXCC entities of calls, by the country file contest loggers share
// (cty.csv, built into the program).

#include <optional>
#include <string_view>

namespace velmora {

/// The ADIF DXCC number of the entity a call (in capitals) belongs to: an
/// exact call of the file first, else its longest prefix; 0 when none.
int DxccOf(std::string_view call);

/// Where the country file places an entity, if it is one of a single zone
/// (of a larger one the centre says little).
struct EntityPlace {
  double Latitude, Longitude; ///< degrees north and east
  std::string_view Name;
};
std::optional<EntityPlace> EntityPlaceOf(int dxcc);

/// The country file's version, as its VER entry gives it ("20230502").
std::string_view DxccTableVersion();

} // namespace velmora

#endif
