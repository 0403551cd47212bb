// A locator far from its call's entity: a wrong call or a wrong locator, as
// managers' programs flag it. Only entities of one zone have a centre that
// tells; 2000 km from it is beyond any of them.

#include "conversion/check/check_parts.h"

#include "conversion/locator/locator.h"
#include "conversion/scoring/dxcc.h"

namespace velmora::check {

std::optional<std::string_view> PlaceCheck::FarFrom(int dxcc, std::string_view locator) {
  const std::optional<EntityPlace> place = EntityPlaceOf(dxcc);
  if (!place || locator.size() < 4)
    return std::nullopt;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  const char square[6] = {upper(locator[0]), upper(locator[1]), locator[2], locator[3], 'M', 'M'};
  const std::uint32_t key = static_cast<std::uint32_t>(dxcc) * 32400u +
                            static_cast<std::uint32_t>((square[0] - 'A') * 1800 + (square[1] - 'A') * 100 +
                                                       (square[2] - '0') * 10 + (square[3] - '0')) +
                            1;
  Slot &slot = slots_[(key * 2654435761u) >> 20 & (slots_.size() - 1)];
  if (slot.Key != key) {
    slot.Key = key;
    slot.Far = PointDistanceKm(LocatorCentre(std::string_view(square, 6)), {place->Latitude, place->Longitude}) >
               kFarKm;
  }
  return slot.Far ? std::optional<std::string_view>(place->Name) : std::nullopt;
}

} // namespace velmora::check
